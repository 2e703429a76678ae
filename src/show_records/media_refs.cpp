/*
 * Turns live media paths into the references a show file stores, and stored references back into
 * paths. Storing tries the cache folder first, then the base folder, and otherwise keeps an
 * absolute path whole; resolving tells the same forms apart by their opening characters. Storer
 * normalises its folders once, when built, then places each path by comparing text if both sides
 * are plain, or through fs::path if not.
 */
#include "show_records/media_refs.h"

#include "base/text_lines.h"
#include "base/unicode_text.h"
#include "platform/paths.h"
#include "show_records/project_file.h"

#include <algorithm>

namespace show {

namespace fs = std::filesystem;

fs::path ProjectFile::media_folder_in(const fs::path& root, const std::optional<fs::path>& show_path) {
    std::string name;
    if (show_path && show_path->has_filename())
        name = std::string(unicode_text::trim(text_lines::lossy_utf8(show_path->stem().string())));
    // "." and ".." would name the media root itself or the folder above it.
    if (name.empty() || name == "." || name == "..") name = "Untitled";
    return root / name;
}

korvane::Result<fs::path> ProjectFile::resolve_cache_ref(std::string_view reference,
                                                        const std::optional<fs::path>& base) {
    if (reference.empty()) return fs::path();
    if (reference.starts_with("cache:")) return paths::join_relative(paths::app_cache_dir(), reference.substr(6));
    if (media_refs::is_absolute_reference(reference)) return fs::path(std::string(reference));
    if (base) return paths::join_relative(*base, reference);
    // No folder to hold it: kept as it is, but still never allowed to climb out.
    auto checked = paths::join_relative(fs::path(), reference);
    // Only a failure of the join is passed on; on success the reference goes back exactly as
    // written.
    if (!checked) return checked;
    return fs::path(std::string(reference));
}

namespace media_refs {

bool holds_media_file(SourceType kind, AudioCaptureMode audio) {
    switch (kind) {
        case SourceType::Video:
        case SourceType::Image:
        case SourceType::SlideShow:
        case SourceType::LowerThird: return true;
        case SourceType::Audio: return audio == AudioCaptureMode::File;
        default: return false;
    }
}

bool is_plain_absolute(std::string_view path) {
    if (path.size() < 2 || path.front() != '/' || path.back() == '/') return false;
    // Steps from slash to slash. "/a//b" yields "a", then an empty piece at index 3, and is
    // refused; in "/a/b" the last search finds no slash, so the size serves as the end and start
    // becomes 5, which stops the loop.
    for (std::size_t start = 1; start <= path.size();) {
        std::size_t end = std::min(path.find('/', start), path.size());
        const auto piece = path.substr(start, end - start);
        if (piece.empty() || piece == "." || piece == "..") return false;
        start = end + 1;
    }
    return true;
}

std::string store(const std::string& path, const fs::path& cache, const std::optional<fs::path>& base) {
    return Storer(cache, base)(path);
}

Storer::Storer(const fs::path& cache, const std::optional<fs::path>& base) : cache_(folder(cache)) {
    if (base) base_ = folder(*base);
}

Storer::Folder Storer::folder(const fs::path& root) {
    if (root.empty()) return {};
    Folder f{root.lexically_normal()};
    // lexically_normal keeps a final slash, so a root given as "/media/" is not plain and its
    // files take the fs::path route.
    f.plain = is_plain_absolute(f.normal.native());
    return f;
}

// The path of `file` below `root` in "/" form, when it lies under it.
std::optional<std::string> Storer::relative_under(const std::string& file, const Folder& root) {
    if (root.normal.empty()) return std::nullopt;
    if (const auto& text = root.normal.native(); root.plain && is_plain_absolute(file)) {
        if (file == text) return std::string();
        // The slash test keeps out neighbours that share a prefix: under root "/media/a",
        // "/media/ab/x.mp4" is rejected while "/media/a/x.mp4" gives "x.mp4".
        if (file.size() > text.size() && file.starts_with(text) && file[text.size()] == '/')
            return file.substr(text.size() + 1);
        return std::nullopt;
    }
    fs::path rel = fs::path(file).lexically_normal().lexically_relative(root.normal);
    // The first piece is compared whole, so a file named "..x" directly under the root still
    // counts as inside.
    if (rel.empty() || *rel.begin() == "..") return std::nullopt;
    if (rel == ".") return std::string();
    return rel.generic_string();
}

std::string Storer::operator()(const std::string& path) const {
    if (path.empty()) return path;
    if (path.starts_with('/')) {  // fs::path's is_absolute here, without building the path
        // Tested before the base, so a file in a cache folder that itself lies under the base is
        // still stored as "cache:".
        if (auto rel = relative_under(path, cache_)) return "cache:" + *rel;
        if (base_)
            if (auto rel = relative_under(path, *base_)) return *rel;
        return path;
    }
    std::string relative = path;
    std::replace(relative.begin(), relative.end(), '\\', '/');
    return relative;
}

bool is_absolute_reference(std::string_view ref) {
    if (ref.starts_with('/') || ref.starts_with('\\')) return true;
    if (ref.size() >= 3) {
        char c = ref[0];
        bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (letter && ref[1] == ':' && (ref[2] == '/' || ref[2] == '\\')) return true;
    }
    return false;
}

}  // namespace media_refs

}  // namespace show
