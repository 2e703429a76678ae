/*
 * Carries words and style between the Text tab's own state and a shot or the shot draft in the
 * model. open_in_text_tab copies from the shot into the tab, and apply_text_tab writes a changed
 * copy back through the model's update calls. The tab remembers only which kind of target it has;
 * a shot's place is kept in the model and looked up anew when needed. load_words_into_text_tab
 * fills the tab from a file's words, except for a lower third, which it changes directly.
 */
#include "app/ui/text_tab.h"
#include "app/show/edited_copies.h"

#include "graphics/chordpro.h"

#include "app/ui/line_fitting.h"
#include "base/unicode_text.h"

#include <algorithm>
#include <cmath>

namespace app {

// A shot target needs both halves, the tab's kind and the model's row and index; once the model
// has dropped its pair there is no target, even though tab.target is still set.
std::optional<TextTarget> text_tab_target(const TextTab& tab, const ShowModel& model) {
    if (!tab.target) return std::nullopt;
    if (*tab.target == TextTarget::Kind::Draft) return TextTarget::draft();
    const auto& at = model.text_tab_target();
    if (!at) return std::nullopt;
    return TextTarget::shot_at(at->first, at->second);
}

const Shot* text_target_shot(const ShowModel& model, const TextTarget& target) {
    if (target.kind == TextTarget::Kind::Draft) return model.shot_draft() ? &model.shot_draft()->shot : nullptr;
    // Row and index may be out of date, so both are checked. The pointer returned leads into the
    // model and lasts only while its layers and shots stay put.
    if (target.row >= model.layers.size() || target.shot >= model.layers[target.row].shots.size()) return nullptr;
    return &model.layers[target.row].shots[target.shot];
}

std::string text_change_key(const TextTab& tab) {
    // applied_key holds this string from the last open or apply, so a different result means the
    // tab has changed since.
    return tab.words + "|" + tab.style.description() + "|" + (tab.scroll ? tab.scroll->description() : "none");
}

void open_in_text_tab(TextTab& tab, ShowModel& model, const TextTarget& target, float canvas_w, float canvas_h) {
    const Shot* shot = text_target_shot(model, target);
    if (!shot) return;
    tab.target = target.kind;
    if (target.kind == TextTarget::Kind::Shot) model.point_text_tab_at(target.row, target.shot);
    else model.clear_text_tab_target();
    tab.words = shot->source_ref;
    tab.style = shot->title_style;
    tab.canvas = canvas_w > 0 && canvas_h > 0 ? std::array{canvas_w, canvas_h} : std::array{1920.0f, 1080.0f};
    tab.scroll.reset();
    if (shot->source_type == show::SourceType::ScrollText) tab.scroll = shot->scroll;
    tab.applied_key = text_change_key(tab);
}

void choose_text_preset(TextTab& tab, show::TextPreset preset) {
    const float shorter = std::min(tab.canvas[0], tab.canvas[1]);
    const bool title = preset == show::TextPreset::Title;
    tab.style.preset = preset;
    tab.style.wrap = title ? 70 : 85;
    // On a 1920 by 1080 canvas the shorter side gives 108 for a title and 48.6, rounded to 49,
    // otherwise; 8 is the smallest size.
    const double size = std::round(static_cast<double>(shorter) * (title ? 0.1 : 0.045));
    tab.style.font_size = static_cast<std::uint32_t>(std::max(size, 8.0));
}

TextMeasuring text_measuring(const TextTab& tab, float available_width) {
    TextMeasuring m;
    m.measure_width = std::min(available_width, 360.0f);
    if (!(m.measure_width > 0)) m.measure_width = 1.0f;
    // The tab is measured as a scaled-down canvas: 500 available is capped at 360, which on a
    // 1920-wide canvas scales by 0.1875, so font size 108 becomes 20.25 and a wrap of 70 a line
    // width of 252.
    const float scale = m.measure_width / std::max(tab.canvas[0], 1.0f);
    m.font_px = std::max(static_cast<float>(tab.style.font_size) * scale, 4.0f);
    m.line_width = static_cast<float>(tab.style.wrap) / 100.0f * m.measure_width;
    return m;
}

// A song sheet is measured as its page shows it: the words without their chords.
std::string measured_text(const TextTab& tab) {
    return tab.scroll ? chordpro::plain_text(chordpro::parse(tab.words).lines) : tab.words;
}

// A shot is returned only when one in the layers was updated. Nothing comes back for a missing
// target, refused words or a draft, though the draft has been updated.
std::optional<Shot> apply_text_tab(TextTab& tab, ShowModel& model, float line_width, const TextMeasure& measure) {
    const auto target = text_tab_target(tab, model);
    if (!target) return std::nullopt;
    const Shot* found = text_target_shot(model, *target);
    if (!found) return std::nullopt;
    Shot edited = *found;
    Shot* shot = &edited;
    shot->source_ref = tab.scroll ? tab.words : wrap_words(tab.words, line_width, measure);
    shot->title_style = tab.style;
    if (tab.scroll) {
        // Copied field by field, so a scroll setting not named here keeps the shot's own value.
        auto& into = shot->scroll;
        into.backdrop_opacity = tab.scroll->backdrop_opacity;
        into.band_lines = tab.scroll->band_lines;
        into.band_at = tab.scroll->band_at;
        into.backdrop = tab.scroll->backdrop;
        into.chord_color = tab.scroll->chord_color;
        into.start = tab.scroll->start;
        into.show_chords = tab.scroll->show_chords;
    }
    // Set before the words can be refused, so refused words count as applied too; words_refused is
    // what tells the cases apart.
    tab.applied_key = text_change_key(tab);
    tab.words_refused = false;
    if (target->kind == TextTarget::Kind::Shot)
        if (auto refused = model.words_not_sent(edited)) {
            // The shot keeps the words OBS shows; the tab keeps the operator's to shorten.
            tab.words_refused = true;
            model.services().set_status(*refused, true);
            return std::nullopt;
        }
    if (target->kind == TextTarget::Kind::Draft) {
        model.update_draft_shot(std::move(edited));
        return std::nullopt;
    }
    model.update_shot(target->row, target->shot, edited);
    return edited;
}

void close_text_tab(TextTab& tab, ShowModel& model) {
    tab.target.reset();
    tab.words.clear();
    tab.style = {};
    tab.applied_key.clear();
    tab.scroll.reset();
    model.clear_text_tab_target();
}

// Given "\r\n  \n Hello \nBye" it passes the two blank lines and returns "Hello"; a text of
// nothing but blank lines gives an empty string.
std::string first_non_blank_line(std::string_view text) {
    while (true) {
        const auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const auto trimmed = unicode_text::trim(line);
        if (!trimmed.empty()) return std::string(trimmed);
        if (end == std::string_view::npos) return {};
        text.remove_prefix(end + 1);
    }
}

WordsLoaded load_words_into_text_tab(TextTab& tab, ShowModel& model, const std::optional<TextTarget>& target,
                                     const std::string& display_name, const korvane::Result<std::string>& read,
                                     float canvas_w, float canvas_h) {
    using K = show::SourceType;
    WordsLoaded out;
    const std::string refusal = "Only a title, scrolling text or a lower third can take words.";
    // Only a failed read sets error; a refusal carries just a status, and a missing target leaves
    // the result as it was made.
    if (!read) {
        out.status = "\"" + display_name + "\": " + read.error();
        out.error = true;
        return out;
    }
    if (!target) return out;
    const Shot* shot = text_target_shot(model, *target);
    if (!shot) {
        out.status = refusal;
        return out;
    }
    if (target->kind == TextTarget::Kind::Draft) {
        edit_draft_copy(model, [&](ShotDraft& draft) {
            const bool words_kind = draft.shot.source_type == K::Title || draft.shot.source_type == K::ScrollText ||
                                    draft.shot.source_type == K::LowerThird;
            // A kind not yet marked as chosen does not count: such a draft becomes a title even if
            // it stands at scrolling text.
            if (!words_kind || !draft.kind_chosen) {
                draft.shot.source_type = K::Title;
                draft.kind_chosen = true;
            }
            if (draft.shot.name.empty()) draft.shot.name = display_name;
        });
    }
    switch (shot->source_type) {
        case K::Title:
        case K::ScrollText: {
            // Opened first, because opening fills tab.words from the shot. The file's words then
            // replace them while applied_key still stands for the old ones, so differing words
            // count as a change until Apply.
            open_in_text_tab(tab, model, *target, canvas_w, canvas_h);
            if (tab.target) {
                std::string words = *read;
                // For a file of nothing but white space the search gives npos, and npos + 1 is 0,
                // so the words are emptied.
                words.erase(words.find_last_not_of(" \t\r\n\f\v") + 1);
                tab.words = std::move(words);
            }
            out.opened_in_tab = tab.target.has_value();
            out.status = "The words of \"" + display_name + "\" are in the Text tab. Apply puts them on the shot.";
            return out;
        }
        case K::LowerThird: {
            Shot edited = *shot;
            edited.lower_third_text = first_non_blank_line(*read);
            if (target->kind == TextTarget::Kind::Draft) model.update_draft_shot(edited);
            else model.update_shot(target->row, target->shot, edited);
            if (target->kind == TextTarget::Kind::Shot) out.lower_third_commit = edited;
            out.status = "The lower third reads the first line of \"" + display_name + "\".";
            return out;
        }
        default: out.status = refusal; return out;
    }
}

}  // namespace app
