/*
 * Draws the show's control column from top to bottom: TAKE, stream and record, replay, transport
 * keys, the transition with its duration, and the cue waiting in Preview. `show_control_column`
 * runs once per frame and hands each part the state it needs. Output states are only read, and
 * their buttons call `ShowColumnActions`; transport keys go to `transport_action`, while a new
 * transition is noted on the desk before the action is called. Many controls are also recorded by
 * name, and the transport and transition controls accept input by that name as well as from the
 * mouse. The two functions outside the unnamed namespace turn durations into values and text.
 */
#include "app/ui/show_control_column.h"

#include "app/desk_hooks/cue_port.h"
#include "app/texts.h"
#include "app/ui/labels.h"
#include "app/ui/next_frame_box.h"
#include "app/ui/shared_widgets.h"
#include "app/ui/take_button.h"
#include "app/ui/widgets.h"
#include "base/unicode_text.h"

#include <fmt/format.h>
#include <imgui.h>

#include <algorithm>
#include <cmath>

namespace app {

namespace {

constexpr float column_button_width = 150;

ImVec4 column_rgb(int r, int g, int b) { return ImVec4(r / 255.0f, g / 255.0f, b / 255.0f, 1.0f); }

// Keeps disabled and idle buttons the same 150 × 34 size as the pulsing ones, so the column
// doesn't shift when a state changes.
bool outlined_button(const char* label, bool enabled, const char* hover) {
    ImGui::PushStyleColor(ImGuiCol_Border, column_rgb(100, 100, 100));
    ImGui::PushStyleVar(ImGuiStyleVar_FrameBorderSize, 1.0f);
    const bool pressed = ui::button(label, enabled, hover, ImVec2(column_button_width, 34));
    ImGui::PopStyleVar();
    ImGui::PopStyleColor();
    return pressed;
}

void advance(float points) { ImGui::Dummy(ImVec2(0, points)); }

// The first state that holds decides the button, so the order matters. A running stream can be
// stopped whatever else is set, and waiting for keys or for OBS is told before waiting for the
// show. Only the last branch can start a stream; the three before it draw disabled buttons that
// explain why.
void stream_button(const ShowOutputs& outputs, ShowColumnActions& actions) {
    if (outputs.streaming) {
        if (pulsing_button("⏹ Stop Stream", {150, 48, 48}, {235, 80, 80})) actions.stop_stream();
    } else if (outputs.stream_waits_for_keys) {
        outlined_button(texts::stream_waits_for_keys, false, texts::stream_waits_for_keys_hover);
    } else if (outputs.stream_starting) {
        outlined_button("⏳ Starting…", false, "Waiting for OBS to go live.");
    } else if (outputs.waits_for_show) {
        outlined_button("🔴 Start Stream", false, texts::outputs_wait_for_show_hover);
    } else if (outlined_button("🔴 Start Stream", true,
                               "Streams to the ▭ destination switched on in Monitors > Preflight Checklist > "
                               "Streaming, or with OBS's own stream settings when there is none.")) {
        actions.start_stream();
    }
}

void record_button(const ShowOutputs& outputs, ShowColumnActions& actions) {
    // Stopping is tested first, so a running recording can be stopped even while the outputs wait
    // for the show.
    if (outputs.recording) {
        if (pulsing_button("⏹ Stop Record", {150, 48, 48}, {235, 80, 80})) actions.stop_recording();
    } else if (outputs.waits_for_show) {
        outlined_button("⏺ Start Record", false, texts::outputs_wait_for_show_hover);
    } else if (outlined_button("⏺ Start Record", true, nullptr)) {
        actions.start_recording();
    }
}

// Under the buttons that start them again: the status row beside the indicators is often too
// narrow to say it whole.
void outputs_cut_notice(const ShowOutputs& outputs) {
    if (outputs.waits_for_show) {
        advance(4);
        // ImGui takes the wrap position in window coordinates, not as a width, so the cursor's own
        // x is added to the column width.
        ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + column_button_width);
        ui::weak_text(outputs.connecting ? texts::outputs_wait_for_connection : texts::outputs_wait_for_show);
        ImGui::PopTextWrapPos();
    }
    // The two notices are independent: both can show in one frame, with the waiting one on top.
    if (!outputs.outputs_cut) return;
    advance(4);
    ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + column_button_width);
    ui::text(outputs.outputs_cut->text, column_rgb(235, 70, 70));
    ui::weak_text(outputs.outputs_cut->hover);
    ImGui::PopTextWrapPos();
    advance(2);
}

void replay_buttons(const ShowOutputs& outputs, ShowColumnActions& actions) {
    // Saving is offered only while the buffer runs. Stop and Save are tested separately, so both
    // stay on screen.
    if (outputs.replay_buffer_active) {
        if (pulsing_button("⏹ Stop Replay Buffer", {40, 110, 50}, {90, 200, 90})) actions.stop_replay_buffer();
        if (outlined_button("⏮ Save Replay", true,
                            "Saves the buffer's current contents and drops it into the Media Library's Recordings "
                            "folder, if configured."))
            actions.save_replay();
    } else if (outlined_button("🎬 Start Replay Buffer", true,
                               "Uses whatever duration/memory limit is already set in OBS's own Settings > Output > "
                               "Replay Buffer (Advanced output mode) — this app doesn't set that cap itself.")) {
        actions.start_replay_buffer();
    }
}

// Strength scales the alpha along with the colour, so a weaker key also lets the background
// through. At 0.82 a channel of 200 becomes 164 and the alpha 209.
ImU32 key_colour(const std::array<std::uint8_t, 3>& rgb, float strength) {
    const auto scaled = [&](std::uint8_t channel) { return static_cast<int>(std::lround(channel * strength)); };
    return IM_COL32(scaled(rgb[0]), scaled(rgb[1]), scaled(rgb[2]), static_cast<int>(std::lround(255 * strength)));
}

// One painted key; true when clicked while enabled.
bool transport_key(const TransportKeyState& state, float width) {
    const std::string text = fmt::format("{} {}", state.icon, state.label);
    const std::string& hover = state.enabled ? state.hover : state.hover_disabled;
    ui::record_item({"button", text, state.enabled, hover});
    const ImVec2 at = ImGui::GetCursorScreenPos();
    const ImVec2 size(width, 28);
    ImGui::PushID(text.c_str());
    // The invisible button supplies the click area and the hover state, and everything visible is
    // painted over its rectangle afterwards. It isn't disabled for ImGui, so `state.enabled` has
    // to filter the click. The key's text serves as its id, so two keys with the same icon and
    // label would clash.
    bool clicked = ImGui::InvisibleButton("##key", size) && state.enabled;
    ImGui::PopID();
    const bool hovered = ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled);
    auto* draw = ImGui::GetWindowDrawList();
    const ImVec2 end(at.x + size.x, at.y + size.y);
    if (state.enabled) {
        draw->AddRectFilled(at, end, key_colour(state.colour, hovered ? 1.0f : 0.82f), 5);
        draw->AddRect(at, end, IM_COL32(140, 140, 140, 255), 5, 0, 1);
    } else {
        draw->AddRectFilled(at, end, IM_COL32(30, 30, 30, 255), 5);
        draw->AddRect(at, end, IM_COL32(60, 60, 60, 255), 5, 0, 1);
    }
    ImFont* font = ImGui::GetFont();
    const float font_size = 12.5f;
    const ImVec2 text_size = font->CalcTextSizeA(font_size, FLT_MAX, 0, text.c_str());
    draw->AddText(font, font_size, ImVec2(at.x + (size.x - text_size.x) / 2, at.y + (size.y - text_size.y) / 2),
                  state.enabled ? IM_COL32(255, 255, 255, 255) : IM_COL32(95, 95, 95, 255), text.c_str());
    // The text goes through "%s" so that a percent sign in it isn't read as a format.
    if (hovered && !hover.empty()) ImGui::SetTooltip("%s", hover.c_str());
    // The name must be the very text recorded above. A disabled key ignores this kind of press
    // too.
    if (state.enabled && ui::recorded_press(text)) clicked = true;
    return clicked;
}

void transport_rows(Transport& transport) {
    // Three keys and two gaps of 2 have to fit in 150: (150 - 4) / 3 rounds down to 48, and 3 × 48
    // + 4 makes 148.
    const float width = std::floor((column_button_width - 4) / 3);
    std::optional<TransportKey> pending;
    // The states are taken once, and a press is only remembered in the loop. The action runs after
    // the last key, so all keys of a frame show the same moment. If two were pressed in one frame,
    // the later one wins.
    const auto states = transport_states(transport);
    for (std::size_t i = 0; i < transport_keys.size(); ++i) {
        if (i % 3 != 0) ImGui::SameLine(0, 2);
        if (transport_key(states[i], width)) pending = transport_keys[i];
    }
    if (pending) transport_action(transport, *pending);
}

void transition_row(StagingPort& desk, ShowColumnActions& actions) {
    const auto& take = desk.take_state();
    const float row = column_button_width;
    const float gap = ImGui::GetStyle().ItemSpacing.x;
    // The combo gets 58% of the row less the gap, and the duration field gets the rest. With a gap
    // of 8 that is 79 and 63. The floor of 40 keeps the field usable under a style with wide
    // spacing.
    const float combo_width = std::round(row * 0.58f - gap);
    const float duration_width = std::max(40.0f, row - combo_width - gap);
    const std::string current = take.current_transition.value_or("");
    const std::string shown = current.empty() ? "—" : current;
    const char* hover = "Transition: how a TAKE goes from Preview to Program";
    std::string picked;
    ImGui::SetNextItemWidth(combo_width);
    ui::record_item({"combo", "transition_combo", true, hover, shown, false, ui::next_frame_box()});
    if (ImGui::BeginCombo("##transition_combo", shown.c_str())) {
        for (const auto& entry : take.transition_list)
            if (ImGui::Selectable(entry.name.c_str(), entry.name == current)) picked = entry.name;
        ImGui::EndCombo();
    }
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", hover);
    // A recorded entry is a position in the list, not a name. The range is checked before the
    // cast, which also keeps out a value that is not a number; 1.7 picks entry 1.
    if (auto typed = ui::recorded_entry("transition_combo");
        typed && *typed >= 0 && *typed < static_cast<float>(take.transition_list.size()))
        picked = take.transition_list[static_cast<std::size_t>(*typed)].name;
    // Mouse and recorded picks meet here. Choosing the current transition again does nothing.
    if (!picked.empty() && picked != current) {
        desk.note_transition(picked);
        actions.set_transition(picked);
    }
    ImGui::SameLine();
    const auto entry = std::ranges::find(take.transition_list, take.current_transition.value_or(""),
                                         &TransitionEntry::name);
    // A current transition that isn't in the list counts as not fixed, so its duration can still
    // be edited.
    const bool fixed = entry != take.transition_list.end() && entry->fixed;
    const char* duration_hover = "How long the transition takes";
    ui::record_item({"drag", "transition_duration", !fixed, duration_hover, fmt::format("{} ms", take.transition_duration_ms)});
    ImGui::BeginDisabled(fixed);
    ImGui::SetNextItemWidth(duration_width);
    // Typed values are held to the range as well as dragged ones.
    int ms = static_cast<int>(std::min<std::uint64_t>(take.transition_duration_ms, max_transition_ms));
    bool changed = ImGui::DragInt("##transition_duration", &ms, 10.0f, 0, static_cast<int>(max_transition_ms), "%d ms",
                                  ImGuiSliderFlags_AlwaysClamp);
    if (ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled)) ImGui::SetTooltip("%s", duration_hover);
    // Dragged and recorded values pass through the same conversion, so both obey one range.
    // `BeginDisabled` doesn't reach recorded values, hence the separate test of `fixed`.
    std::uint64_t value = transition_duration_value(ms);
    if (auto typed = ui::recorded_entry("transition_duration"); typed && !fixed)
        value = transition_duration_value(*typed), changed = true;
    // Compared with the desk's own number, so a drag that ends on the same millisecond sends
    // nothing.
    if (changed && value != take.transition_duration_ms) {
        desk.note_transition_duration(value);
        actions.set_transition_duration(value);
    }
    ImGui::EndDisabled();
}

// Wrapped notes in as many lines as fit the height (one at least), cut with "…" when they don't
// all fit; the whole notes are then the hover text.
void notes_in_height(const std::string& notes, float width, float height) {
    // Measures the text wrapped at `width`. The limit is never below one line, so a lone "…" still
    // fits when hardly any height is left.
    const auto fits = [&](const std::string& text) {
        return ImGui::CalcTextSize(text.c_str(), nullptr, false, width).y <= std::max(height, ImGui::GetTextLineHeight());
    };
    std::string shown = notes;
    bool cut = false;
    // Shortens from the end until the text and its "…" fit. UTF-8 continuation bytes have the top
    // bits 10, so they are dropped together with their lead byte and no character is left half
    // cut. When a try is still too tall, the "…" is taken off by its byte length before the next
    // round; otherwise the marks would pile up.
    while (!fits(shown) && !shown.empty()) {
        cut = true;
        shown.pop_back();
        while (!shown.empty() && (static_cast<unsigned char>(shown.back()) & 0xC0) == 0x80) shown.pop_back();
        if (!shown.empty()) shown.pop_back();
        shown += "…";
        if (fits(shown)) break;
        shown.resize(shown.size() - std::string_view("…").size());
    }
    ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + width);
    ImGui::TextUnformatted(shown.c_str());
    ui::record_drawn_item({"text", shown, true, cut ? notes : ""});
    ImGui::PopTextWrapPos();
    if (cut && ImGui::IsItemHovered()) ImGui::SetTooltip("%s", notes.c_str());
}

// The cue in Preview: its label, its planned length and its notes, in the height left.
void next_block(std::size_t number, const Cue& cue, const std::string& length) {
    const std::string next = fmt::format("NEXT · {}", cue_label(number, cue.name));
    ui::text(next, column_rgb(90, 200, 90), fonts::TextStyle::Body,
             fmt::format("{}: in Preview, what TAKE puts on air", next).c_str());
    if (!length.empty()) ui::text(fmt::format("Planned {}", length));
    const std::string notes{unicode_text::trim(cue.notes)};
    if (notes.empty()) return;
    // The room left can be zero or less at the bottom of the window; the notes still get one line.
    const float height = std::max(ImGui::GetContentRegionAvail().y, ImGui::GetTextLineHeight());
    notes_in_height(notes, ImGui::GetContentRegionAvail().x, height);
}

void next_cue_group(const CuePort& cues) {
    // Nothing is drawn, not even the gap, when Preview holds no cue or the cue has neither notes
    // nor a planned length. A cue with just one of them gets the block.
    const Cue* cue = cues.cue_in_view(cues.preview_cue());
    if (!cue) return;
    const auto length = planned_length_text(cue->planned_secs);
    if (unicode_text::trim(cue->notes).empty() && length.empty()) return;
    advance(8);
    const auto position = cues.cue_position(cue->id);
    // Positions count from 0 and the label from 1, so the first cue is passed as 1. A cue without
    // a position is passed as 0.
    next_block(position ? *position + 1 : 0, *cue, length);
}

}  // namespace

std::uint64_t transition_duration_value(double typed) {
    if (!(typed >= 1)) return 0;  // below 1, and anything not a number
    // The upper limit is applied before rounding, so a huge or infinite value never reaches
    // `llround`. Within the range, 249.6 becomes 250.
    if (typed >= static_cast<double>(max_transition_ms)) return max_transition_ms;
    return static_cast<std::uint64_t>(std::llround(typed));
}

std::string planned_length_text(std::optional<std::uint32_t> seconds) {
    // No plan and a plan of 0 seconds both give an empty text, which callers take as nothing to
    // show.
    if (!seconds || *seconds == 0) return "";
    const auto s = *seconds;
    // Hours appear only from 3600 s: 65 gives "1:05", 3599 gives "59:59" and 3725 gives "1:02:05".
    if (s < 3600) return fmt::format("{}:{:02}", s / 60, s % 60);
    return fmt::format("{}:{:02}:{:02}", s / 3600, s / 60 % 60, s % 60);
}

void show_control_column(Transport& transport, const ShowOutputs& outputs, ShowColumnActions& actions) {
    draw_take_button(transport.desk);
    actions.note_anchor("take");
    take_key(transport.desk);
    advance(2);
    // The group turns the stream and record buttons into one ImGui item, so the last item's
    // rectangle covers both when the "stream_buttons" anchor is noted. The notice about cut
    // outputs comes after that and stays outside it.
    ImGui::BeginGroup();
    stream_button(outputs, actions);
    advance(2);
    record_button(outputs, actions);
    ImGui::EndGroup();
    actions.note_anchor("stream_buttons");
    outputs_cut_notice(outputs);
    advance(2);
    replay_buttons(outputs, actions);
    advance(2);
    transport_rows(transport);
    advance(2);
    transition_row(transport.desk, actions);
    advance(2);
    // Comes last because the notes take whatever height is left; a row added below would find no
    // room when they are long.
    next_cue_group(transport.cues);
}

}  // namespace app
