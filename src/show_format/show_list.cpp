/*
 * Finds the shows folder, lists its ".json" files by name and decides which entries a filter and a
 * search let through. saved_shows walks the folder, drops the tour stems and asks ShowSummaries
 * for each remaining record, which parses a file only when its modification time differs from the
 * cached one. Sorting and searching share lower_case, which works code point by code point. File
 * system errors are taken as error codes and end in an empty optional or a shorter list.
 */
#include "show_format/show_list.h"

#include "base/unicode_text.h"
#include "platform/files.h"
#include "platform/paths.h"

#include <locale.h>
#include <wctype.h>

#include <algorithm>

namespace show_format {

namespace {

// Decodes one UTF-8 sequence at `i`; none (and one byte consumed) when it is not valid.
std::optional<char32_t> next_code_point(std::string_view text, std::size_t& i) {
    auto c = static_cast<unsigned char>(text[i]);
    // The lead byte's high bits give the length: 0xE2 means 3. A stray continuation byte such as
    // 0x80 gives 0 and is refused below.
    std::size_t len = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
    // The size test has to stay: substr would silently shorten a cut-off sequence, and the loop
    // below reads len bytes.
    if (len == 0 || i + len > text.size() || !files::is_utf8(text.substr(i, len))) {
        // Only one byte is skipped, so a good character after a broken lead byte still decodes: in
        // 0xE2 'A', the 'A' is lower-cased.
        ++i;
        return std::nullopt;
    }
    std::size_t extra = len - 1;
    char32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
    // Each continuation byte adds six bits: 0xC3 0xA9 starts as 3 and becomes (3 << 6) | 0x29 =
    // 0xE9.
    for (std::size_t k = 1; k <= extra; ++k) cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    i += extra + 1;
    return cp;
}

void append_utf8(std::string& out, char32_t cp) {
    if (cp < 0x80) out += static_cast<char>(cp);
    else if (cp < 0x800) out += static_cast<char>(0xC0 | (cp >> 6)), out += static_cast<char>(0x80 | (cp & 0x3F));
    else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

locale_t utf8_locale() {
    // Created once and kept for the life of the process. The explicit locale keeps the result
    // independent of setlocale; if newlocale fails this is null, and lower_case then changes ASCII
    // letters only.
    static locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
    return locale;
}

}  // namespace

std::string lower_case(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    locale_t locale = utf8_locale();
    for (std::size_t i = 0; i < text.size();) {
        std::size_t start = i;
        auto cp = next_code_point(text, i);
        if (!cp) {
            out.append(text.substr(start, i - start));
            continue;
        }
        char32_t lower = *cp;
        if (*cp < 0x80) lower = (*cp >= 'A' && *cp <= 'Z') ? *cp + 32 : *cp;
        else if (locale) lower = static_cast<char32_t>(towlower_l(static_cast<wint_t>(*cp), locale));
        append_utf8(out, lower);
    }
    return out;
}

std::optional<fs::path> shows_folder_place(const std::optional<std::string>& bulk_media_folder) {
    // A setting of blanks alone counts as unset and falls through to the Documents folder.
    if (bulk_media_folder && !unicode_text::is_blank(*bulk_media_folder))
        return fs::path(std::string(unicode_text::trim(*bulk_media_folder))) / "Shows";
    if (auto documents = paths::documents_dir()) return *documents / "Korvane Shows";
    return std::nullopt;
}

std::optional<fs::path> shows_folder(const std::optional<std::string>& bulk_media_folder) {
    auto folder = shows_folder_place(bulk_media_folder);
    if (!folder) return std::nullopt;
    std::error_code ec;
    fs::create_directories(*folder, ec);
    // This test decides the outcome, not the error of create_directories, which is overwritten
    // here. A plain file in the folder's place gives none.
    if (!fs::is_directory(*folder, ec)) return std::nullopt;
    return folder;
}

std::optional<ShowFormat> ShowSummaries::summary(const fs::path& file) {
    std::error_code ec;
    auto status = fs::status(file, ec);
    if (ec || !fs::exists(status)) return std::nullopt;
    auto written = fs::last_write_time(file, ec);
    if (ec) return std::nullopt;
    // Any different time causes a re-read, not just a newer one, so an older copy put back in
    // place is noticed too.
    if (auto it = cached_.find(file); it != cached_.end() && it->second.first == written) return it->second.second;
    auto text = files::read_text(file);
    // A failed read or parse stores nothing, so the next call tries the file again.
    if (!text) return std::nullopt;
    auto format = from_json(*text);
    if (!format) return std::nullopt;
    // Dropped before the record is cached, so first and later calls return the same thing and the
    // cache never holds content.
    format->content.reset();
    cached_.insert_or_assign(file, std::pair{written, *format});
    return std::move(*format);
}

std::vector<SavedShow> saved_shows(const std::optional<fs::path>& folder, ShowSummaries& summaries) {
    std::vector<SavedShow> shows;
    if (!folder) return shows;
    std::error_code ec;
    // A folder that cannot be opened gives no entries; an error part way ends the loop with the
    // shows found so far.
    for (fs::directory_iterator it(*folder, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path& path = it->path();
        // The comparison is case-sensitive: "a.JSON" is not listed.
        if (path.extension() != ".json") continue;
        if (path.has_stem() && is_tour_show(path.stem().string())) continue;
        if (auto summary = summaries.summary(path)) shows.push_back({path, summary->name});
    }
    // Names that differ only in case compare equal and keep the order in which the directory gave
    // them, which is unspecified.
    std::stable_sort(shows.begin(), shows.end(),
                     [](const SavedShow& a, const SavedShow& b) { return lower_case(a.name) < lower_case(b.name); });
    return shows;
}

bool listed_show_matches(ShowListFilter filter, std::string_view search, std::string_view name,
                         const std::optional<Recurrence>& recurrence) {
    if (filter == ShowListFilter::OneTime && recurrence) return false;
    if (filter == ShowListFilter::Scheduled && !recurrence) return false;
    // Only the name is lowered here, so a search still holding a capital "A" would match nothing.
    return search.empty() || lower_case(name).find(search) != std::string::npos;
}

bool is_tour_show(std::string_view stem) {
    // Case counts, and so does the trailing space: "Korvane Tutorial 3" matches, "Korvane
    // Tutorials" does not.
    return stem == "Welcome to Korvane" || stem.starts_with("Korvane Tutorial ");
}

bool usable_show_name(std::string_view name) {
    // A name of dots alone would make a hidden file, or none.
    if (name.empty() || name.size() > 200 || name.find_first_not_of('.') == std::string_view::npos) return false;
    return std::none_of(name.begin(), name.end(), [](char c) {
        // Where char is signed, bytes of 0x80 and above are negative; without the cast they would
        // pass as below 0x20 and names with accents would be refused.
        auto u = static_cast<unsigned char>(c);
        return c == '/' || c == '\\' || u < 0x20 || u == 0x7F;
    });
}

}  // namespace show_format
