/*
 * Builds the list of live sounds to be levelled and draws the window that walks the user through
 * them, along with the bar meter that other panels share. level_rows reads the show and the
 * levelling runs into plain rows whose tone says what is still to do. That tone then drives the
 * choice of the next row, the guidance text and which buttons a row offers. Drawing changes no
 * show data: clicks leave through the outputs for the caller to carry out.
 */
#include "app/audio/level_window.h"

#include "app/audio/meter_ballistics.h"
#include "app/audio/set_level.h"
#include "app/show/row_queries.h"
#include "app/show/show_model.h"
#include "app/ui/widgets.h"

#include <fmt/format.h>
#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <set>

namespace app {

namespace {

constexpr float listen_seconds = set_level_listen_ms / 1000.0f;
const ImVec4 amber{230 / 255.f, 160 / 255.f, 40 / 255.f, 1};
const ImVec4 green{166 / 255.f, 227 / 255.f, 161 / 255.f, 1};

// The device a shot's sound is measured for, when it is a live sound Set level can take.
std::optional<std::string> live_device(const Shot& shot) {
    // For a live input the device is its source reference, for a camera its paired microphone. An
    // empty name counts as no device, and level_rows then leaves the shot out.
    if (rows::live_input(shot)) {
        if (shot.source_ref.empty()) return std::nullopt;
        return shot.source_ref;
    }
    if (shot.source_type == show::SourceType::Camera && shot.mic_device && !shot.mic_device->empty())
        return *shot.mic_device;
    return std::nullopt;
}

// Settles what a row says by precedence: a run for the shot, then a valid trim, then a skip, then
// not levelled. A run comes first so that a new attempt or its result shows even on a sound that
// was levelled or skipped before.
void fill_state(LevelRow& row, const Shot& shot, const SetLevelRuns& runs, std::chrono::steady_clock::time_point now) {
    if (auto run = runs.runs.find(shot.id); run != runs.runs.end()) {
        if (run->second.listening()) {
            const float t = std::chrono::duration<float>(now - run->second.started).count();
            // Rounds up, so with 8 s to listen and 2.3 s gone it reads "6 s". The floor at zero
            // keeps the count from going negative if a frame comes after the time is up but before
            // the run has ended.
            row.label = fmt::format("Listening… {:.0f} s", std::ceil(std::max(0.0f, listen_seconds - t)));
            row.hover = "Keep it sounding as it will in the show until it is done.";
            row.tone = LevelTone::Plain;
            row.listening = true;
        } else {
            // A run that has stopped listening must have its outcome set, as it is read here
            // without a test. The Warn tone keeps the row open to another try.
            row.label = run->second.outcome->headline;
            row.hover = run->second.outcome->detail;
            row.tone = LevelTone::Warn;
        }
        return;
    }
    if (row.trim) {
        row.label = fmt::format("Levelled {:+.1f} dB", *row.trim);
        row.hover = "Its trim brings it to the show's standard level.";
        row.tone = LevelTone::Ok;
    } else if (runs.skipped.contains(row.input)) {
        row.label = "Skipped: nobody there yet";
        row.hover = "Level it once someone can talk into it.";
        row.tone = LevelTone::Plain;
    } else {
        row.label = "Not levelled";
        row.hover = "It plays at whatever its device sends.";
        row.tone = LevelTone::Warn;
    }
}

}  // namespace

std::vector<LevelRow> level_rows(const ShowModel& model, const SetLevelRuns& runs,
                                 std::chrono::steady_clock::time_point now) {
    std::vector<LevelRow> rows;
    // Each live sound input once, the first shot met standing for it.
    std::set<std::string> seen;
    for (const auto& [r, i] : rows::live_sound_input_shots(model, seen)) {
        const Shot& shot = model.layers[r].shots[i];
        const auto device = live_device(shot);
        if (!device) continue;
        LevelRow row{model.linked_shot_names(shot), rows::sound_input(shot), shot.id};
        // A trim counts only for the device it was measured on. After the shot is switched to
        // another microphone the row reads "Not levelled" again, unless a run or a skip says
        // otherwise.
        if (shot.level && shot.level->measured_for == *device) row.trim = shot.level->trim_db;
        fill_state(row, shot, runs, now);
        rows.push_back(std::move(row));
    }
    return rows;
}

// The skipped set is tested as well as the tone, because a row whose run has ended is Warn even
// when its input was skipped.
std::optional<std::size_t> next_row_to_level(const std::vector<LevelRow>& rows, const std::set<std::string>& skipped) {
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i].tone == LevelTone::Warn && !skipped.contains(rows[i].input)) return i;
    return std::nullopt;
}

namespace ui {

namespace {

constexpr float meter_height = 8.0f;

// Takes the same space as a sounding meter, so the layout does not jump when a level comes or
// goes.
void empty_meter(float width) {
    const ImVec2 at = ImGui::GetCursorScreenPos();
    ImGui::Dummy(ImVec2(width, meter_height));
    ImGui::GetWindowDrawList()->AddRectFilled(at, ImVec2(at.x + width, at.y + meter_height), IM_COL32(40, 40, 40, 255), 2);
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("Not sounding now.");
}

// A text in a box of fixed size, so the columns stay put.
void boxed_text(const std::string& text_shown, ImVec2 size, std::optional<ImVec4> colour, const std::string& hover) {
    const ImVec2 at = ImGui::GetCursorPos();
    // Clips what is wider than the box; the full text can still be read in the hover. The cursor
    // is then set to the box's right edge, so the next column starts there however long the text
    // was.
    ImGui::PushClipRect(ImGui::GetCursorScreenPos(),
                        ImVec2(ImGui::GetCursorScreenPos().x + size.x, ImGui::GetCursorScreenPos().y + size.y), true);
    text(text_shown, colour, fonts::TextStyle::Body, hover.empty() ? nullptr : hover.c_str());
    ImGui::PopClipRect();
    ImGui::SetCursorPos(ImVec2(at.x + size.x, at.y));
    ImGui::Dummy(ImVec2(0, size.y));
}

void level_source_row(const LevelRow& row, bool next, const LevelWindowInputs& inputs, LevelWindowOutputs& outputs) {
    // The buttons carry the same labels in each row, so the input name is what keeps their ImGui
    // ids apart.
    ImGui::PushID(row.input.c_str());
    boxed_text(row.name, ImVec2(140, 18), next ? std::optional(amber) : std::nullopt, row.name);
    ImGui::SameLine();
    const float y = ImGui::GetCursorPosY();
    // Centres the meter, 8 high, in a row 18 high: (18 − 8) / 2 = 5. The height is put back before
    // the next box is drawn.
    ImGui::SetCursorPosY(y + 5);
    if (auto reading = inputs.readings.find(row.input); reading != inputs.readings.end())
        vu_meter("level_window" + row.input, inputs.meter, 140, reading->second);
    else
        empty_meter(140);
    ImGui::SameLine();
    ImGui::SetCursorPosY(y);
    switch (row.tone) {
    case LevelTone::Ok: boxed_text("✓ " + row.label, ImVec2(210, 18), green, row.hover); break;
    case LevelTone::Warn: boxed_text("⚠ " + row.label, ImVec2(210, 18), amber, row.hover); break;
    case LevelTone::Plain: boxed_text(row.label, ImVec2(210, 18), std::nullopt, row.hover); break;
    }
    ImGui::SameLine();
    const std::string set_hover =
        fmt::format("Make it sound as it will in the show (play the game, or talk), then click: Korvane listens {:.0f} "
                    "s and sets its trim to the show's standard, with its fader back to 0 dB.",
                    listen_seconds);
    if (button("🎚 Set level", !row.listening, set_hover.c_str())) outputs.set_level = row.shot_id;
    ImGui::SameLine();
    // `inputs.skipped` must point to a set, here and in level_window_body. The empty text in the
    // other branch ends the line begun by SameLine; without an item there the next row would carry
    // on beside this one.
    if (row.tone == LevelTone::Warn && !inputs.skipped->contains(row.input)) {
        if (button("Skip", true, "Nobody there to talk yet: level it later")) outputs.skip = row.input;
    } else {
        ImGui::TextUnformatted("");
    }
    ImGui::PopID();
}

}  // namespace

void vu_meter(const std::string& key, settings::MeterDecay style, float width, std::optional<float> level_db) {
    if (!level_db) {
        empty_meter(width);
        return;
    }
    // The smoothing state is kept by key, so two meters drawn in one frame need different keys. A
    // missing level returns before this and leaves that state untouched.
    const auto levels = meter_ballistics("vu_meter" + key, style, *level_db);
    const ImVec2 at = ImGui::GetCursorScreenPos();
    ImGui::Dummy(ImVec2(width, meter_height));
    auto* draw = ImGui::GetWindowDrawList();
    const ImVec2 end(at.x + width, at.y + meter_height);
    draw->AddRectFilled(at, end, IM_COL32(40, 40, 40, 255), 2);
    // Maps −60..0 dB to 0..1: −30 dB fills half, or 70 of a 140-wide bar, and levels above 0 dB
    // stay at full.
    const auto fraction = [](float db) { return std::clamp((db + 60.0f) / 60.0f, 0.0f, 1.0f); };
    // The limits are strict: exactly −3 dB is still yellow and exactly −12 dB still green.
    const ImU32 colour = levels.shown_db > -3.0f    ? IM_COL32(210, 60, 60, 255)
                         : levels.shown_db > -12.0f ? IM_COL32(210, 190, 60, 255)
                                                    : IM_COL32(70, 170, 90, 255);
    const float filled = fraction(levels.shown_db) * width;
    if (filled > 0) draw->AddRectFilled(at, ImVec2(at.x + filled, end.y), colour, 2);
    const float peak_x = at.x + fraction(levels.peak_db) * width;
    draw->AddRectFilled(ImVec2(peak_x, at.y), ImVec2(peak_x + 2, end.y), IM_COL32(255, 255, 255, 255));
    record_item({.kind = "meter", .label = key, .value = fmt::format("{:.1f}", levels.shown_db)});
}

float level_window_width() {
    const auto& style = ImGui::GetStyle();
    const auto button_width = [&](const char* label) { return ImGui::CalcTextSize(label).x + 2 * style.FramePadding.x; };
    // The three numbers are the name, meter and label widths in level_source_row, and the four
    // gaps lie between its five columns. Change them together, or the buttons may no longer fit.
    const float row = 140 + 140 + 210 + button_width("🎚 Set level") + button_width("Skip") + 4 * style.ItemSpacing.x;
    return std::max(620.0f, row + 2 * style.WindowPadding.x + style.ScrollbarSize);
}

void level_window_body(const LevelWindowInputs& inputs, LevelWindowOutputs& outputs) {
    text(fmt::format("Every live sound to the same level ({:.0f} LUFS), its fader back to 0 dB. One at a time.",
                     set_level_target_lufs));
    ImGui::Dummy(ImVec2(0, 4));
    const auto next = next_row_to_level(inputs.rows, *inputs.skipped);
    // True for an empty list too, which is why the guidance below tests for no rows first.
    const bool all_levelled = std::ranges::all_of(inputs.rows, [](const LevelRow& r) { return r.tone == LevelTone::Ok; });
    std::string guidance;
    if (inputs.rows.empty())
        guidance = "This show has no live sound: its music and videos level themselves.";
    else if (all_levelled)
        guidance = "✓ Every sound is levelled.";
    else if (next)
        guidance = fmt::format("Next: {}. Play the game or talk as you will in the show, then click 🎚 Set level: "
                               "Korvane listens {:.0f} s.",
                               inputs.rows[*next].name, listen_seconds);
    else
        guidance = "The rest are skipped: level each once someone can talk into it.";
    ImGui::PushTextWrapPos(0.0f);
    text(guidance, std::nullopt, fonts::TextStyle::Body, guidance.c_str());
    ImGui::PopTextWrapPos();
    ImGui::Dummy(ImVec2(0, 6));
    // Room for 24 points a row plus 8: three rows give 80, and from fifteen rows on the list stays
    // at 360 and scrolls.
    const float list_height = std::clamp(24.0f * static_cast<float>(inputs.rows.size()) + 8, 40.0f, 360.0f);
    if (ImGui::BeginChild("level_rows", ImVec2(0, list_height))) {
        for (std::size_t i = 0; i < inputs.rows.size(); ++i)
            level_source_row(inputs.rows[i], next == i, inputs, outputs);
    }
    // ImGui needs EndChild even when BeginChild answered false, so it stands outside the
    // condition.
    ImGui::EndChild();
    ImGui::Dummy(ImVec2(0, 6));
    ImGui::PushTextWrapPos(0.0f);
    weak_text("The faders are for the mix during the show; a −3 dB limiter on each sound stops it distorting.");
    ImGui::PopTextWrapPos();
}

}  // namespace ui

}  // namespace app
