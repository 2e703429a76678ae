/*
 * Turns a SheetInput into pages of positioned texts, boxes, rules and pictures, with y growing
 * downwards. The column positions are worked out once for the whole sheet; each cue is then built
 * as a block that starts at y 0, so its height is known before its place is. The block is shifted
 * down to a running cursor, on the current page or on a new one. Footers come last because they
 * print the total number of pages. No pixels pass through here: a picture is a cue index and a
 * portrait flag, which the renderer looks up in the same input.
 */
#include "rundown_sheet/layout.h"

#include "base/unicode_text.h"
#include "rundown_sheet/sheet_text.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace rundown_sheet {

namespace {

// The width between the margins is 576 - 36 = 540, the figure the title block fits its lines to.
// Blocks start 10 below the heading's rule on both kinds of page: 92 + 5 + 10 = 107 on the first,
// 44 + 5 + 10 = 59 on the others. Moving a heading means moving its block top too.
constexpr double sheet_left = 36;
constexpr double sheet_right = 576;
constexpr double sheet_first_block_top = 107;
constexpr double sheet_page_bottom = 740;
constexpr double sheet_next_page_heading = 44;
constexpr double sheet_next_page_top = 59;
constexpr double sheet_footer_y = 760;
constexpr double sheet_row_label_width = 72;

std::string sheet_trimmed(std::string_view text) { return std::string(unicode_text::trim(text)); }

// Trimmed again at the end because dropping characters can leave spaces exposed at either end.
std::string safe_trimmed(std::string_view text) { return sheet_trimmed(font_safe_text(sheet_trimmed(text))); }

void text(Page& page, std::string value, double x, double y, double size, Rgb colour, bool bold = false) {
    page.push_back(Text{std::move(value), x, y, size, bold, colour});
}

// A planned length of zero counts as no length here: cues of 300 seconds, 0 seconds and none give
// the text for 300 plus "2 cues with no length". When no cue adds any time the result is empty,
// and the title block skips it.
std::string planned_part(const std::vector<SheetCue>& cues) {
    std::uint64_t total = 0;
    std::size_t without = 0;
    for (const auto& cue : cues) {
        if (cue.has_length && cue.planned_secs > 0)
            total += cue.planned_secs;
        else
            ++without;
    }
    if (total == 0) return {};
    if (without == 0) return fmt::format("Planned {}", duration_text(total));
    if (without == 1) return fmt::format("Planned {} + 1 cue with no length", duration_text(total));
    return fmt::format("Planned {} + {} cues with no length", duration_text(total), without);
}

void title_block(Page& page, const SheetInput& input, const Columns& cols) {
    text(page, fit_text(safe_trimmed(input.show_title), 20, 540), sheet_left, 54, 20, ink, true);
    std::vector<std::string> parts{safe_trimmed(input.rundown_name), sheet_trimmed(input.date_text),
                                   input.cues.size() == 1 ? std::string("1 cue")
                                                          : fmt::format("{} cues", input.cues.size()),
                                   planned_part(input.cues)};
    std::string subtitle;
    for (const auto& part : parts) {
        // A blank name or date is passed over before the separator is added, so the line never
        // shows two separators in a row.
        if (unicode_text::is_blank(part)) continue;
        if (!subtitle.empty()) subtitle += "  ·  ";
        subtitle += sheet_trimmed(part);
    }
    text(page, fit_text(subtitle, 10, 540), sheet_left, 70, 10, grey);
    column_heading(page, cols, 92);
}

// The outline is pushed after the picture because elements are drawn in order, and it has to lie
// over the picture's edges. With no picture, a box of the same size keeps the columns in place.
void picture_or_placeholder(Page& page, const std::optional<SheetPicture>& picture, std::size_t cue, bool portrait,
                            double x, double width, double height, const char* missing) {
    if (picture) {
        page.push_back(Picture{x, 0, width, height, cue, portrait});
        page.push_back(Box{std::nullopt, rule_grey, x, 0, width, height});
    } else {
        placeholder_box(page, x, 0, width, height, {missing});
    }
}

struct Block {
    Page elements;
    double height = 0;
};

// `room`: how tall the block may grow on its page; the notes stop where it ends.
Block cue_block(const SheetInput& input, std::size_t index, const Columns& cols, bool timed_so_far,
                std::uint64_t start_secs, double room) {
    const SheetCue& cue = input.cues[index];
    Block block;
    Page& page = block.elements;
    text(page, std::to_string(cue.number), sheet_left, 19, 20, ink, true);
    if (timed_so_far) text(page, fmt::format("at {}", duration_text(start_secs)), sheet_left, 33, 9, grey);

    if (cue.live_guests) {
        placeholder_box(page, 82, 0, cols.main_width, cols.height, {"Live guests", "put up live"});
        if (cols.portrait) placeholder_box(page, cols.portrait_x, 0, cols.portrait_width, cols.height, {"9:16"});
    } else {
        picture_or_placeholder(page, cue.picture, index, false, 82, cols.main_width, cols.height, "No picture");
        if (cols.portrait)
            picture_or_placeholder(page, cue.portrait_picture, index, true, cols.portrait_x, cols.portrait_width,
                                   cols.height, "9:16");
    }

    // The length goes in before the title because it decides the title's room: it is measured, set
    // flush with the right edge, and its width plus a gap of 10 is taken off what the title may
    // fill.
    const double text_width_all = sheet_right - cols.text_x;
    double length_room = 0;
    if (cue.has_length && cue.planned_secs > 0) {
        const std::string length = fmt::format("Planned {}", duration_text(cue.planned_secs));
        const double width = text_width(length, 9.5);
        text(page, length, sheet_right - width, 11, 9.5, grey);
        length_room = width + 10;
    }
    std::string title = safe_trimmed(cue.title);
    if (title.empty()) title = fmt::format("Cue {}", cue.number);
    text(page, fit_text(title, 12, text_width_all - length_room), cols.text_x, 11, 12, ink, true);

    double cursor = 15;
    const double detail_width = text_width_all - sheet_row_label_width;
    // Adds one row below the last and leaves the cursor on its last baseline, so rows and notes
    // stack without knowing each other's height. A detail takes two lines at most: of four wrapped
    // lines the first stays, and lines two to four are joined again and fitted into the second.
    auto row_lines = [&](const SheetRow& row) {
        cursor += 12.5;
        text(page, fit_text(font_safe_text(row.label), 8.5, 66), cols.text_x, cursor, 8.5, grey);
        auto lines = wrap_text(font_safe_text(row.detail), 9.5, detail_width);
        if (lines.size() > 2) {
            std::string rest;
            for (std::size_t i = 1; i < lines.size(); ++i) rest += (i > 1 ? " " : "") + lines[i];
            lines = {lines[0], fit_text(rest, 9.5, detail_width)};
        }
        const Rgb colour = row.unfilled ? amber : ink;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (i > 0) cursor += 12;
            text(page, lines[i], cols.text_x + sheet_row_label_width, cursor, 9.5, colour);
        }
    };
    for (const auto& row : cue.picture_rows) row_lines(row);
    for (const auto& row : cue.sound_rows) row_lines(row);

    const double notes_width = text_width_all - 10;
    auto notes = wrap_text(font_safe_text(sheet_trimmed(cue.notes)), 10, notes_width);
    if (!notes.empty()) {
        // One cue's notes never need more than the room between a page's first block and its end.
        const auto most = static_cast<std::size_t>(std::max(1.0, std::floor((room - cursor - 16) / 13)));
        // Each line takes 13; the 16 held back covers the gap of 9 above the notes and the 4 below
        // them. With a room of 681 and no rows the cursor is 15, so (681 - 15 - 16) / 13 allows 50
        // lines. The last line kept gets the ellipsis before it is fitted to the width.
        if (notes.size() > most) {
            notes.resize(most);
            notes.back() = fit_text(notes.back() + " …", 10, notes_width);
        }
        cursor += 9;
        const double y0 = cursor;
        for (const auto& line : notes) {
            cursor += 13;
            text(page, line, cols.text_x + 10, cursor, 10, ink);
        }
        // The bar can only be sized once the lines are placed: it runs from 3 below the starting
        // cursor to 4 below the last baseline, which is also where the text part of the block
        // ends.
        page.push_back(Box{notes_blue, std::nullopt, cols.text_x, y0 + 3, 2, cursor - y0 + 1});
    }
    block.height = std::max(cols.height, cursor + 4);
    return block;
}

// Works on any kind of element through its y alone, so every type in SheetElement needs a y
// member.
void move_down(SheetElement& element, double dy) {
    std::visit([dy](auto& e) { e.y += dy; }, element);
}

void footer(Page& page, const SheetInput& input, std::size_t number, std::size_t total) {
    const std::string show_and_rundown = font_safe_text(
        fmt::format("{}  ·  {}", unicode_text::trim(input.show_title), unicode_text::trim(input.rundown_name)));
    text(page, fit_text(show_and_rundown, 8, 270), sheet_left, sheet_footer_y, 8, grey);
    const std::string made = "Made with Korvane";
    text(page, made, (page_width - text_width(made, 7)) / 2, sheet_footer_y, 7, rule_grey);
    const std::string count = fmt::format("Page {} of {}", number, total);
    text(page, count, sheet_right - text_width(count, 8), sheet_footer_y, 8, grey);
}

}  // namespace

// Goes over the whole input texts, not the laid-out lines, so characters in notes that were cut
// short for room count as well.
std::size_t characters_left_out(const SheetInput& input) {
    std::size_t dropped = 0;
    for (const std::string* text : {&input.show_title, &input.rundown_name, &input.date_text})
        font_safe_text(*text, &dropped);
    for (const auto& cue : input.cues) {
        font_safe_text(cue.title, &dropped);
        font_safe_text(cue.notes, &dropped);
        for (const auto* rows : {&cue.picture_rows, &cue.sound_rows})
            for (const auto& row : *rows) {
                font_safe_text(row.label, &dropped);
                font_safe_text(row.detail, &dropped);
            }
    }
    return dropped;
}

// A canvas at least as wide as high gets a fixed width, any other a fixed height: 1920×1080 gives
// 168 by 94.5, 1080×1920 gives about 58.6 by 104.16. A zero side counts as 16:9, which also avoids
// dividing by zero.
Columns columns(const SheetInput& input) {
    Columns cols;
    const double ratio = input.canvas_width > 0 && input.canvas_height > 0
                             ? static_cast<double>(input.canvas_width) / input.canvas_height
                             : 16.0 / 9.0;
    if (ratio >= 1) {
        cols.main_width = 168;
        cols.height = 168 / ratio;
    } else {
        cols.main_width = 104.16 * ratio;
        cols.height = 104.16;
    }
    cols.portrait_width = 9 * cols.height / 16;
    // One portrait picture in any cue opens the column for all of them, so the texts line up down
    // the sheet. At 16:9 the text starts at 264 without the column and at about 323.2 with it.
    cols.portrait = std::any_of(input.cues.begin(), input.cues.end(),
                                [](const SheetCue& cue) { return cue.portrait_picture.has_value(); });
    cols.portrait_x = 82 + cols.main_width + 6;
    cols.text_x = 82 + cols.main_width + (cols.portrait ? 6 + cols.portrait_width : 0) + 14;
    cols.landscape = input.canvas_width >= input.canvas_height;
    return cols;
}

void column_heading(Page& page, const Columns& cols, double y) {
    text(page, "CUE", sheet_left, y, 7, grey);
    text(page, cols.landscape ? "16:9" : "9:16", 82, y, 7, grey);
    if (cols.portrait) text(page, "9:16", cols.portrait_x, y, 7, grey);
    text(page, "WHAT IS UP, SOUND AND NOTES", cols.text_x, y, 7, grey);
    page.push_back(Rule{y + 5, sheet_left, sheet_right});
}

void placeholder_box(Page& page, double x, double y, double width, double height,
                     const std::vector<std::string>& lines) {
    page.push_back(Box{placeholder_fill, rule_grey, x, y, width, height});
    const auto n = static_cast<double>(lines.size());
    for (std::size_t k = 0; k < lines.size(); ++k) {
        const std::string line = fit_text(lines[k], 8, width - 6);
        // Lines sit 10 apart, centred on the middle of the box as a group. In a box 94.5 high at y
        // 0, one line has its baseline at 50.25 and two have theirs at 45.25 and 55.25.
        const double baseline = y + height / 2 + 3 - 5 * (n - 1) + 10 * static_cast<double>(k);
        text(page, line, x + (width - text_width(line, 8)) / 2, baseline, 8, grey);
    }
}

std::vector<Page> layout(const SheetInput& input) {
    const Columns cols = columns(input);
    std::vector<Page> pages(1);
    title_block(pages.back(), input, cols);
    double cursor = sheet_first_block_top;
    bool page_has_cue = false;
    bool timed_so_far = true;
    std::uint64_t start_secs = 0;
    for (std::size_t i = 0; i < input.cues.size(); ++i) {
        // Built first with the room of a following page, 740 - 59 = 681, so a block that has to
        // move there is already the right size.
        Block block = cue_block(input, i, cols, timed_so_far, start_secs, sheet_page_bottom - sheet_next_page_top);
        // The flag is never cleared: a new page gets its block at once, so only the very first cue
        // can find its page without one.
        if (cursor + block.height > sheet_page_bottom && page_has_cue) {
            pages.emplace_back();
            column_heading(pages.back(), cols, sheet_next_page_heading);
            cursor = sheet_next_page_top;
        } else if (cursor + block.height > sheet_page_bottom) {
            // The first cue of the first page starts below the title block: its notes stop
            // sooner, so they never run into the footer.
            block = cue_block(input, i, cols, timed_so_far, start_secs, sheet_page_bottom - cursor);
        }
        for (auto& element : block.elements) {
            move_down(element, cursor);
            pages.back().push_back(std::move(element));
        }
        // From the first cue without a length on, start times are unknown and no longer printed. A
        // length of zero keeps them going, unlike in the title's total.
        if (input.cues[i].has_length)
            start_secs += input.cues[i].planned_secs;
        else
            timed_so_far = false;
        // The rule is left out of the fit test: a block that ends right at 740 puts it at 750,
        // still above the footer's baseline.
        const double rule_y = cursor + block.height + 10;
        pages.back().push_back(Rule{rule_y, sheet_left, sheet_right});
        cursor = rule_y + 10;
        page_has_cue = true;
    }
    for (std::size_t p = 0; p < pages.size(); ++p) footer(pages[p], input, p + 1, pages.size());
    return pages;
}

}  // namespace rundown_sheet
