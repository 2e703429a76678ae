/*
 * Builds the short texts and keys of the panels from names, counts and settings, with no state
 * kept between calls. Cue labels and pair keys share one trimming helper, so both treat stray
 * white space alike.
 */
#include "app/ui/labels.h"

#include "app/ui/text_fit.h"
#include "diagnostics/log.h"
#include "platform/files.h"
#include "settings/app_settings.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <sstream>

namespace app {

namespace {

std::string trimmed_label(std::string_view text) {
    // The unsigned char parameter matters: isspace is undefined for negative values, which UTF-8
    // bytes can be as plain char.
    auto space = [](unsigned char c) { return std::isspace(c) != 0; };
    std::size_t b = 0, e = text.size();
    while (b < e && space(text[b])) ++b;
    while (e > b && space(text[e - 1])) --e;
    return std::string(text.substr(b, e - b));
}

// Changes A–Z only, whatever the locale, so the bytes of UTF-8 letters pass through untouched.
std::string lower_ascii(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

}  // namespace

std::string words_joined(std::string_view text) {
    std::istringstream in{std::string(text)};
    std::string word, out;
    while (in >> word) {
        if (!out.empty()) out += ' ';
        out += word;
    }
    return out;
}

std::optional<std::string> named_show_media_folder(const settings::AppSettings& settings,
                                                   const std::optional<std::string>& show_name) {
    // The comparison is exact: "untitled" counts as a name of its own.
    if (!show_name || *show_name == "Untitled") return std::nullopt;
    return settings.media_folder;
}

std::string name_from_file_stem(const std::filesystem::path& path) {
    std::string stem = path.stem().string();
    if (stem.empty() || !files::is_utf8(stem)) return "";
    // Both marks are single ASCII bytes, which never occur inside a longer UTF-8 character, so
    // replacing them can't break one.
    std::replace(stem.begin(), stem.end(), '-', ' ');
    std::replace(stem.begin(), stem.end(), '_', ' ');
    return words_joined(stem);
}

std::string cue_label(std::uint64_t number, std::string_view name) {
    std::string trimmed = trimmed_label(name);
    std::string plain = fmt::format("Cue {}", number);
    // For number 3, " cue 3 " gives "Cue 3", while "cue 4" gives "Cue 3 · cue 4".
    if (trimmed.empty() || lower_ascii(trimmed) == lower_ascii(plain)) return plain;
    return fmt::format("Cue {} · {}", number, trimmed);
}

std::string obs_download_progress_text(const ObsDownloadProgress& progress) {
    if (progress.checking) return "Checking OBS…";
    // A missing or zero total falls through to megabytes, which also avoids dividing by zero. Both
    // figures round down: 199 of 200 shows 99%.
    if (progress.total && *progress.total > 0)
        return fmt::format("Downloading OBS… {}%", progress.received * 100 / *progress.total);
    return fmt::format("Downloading OBS… {} MB", progress.received / 1000000);
}

std::pair<std::string, bool> output_status_line(const OutputStatusEntry& entry) {
    const char* icon = entry.portrait ? "▯" : "▭";
    if (entry.last_error) return {fmt::format("{} {} didn't start ({})", icon, entry.name, *entry.last_error), false};
    if (!entry.counts || entry.counts->first <= 0) return {fmt::format("{} {} sent nothing", icon, entry.name), false};
    auto [sent, dropped] = *entry.counts;
    // Steady means drops strictly under 1% of the frames sent: of 1000, 9 dropped is steady and 10
    // is not.
    if (static_cast<double>(sent) * 0.01 > static_cast<double>(dropped))
        return {fmt::format("{} {} steady", icon, entry.name), true};
    return {fmt::format("{} {} dropped {} of {} frames", icon, entry.name, dropped, sent), false};
}

// The separator keeps pairs apart that would otherwise run together, such as "ab", "c" and "a",
// "bc".
std::string pair_key(std::string_view a, std::string_view b) { return fmt::format("{}\x1f{}", trimmed_label(a), trimmed_label(b)); }

std::vector<std::string> dedup_texts(const std::vector<std::string>& texts) {
    std::vector<std::string> out;
    std::set<std::string> seen;
    for (const auto& text : texts)
        if (seen.insert(text).second) out.push_back(text);
    return out;
}

void log_text(std::string_view text) { diagnostics::log(text); }
void log_path(std::string_view text) { diagnostics::log(fmt::format("[path] {}", text)); }

}  // namespace app
