#include "travel_pack/import.h"

#include "diagnostics/log.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "show_format/show_format.h"
#include "show_format/show_list.h"
#include "show_records/project_file.h"
#include "show_records/travel_pack_manifest.h"

#include <fmt/format.h>
#include <zip.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <optional>
#include <set>

namespace travel_pack {

namespace {

constexpr const char* not_a_pack = "That file isn't a Korvane travel pack.";

using ZipHandle = std::unique_ptr<zip_t, decltype(&zip_discard)>;

struct PackEntry {
    zip_uint64_t index;
    std::string folder;  // "media" or "cache"
    std::string name;    // below that folder, "/"-joined
    zip_uint64_t size;
};

korvane::Result<std::string> pack_entry_text(zip_t* zip, const char* name) {
    const zip_int64_t index = zip_name_locate(zip, name, 0);
    if (index < 0) return korvane::fail(not_a_pack);
    zip_stat_t st;
    zip_file_t* file = zip_stat_index(zip, static_cast<zip_uint64_t>(index), 0, &st) == 0
                           ? zip_fopen_index(zip, static_cast<zip_uint64_t>(index), 0)
                           : nullptr;
    if (!file) return korvane::fail(fmt::format("The pack is damaged ({}).", zip_strerror(zip)));
    std::string text(st.size, '\0');
    const zip_int64_t got = st.size ? zip_fread(file, text.data(), st.size) : 0;
    const std::string error = got < 0 ? zip_file_strerror(file) : "";
    zip_fclose(file);
    if (got < 0 || static_cast<zip_uint64_t>(got) != st.size)
        return korvane::fail(fmt::format("The pack is damaged ({}).", error.empty() ? "cut short" : error));
    return text;
}

// A name the ZIP reader takes as safe: relative, no NUL, never climbing above the root.
bool safe_zip_name(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.find('\0') != std::string_view::npos) return false;
    int depth = 0;
    for (std::size_t start = 0; start <= name.size();) {
        const auto slash = std::min(name.find('/', start), name.size());
        const auto part = name.substr(start, slash - start);
        if (part == "..") {
            if (--depth < 0) return false;
        } else if (!part.empty() && part != ".") {
            ++depth;
        }
        start = slash + 1;
    }
    return true;
}

// The entry when it belongs in the pack's own folders; none for an entry outside them.
std::optional<PackEntry> accepted_entry(zip_uint64_t index, std::string_view name, zip_uint64_t size) {
    if (!safe_zip_name(name)) return std::nullopt;
    std::vector<std::string> parts;
    for (std::size_t start = 0; start <= name.size();) {
        const auto slash = std::min(name.find('/', start), name.size());
        parts.emplace_back(name.substr(start, slash - start));
        start = slash + 1;
    }
    if (parts.size() < 2 || (parts[0] != "media" && parts[0] != "cache")) return std::nullopt;
    std::string rest;
    for (std::size_t i = 1; i < parts.size(); ++i) {
        if (parts[i] == ".." || parts[i].find(':') != std::string::npos) return std::nullopt;
        rest += (i > 1 ? "/" : "") + parts[i];
    }
    return PackEntry{index, parts[0], rest, size};
}

// A show file name for a show name: characters a file name can't hold become "_".
std::string show_file_stem(std::string_view name) {
    std::string stem;
    for (const char c : name) stem += (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20) ? '_' : c;
    if (stem.empty() || stem == "." || stem == "..") stem = "Show";
    return stem.substr(0, 200);
}

std::set<std::string> known_show_names(const fs::path& shows_folder) {
    std::set<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(shows_folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->path().extension() != ".json") continue;
        if (auto show = show_format::load(it->path())) names.insert(show_format::lower_case(show->name));
    }
    return names;
}

korvane::Result<void> copy_entry(zip_t* zip, const PackEntry& entry, const fs::path& target) {
    zip_file_t* file = zip_fopen_index(zip, entry.index, 0);
    if (!file) return korvane::fail(fmt::format("The pack is damaged ({}).", zip_strerror(zip)));
    fs::path part = target;
    part += ".part";
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    std::string error;
    std::vector<char> block(1 << 16);
    while (out) {
        const zip_int64_t got = zip_fread(file, block.data(), block.size());
        if (got < 0) error = zip_file_strerror(file);
        if (got <= 0) break;
        out.write(block.data(), got);
    }
    zip_fclose(file);
    out.close();
    std::error_code ec;
    if (error.empty() && !out) error = std::strerror(errno);
    if (error.empty()) fs::rename(part, target, ec);
    if (!error.empty() || ec) {
        fs::remove(part, ec);
        return korvane::fail(fmt::format("Couldn't write {} ({}).", paths::display(target),
                                         error.empty() ? ec.message() : error));
    }
    return {};
}

}  // namespace

std::string numbered_name(std::string_view file_name, unsigned n) {
    const fs::path name{std::string(file_name)};
    const std::string stem = name.stem().string();
    const std::string extension = name.extension().string();
    if (extension.empty()) return fmt::format("{} ({})", stem, n);
    return fmt::format("{} ({}).{}", stem, n, extension.substr(1));
}

korvane::Result<ImportSummary> import(const fs::path& pack, const fs::path& shows_folder, const fs::path& media_folder,
                                      const fs::path& cache_folder, const ImportProgress& progress,
                                      const std::atomic<bool>& cancel) {
    int open_error = 0;
    if (std::error_code ec; !fs::is_regular_file(pack, ec))
        return korvane::fail(fmt::format("Couldn't open {} ({}).", paths::display(pack),
                                         ec ? ec.message() : std::string("not a file")));
    ZipHandle zip(zip_open(pack.c_str(), ZIP_RDONLY, &open_error), &zip_discard);
    if (!zip) return korvane::fail(not_a_pack);

    auto manifest_text = pack_entry_text(zip.get(), "pack.json");
    if (!manifest_text) return korvane::fail(manifest_text.error());
    auto manifest = show::Manifest::check_for_import(*manifest_text);
    if (!manifest) return korvane::fail(manifest.error());
    auto show_text = pack_entry_text(zip.get(), "show.json");
    if (!show_text) return korvane::fail(show_text.error());
    auto show = show_format::from_json(*show_text);
    if (!show) return korvane::fail(fmt::format("The show in this pack couldn't be read ({}).", show.error()));

    // Every entry is judged before anything is written.
    std::vector<PackEntry> accepted;
    const zip_int64_t count = zip_get_num_entries(zip.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        if (zip_stat_index(zip.get(), static_cast<zip_uint64_t>(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME))
            return korvane::fail(fmt::format("The pack is damaged ({}).", zip_strerror(zip.get())));
        const std::string_view name = st.name;
        if (name.ends_with('/') || name == "pack.json" || name == "show.json") continue;
        auto entry = accepted_entry(static_cast<zip_uint64_t>(i), name, st.size);
        if (!entry)
            return korvane::fail(fmt::format(
                "This pack has a file outside its own folders ({}), so nothing was unpacked.", name));
        accepted.push_back(std::move(*entry));
    }

    std::error_code ec;
    fs::create_directories(shows_folder, ec);
    if (ec) return korvane::fail(fmt::format("Couldn't create {} ({}).", paths::display(shows_folder), ec.message()));

    // The show's name: the packed one, else "{} (2)", "{} (3)", … until neither name nor file is taken.
    const auto known = known_show_names(shows_folder);
    std::string name = show->name;
    fs::path show_path;
    for (unsigned n = 2;; ++n) {
        show_path = shows_folder / (show_file_stem(name) + ".json");
        if (!known.contains(show_format::lower_case(name)) && !fs::exists(show_path, ec)) break;
        name = fmt::format("{} ({})", show->name, n);
    }
    show->name = name;
    const fs::path show_media = show::ProjectFile::media_folder_in(media_folder, show_path);

    ImportSummary summary;
    summary.show_path = show_path;
    summary.show_name = name;
    summary.missing = manifest->missing;
    const auto total = static_cast<std::uint64_t>(accepted.size());
    for (std::uint64_t i = 0; i < total; ++i) {
        if (cancel.load()) return korvane::fail("Cancelled.");
        const auto& entry = accepted[i];
        if (progress) progress(i, total, fs::path(entry.name).filename().string());
        const fs::path& root = entry.folder == "media" ? show_media : cache_folder;
        auto target = paths::join_relative(root, entry.name);
        if (!target)
            return korvane::fail(fmt::format(
                "This pack has a file outside its own folders ({}/{}), so nothing was unpacked.", entry.folder,
                entry.name));
        std::string stored = entry.name;
        if (fs::exists(*target, ec)) {
            if (fs::file_size(*target, ec) == entry.size && !ec) {
                ++summary.already_here;
                continue;
            }
            const fs::path packed(entry.name);
            const std::string folder = packed.parent_path().string();
            for (unsigned n = 2; fs::exists(*target, ec); ++n) {
                const std::string numbered = numbered_name(packed.filename().string(), n);
                stored = folder.empty() ? numbered : folder + "/" + numbered;
                target = paths::join_relative(root, stored);
                if (!target) return korvane::fail(target.error());
            }
        }
        fs::create_directories(target->parent_path(), ec);
        if (ec)
            return korvane::fail(fmt::format("Couldn't create {} ({}).", paths::display(target->parent_path()), ec.message()));
        if (auto copied = copy_entry(zip.get(), entry, *target); !copied) return korvane::fail(copied.error());
        ++summary.copied;
        if (stored != entry.name) summary.new_names.emplace_back(entry.name, stored);
    }
    if (progress) progress(total, total, "");
    // References to files stored under new names are not rewritten yet: such a show would point
    // at the other files, so it is not written.
    if (!summary.new_names.empty()) {
        diagnostics::log("Rewriting a travel pack's renamed files is not available in this build yet");
        return korvane::fail("Rewriting a travel pack's renamed files is not available in this build yet");
    }
    if (auto saved = show_format::save(*show, show_path); !saved)
        return korvane::fail(fmt::format("Couldn't save the show ({}).", saved.error()));
    return summary;
}

}  // namespace travel_pack
