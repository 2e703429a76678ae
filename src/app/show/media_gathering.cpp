/*
 * Points media references into a show's folder, copying files there where needed. One path works
 * on live shots and writes full target paths; the other works on stored layers and writes
 * references relative to the show folder. Both pass a lambda to a walker over the media fields,
 * keep a file's subfolders through remainder_under, and change a reference only when the target
 * exists or has just been copied. The search for missing media changes nothing.
 */
#include "app/show/media_gathering.h"

#include "platform/paths.h"
#include "show_records/media_fields.h"
#include "show_records/media_refs.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>

namespace app {

namespace {

namespace fs = std::filesystem;

bool is_regular_media_file(const fs::path& path) {
    // With the error code overload a failed lookup reads as "no regular file" instead of throwing.
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

bool already_there(const fs::path& path) {
    std::error_code ec;
    // symlink_status doesn't follow links, so a link whose target is gone still counts as there.
    return fs::exists(fs::symlink_status(path, ec));
}

// Copies one file beside its missing folders; false on any failure.
bool copy_with_folders(const fs::path& from, const fs::path& to) {
    if (!to.has_parent_path()) return false;
    std::error_code ec;
    fs::create_directories(to.parent_path(), ec);
    if (ec) return false;
    // With copy_options::none an existing target is an error, so a copy never replaces a file.
    return fs::copy_file(from, to, fs::copy_options::none, ec) && !ec;
}

bool is_cache_ref(const std::string& reference) { return reference.starts_with("cache:"); }

// Both path styles are recognised on every platform: "/a", "\a" and "C:/a" are absolute, "C:a" is
// not.
bool is_absolute_ref(const std::string& r) {
    if (r.empty()) return false;
    if (r[0] == '/' || r[0] == '\\') return true;
    const bool letter = (r[0] >= 'A' && r[0] <= 'Z') || (r[0] >= 'a' && r[0] <= 'z');
    return r.size() >= 3 && letter && r[1] == ':' && (r[2] == '/' || r[2] == '\\');
}

std::string slashed(const fs::path& remainder) {
    auto text = remainder.generic_string();
    // On POSIX a backslash is an ordinary character that generic_string leaves alone, so it is
    // replaced here.
    std::replace(text.begin(), text.end(), '\\', '/');
    return text;
}

}  // namespace

std::optional<fs::path> remainder_under(const fs::path& path, const fs::path& folder) {
    // Paths that are normal already compare as text, without taking them apart.
    if (const auto &p = path.native(), &f = folder.native(); show::media_refs::is_plain_absolute(p) &&
                                                              show::media_refs::is_plain_absolute(f)) {
        // The slash test keeps "/media/showcase/a.png" from passing as a file under "/media/show",
        // while "/media/show/x/a.png" gives "x/a.png".
        if (p.size() > f.size() + 1 && p.starts_with(f) && p[f.size()] == '/') return fs::path(p.substr(f.size() + 1));
        return std::nullopt;
    }
    // Normalising works on the text alone, without the disk: under "/m", "/m/x/../a.png" gives
    // "a.png" and "/m/../a.png" gives none.
    const auto p = path.lexically_normal();
    const auto f = folder.lexically_normal();
    auto pi = p.begin();
    for (auto fi = f.begin(); fi != f.end(); ++fi) {
        if (fi->empty()) continue;  // the trailing piece of "a/b/"
        if (pi == p.end() || *pi != *fi) return std::nullopt;
        ++pi;
    }
    fs::path rest;
    for (; pi != p.end(); ++pi)
        if (!pi->empty()) rest /= *pi;
    if (rest.empty()) return std::nullopt;
    return rest;
}

std::vector<MissingMedia> MissingMedia::collect(const std::vector<Layer>& layers) {
    std::vector<MissingMedia> missing;
    // Shots often share a file: each is looked at once.
    std::unordered_map<std::string_view, bool> looked_at;
    // The map's keys are views into the shots' own strings, so this must be called only with
    // strings that live in layers, not with temporaries.
    auto regular_file = [&](const std::string& path) {
        auto [at, added] = looked_at.try_emplace(path, false);
        if (added) at->second = is_regular_media_file(path);
        return at->second;
    };
    for (std::size_t row = 0; row < layers.size(); ++row) {
        for (std::size_t i = 0; i < layers[row].shots.size(); ++i) {
            const auto& shot = layers[row].shots[i];
            if (!show::media_refs::holds_media_file(shot.source_type, shot.audio_capture_mode)) continue;
            // An empty reference is passed over, not reported as missing.
            if (shot.source_ref.empty() || regular_file(shot.source_ref)) continue;
            MissingMedia entry;
            entry.layer_name = layers[row].name.value_or("");
            entry.shot_name = shot.name;
            entry.path = shot.source_ref;
            const auto& made_from = shot.original_source_ref;
            if (made_from && !made_from->empty() && regular_file(*made_from))
                entry.made_from = shot.original_source_ref;
            entry.layer = row;
            entry.shot = i;
            entry.id = shot.id;
            missing.push_back(std::move(entry));
        }
    }
    return missing;
}

GatheredMedia gather_media(std::vector<Layer>& layers, Shot* draft, const fs::path& old_folder,
                           const fs::path& new_folder, const fs::path& media_root) {
    GatheredMedia gathered;
    auto gather = [&](std::string& path) {
        // A path already under the new folder is left alone, so running this again copies nothing
        // twice.
        if (remainder_under(path, new_folder)) return;
        auto* records = &gathered.from_old_folder;
        // The old folder is tried before the media root, which matters when it lies inside it:
        // with old folder "/m/old" and root "/m", "/m/old/a.png" keeps the remainder "a.png", not
        // "old/a.png".
        auto remainder = remainder_under(path, old_folder);
        if (!remainder) {
            remainder = remainder_under(path, media_root);
            records = &gathered.from_media_root;
        }
        if (!remainder) return;
        const auto target = new_folder / *remainder;
        // A second shot playing the same file gets here after the first one's copy and is only
        // repointed, so a copied file has one record.
        if (already_there(target)) {
            path = target.string();
            return;
        }
        // A file that isn't there is missing media, told apart from a copy that failed.
        if (!is_regular_media_file(path)) return;
        if (copy_with_folders(path, target)) {
            // The record is made before path is overwritten, while it still holds the old place.
            records->push_back({path, target.string()});
            path = target.string();
        } else {
            ++gathered.failures;
        }
    };
    for (auto& layer : layers)
        for (auto& shot : layer.shots) show::for_each_media_field(shot, gather);
    if (draft) show::for_each_media_field(*draft, gather);
    return gathered;
}

std::vector<CopyRecord> relocate_library_media(std::vector<show::LayerSpec>& layers, const fs::path& media_root,
                                               const fs::path& show_folder) {
    std::vector<CopyRecord> copies;
    auto relocate = [&](std::string& reference) {
        if (is_cache_ref(reference)) return;
        std::string relative;
        fs::path source;
        if (is_absolute_ref(reference)) {
            // An absolute reference already inside the show folder stays absolute.
            if (remainder_under(reference, show_folder)) return;
            auto remainder = remainder_under(reference, media_root);
            if (!remainder) return;
            // With root "/m", "/m/a/b.png" becomes "a/b.png", which serves both as the place under
            // the show folder and as the new reference.
            relative = slashed(*remainder);
            source = reference;
        } else {
            auto joined = paths::join_relative(media_root, reference);
            if (!joined) return;
            relative = reference;
            source = *joined;
        }
        auto target = paths::join_relative(show_folder, relative);
        if (!target) return;
        if (already_there(*target)) {
            reference = relative;
            return;
        }
        // When the source is missing or the copy fails, the reference keeps its old value and no
        // record is made.
        if (is_regular_media_file(source) && copy_with_folders(source, *target)) {
            copies.push_back({source.string(), target->string()});
            reference = relative;
        }
    };
    show::rewrite_media_fields(layers, relocate);
    return copies;
}

}  // namespace app
