/*
 * Loads, changes and saves the display names of one media folder, held as a map from a file's key
 * below the folder to its name. set_name alters only the map; the disk follows when the caller
 * runs save. Lookups and changes both go through relative_key, so a path outside `root` has no
 * name and can't be given one. load sets a malformed file aside first, because the index it
 * returns is empty and a later save would replace or remove the original.
 */
#include "library/media_index.h"

#include "base/unicode_text.h"
#include "json/json.h"
#include "library/path_keys.h"
#include "platform/files.h"
#include "platform/paths.h"

#include <fmt/format.h>

#include <chrono>
#include <ctime>
#include <system_error>

namespace library {

namespace {

using Names = std::map<std::string, std::string>;

std::string utc_stamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    gmtime_r(&now, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &tm);
    return text;
}

// Cuts UTF-8 text after `limit` characters.
std::string first_chars(std::string_view text, std::size_t limit) {
    std::size_t count = 0, i = 0;
    while (i < text.size() && count < limit) {
        const auto byte = static_cast<unsigned char>(text[i]);
        // The lead byte tells how long the character is: "né" with a limit of 2 steps 1 and then 2
        // bytes, so 3 bytes are kept. A sequence cut short at the end can carry `i` past the text,
        // hence the min below.
        i += byte < 0x80 ? 1 : byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : 2;
        ++count;
    }
    return std::string(text.substr(0, std::min(i, text.size())));
}

}  // namespace

std::optional<std::filesystem::path> keep_bad_file(const std::filesystem::path& file) {
    // One copy per bad file: a copy kept at an earlier load with the same bytes is that copy.
    const auto bytes = files::read(file);
    const std::string prefix = file.filename().string() + ".bad-";
    std::error_code ec;
    // The bad file itself stays in place, so each later load meets it again; without this search
    // every load would add another copy. A file whose bytes can't be read matches none.
    for (std::filesystem::directory_iterator it(file.parent_path(), ec); !ec && it != std::filesystem::directory_iterator();
         it.increment(ec))
        if (it->path().filename().string().starts_with(prefix) && bytes && files::read(it->path()) == bytes)
            return it->path();
    ec.clear();
    auto copy = file;
    copy += ".bad-" + utc_stamp();
    if (std::filesystem::exists(copy, ec)) return copy;
    std::filesystem::copy_file(file, copy, ec);
    if (ec) return std::nullopt;
    return copy;
}

MediaIndex::Loaded MediaIndex::load(const std::filesystem::path& folder) {
    // `root` is set on every way out, since an empty index must still be able to take names and
    // save them.
    Loaded out{{folder, {}}, std::nullopt};
    const auto file = folder / media_index_file_name;
    const auto text = files::read_text(file);
    if (!text) return out;
    auto names = json::from_text<Names>(*text);
    if (!names) {
        std::string kept;
        if (const auto copy = keep_bad_file(file)) kept = fmt::format(" A copy was kept as {}.", paths::display(*copy));
        out.warning = fmt::format(
            "{} couldn't be read ({}) — media names in this folder were ignored. Fix or delete that file to "
            "recover them.{}",
            paths::display(file), names.error(), kept);
        return out;
    }
    out.index.names = std::move(*names);
    return out;
}

std::string media_index_text(const Names& names) { return json::to_pretty(names); }

korvane::Result<void> MediaIndex::save() const {
    const auto file = root / media_index_file_name;
    // An index without names leaves no file behind, and a file that was never there is no error.
    if (names.empty()) {
        std::error_code ec;
        std::filesystem::remove(file, ec);
        if (ec && ec != std::errc::no_such_file_or_directory)
            return korvane::fail(fmt::format("couldn't remove {}: {}", paths::display(file), ec.message()));
        return {};
    }
    auto written = files::replace(file, media_index_text(names));
    if (!written) return korvane::fail(fmt::format("couldn't write {}: {}", paths::display(file), written.error()));
    return {};
}

// The view points into the map and holds only until this name is changed or removed.
std::optional<std::string_view> MediaIndex::name_of(const std::filesystem::path& path) const {
    const auto key = relative_key(root, path);
    if (!key) return std::nullopt;
    const auto found = names.find(*key);
    if (found == names.end()) return std::nullopt;
    return std::string_view(found->second);
}

bool MediaIndex::set_name(const std::filesystem::path& path, std::string_view name) {
    const auto key = relative_key(root, path);
    if (!key) return false;
    // Trimming comes before cutting, so leading blanks don't use up any of the 60 characters.
    const std::string cut = first_chars(unicode_text::trim(name), max_display_name_chars);
    if (cut.empty()) return names.erase(*key) > 0;
    auto found = names.find(*key);
    // Setting the name it already has answers false, which tells the caller that nothing needs
    // saving.
    if (found != names.end() && found->second == cut) return false;
    names[*key] = cut;
    return true;
}

std::string display_name(std::span<const MediaIndex* const> indexes, const std::filesystem::path& path,
                         std::string_view fallback) {
    // Null indexes are skipped. The name is copied, so the result doesn't depend on the index
    // living on.
    for (const MediaIndex* index : indexes)
        if (index)
            if (auto name = index->name_of(path)) return std::string(*name);
    return std::string(fallback);
}

}  // namespace library
