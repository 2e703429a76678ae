/*
 * Keeps the history behind the status line and hides the user's home folder in what is shown.
 * push_status logs the raw text, masks it when asked and appends it. join_error_burst can then
 * fold the newest OBS errors into one entry, and shown_status decides what to display from the
 * newest entry alone. The state lives in the caller's StatusLine, apart from the home folder text,
 * which is cached for the process.
 */
#include "app/status_line.h"

#include "app/ui/widgets.h"
#include "diagnostics/log.h"
#include "ui/colors.h"

#include <imgui.h>

#include <cstdlib>

namespace app {

namespace {

// Whether the character at `i` carries a folder name on ("/home/op" in "/home/opB").
bool continues_name(std::string_view text, std::size_t i) {
    // Bytes from 0x80 up are parts of UTF-8 letters such as "é"; the cast is needed because char
    // may be signed.
    auto name_char = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
               c == '_' || static_cast<unsigned char>(c) >= 0x80;
    };
    if (name_char(text[i])) return true;
    // "/home/op.old" is another folder; "/home/op." ends a sentence.
    return text[i] == '.' && i + 1 < text.size() && name_char(text[i + 1]);
}

}  // namespace

const std::optional<std::string>& home_dir_text() {
    static const std::optional<std::string> home = []() -> std::optional<std::string> {
        const char* value = std::getenv("HOME");
        if (!value || !*value) return std::nullopt;
        // With its slash kept, "/home/op/" would be followed by "x" in "/home/op/x", which counts
        // as a continued name, so nothing would be masked.
        std::string text = value;
        while (text.size() > 1 && text.back() == '/') text.pop_back();
        if (text == "/") return std::nullopt;  // masking "/" would mangle every path
        return text;
    }();
    return home;
}

std::string mask_home_dir(std::string_view text) { return mask_home_dir(text, home_dir_text()); }

std::string mask_home_dir(std::string_view text, const std::optional<std::string>& home) {
    if (!home || home->empty()) return std::string(text);
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t hit = text.find(*home, pos);
        if (hit == std::string_view::npos) break;
        std::size_t end = hit + home->size();
        bool at_boundary = end == text.size() || !continues_name(text, end);
        if (at_boundary) {
            out.append(text.substr(pos, hit - pos));
            out += '~';
        } else {
            out.append(text.substr(pos, end - pos));
        }
        pos = end;
    }
    out.append(text.substr(pos));
    return out;
}

void push_status(StatusLine& line, std::string text, bool is_error, bool mask, Clock::time_point now) {
    diagnostics::log(text);
    diagnostics::append_status_history(text);
    // Masking happens once, here, so changing reveal_paths later leaves older entries as they are.
    // The move must come after both logs have read the text.
    std::string shown = mask && !line.reveal_paths ? mask_home_dir(text) : std::move(text);
    line.history.push_back(StatusEntry{std::move(shown), now, is_error, false});
    while (line.history.size() > status_history_limit) line.history.pop_front();
}

void join_error_burst(StatusLine& line) {
    auto& history = line.history;
    // The burst: the newest errors back to the oldest one still inside the newest's second. A
    // joined line keeps the time of its first error, so its second never stretches.
    std::size_t first = history.size();
    // Errors at 0.0 s and 0.4 s join under 0.0 s; one at 0.9 s joins them too, and one at 1.0 s
    // starts anew.
    while (first > 0) {
        const auto& entry = history[first - 1];
        if (!entry.is_error || entry.dismissed || !entry.text.starts_with(joined_error_prefix) ||
            history.back().at - entry.at >= status_join_window)
            break;
        --first;
    }
    if (history.size() - first < 2) return;
    StatusEntry joined = history[first];
    for (std::size_t i = first + 1; i < history.size(); ++i) joined.text += " " + history[i].text;
    joined.grouped = true;
    history.erase(history.begin() + static_cast<std::ptrdiff_t>(first), history.end());
    history.push_back(std::move(joined));
}

// The pointer leads into the history, so use it before the history changes. A dismissed or expired
// newest entry gives null; an older error doesn't come back.
const StatusEntry* shown_status(const StatusLine& line, Clock::time_point now) {
    if (line.history.empty()) return nullptr;
    const StatusEntry& newest = line.history.back();
    if (newest.dismissed) return nullptr;
    if (!newest.is_error && now - newest.at >= plain_status_lifetime) return nullptr;
    return &newest;
}

}  // namespace app
