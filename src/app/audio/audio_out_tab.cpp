/*
 * Draws the audio tab from top to bottom: the head with the level button, a scrolling body of
 * strips and bus cards, and the monitor row at the foot. The body has two layouts, compact and
 * full, and facts.compact picks one. The full layout works out its widths before drawing, giving
 * the strips what the cards, divider and filter dock leave over. User actions on the head, the
 * level button and the monitor row go back to the caller in an AudioOutTabAnswer.
 */
#include "app/audio/audio_out_tab.h"

#include "app/audio/audio_widgets.h"
#include "app/audio/filter_editor.h"
#include "app/ui/tour_anchor_sink.h"
#include "app/ui/widgets.h"

#include <fmt/format.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace app::ui {

// Outside layer mode the layout is never compact, whatever the mixer's width.
bool audio_out_compact(bool layer_mode, bool wide_mixer) { return layer_mode && !wide_mixer; }

// In layer mode a docked tab reserves the width even with no panel open, so the strips do not
// shift when one opens. Otherwise an open panel is needed.
float audio_out_dock_width(const AudioDesk& audio, bool layer_mode, bool docked) {
    if (!docked) return 0;
    return layer_mode || audio.global_filters_open() || audio.layer_filters_row() ? filters_dock_width : 0;
}

// Cards narrower than cards_column_width are still given that width. The result stops at 0 when
// the other pieces use up the space.
float audio_out_strips_width(float available, float dock_width, float cards_width) {
    return std::max(0.0f, available - std::max(cards_width, cards_column_width) - dock_width - cards_divider_width);
}

namespace {

// The layout's line on standard error while the layout debugging is switched on.
void layout_line(const AudioDesk& audio, float available, float cards, float dock, float strips) {
    // Only the presence of either variable counts, so one set to "0" also switches the line on.
    if (!std::getenv("KORVANE_MOCK_MONITORS") && !std::getenv("KORVANE_AUDIO_EXPANDED")) return;
    const std::size_t channels = audio_channel_order(audio.model().layers).size();
    // Each strip needs 88 points, with 8 between neighbours: three channels need 264 + 16 = 280,
    // and in 200 points the shortfall is 80. Zero channels is handled apart because channels - 1
    // is unsigned and would wrap to a huge number.
    const float need = channels ? 88.0f * channels + 8.0f * (channels - 1) : 0.0f;
    std::fprintf(stderr,
                 "%s", fmt::format("audio col: available={:.0f} cards={:.0f} dock={:.0f} strips_w={:.0f} strips_need={:.0f} "
                             "strips={} shortfall={:.0f}\n",
                             available, cards, dock, strips, need, channels,
                             std::max(0.0f, need - strips))
                       .c_str());
}

// A divider as tall as the row (at most 288 points) with a line down its middle third.
void cards_divider(float height) {
    // The position is read before Dummy, which moves the cursor on. At the full height of 288 the
    // line runs from 96 to 192 below it.
    const ImVec2 at = ImGui::GetCursorScreenPos();
    const float h = std::min(height, 288.0f);
    ImGui::Dummy(ImVec2(cards_divider_width, h));
    const float x = at.x + cards_divider_width / 2;
    ImGui::GetWindowDrawList()->AddLine(ImVec2(x, at.y + h / 3), ImVec2(x, at.y + 2 * h / 3),
                                        IM_COL32(75, 75, 75, 255), 1);
}

void full_body(AudioDesk& audio, const AudioOutFacts& facts, bool docked) {
    const float available = ImGui::GetContentRegionAvail().x;
    const float height = std::max(ImGui::GetContentRegionAvail().y, 60.0f);
    const float dock = audio_out_dock_width(audio, facts.layer_mode, docked);
    const float cards = bus_cards_width(facts);
    // The gaps the row puts between its pieces: before the divider and the cards, and around the dock's space.
    const float gaps = ImGui::GetStyle().ItemSpacing.x * (dock > 0 ? 4.0f : 2.0f);
    // The gaps count one item spacing for each SameLine below: two without the dock, four with it.
    // Adding or removing a SameLine means changing that count.
    const float strips = audio_out_strips_width(available - gaps, dock, cards);
    layout_line(audio, available, std::max(cards, cards_column_width), dock, strips);
    // The width is held at 1 or more because ImGui reads a child width of 0 as all the remaining
    // space, which would push the cards out.
    ImGui::BeginChild("##audio_strips", ImVec2(std::max(strips, 1.0f), height), false,
                      ImGuiWindowFlags_HorizontalScrollbar);
    if (audio.model().layers.empty()) weak_text("No layers yet.");
    else if (!facts.layer_mode) live_source_strips(audio, facts, strips);
    else channel_strips(audio, facts);
    ImGui::EndChild();
    if (dock > 0) {
        ImGui::SameLine();
        ImGui::Dummy(ImVec2(8, 0));
        ImGui::SameLine();
        filters_dock(audio, !facts.layer_mode);
    }
    ImGui::SameLine();
    cards_divider(height);
    ImGui::SameLine();
    ImGui::BeginGroup();
    bus_cards(audio, facts);
    ImGui::EndGroup();
}

// PROGRAM and PREVIEW stay whole in sight: the free slots give them their room, and where the
// strips alone leave too little the cards go under them.
void compact_body(AudioDesk& audio, const AudioOutFacts& facts) {
    const float spacing = ImGui::GetStyle().ItemSpacing.x;
    const float cards = bus_cards_width(facts);
    const float right = ImGui::GetCursorScreenPos().x + ImGui::GetContentRegionAvail().x;
    // The limit passed on is the right edge less the cards and one spacing, the same sum the next
    // line tests.
    channel_strips(audio, facts, right - cards - spacing);
    // The test uses the right edge of the last item drawn. With right = 800, cards = 250 and
    // spacing = 8, strips ending at 542 keep the cards beside them, while at 543 the cards go
    // below.
    if (ImGui::GetItemRectMax().x + spacing + cards <= right) ImGui::SameLine();
    bus_cards(audio, facts);
}

}  // namespace

AudioOutTabAnswer audio_out_tab(AudioDesk& audio, const AudioOutFacts& facts, const MonitorRowFacts& monitor,
                                bool docked) {
    AudioOutTabAnswer answer;
    answer.bus_changed = audio_out_head(audio, facts);
    same_line_if_fits("🎚 Level…");
    answer.open_level_window =
        button("🎚 Level…##level_show_sound", true,
               "Level the show's sound: every live sound (the game, each mic) to the same level, one at a time, with "
               "its fader back to 0 dB");
    separator(6.0f);
    // The monitor row keeps its place at the foot below the space and separator.
    const float foot = 32.0f + ImGui::GetFrameHeightWithSpacing();
    // The foot is taken off before the body is drawn. With 400 points left and a frame height with
    // spacing of 24, the foot is 56 and the body 344; in a very low window the body keeps 40.
    const float body_height = std::max(ImGui::GetContentRegionAvail().y - foot, 40.0f);
    ImGui::BeginChild("##audio_out_body", ImVec2(0, body_height), false, ImGuiWindowFlags_HorizontalScrollbar);
    if (facts.compact) compact_body(audio, facts);
    else full_body(audio, facts, docked);
    // ImGui wants EndChild after every BeginChild, whatever BeginChild returned, so neither body
    // may leave early past it.
    ImGui::EndChild();
    ImGui::Dummy(ImVec2(0, 4));
    separator(6.0f);
    // The group makes the whole monitor row a single item for ImGui, so the last item's rectangle
    // afterwards spans the row and not just its final widget.
    ImGui::BeginGroup();
    answer.monitor = monitor_output_row(monitor);
    ImGui::EndGroup();
    note_anchor("monitor_out");
    return answer;
}

}  // namespace app::ui
