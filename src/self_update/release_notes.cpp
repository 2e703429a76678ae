/*
 * Splits release notes into a title, a first list and a remaining body. Line ends are made uniform
 * and outer blanks trimmed before the text is cut into paragraphs; one iterator then moves past
 * the title and the list if they are there, and what is left becomes the body.
 */
#include "self_update/release_notes.h"

namespace update {

namespace {

constexpr std::string_view blanks = " \t\r\n\f\v";

std::string_view trim_blanks(std::string_view text) {
    const auto first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// Drops a carriage return only where a line feed follows.
std::string without_crlf(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) out += text[i];
    return out;
}

using Paragraph = std::vector<std::string>;

std::vector<Paragraph> paragraphs_of(std::string_view text) {
    std::vector<Paragraph> paragraphs;
    Paragraph current;
    while (true) {
        const auto end = text.find('\n');
        const auto line = trim_blanks(text.substr(0, end));
        if (!line.empty()) current.emplace_back(line);
        else if (!current.empty()) paragraphs.push_back(std::move(current)), current.clear();
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    if (!current.empty()) paragraphs.push_back(std::move(current));
    return paragraphs;
}

std::string title_of(const std::string& line) {
    // The long dash is looked for first, wherever it stands: "Korvane 2 - A — B" gives "B".
    // Without either dash the whole line is the title.
    for (const std::string_view dash : {" — ", " - "})
        if (const auto at = line.find(dash); at != std::string::npos)
            return std::string(trim_blanks(std::string_view(line).substr(at + dash.size())));
    return std::string(trim_blanks(line));
}

// The line without its list marker ("- " or "• "), or none when it has no marker.
std::optional<std::string> bullet_of(const std::string& line) {
    for (const std::string_view marker : {"- ", "• "})
        if (line.starts_with(marker)) return std::string(trim_blanks(std::string_view(line).substr(marker.size())));
    return std::nullopt;
}

}  // namespace

ReleaseNotes release_notes_text(std::string_view notes) {
    ReleaseNotes shaped;
    const std::string text = without_crlf(notes);
    // A view into `text`, which therefore has to stay alive and unchanged while it is used.
    const std::string_view trimmed_notes = trim_blanks(text);
    // Notes of a single line stay body text, even when they begin like a title.
    if (trimmed_notes.find('\n') == std::string_view::npos) {
        shaped.body = std::string(trimmed_notes);
        return shaped;
    }
    auto paragraphs = paragraphs_of(trimmed_notes);
    auto next = paragraphs.begin();
    // The heading must be a paragraph of its own; with text directly below it, it stays in the
    // body.
    if (next != paragraphs.end() && next->size() == 1 && next->front().size() >= 8 &&
        next->front().starts_with("Korvane ")) {
        shaped.title = title_of(next->front());
        ++next;
    }
    if (next != paragraphs.end()) {
        std::vector<std::string> bullets;
        for (const auto& line : *next) {
            auto bullet = bullet_of(line);
            if (!bullet) break;
            bullets.push_back(std::move(*bullet));
        }
        // All or nothing: one line without a marker sends the whole paragraph to the body, markers
        // included. Later lists are not looked at and keep their markers too.
        if (bullets.size() == next->size()) {
            shaped.bullets = std::move(bullets);
            ++next;
        }
    }
    for (; next != paragraphs.end(); ++next) {
        if (!shaped.body.empty()) shaped.body += "\n\n";
        for (std::size_t i = 0; i < next->size(); ++i) shaped.body += (i ? "\n" : "") + (*next)[i];
    }
    return shaped;
}

}  // namespace update
