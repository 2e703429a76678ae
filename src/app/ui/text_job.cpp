/*
 * Breaks a text into rows that fit a width and draws them one below another. text_job_rows cuts
 * the text at line breaks, wrap_paragraph fills rows from each paragraph, and ended_row closes the
 * last kept row when max_rows cuts some off. draw_text_job measures with the same font and size it
 * draws in, so rows and drawing agree.
 */
#include "app/ui/text_job.h"

#include <algorithm>
#include <cfloat>
#include <utility>

namespace app {

namespace {

constexpr std::string_view row_ellipsis = "…";

std::string joined_chars(const std::vector<std::string_view>& chars, std::size_t from, std::size_t to) {
    std::string text;
    for (std::size_t i = from; i < to; ++i) text += chars[i];
    return text;
}

// Greedy wrapping of one paragraph (no "\n" in it).
void wrap_paragraph(std::string_view paragraph, float width, const TextMeasure& measure,
                    std::vector<std::string>& rows) {
    std::string row;
    std::size_t start = 0;
    bool any = false;
    while (start <= paragraph.size()) {
        auto end = paragraph.find(' ', start);
        if (end == std::string_view::npos) end = paragraph.size();
        const std::string_view word = paragraph.substr(start, end - start);
        start = end + 1;
        // Runs of spaces give empty words, which are skipped: "a  b" wraps as "a b".
        if (word.empty()) {
            if (end == paragraph.size()) break;
            continue;
        }
        any = true;
        const std::string with = row.empty() ? std::string(word) : row + " " + std::string(word);
        if (measure(with) <= width) {
            row = with;
            continue;
        }
        if (!row.empty()) rows.push_back(std::exchange(row, {}));
        // A word wider than the row is broken between characters.
        const auto chars = utf8_chars(word);
        std::size_t from = 0;
        while (from < chars.size()) {
            // At least one character is taken even if it alone is too wide, or the loop would not
            // advance. A word that fits a row of its own also comes through here, in one piece.
            std::size_t to = from + 1;
            while (to < chars.size() && measure(joined_chars(chars, from, to + 1)) <= width) ++to;
            std::string piece = joined_chars(chars, from, to);
            from = to;
            // The last piece stays open as the current row, so the next word can join it.
            if (from < chars.size()) rows.push_back(std::move(piece));
            else row = std::move(piece);
        }
    }
    // A paragraph without words still gives one empty row, which keeps the text's blank lines.
    if (!row.empty() || !any) rows.push_back(std::move(row));
}

// The last row kept, ended with "…" and shortened until it fits.
std::string ended_row(std::string_view row, float width, const TextMeasure& measure) {
    auto chars = utf8_chars(row);
    // n drops before its first use, so the first try is the whole row plus the ellipsis. An empty
    // head is accepted at any width.
    for (std::size_t n = chars.size() + 1; n-- > 0;) {
        std::string head = joined_chars(chars, 0, n);
        while (!head.empty() && head.back() == ' ') head.pop_back();
        std::string candidate = head + std::string(row_ellipsis);
        if (measure(candidate) <= width || head.empty()) return candidate;
    }
    return std::string(row_ellipsis);
}

}  // namespace

TextJob elided_text_job(std::string text, ImFont* font, float size, ImU32 colour, float width) {
    // max_rows keeps its default of no limit, so the ellipsis appears only after the caller lowers
    // it.
    return TextJob{std::move(text), font, size, colour, width};
}

std::vector<std::string> text_job_rows(const TextJob& job, const TextMeasure& measure) {
    std::vector<std::string> rows;
    std::string_view text = job.text;
    while (true) {
        const auto line_end = text.find('\n');
        wrap_paragraph(text.substr(0, line_end), job.wrap_width, measure, rows);
        if (line_end == std::string_view::npos) break;
        text.remove_prefix(line_end + 1);
    }
    if (rows.size() > job.max_rows) {
        rows.resize(job.max_rows);
        // With max_rows 0 there is no row left to end.
        if (!rows.empty()) rows.back() = ended_row(rows.back(), job.wrap_width, measure);
    }
    return rows;
}

ImVec2 draw_text_job(ImDrawList& draw, ImVec2 at, const TextJob& job) {
    ImFont* font = job.font ? job.font : ImGui::GetFont();
    const float size = job.size > 0.0f ? job.size : ImGui::GetFontSize();
    auto measure = [&](std::string_view text) {
        return font->CalcTextSizeA(size, FLT_MAX, 0.0f, text.data(), text.data() + text.size()).x;
    };
    const auto rows = text_job_rows(job, measure);
    float widest = 0.0f;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Rows stand exactly one font size apart: three rows at size 14 start 0, 14 and 28 below
        // at.y and take 42 in height.
        draw.AddText(font, size, ImVec2(at.x, at.y + static_cast<float>(i) * size), job.colour, rows[i].c_str());
        widest = std::max(widest, measure(rows[i]));
    }
    return ImVec2(widest, static_cast<float>(rows.size()) * size);
}

}  // namespace app
