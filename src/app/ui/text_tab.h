#pragma once
// The Text tab's model: a copy of one title's or scrolling text's words, style and scroll
// settings that the operator edits and then applies to the shot (or to the draft being made in
// Build). No ImGui here: the measure of a text comes from the caller.
#include "app/show/show_model.h"
#include "app/ui/text_target.h"
#include "app/ui/text_fit.h"
#include "base/result.h"
#include "show_records/scroll_settings.h"
#include "show_records/text_style.h"

#include <array>
#include <chrono>
#include <cstddef>
#include <optional>
#include <string>

namespace app {

struct TextTab {
    // Absent while the tab has nothing open. A shot target's places live in the show model's
    // `text_tab_target`, which follows the shot when an on-air edit moves it to a copy.
    std::optional<TextTarget::Kind> target;
    std::string words;
    show::TitleStyle style;
    std::array<float, 2> canvas{1920.0f, 1080.0f};
    std::string applied_key;
    std::optional<show::ScrollSettings> scroll;  // present exactly for a scrolling-text shot
    bool words_refused = false;  // the last Apply left the shot as it was: OBS can't draw the words

    // What the window keeps beside the copy.
    bool text_compact = false;  // set right before a compact call, cleared by it
    bool words_window_open = false;
    std::optional<std::chrono::steady_clock::time_point> text_auto_applied_at;
    std::string preview_font_key;
    bool preview_font_settled = false;
};

// The tab's target as it stands now (its shot places read from the model), or none.
std::optional<TextTarget> text_tab_target(const TextTab& tab, const ShowModel& model);
// The shot a target names: the draft's, or the one at those places; none when it is gone.
const Shot* text_target_shot(const ShowModel& model, const TextTarget& target);

// The words, the whole style and the whole scroll settings in one text, "|" between them.
std::string text_change_key(const TextTab& tab);

// Makes the target's shot the tab's and loads the copy from it; nothing changes when the target
// names no shot. A canvas side of 0 or less records 1920 × 1080.
void open_in_text_tab(TextTab& tab, ShowModel& model, const TextTarget& target, float canvas_w, float canvas_h);

// A click on "Title" or "Paragraph": the preset, its line width and its size from the canvas's
// shorter side (0.1 or 0.045 of it, rounded, at least 8), even when it was already chosen.
void choose_text_preset(TextTab& tab, show::TextPreset preset);

// The measuring set-up the preview, the wide-word check and Apply share: a frame `measure_width`
// wide (at most 360) standing for the canvas.
struct TextMeasuring {
    float measure_width = 360.0f;  // M
    float font_px = 4.0f;          // f: the font size scaled into M
    float line_width = 252.0f;     // W
};
TextMeasuring text_measuring(const TextTab& tab, float available_width);
// The text the preview measures: a title's words, or a scrolling text's without its chords.
std::string measured_text(const TextTab& tab);

// Apply: the words (a title's re-flowed at the line width by `measure`, so it keeps the preview's
// breaks), the style and the scroll fields the tab edits go into the target's shot; speed and
// looping stay the shot's. Answers a copy of the changed shot when the target was a shot (the
// caller routes it to OBS); a draft is changed in place and answers none, as does a gone shot.
// Words OBS can't draw leave the shot as it was: none, `words_refused`, the refusal on the status line.
std::optional<Shot> apply_text_tab(TextTab& tab, ShowModel& model, float line_width, const TextMeasure& measure);
// Drops the copy: the tab has nothing open.
void close_text_tab(TextTab& tab, ShowModel& model);

// What loading a text file into a shot did, for the caller to carry out and report.
struct WordsLoaded {
    std::string status;
    bool error = false;
    bool opened_in_tab = false;             // a title or scrolling text: the words are in the tab
    std::optional<Shot> lower_third_commit;  // a lower third shot that took the first line
};
// The display name stands for the file in messages; `read` is the file's words or the reader's
// message. A draft that is not yet words becomes a title (named after the file when unnamed).
WordsLoaded load_words_into_text_tab(TextTab& tab, ShowModel& model, const std::optional<TextTarget>& target,
                                     const std::string& display_name, const korvane::Result<std::string>& read,
                                     float canvas_w, float canvas_h);

// The first non-blank line of a text, trimmed ("" when every line is blank).
std::string first_non_blank_line(std::string_view text);

}  // namespace app
