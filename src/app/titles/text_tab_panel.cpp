/*
 * Edits the TextTab passed in directly, and hands whatever needs work elsewhere back through
 * TextTabAsk as flags and values. text_tab_panel chooses the frame around text_body: bare when
 * compact, otherwise a scrolling child with the buttons beneath. text_body draws the editing rows
 * first and measures afterwards, so a change made this frame already reaches the preview. One font
 * and pixel size make up the measure that serves the wide-word warning, the preview's wrapping and
 * the ask, which keeps their line breaks in agreement. scroll_band works in canvas pixels, and the
 * preview scales its result down.
 */
#include "app/titles/text_tab_panel.h"

#include "app/show/scroll_words.h"
#include "app/titles/field_hint.h"
#include "app/ui/scroll_controls.h"

#include "app/ui/banner_editors.h"
#include "app/ui/line_fitting.h"
#include "app/ui/value_widgets.h"
#include "app/ui/widgets.h"
#include "base/unicode_text.h"

#include <fmt/format.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace app::ui {
namespace {

const ImVec4 warning_colour(250 / 255.0f, 179 / 255.0f, 135 / 255.0f, 1);

ImU32 preview_rgb(int r, int g, int b, int a = 255) { return IM_COL32(r, g, b, a); }

// The closing SameLine leaves the cursor on the row, so the next widget follows without a
// same_line of its own.
void vertical_gap() {
    ImGui::SameLine(0, 6);
    ImGui::SeparatorEx(ImGuiSeparatorFlags_Vertical);
    ImGui::SameLine(0, 6);
}

// Empty lines are kept because they take up height: "a\n\nb" gives three lines and "a\n" two.
// Empty text gives one empty line, so the result is never an empty list.
std::vector<std::string> preview_lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (true) {
        const auto end = text.find('\n', start);
        lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) return lines;
        start = end + 1;
    }
}

// Whether a line holds a chord in square brackets.
bool has_chord(std::string_view words) {
    // Looking at the first "[" is enough, since a "]" after a later one also comes after the
    // first. "] [" does not count, while "[]" does.
    const auto open = words.find('[');
    return open != std::string_view::npos && words.find(']', open) != std::string_view::npos;
}

void preset_row(TextTab& tab) {
    label("Look:");
    same_line();
    if (choice("Title##text_preset", tab.style.preset == show::TextPreset::Title, "A few large words, centered. Wraps late."))
        choose_text_preset(tab, show::TextPreset::Title);
    same_line();
    if (choice("Paragraph##text_preset", tab.style.preset == show::TextPreset::Paragraph,
               "Body text, smaller, wrapped at a readable line length."))
        choose_text_preset(tab, show::TextPreset::Paragraph);
    vertical_gap();
    label("Line width:");
    same_line();
    // The widget edits a float copy, while the style keeps a whole percent: 52.4 is stored as 52.
    // Clamping comes before the cast, so no negative number can turn into a huge unsigned one.
    float wrap = static_cast<float>(tab.style.wrap);
    if (drag_float("##text_wrap", wrap, 0.25f, 20, 100, "%.0f%% of frame",
                   "How much of the frame a line may fill before it wraps. A width, not a character count: whether 52 "
                   "characters fit depends entirely on the size, so a count stopped being true the moment you changed it.",
                   120))
        tab.style.wrap = static_cast<std::uint64_t>(std::clamp(std::lround(wrap), 20L, 100L));
}

void text_file_row(TextTab& tab, const TextTabFacts& facts, TextTabAsk& ask) {
    if (button("📄 From a file…##text_from_file", true,
               "Replaces the words below with a text file's, from this show's Library. They are copied in: the shot "
               "keeps no link to the file."))
        ImGui::OpenPopup("text_from_file");
    if (ImGui::BeginPopup("text_from_file")) {
        if (facts.text_files.empty()) {
            weak_text("No text files in this show yet.");
            weak_text("Drop a .txt on the Library.");
        }
        for (const auto& [path, name] : facts.text_files) {
            // The path is the ID because two files in different folders can share a name, and
            // equal IDs would make their entries clash.
            ImGui::PushID(path.c_str());
            if (selectable(text_file_entry_label(name), std::nullopt, false, name.c_str())) {
                // The choice is just noted here; tab.words stays as it is until the caller acts on
                // the ask.
                ask.file = std::pair{path, name};
                ImGui::CloseCurrentPopup();
            }
            ImGui::PopID();
        }
        ImGui::EndPopup();
    }
    same_line();
    const bool words = !unicode_text::trim(tab.words).empty();
    if (button("💾 Save as a file", words,
               words ? "Saves these words as a new .txt in Bulk Media › Text, to use in other shots and shows. A file "
                       "already there is never replaced."
                     : "There are no words to save yet."))
        ask.save = true;
    if (facts.compact) {
        same_line();
        if (button("🗖 Bigger", true, "The words in a bigger box")) ask.bigger = true;
    }
}

void words_box(TextTab& tab, bool compact, TextTabAsk& ask) {
    const float line = ImGui::GetTextLineHeight();
    const float frame = ImGui::GetStyle().FramePadding.y * 2;
    // Outside compact mode the box leaves 230 pixels below it, but is never limited to less than
    // 64. With a 16-pixel line and 6 of padding the field wants 4 * 16 + 6 = 70; with 200 pixels
    // available it gets 64.
    const float most = compact ? line + 10 + frame : std::max(ImGui::GetContentRegionAvail().y - 230, 64.0f);
    const float rows = compact ? 1 : 4;
    const float field_h = std::min(rows * line + frame, most);
    ImGui::BeginChild("##text_words_scroll", ImVec2(0, std::min(most, field_h + 4)), false);
    // The scrollbar's width is set aside up front, so the field does not lie under it when it
    // appears. The 40-pixel floor below matters because ImGui reads zero or negative sizes as
    // special requests.
    const float width = ImGui::GetContentRegionAvail().x - ImGui::GetStyle().ScrollbarSize - 4;
    text_area("text_words", tab.words, ImVec2(std::max(width, 40.0f), field_h));
    empty_field_hint(tab.words, "Type the text…");
    // ImGui answers these for the last item submitted, so they must be read before EndChild, which
    // makes the child window the last item.
    ask.words_item = ImGui::GetItemID();
    const ImVec2 a = ImGui::GetItemRectMin(), b = ImGui::GetItemRectMax();
    ask.words_rect = AnchorRect{a.x, a.y, b.x, b.y};
    ImGui::EndChild();
}

void backdrop_and_chords_row(show::ScrollSettings& scroll) {
    label("Backdrop:",
          "A panel of one color behind the words, as wide as the Line width. 0% is none: the picture behind shows "
          "around them.");
    same_line();
    color_button("##text_backdrop", scroll.backdrop);
    same_line();
    // The setting is a fraction but is edited in whole percents: 0.456 shows as 46, and is
    // rewritten as 0.46 only once the widget reports a change.
    float percent = std::round(std::clamp(scroll.backdrop_opacity, 0.0f, 1.0f) * 100);
    if (drag_float("##text_backdrop_opacity", percent, 0.5f, 0, 100, "%.0f%%", "How solid the panel is", 64))
        scroll.backdrop_opacity = std::clamp(std::round(percent) / 100, 0.0f, 1.0f);
    vertical_gap();
    checkbox("Chords##text_chords", scroll.show_chords,
             "Draws a song's chords above its words: write each in square brackets just before the syllable it lands "
             "on, A[G]mazing grace. Off, the same words show without them.");
    if (scroll.show_chords) {
        same_line();
        color_button("##text_chord_color", scroll.chord_color, "The chords' color");
    }
}

void preview(const TextTab& tab, const TextTabFacts& facts, const TextMeasuring& m, const TextMeasure& measure) {
    ImGui::Dummy(ImVec2(0, 4));
    const float cw = tab.canvas[0], ch = tab.canvas[1];
    const ImVec2 room = ImGui::GetContentRegionAvail();
    const float hb = std::clamp(room.y - 24, 80.0f, 220.0f);
    // Fits the canvas shape into the room by width or height, whichever runs out first. A
    // 1920×1080 canvas in 300×400 gets hb 220, which would need 391 across, so w is 300 and h
    // about 169. The floors of 1 keep a zero canvas side from dividing by zero.
    float w = std::min(room.x, cw / std::max(ch, 1.0f) * hb);
    if (std::isnan(w)) w = room.x;
    const float h = ch / std::max(cw, 1.0f) * w;
    // Read before the Dummy moves the cursor on. Draw list shapes take no layout room, so without
    // the Dummy the info line would land on top of the picture.
    const ImVec2 min = ImGui::GetCursorScreenPos();
    ImGui::Dummy(ImVec2(std::max(w, 1.0f), std::max(h, 1.0f)));
    const ImVec2 max(min.x + w, min.y + h);
    ImDrawList* draw = ImGui::GetWindowDrawList();
    draw->AddRectFilled(min, max, preview_rgb(18, 18, 18), 2);
    draw->AddRect(min, max, preview_rgb(70, 70, 70), 2);

    // Wrapping uses the measuring size, not the preview's, so the breaks match those of the
    // measure in the ask. Only then is the type scaled: 40 px measured at a width of 800 becomes
    // 15 px in a 300-pixel preview.
    const auto lines = preview_lines(wrap_words(measured_text(tab), m.line_width, measure));
    const float n = static_cast<float>(lines.size());
    const float p = m.font_px * w / std::max(m.measure_width, 1.0f);
    const float lh = p * (tab.scroll ? 1.25f : 1.2f);
    ImFont* font = facts.preview_face ? facts.preview_face : ImGui::GetFont();
    ImVec2 clip_min = min, clip_max = max;
    float y = 0;
    if (!tab.scroll) {
        // y is the middle of a line, not its top. Two 20-pixel lines in a frame from 0 to 170
        // start at 85 - 20 + 10 = 75, and the second sits at 95, evenly about 85.
        y = (min.y + max.y) / 2 - n * lh / 2 + lh / 2;
    } else {
        const bool chords = tab.scroll->show_chords && has_chord(tab.words);
        const auto band = scroll_band(*tab.scroll, tab.style.font_size, ch, chords);
        const float k = h / std::max(ch, 1.0f);
        const float top = min.y + band.top * k, bottom = min.y + (band.top + band.height) * k;
        // Narrows the clip to the part of the band inside the frame, so lines that run past the
        // band are cut off at its edge.
        clip_min.y = std::max(clip_min.y, top);
        clip_max.y = std::min(clip_max.y, bottom);
        const auto alpha = static_cast<int>(std::clamp(tab.scroll->backdrop_opacity, 0.0f, 1.0f) * 255);
        // The panel is four points wider than the line width, up to the full frame: 52 gives 56%,
        // and 98 gives 100%.
        const float panel_w = std::min(static_cast<float>(tab.style.wrap) + 4, 100.0f) / 100 * w;
        const float cx = (min.x + max.x) / 2;
        const auto& c = tab.scroll->backdrop;
        if (alpha > 0) draw->AddRectFilled(ImVec2(cx - panel_w / 2, top), ImVec2(cx + panel_w / 2, bottom), preview_rgb(c[0], c[1], c[2], alpha));
        if (band.band) draw->AddRect(ImVec2(min.x, top), ImVec2(max.x, bottom), preview_rgb(90, 90, 90));
        y = min.y + (band.top + band.pad) * k + lh / 2;
    }
    draw->PushClipRect(clip_min, clip_max, true);
    const auto& colour = tab.style.color;
    for (const auto& line : lines) {
        // FLT_MAX and a wrap width of 0 turn off ImGui's own wrapping, as the lines are already
        // broken.
        const ImVec2 size = font->CalcTextSizeA(p, FLT_MAX, 0, line.c_str(), line.c_str() + line.size());
        const float x = tab.style.center ? (min.x + max.x) / 2 - size.x / 2 : min.x + 8;
        draw->AddText(font, p, ImVec2(x, y - size.y / 2), preview_rgb(colour[0], colour[1], colour[2]), line.c_str(),
                      line.c_str() + line.size());
        y += lh;
    }
    draw->PopClipRect();
    weak_text(text_info_line(lines.size(), tab.style.font_size, cw, ch, !facts.preview_face), fonts::TextStyle::Small);
}

void text_body(TextTab& tab, const TextTabFacts& facts, TextTabAsk& ask) {
    preset_row(tab);
    ImGui::Dummy(ImVec2(0, 4));
    text_file_row(tab, facts, ask);
    ImGui::Dummy(ImVec2(0, 4));
    words_box(tab, facts.compact, ask);
    ImGui::Dummy(ImVec2(0, 4));
    // Trimming first means a newline at the very end does not count as a second line, so the
    // centering label is passed only for text with a break inside it.
    const bool lines = unicode_text::trim(tab.words).find('\n') != std::string_view::npos;
    font_picker(tab.style, lines ? std::optional<std::string>("Center lines") : std::nullopt);
    if (tab.scroll) {
        scroll_window_controls(*tab.scroll);
        backdrop_and_chords_row(*tab.scroll);
        if (const auto& note = facts.web_pages) {
            ImGui::PushTextWrapPos(0.0f);
            text(note->text, note->warning ? warning_colour : ImGui::GetStyle().Colors[ImGuiCol_TextDisabled],
                 fonts::TextStyle::Body, note->hover.c_str());
            ImGui::PopTextWrapPos();
        }
    }

    // The measuring set-up, the wide-word check, then the preview or nothing.
    const auto m = text_measuring(tab, ImGui::GetContentRegionAvail().x);
    ImFont* font = facts.preview_face ? facts.preview_face : ImGui::GetFont();
    const float f = m.font_px;
    ask.line_width = m.line_width;
    // The font pointer and size are captured by value because the ask outlives this call. The font
    // itself is not owned, so it must stay loaded for as long as the measure is used.
    ask.measure = [font, f](std::string_view text) {
        return font->CalcTextSizeA(f, FLT_MAX, 0, text.data(), text.data() + text.size()).x;
    };
    // A wide word is reported for still text only; scrolling text gets no warning here.
    if (auto warning = wide_word_warning(measured_text(tab), m.line_width, ask.measure); warning && !tab.scroll) {
        ImGui::PushTextWrapPos(0);
        text(*warning, warning_colour);
        ImGui::PopTextWrapPos();
    }
    // Compact mode skips just the picture; the line width and measure are already in the ask by
    // now.
    if (!facts.compact) preview(tab, facts, m, ask.measure);
}

}  // namespace

std::string text_info_line(std::size_t lines, std::uint32_t font_size, float canvas_w, float canvas_h, bool stand_in) {
    return fmt::format("{} line(s) · {}pt on {:.0f}×{:.0f}{}", lines, font_size, canvas_w, canvas_h,
                       stand_in ? " · shown in a stand-in typeface" : "");
}

ScrollBand scroll_band(const show::ScrollSettings& scroll, std::uint32_t font_size, float canvas_h, bool chords_shown) {
    ScrollBand out;
    const int H = std::max(1, static_cast<int>(std::lround(canvas_h)));
    // Negating >= sends NaN down this path along with values under 0.5. The band is then the whole
    // frame, with 6% padding: 65 pixels on a 1080 canvas.
    if (!(scroll.band_lines >= 0.5f)) {
        out.pad = static_cast<int>(std::lround(0.06 * H));
        out.height = H;
        return out;
    }
    out.band = true;
    // At 48pt without chords a line is 60 pixels and the padding 21, so three lines make a band of
    // 3 * 60 + 42 = 222. With chords each line takes about 100 pixels instead.
    const double line_px = std::max(static_cast<double>(font_size), 1.0) * (chords_shown ? 2.09 : 1.25);
    out.pad = static_cast<int>(std::lround(0.35 * line_px));
    const int margin = static_cast<int>(std::lround(0.04 * H));
    const double lines = std::clamp(static_cast<double>(scroll.band_lines), 1.0, 12.0);
    out.height = std::min(static_cast<int>(std::lround(lines * line_px + 2 * out.pad)), H);
    const int free = H - out.height;
    // Half the free space caps the margin, so a band nearly as tall as the canvas cannot push the
    // range below zero; a full-height band gets top 0.
    const int m = std::clamp(margin, 0, free / 2);
    // A position that is not finite falls back to 1, the bottom. For the 222-pixel band on 1080,
    // free is 858 and the margin 43, so the top is 43 + 772 = 815, which leaves 43 below; position
    // 0 gives 43.
    const double at = std::isfinite(scroll.band_at) ? std::clamp(static_cast<double>(scroll.band_at), 0.0, 1.0) : 1.0;
    out.top = static_cast<int>(std::lround(m + (free - 2 * m) * at));
    return out;
}

void text_tab_panel(TextTab& tab, const TextTabFacts& facts, TextTabAsk& ask) {
    // Each return below needs its own PopID, or ImGui's ID stack is left unbalanced.
    ImGui::PushID("text_tab");
    // Requests are raised in the ask but never cleared here, so a reused one would still carry the
    // last frame's.
    if (!tab.target) {
        label("No text shot open.");
        ImGui::PopID();
        return;
    }
    if (facts.compact) {
        text_body(tab, facts, ask);
        ImGui::PopID();
        return;
    }
    // The Apply / Cancel bar stays at the tab's foot; the rest scrolls above it.
    const float bar = 4 + ImGui::GetFrameHeight() + 4 + ImGui::GetStyle().ItemSpacing.y;
    // The floor of 60 also keeps the height positive, since ImGui takes zero or less as "fill what
    // is left".
    ImGui::BeginChild("##text_tab_body", ImVec2(0, std::max(ImGui::GetContentRegionAvail().y - bar, 60.0f)), false);
    text_body(tab, facts, ask);
    ImGui::EndChild();
    ImGui::Dummy(ImVec2(0, 4));
    if (button("✅ Apply##text_apply"))
        ask.apply = true;
    // Must come before Cancel is drawn, or the rectangle would be that button's. Compact mode has
    // no Apply button and leaves it unset.
    const ImVec2 a = ImGui::GetItemRectMin(), b = ImGui::GetItemRectMax();
    ask.apply_rect = AnchorRect{a.x, a.y, b.x, b.y};
    same_line();
    if (button("✖ Cancel##text_cancel")) ask.cancel = true;
    ImGui::Dummy(ImVec2(0, 4));
    ImGui::PopID();
}

std::string text_file_entry_label(std::string_view name) {
    constexpr std::size_t longest = 36;
    // Counts code points rather than bytes, so a cut never splits a UTF-8 sequence. A name of 36
    // stays whole; one of 37 keeps 35 and the ellipsis.
    const auto chars = unicode_text::code_points(name);
    if (chars.size() <= longest) return std::string(name);
    std::string cut;
    for (std::size_t i = 0; i + 1 < longest; ++i) unicode_text::append_utf8(cut, chars[i]);
    return cut + "…";
}

}  // namespace app::ui
