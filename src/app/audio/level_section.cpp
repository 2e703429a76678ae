/*
 * Converts between a source's linear volume and its fader's decibels, and draws the level controls
 * in a shot's properties. Each frame the stored volume becomes a slider position, and a moved
 * slider goes back through the reverse conversion to the caller as the new volume. Nothing here
 * stores the volume or starts a microphone check: the caller receives both as results and acts on
 * them. Status lines share one set of tone marks and colours, so a warning looks alike in the
 * check line and the levelling line.
 */
#include "app/audio/level_section.h"

#include "app/audio/audio_widgets.h"
#include "app/audio/level_window.h"
#include "app/ui/value_widgets.h"
#include "app/ui/widgets.h"

#include <fmt/format.h>
#include <imgui.h>

#include <algorithm>
#include <cmath>

namespace app {

// Twenty times the base-10 logarithm, so 0.5 shows about −6.0 dB and 0.0001 (−80 dB) is held at
// −60. Zero and negative volumes return before the logarithm, which has no finite answer for them.
float level_fader_db(float volume) {
    if (!std::isfinite(volume)) return 0.0f;
    if (volume <= 0.0f) return -60.0f;
    return std::clamp(20.0f * std::log10(volume), -60.0f, ui::fader_top_db);
}

// Clamps to the fader's range before converting, so −6 dB gives about 0.501 and −90 dB gives the
// same 0.001 as −60 dB.
std::optional<float> level_fader_volume(float db) {
    if (!std::isfinite(db)) return std::nullopt;
    return std::pow(10.0f, std::clamp(db, -60.0f, ui::fader_top_db) / 20.0f);
}

namespace ui {

namespace {

const ImVec4 level_amber{230 / 255.f, 160 / 255.f, 40 / 255.f, 1};
const ImVec4 level_green{166 / 255.f, 227 / 255.f, 161 / 255.f, 1};
const ImVec4 on_air_red{220 / 255.f, 80 / 255.f, 80 / 255.f, 1};

// Width kept for the dB figure, so the buttons after it stay in place as its digits change.
constexpr float value_box = 62.0f;
constexpr const char* check_hover =
    "Mic check: listens to this input again for 8 s, before its filters and fader. Nobody needs to speak: a "
    "live mic always carries some room noise.";
constexpr const char* set_level_hover =
    "Set level: speak or play normally while Korvane listens 8 s, then it sets this sound to the show's standard "
    "loudness. Nothing is guessed: it measures what you play.";

// Puts the mark before whatever it is given, so an empty headline with a Warn or Ok tone still
// yields the mark.
std::string toned(const std::string& headline, MicTone tone) {
    if (tone == MicTone::Warn) return "⚠ " + headline;
    if (tone == MicTone::Ok) return "✓ " + headline;
    return headline;
}

std::optional<ImVec4> level_tone_colour(MicTone tone) {
    if (tone == MicTone::Warn) return level_amber;
    if (tone == MicTone::Ok) return level_green;
    return std::nullopt;
}

// The room a button takes on the slider's line: its text without any "##" part, the frame padding
// on both sides and one item gap. properties_level subtracts this before it sizes the slider.
float level_button_width(const char* label) {
    const auto& style = ImGui::GetStyle();
    return ImGui::CalcTextSize(label, nullptr, true).x + 2 * style.FramePadding.x + style.ItemSpacing.x;
}

}  // namespace

void mic_check_line(const ShotAudioStatus& status) {
    std::string shown;
    std::optional<ImVec4> colour;
    if (!status.warnings.empty()) {
        shown = "⚠ " + status.warnings.front().first;
        // The first warning is already in the text, so three warnings read "(+2)".
        if (status.warnings.size() > 1) shown += fmt::format(" (+{})", status.warnings.size() - 1);
        colour = level_amber;
    } else {
        shown = toned(status.check_headline, status.check_tone);
        colour = level_tone_colour(status.check_tone);
    }
    // The hover text holds the check result, then the warnings in full, then when the input was
    // last heard, parted by blank lines. The check result goes in even when a warning has taken
    // its place on the line.
    std::vector<std::string> parts;
    if (!status.check_headline.empty()) {
        std::string check = toned(status.check_headline, status.check_tone);
        if (!status.check_detail.empty()) check += "\n" + status.check_detail;
        parts.push_back(std::move(check));
    }
    for (const auto& [title, detail] : status.warnings) parts.push_back(fmt::format("⚠ {}\n{}", title, detail));
    if (status.last_heard)
        parts.push_back(fmt::format("{}: the last time this input reached a speaking level.", *status.last_heard));
    std::string hover;
    for (const auto& part : parts) hover += (hover.empty() ? "" : "\n\n") + part;
    ImGui::BeginGroup();
    // The spinner depends on this exact headline, so rewording it where the status is filled in
    // would stop the spinner from showing.
    if (status.warnings.empty() && status.check_headline == "Checking…" && status.check_tone == MicTone::Plain) {
        spinner();
        ImGui::SameLine();
    }
    text(shown, colour, fonts::TextStyle::Body, hover.empty() ? nullptr : hover.c_str());
    ImGui::EndGroup();
}

// Lays out the slider, the dB figure and the buttons on one line, then the meter and the status
// lines below, aligned with the slider. `status` may be null, which leaves out the buttons and the
// lines. `action` is written on a click and otherwise left as it came.
std::optional<float> properties_level(const LevelSourceReading& reading, settings::MeterDecay style,
                                      const ShotAudioStatus* status, std::optional<LevelAction>& action, float volume) {
    const char* hover = reading.on_air
                            ? "This source's level: the same as its channel in Show's Audio Out, and in every cue that "
                              "uses it. It is on air now: moving it changes the level on air at once."
                            : "This source's level: the same as its channel in Show's Audio Out, and in every cue "
                              "that uses it.";
    const bool check = status && status->is_live_input;
    const bool set_level = status && status->can_set_level;
    ImGui::PushID("properties_level");
    text("Level", reading.on_air ? std::optional<ImVec4>(on_air_red) : std::nullopt, fonts::TextStyle::Body, hover);
    ImGui::SameLine();
    const float column = ImGui::GetCursorPosX();
    float width = ImGui::GetContentRegionAvail().x - value_box - ImGui::GetStyle().ItemSpacing.x;
    if (check) width -= level_button_width("🎙 Check again");
    if (set_level) width -= level_button_width("🎚 Set level");
    // The slider takes what the figure and buttons leave, within 60 to 180: with 210 left it is
    // 180 wide, with 10 left it stays at 60 and the line runs past the edge.
    width = std::clamp(width, 60.0f, 180.0f);
    float db = level_fader_db(volume);
    std::optional<float> moved;
    // The volume is converted back only on a move. A stored volume of 0 shows as −60 dB and stays
    // 0 until the user drags, instead of turning into 0.001 by being drawn.
    if (slider_float("##level_db", db, -60.0f, ui::fader_top_db, "", hover, width)) moved = level_fader_volume(db);
    ImGui::SameLine();
    const ImVec2 box = ImGui::GetCursorPos();
    // Reads the moved value first, so the figure follows the drag in the same frame, before the
    // caller has stored the new volume.
    text(fmt::format("{:+.1f} dB", level_fader_db(moved.value_or(volume))));
    // The cursor goes to the end of the fixed box, and the empty item there gives the next
    // SameLine a place to continue from.
    ImGui::SetCursorPos(ImVec2(box.x + value_box, box.y));
    ImGui::Dummy(ImVec2(0, 16));
    if (check) {
        ImGui::SameLine();
        if (button("🎙 Check again", true, check_hover)) action = LevelAction{LevelAction::Kind::CheckMic, status->shot_id};
    }
    if (set_level) {
        ImGui::SameLine();
        if (button("🎚 Set level", true, set_level_hover)) action = LevelAction{LevelAction::Kind::SetLevel, status->shot_id};
    }
    ImGui::SetCursorPosX(column);
    vu_meter("properties_level", style, width, reading.level_db);
    if (status && (!status->check_headline.empty() || !status->warnings.empty())) {
        ImGui::SetCursorPosX(column);
        mic_check_line(*status);
    }
    if (status && status->level_headline) {
        ImGui::SetCursorPosX(column);
        text(toned(*status->level_headline, status->level_tone), level_tone_colour(status->level_tone),
             fonts::TextStyle::Body, status->level_detail.empty() ? nullptr : status->level_detail.c_str());
    }
    ImGui::PopID();
    return moved;
}

}  // namespace ui

}  // namespace app
