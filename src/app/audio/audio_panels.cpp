/*
 * Draws the audio mixer and turns what the user does on it into calls on AudioDesk.
 * audio_out_panel puts the head row over a scrolling body that holds the bus cards, the strips
 * and, when wanted, the docked filters. Strips come from two sources: channel_strips walks layer
 * rows, live_source_strips walks facts.sound_list. Both fill a StripInputs, let channel_strip
 * collect StripEvents while the card is drawn, and hand those to apply_strip_events once the card
 * is finished. The desk holds the state that lasts between frames; the functions here keep none of
 * their own.
 */
#include "app/audio/audio_panels.h"

#include "app/audio/audio_widgets.h"
#include "app/audio/filter_editor.h"
#include "app/audio/sound_cards.h"
#include "app/show/shot_cue_badge.h"
#include "app/show/row_queries.h"
#include "app/show/show_queries.h"
#include "app/show/audio_fades.h"
#include "app/show/stacking.h"
#include "app/ui/shared_widgets.h"
#include "app/ui/text_fit.h"
#include "app/ui/tour_anchor_sink.h"
#include "app/ui/value_widgets.h"
#include "app/ui/widgets.h"

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cmath>

namespace app::ui {

namespace {

// The colour of a lit 🎧 Solo on the mixer's strips.
const ImVec4 solo_peach{250 / 255.0f, 179 / 255.0f, 135 / 255.0f, 1.0f};

// "cue 3", "cues 2, 5", or "a cue" when no cue of the rundown shows the place.
std::string place_cue_label(const std::vector<std::uint64_t>& cues) {
    if (cues.empty()) return "a cue";
    return fmt::format("{} {}", cues.size() == 1 ? "cue" : "cues", fmt::join(cues, ", "));
}

const ImVec4 program_red(190 / 255.0f, 60 / 255.0f, 60 / 255.0f, 1.0f);
const ImVec4 preview_green(70 / 255.0f, 160 / 255.0f, 70 / 255.0f, 1.0f);

std::string strip_label(std::size_t number) { return fmt::format("Audio {}", number); }

// Runs the events one strip collected during drawing. `side` is the monitor bus the strip stands
// for, 0 for Program and 1 for Preview; it is empty for a strip whose sound is on neither, and a
// Solo event then does nothing.
void apply_strip_events(AudioDesk& audio, const AudioOutFacts& facts, std::size_t row, std::size_t index,
                        std::optional<std::uint8_t> side, const std::vector<StripEvent>& events) {
    for (const auto& e : events) {
        // Looked up again for each event, because the event before it may have changed the model.
        // If the place no longer holds a shot, the remaining events are dropped.
        const Shot* shot = checked_shot(audio.model(), row, index);
        if (!shot) return;
        switch (e.action) {
            case StripAction::Volume:
                // A caller that sets volume_asked takes the fader over completely: neither the
                // shot's volume nor the noted channel level is touched here, so the callback has
                // to see to both.
                if (facts.volume_asked) {
                    facts.volume_asked(row, index, e.volume);
                    break;
                }
                audio.set_shot_volume(row, index, e.volume);
                audio.note_channel_level(shot->id, e.volume);
                break;
            case StripAction::Mute: audio.toggle_shot_mute(row, index); break;
            case StripAction::Solo:
                if (side) audio.set_shot_audio_monitor(row, index, *side);
                break;
            case StripAction::Filters: audio.open_layer_filters(row); break;
            case StripAction::Play:
                // Play counts on audio rows only; on another kind of row the event is swallowed.
                if (audio.model().layers[row].audio) audio.play_or_fade_song(row, index);
                break;
        }
    }
}

// Fills what a playing strip and a resting strip have in common. The measured level, the solo
// light and the filters mark are left at their defaults, and channel_strips adds them for a
// playing sound.
StripInputs strip_inputs(AudioDesk& audio, std::size_t number, std::size_t row, const Shot& shot,
                         const AudioOutFacts& facts) {
    StripInputs in;
    in.header = strip_label(number);
    in.name = audio.model().linked_shot_names(shot);  // a name band names the person it follows
    in.volume = shot.volume;
    if (shot.level) in.level_trim_db = shot.level->trim_db;
    in.muted = shot.muted;
    in.decay = facts.decay;
    // The song state is set just for a file shot on an audio row; elsewhere in.song stays unset.
    // It pairs whether Program holds the shot with whether a running fade names it.
    if (audio.model().layers[row].audio && is_audio_file_shot(shot))
        in.song = SongState{audio.model().program().holds(shot.id), audio.staging().fades().names(shot.id)};
    return in;
}

}  // namespace

// Picks the layer rows that get a strip, and their order. With stack {4, 1, 3, 2}, rows 3 and 4
// ticked and rows 1 and 2 sounding, the narrow layer mode gives 4, 3, 1, 2: ticked rows in stack
// order, then the unticked sounding ones by row index. Compact cuts that to 4, 3, 1. Outside layer
// mode, or with the mixer widened, the whole stack is returned in its own order.
std::vector<std::size_t> strip_rows(const AudioDesk& audio, bool layer_mode, bool compact) {
    const auto& model = audio.model();
    const auto stack = audio_channel_order(model.layers);
    std::vector<std::size_t> rows;
    if (layer_mode && !audio.wide_mixer()) {
        for (auto row : stack)
            if (std::find(audio.small_mixer_rows().begin(), audio.small_mixer_rows().end(), row) !=
                audio.small_mixer_rows().end())
                rows.push_back(row);
        // Unticked rows that have a chosen sound still get a strip, so something audible isn't
        // hidden just because nobody ticked it. They come after the ticked rows, which therefore
        // win the places when compact cuts the list.
        std::vector<std::size_t> sounding;
        for (auto row : stack)
            if (std::find(rows.begin(), rows.end(), row) == rows.end() && layer_audio_shot(model, row).chosen())
                sounding.push_back(row);
        std::sort(sounding.begin(), sounding.end());
        rows.insert(rows.end(), sounding.begin(), sounding.end());
    } else {
        rows = stack;
    }
    // Three matches the slot count channel_strips fills up to in compact mode; the two have to
    // change together.
    if (compact && rows.size() > 3) rows.resize(3);
    return rows;
}

// Names of up to 22 characters come back whole; longer ones keep their first 21 and gain an
// ellipsis, so the result is 22 characters at most.
std::string short_source_name(const std::string& name) {
    // Characters, not bytes: a name may hold any text.
    std::vector<std::size_t> starts;
    // In UTF-8 a continuation byte has the top bits 10, so the other bytes mark where a character
    // starts. "é" is two bytes but adds one start.
    for (std::size_t i = 0; i < name.size(); ++i)
        if ((static_cast<unsigned char>(name[i]) & 0xC0) != 0x80) starts.push_back(i);
    if (starts.size() < 23) return name;
    // starts[21] is the byte offset of the 22nd character, so the cut falls between characters and
    // can't split one. The size check above guarantees that the entry exists.
    return name.substr(0, starts[21]) + "…";
}

void channel_strips(AudioDesk& audio, const AudioOutFacts& facts, float right) {
    const auto& model = audio.model();
    const auto rows = strip_rows(audio, facts.layer_mode, facts.compact);
    // The stack once for every strip: each strip's own sort of the rows grew with their square.
    const auto stack = audio_channel_order(model.layers);
    int drawn = 0;
    for (std::size_t k = 0; k < rows.size(); ++k) {
        const std::size_t row = rows[k];
        // The number comes from the place in the full stack, not from k. A strip keeps its number
        // when rows before it are left out of the small mixer.
        const std::size_t number = channel_number(stack, row);
        if (k > 0) ImGui::SameLine();
        // Built from the row rather than the drawing position, so the widget identity follows the
        // layer when the set of visible strips changes.
        const std::string id = fmt::format("##strip_{}", row);
        const auto active = layer_audio_shot(model, row);
        std::vector<StripEvent> events;
        // A card whose border shows the strip's state: on Program or in Preview, brighter for
        // the choice the speaker plays; grey for a row with nothing chosen.
        const auto card = [&](CardState state, bool bright) {
            return SoundCard{id, strip_label(number), state, bright, facts.compact};
        };
        // Three cases in order of preference: a sound chosen for a bus gets a live strip, a
        // resting sound gets a dimmed one whose fader still works, and a row with neither gets a
        // card without controls.
        if (auto chosen = active.chosen()) {
            const Shot& shot = model.layers[row].shots[*chosen];
            // The side doubles as the index into solo_monitor() and as the bus a Solo event is
            // sent to, so the light and the click agree.
            const std::uint8_t side = active.choice == AudioChoice::Preview ? 1 : 0;
            sound_choice_card(true, card(side ? CardState::On : CardState::Off, active.preferred), [&] {
                auto in = strip_inputs(audio, number, row, shot, facts);
                if (auto level = audio.input_levels().find(rows::sound_input(shot)); level != audio.input_levels().end())
                    in.level_db = level->second;
                in.soloed = audio.solo_monitor()[side] == shot.id;
                if (auto known = audio.input_has_filters().find(rows::sound_input(shot));
                    known != audio.input_has_filters().end())
                    in.has_filters = known->second;
                channel_strip(id, in, events);
            });
            // Applied after the card is drawn, since `shot` refers into the model and the events
            // may change it. Don't use `shot` below this call.
            apply_strip_events(audio, facts, row, *chosen, side, events);
        } else if (auto resting = resting_audio_shot(model, audio.last_audio_shot(), row)) {
            ImGui::PushStyleVar(ImGuiStyleVar_Alpha, 0.55f);
            sound_choice_card(true, card(CardState::None, false), [&] {
                auto in = strip_inputs(audio, number, row, model.layers[row].shots[*resting], facts);
                // A resting sound is on neither bus, so there is nothing to solo. The empty side
                // passed to apply_strip_events below holds the same rule.
                in.can_solo = false;
                channel_strip(id, in, events);
            });
            ImGui::PopStyleVar();
            apply_strip_events(audio, facts, row, *resting, std::nullopt, events);
        } else {
            const auto& shots = model.layers[row].shots;
            // The first shot of the row that waits for a guest or a camera decides the card;
            // further waiting places on the same row aren't mentioned.
            auto place = std::find_if(shots.begin(), shots.end(), [](const Shot& s) {
                return s.box_wants == show::SourceType::BrowserSource || s.box_wants == show::SourceType::Camera;
            });
            if (place != shots.end()) {
                // A place still waiting for its guest or camera: the card carries the "⚠ Missing"
                // chip with the cues that show it, and says on hover what it waits for.
                const std::string cue = place_cue_label(rundown_cues_showing(model, place->id));
                const auto hover =
                    fmt::format("{}: {} expects a {} here, not connected yet. Click the cue's ⚠ in the rundown to "
                                "connect it.",
                                cue, place->name,
                                place->box_wants == show::SourceType::BrowserSource ? "guest" : "camera and its mic");
                sound_state_card(true, card(CardState::None, false), [&] { text(place->name); });
                if (ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled)) ImGui::SetTooltip("%s", hover.c_str());
                // Placed by the rectangle of the last item, which has to be the card just drawn.
                // An ImGui item added between the two would move the chip, and the hover test
                // above depends on the same order.
                missing_chip(ImGui::GetWindowDrawList(), ImGui::GetItemRectMin(), ImGui::GetItemRectMax(), place->name,
                             cue);
                record_item({"chip", "⚠ Missing", true, hover, fmt::format("{} · {}", place->name, cue), false});
            } else {
                sound_state_card(true, card(CardState::None, false), [&] { weak_text("🔇 No audio"); });
            }
        }
        ++drawn;
    }
    if (facts.compact && drawn < 3) {
        // A sliver of filler says nothing: below this it is left out.
        constexpr float least_filler = 40.0f;
        // Where the filler would start: one spacing after the last card, or at the cursor when no
        // strip was drawn. If the last card ends at 200 with a spacing of 8, the filler starts at
        // 208; with `right` at 240 only 32 points remain, under the least 40, and it is skipped.
        const float at = drawn > 0 ? ImGui::GetItemRectMax().x + ImGui::GetStyle().ItemSpacing.x : ImGui::GetCursorScreenPos().x;
        if (right - at >= least_filler) {
            if (drawn > 0) ImGui::SameLine();
            empty_strip_slots(3 - drawn, drawn, sound_card_height, right - at);
        }
    }
}

// A read-only miniature of a row's strip: everything is drawn inside BeginDisabled and no events
// are collected, so it can't change the mix.
void layer_audio_card(AudioDesk& audio, std::size_t row, ::settings::MeterDecay decay) {
    constexpr float card_width = 90, meter_height = 96;
    const auto& model = audio.model();
    const std::string id = fmt::format("##layer_card_{}", row);
    const std::string title(model.layers[row].name_text());
    const auto active = layer_audio_shot(model, row);
    ImGui::BeginDisabled();
    if (const auto chosen = active.chosen()) {
        const Shot& shot = model.layers[row].shots[*chosen];
        const bool preview = active.choice == AudioChoice::Preview;
        // The side's solo, as the mixer's strip shows it.
        const bool soloed = audio.solo_monitor()[preview ? 1 : 0] == shot.id;
        const std::string& input = rows::sound_input(shot);
        // Stays empty when the input has no measured level. The meter is told so through
        // has_value(), and the -60 dB handed over with it is just a stand-by figure for the call.
        std::optional<float> level;
        if (const auto found = audio.input_levels().find(input); found != audio.input_levels().end()) level = found->second;
        std::optional<std::pair<float, float>> offsets;
        if (const auto found = audio.input_channel_offsets().find(input); found != audio.input_channel_offsets().end())
            offsets = found->second;
        level_card(id, state_card_border(preview ? CardState::On : CardState::Off, active.preferred), true,
                   [&](float, float) {
                       text(short_source_name(title));
                       weak_text(short_source_name(model.linked_shot_names(shot)), fonts::TextStyle::Small);
                       vertical_meter(fmt::format("layer_card_{}/meter", row), level.has_value(), offsets, decay, 8.0f, meter_height,
                                      level.value_or(-60.0f));
                       ImGui::SameLine();
                       ImGui::BeginGroup();
                       text(fmt::format("{:.0f} dB", fader_db(shot.volume)), std::nullopt, fonts::TextStyle::Small);
                       if (shot.muted) text("🔇", std::nullopt, fonts::TextStyle::Small);
                       if (soloed) text("🎧", solo_peach, fonts::TextStyle::Small, "Soloed in the headphones");
                       ImGui::EndGroup();
                   },
                   0, card_width);
    } else {
        level_card(id, state_card_border(CardState::None, false), true,
                   [&](float, float) {
                       text(short_source_name(title));
                       weak_text("🔇 No audio", fonts::TextStyle::Small);
                       // Takes the meter's height, so a row without sound keeps a card about as
                       // tall as its neighbours.
                       ImGui::Dummy(ImVec2(card_width, meter_height));
                   },
                   0, card_width);
    }
    ImGui::EndDisabled();
}

// The room both bus cards need, for laying out what stands beside them. It repeats the width sum
// of bus_cards, so change the two together. With a column of 130 and a spacing of 8 it gives 2 *
// 142 + 8 = 292; a column of 100 falls back to the 120 minimum and gives 248.
float bus_cards_width(const AudioOutFacts& facts) {
    const float column = bus_card_column({facts.program_title, facts.preview_title});
    return 2 * std::max(120.0f, column + 12.0f) + ImGui::GetStyle().ItemSpacing.x;
}

// Draws Program and then Preview side by side. Both share one column width, taken from the two
// titles together, so the cards line up whatever the titles are.
void bus_cards(AudioDesk& audio, const AudioOutFacts& facts) {
    const auto& model = audio.model();
    const auto staged = audible_staged_sounds(model);
    bool changed = false;
    const float column = bus_card_column({facts.program_title, facts.preview_title});
    for (std::uint8_t bus = 0; bus < 2; ++bus) {
        BusCardInputs in;
        in.column = column;
        in.title = bus == 0 ? facts.program_title : facts.preview_title;
        in.colour = bus == 0 ? program_red : preview_green;
        // The plugin's measured bus levels come with its feeds; the cards estimate until then.
        in.level = bus_level::Estimate{};
        // Worked out from the staged sounds and their input levels as a starting value. When
        // facts.buses is present, the block below replaces the level, the estimate and the offsets
        // together, so the three don't mix sources.
        in.estimate = sum_shot_levels(model.layers, staged, audio.input_levels(), bus);
        in.offsets = bus_channel_offsets(model.layers, staged, audio.input_levels(), audio.input_channel_offsets(), bus);
        if (facts.buses) {
            const auto& meter = (*facts.buses)[bus];
            in.level = meter.level;
            in.estimate = meter.estimate;
            in.offsets = meter.offsets;
        }
        in.preview = bus == 1;
        in.decay = facts.decay;
        if (bus == 1) ImGui::SameLine();
        ImGui::PushID(bus);
        // The card's inner margin and border around its column.
        const float width = std::max(120.0f, column + 12.0f);
        bool open = false;
        if (bus == 0)
            sound_level_card("##bus_program", facts.compact, width - 8,
                             [&] {
                                 // The card edits a local copy of the level, which is written back
                                 // in every frame, moved or not. Only `changed` tells whether the
                                 // fader really moved, and |= keeps a change on Program from being
                                 // lost when Preview is drawn next.
                                 float db = model.program_level_db();
                                 changed |= bus_card(in, db, &open);
                                 audio.set_bus_level_db(0, db);
                             });
        else
            level_card("##bus_preview", state_card_border(CardState::On, true), facts.compact,
                       [&](float, float) {
                           float db = model.preview_level_db();
                           // Preview passes no `open` flag, so the global filters can be opened
                           // from the Program card only.
                           changed |= bus_card(in, db, nullptr);
                           audio.set_bus_level_db(1, db);
                       },
                       sound_card_height, width - 8);
        ImGui::PopID();
        if (open) audio.show_global_filters(facts.layer_mode);
    }
    // Once after both cards, and only after a change, so the levels aren't applied again in each
    // idle frame.
    if (changed) audio.apply_bus_levels();
}

// Draws the head row and returns true in a frame where the monitor bus was switched. The desk
// already has the new choice by then; the return value lets the caller bring the monitoring into
// line. In this code monitoring_off() being true means that Preview is the chosen bus, and the two
// chips are lit by opposite values of it.
bool audio_out_head(AudioDesk& audio, const AudioOutFacts& facts) {
    const auto& model = audio.model();
    bool bus_changed = false;
    if (button("🔊 Audio…", true, "The audio channels, in order: which of them the small mixer shows, and each one's place."))
        audio.open_audio_channels();
    ImGui::SameLine();
    text("Audio Out", std::nullopt, fonts::TextStyle::Body, "Which bus the monitor speaker plays: Program or Preview.");
    ImGui::SameLine();
    // Clicking the chip that is already lit changes nothing, so bus_changed reports real switches
    // and not clicks.
    if (bus_chip("program", "🔴 Program", program_red, !model.monitoring_off(), "Monitor speaker plays Program (what's live) only.") &&
        model.monitoring_off()) {
        audio.choose_preview_monitoring(false);
        bus_changed = true;
    }
    note_anchor("monitor_program");
    std::string label = "🟢 Preview";
    std::string hover = "Preview Out (Preview-layer Solo monitor) is live.";
    if (!facts.monitor_playing) {
        // The warning sign needs both conditions: Preview is chosen and its output isn't playing.
        // While Program is chosen the label stays green, and just the hover text tells of the
        // error or the connecting.
        if (model.monitoring_off()) label = "⚠ Preview";
        hover = facts.monitor_error ? fmt::format("Preview Out: {}", *facts.monitor_error) : "Preview Out is connecting…";
        // The setting is the Basic tab's "Monitor output" (the "Monitor out" row of this tab is the same one).
        hover += "\n\nConfigure the output device in Settings → Basic → \"Monitor output\".";
    }
    // A narrow panel wraps the row rather than cut its last controls at its edge.
    same_line_if_fits(label);
    const bool preview_chosen = bus_chip("preview", label, preview_green, model.monitoring_off(), hover.c_str());
    note_anchor("monitor_preview");
    if (preview_chosen && !model.monitoring_off()) {
        audio.choose_preview_monitoring(true);
        bus_changed = true;
    }
    if (facts.layer_mode) {
        same_line_if_fits("⛶");
        if (choice("⛶", audio.wide_mixer(),
                   "Widen Main Audio Out to fit every layer's strip side by side, and the filter panel, not just 4. "
                   "Properties and Library stay out if they still fit. Click again to narrow it.")) {
            audio.widen_mixer(!audio.wide_mixer());
        }
    }
    return bus_changed;
}

// Lists the channels with a tick box and two move buttons each. Ticks take effect at once; a move
// is returned as the row and true for up, false for down, and is left to the caller.
std::optional<std::pair<std::size_t, bool>> audio_channels_window(AudioDesk& audio) {
    const auto& model = audio.model();
    const auto stack = audio_channel_order(model.layers);
    // Has to come before the boxes are drawn: ticks of rows that are no longer channels would
    // count towards the limit and lock the remaining boxes, with no line here to untick them.
    audio.untick_rows_not_in(stack);
    text(fmt::format("Tick up to {} for the small mixer. The full mixer shows them all.", small_mixer_limit),
         std::nullopt, fonts::TextStyle::Body,
         "Each thing in the show that makes sound is a channel, numbered in the order it came in. A channel keeps "
         "its number while its sound isn't playing. Fader 1 on a MIDI controller is Audio 1.");
    separator(6.0f);
    if (!first_sound_layer(model)) weak_text("Nothing in this show makes a sound yet.");
    // Moving a row inside the loop would leave `stack` out of date while the later lines are still
    // being drawn from it, so the wish is kept until the list is done.
    std::optional<std::pair<std::size_t, bool>> move;
    for (std::size_t p = 0; p < stack.size(); ++p) {
        const std::size_t row = stack[p];
        ImGui::PushID(static_cast<int>(row));
        const auto& ticked = audio.small_mixer_rows();
        bool on = std::find(ticked.begin(), ticked.end(), row) != ticked.end();
        // At the limit the unticked boxes lock, while the ticked ones stay usable; otherwise a
        // full selection could not be changed.
        const bool enabled = ticked.size() < small_mixer_limit || on;
        if (audio_checkbox(fmt::format("Audio {}", p + 1), on, enabled, "Show it in the small mixer"))
            audio.tick_small_mixer_row(row, on);
        ImGui::SameLine();
        // Stays empty when the row has no channel shot, or when its id isn't found in the model.
        // The line is still drawn, so the row can be ticked and moved.
        std::string name;
        if (auto slot = audio.channel_shot(row))
            if (const Shot* shot = model.shot_by_id(slot->shot)) name = shot->name;
        const auto hover = fmt::format("{} · {}", model.layers[row].name_text(), name);
        const ImVec2 at = ImGui::GetCursorPos();
        text(short_source_name(name), std::nullopt, fonts::TextStyle::Body, hover.c_str());
        ImGui::SameLine(at.x + 150.0f);
        if (button("▲", p > 0, "One place up: a lower number")) move = std::pair{row, true};
        ImGui::SameLine();
        if (button("▼", p + 1 < stack.size(), "One place down: a higher number")) move = std::pair{row, false};
        ImGui::PopID();
    }
    if (audio.small_mixer_rows().size() >= small_mixer_limit)
        weak_text(fmt::format("{} ticked: untick one to tick another.", small_mixer_limit));
    return move;
}

// Lays out the panel and, if wanted_height isn't null, reports the height it would need to show
// its content without vertical scrolling. Returns audio_out_head's answer about the monitor bus.
bool audio_out_panel(AudioDesk& audio, const AudioOutFacts& facts, float* wanted_height) {
    const float top = ImGui::GetCursorScreenPos().y;
    const bool bus_changed = audio_out_head(audio, facts);
    separator(4.0f);
    const float body_top = ImGui::GetCursorScreenPos().y;
    // The strips sit on one line and may be wider than the panel, hence the horizontal scrollbar.
    // The body keeps at least 40 points of height, even when the space left is smaller or
    // negative.
    ImGui::BeginChild("##audio_out_body", ImVec2(0, std::max(ImGui::GetContentRegionAvail().y, 40.0f)), false,
                      ImGuiWindowFlags_HorizontalScrollbar);
    bus_cards(audio, facts);
    ImGui::SameLine();
    channel_strips(audio, facts);
    // The dock belongs to the full layout. It appears when a global or layer filters panel is
    // open, and in layer mode also whenever the mixer is widened.
    if (!facts.compact && (audio.global_filters_open() || audio.layer_filters_row() || (facts.layer_mode && audio.wide_mixer()))) {
        ImGui::SameLine();
        filters_dock(audio, !facts.layer_mode);
    }
    // The last item may end a row with nothing after it: the widest extent counts, not the cursor.
    const ImGuiWindow* body = ImGui::GetCurrentWindow();
    // Read before EndChild, while the current window is still the body. With 200 points of content
    // and a padding of 8 this gives 216; a head of 40 and a scrollbar of 14 then make the wanted
    // height 270.
    const float body_height = body->DC.CursorMaxPos.y - body->DC.CursorStartPos.y + 2 * body->WindowPadding.y;
    ImGui::EndChild();
    if (wanted_height) *wanted_height = body_top - top + body_height + ImGui::GetStyle().ScrollbarSize;
    return bus_changed;
}

void audio_windows(AudioDesk& audio, bool docked, std::optional<ImVec2> anchor) {
    if (audio.audio_channels_open()) {
        bool open = true;
        note_window("🔊 Audio channels");
        ImGui::SetNextWindowSize(ImVec2(380, 0), ImGuiCond_Appearing);
        if (ImGui::Begin("🔊 Audio channels", &open, ImGuiWindowFlags_AlwaysAutoResize)) {
            // The list has been drawn in full by now, so reordering the channels is harmless to
            // it; the new order shows in the next frame.
            if (auto move = audio_channels_window(audio)) audio.move_audio_channel(move->first, move->second);
        }
        // ImGui wants End after every Begin, also when Begin returns false for a collapsed window,
        // so this stays outside the if.
        ImGui::End();
        if (!open) audio.close_audio_channels();
    }
    filters_windows(audio, docked, anchor);
}


namespace {

// ---- the Show-mode strips: one per entry of the show's sound list ------------------------

constexpr float strip_slot = 88.0f;

const ImU32 missing_amber = IM_COL32(230, 160, 40, 255);

// Unlike place_cue_label it gives an empty string for no cues: source_strip then shows the bare
// name, and place_strip puts in "a cue" itself.
std::string source_cue_label(const std::vector<std::uint32_t>& cues) {
    if (cues.empty()) return {};
    return fmt::format("{} {}", cues.size() == 1 ? "cue" : "cues", fmt::join(cues, ", "));
}

std::vector<std::uint64_t> wide_cues(const std::vector<std::uint32_t>& cues) { return {cues.begin(), cues.end()}; }

// Tests the last drawn item, so call it directly after the card. The flag lets the tooltip appear
// on a disabled card too.
void strip_card_hover(const std::string& hover) {
    if (ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled)) ImGui::SetTooltip("%s", hover.c_str());
}

// Draws a strip for a sound list entry that has a shot. entry.shot must be set, as it is
// dereferenced unchecked; live_source_strips tests it first. If the place holds no shot any more,
// nothing is drawn.
void source_strip(AudioDesk& audio, const AudioOutFacts& facts, const AudioChannel& entry, const std::string& id,
                  const std::string& header, const std::string& cue) {
    const auto& model = audio.model();
    const auto [row, index] = *entry.shot;
    const Shot* shot = checked_shot(model, row, index);
    if (!shot) return;
    const bool audio_row = model.layers[row].audio;
    StripInputs in;
    in.header = header;
    in.name = cue.empty() ? entry.name : fmt::format("{}: {}.", entry.name, cue);
    in.volume = shot->volume;
    if (shot->level) in.level_trim_db = shot->level->trim_db;
    in.muted = shot->muted;
    in.decay = facts.decay;
    const std::string& input = rows::sound_input(*shot);
    if (auto level = audio.input_levels().find(input); level != audio.input_levels().end()) in.level_db = level->second;
    if (auto known = audio.input_has_filters().find(input); known != audio.input_has_filters().end())
        in.has_filters = known->second;
    if (audio_row && is_audio_file_shot(*shot))
        in.song = SongState{model.program().holds(shot->id), audio.staging().fades().names(shot->id)};
    std::vector<StripEvent> events;
    // Left empty for an idle sound, so that apply_strip_events ignores Solo; its volume, mute,
    // filters and, on an audio row, play events still work.
    std::optional<std::uint8_t> side;
    if (entry.state == ChannelState::Idle) {
        in.can_solo = false;
        ImGui::PushStyleVar(ImGuiStyleVar_Alpha, 0.55f);
        sound_choice_card(true, {id, header}, [&] { channel_strip(id, in, events); });
        ImGui::PopStyleVar();
        strip_card_hover(audio_row ? fmt::format("{} Not playing now: ▶ plays it on air, its fader sets its level.", in.name)
                             : fmt::format("{} Not playing now: its fader sets its level for when it plays.", in.name));
    } else {
        side = entry.state == ChannelState::Preview ? 1 : 0;
        in.soloed = audio.solo_monitor()[*side] == shot->id;
        const bool preferred = layer_audio_shot(model, row).preferred;
        sound_choice_card(true, {id, header, *side ? CardState::On : CardState::Off, preferred},
                          [&] { channel_strip(id, in, events); });
    }
    apply_strip_events(audio, facts, row, index, side, events);
}

void place_strip(const AudioChannel& entry, const std::string& id, const std::string& header, const std::string& cue) {
    const char* place = entry.kind == ChannelKind::GuestPlace ? "a guest" : "a camera and its mic";
    sound_state_card(false, {id, header}, [&] { weak_text(place); });
    const std::string hover =
        fmt::format("{}: {} expects {} here, not connected yet. Click the cue's ⚠ in the rundown to connect it.",
                    entry.name, cue.empty() ? "a cue" : cue, place);
    strip_card_hover(hover);
    const auto cues = cue_numbers_label(wide_cues(entry.cues));
    missing_chip(ImGui::GetWindowDrawList(), ImGui::GetItemRectMin(), ImGui::GetItemRectMax(), entry.name, cues);
    record_item({"chip", "⚠ Missing", true, hover, fmt::format("{} · {}", entry.name, cues), false});
}

// A sound of the live stage with nobody on it: a grey, silent strip.
void nobody_strip(const AudioChannel& entry, const std::string& id, const std::string& header) {
    StripInputs in;
    in.header = header;
    in.name = entry.name;
    in.volume = 0.0f;
    in.can_solo = false;
    // There is no shot behind this strip to apply anything to, so what the user does on it is
    // collected and thrown away.
    std::vector<StripEvent> ignored;
    sound_choice_card(false, {id, header}, [&] { channel_strip(id, in, ignored); });
    strip_card_hover("Nobody is up on the live stage");
}

}  // namespace

// Draws an amber frame and a dark panel with three centred lines over a finished card. It goes
// straight to the draw list and adds no ImGui item, so the card remains the last item for hover
// tests.
void missing_chip(ImDrawList* draw, ImVec2 min, ImVec2 max, const std::string& name, const std::string& cues) {
    draw->PushClipRect(ImVec2(min.x - 2, min.y - 2), ImVec2(max.x + 2, max.y + 2), true);
    draw->AddRect(ImVec2(min.x + 1, min.y + 1), ImVec2(max.x - 1, max.y - 1), missing_amber, 4, 0, 2);
    const float width = max.x - min.x - 8;
    // The panel is 64 high and centred on the card. For a card from y 100 to 300, top is 168, the
    // heading starts at 173, the name at 194 and the cues at 215. On a card lower than 64 the
    // panel would stick out, and the clip rectangle cuts it 2 points beyond the edges.
    const float top = min.y + (max.y - min.y - 64) / 2;
    const ImVec2 panel(min.x + 4, top);
    draw->AddRectFilled(panel, ImVec2(panel.x + width, top + 64), IM_COL32(0, 0, 0, 215), 4);
    ImFont* font = ImGui::GetFont();
    const auto centred = [&](const std::string& text, float size, float y, ImU32 colour) {
        const auto measure = [&](std::string_view t) { return font->CalcTextSizeA(size, FLT_MAX, 0, t.data(), t.data() + t.size()).x; };
        // Shortened first and measured again afterwards, since the centring has to use the width
        // of the text really shown. The 6 points leave 3 free on either side.
        const std::string shown = elide_to_width(text, width - 6, measure);
        draw->AddText(font, size, ImVec2(panel.x + (width - measure(shown)) / 2, y), colour, shown.c_str());
    };
    centred("⚠ Missing", 13, top + 5, missing_amber);
    centred(name, 12, top + 32 - 6, IM_COL32(255, 255, 255, 255));
    centred(cues, 12, top + 64 - 5 - 12, missing_amber);
    draw->PopClipRect();
}

void live_source_strips(AudioDesk& audio, const AudioOutFacts& facts, float width) {
    const float spacing = ImGui::GetStyle().ItemSpacing.x;
    // How many slots fit when n of them need n * 88 plus n - 1 spacings; adding one spacing to the
    // width makes up for the missing last gap. A width of 400 with a spacing of 8 gives 408 / 96 =
    // 4.25, so 4. It limits the empty slots, not the strips: a longer sound list is still drawn in
    // full.
    const int fit = std::max(0, static_cast<int>(std::floor((width + spacing) / (spacing + strip_slot))));
    int drawn = 0;
    for (std::size_t k = 0; k < facts.sound_list.size(); ++k) {
        const auto& entry = facts.sound_list[k];
        if (k > 0) ImGui::SameLine();
        const std::string header = fmt::format("Audio {}", k + 1);
        const std::string cue = source_cue_label(entry.cues);
        const std::string id = fmt::format("##strip_source_{}", k + 1);
        // A kind other than Source is a place still waiting for its guest or camera. A Source
        // without a shot has nobody on the live stage, and testing entry.shot here is what allows
        // source_strip to dereference it.
        if (entry.kind != ChannelKind::Source) place_strip(entry, id, header, cue);
        else if (entry.shot) source_strip(audio, facts, entry, id, header, cue);
        else nobody_strip(entry, id, header);
        ++drawn;
    }
    if (drawn < fit || facts.sound_list.empty()) {
        if (drawn > 0) ImGui::SameLine();
        // An empty list shows at least one empty slot, even if the width has room for none, so the
        // area isn't left blank.
        empty_strip_slots(facts.sound_list.empty() ? std::max(fit, 1) : fit - drawn, drawn, sound_card_height);
    }
}

}  // namespace app::ui
