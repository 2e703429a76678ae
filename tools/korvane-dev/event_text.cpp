/*
 * Turns one event into text by testing the variant's alternatives in turn; the first std::get_if
 * that matches returns, and since a variant holds one alternative at a time, the order of the
 * tests does not change the result. The event's name is fetched first and each branch adds its
 * detail after a colon through one shared lambda. An event without a branch falls through to the
 * end and gives its bare name, so a new alternative compiles without a change here. Optional texts
 * that are absent show as "-".
 */
#include "event_text.h"

#include "obs/connection_phase.h"

#include <fmt/format.h>

namespace {

std::string or_dash(const std::optional<std::string>& text) { return text.value_or("-"); }

}  // namespace

std::string describe_event(const obs::UiEvent& event) {
    using namespace obs::ui_event;
    std::string name = obs::ui_event_name(event);
    // Captures `name` by reference, so it must not outlive this call; every use is an immediate
    // return.
    auto with = [&](const std::string& detail) { return name + ": " + detail; };
    if (auto e = std::get_if<Status>(&event)) return with(e->text);
    if (auto e = std::get_if<Error>(&event)) return with(e->text);
    if (auto e = std::get_if<Log>(&event)) return with(e->text);
    if (auto e = std::get_if<Disconnected>(&event)) return with(e->reason);
    if (auto e = std::get_if<ObsCrashNotice>(&event)) return with(e->text);
    // The number is printed beside its wording, so a phase can still be told apart by its raw
    // value.
    if (auto e = std::get_if<ConnectionPhase>(&event))
        return with(fmt::format("{} {}", e->phase, obs::phase_text(static_cast<obs::ObsConnectionPhase>(e->phase))));
    // The password's value is not read; the fixed words stand in for it.
    if (auto e = std::get_if<ObsLogin>(&event)) return with(fmt::format("port {}, password (set)", e->port));
    if (auto e = std::get_if<PluginVersion>(&event)) return with(e->version);
    if (auto e = std::get_if<SceneCollectionChanged>(&event)) return with(e->name);
    if (auto e = std::get_if<RecordDirectory>(&event)) return with(e->folder);
    if (auto e = std::get_if<SceneAssignment>(&event)) {
        return with(fmt::format("Program {}, Preview {}{}", or_dash(e->program), or_dash(e->preview),
                                e->as_expected ? " (as expected)" : " (not as expected)"));
    }
    // Only the count is given, not the names.
    if (auto e = std::get_if<LiveLeftovers>(&event)) return with(std::to_string(e->names.size()));
    if (auto e = std::get_if<SceneVisibility>(&event)) return with(fmt::format("{} item(s)", e->items.size()));
    if (auto e = std::get_if<Transitions>(&event))
        return with(fmt::format("{}, {} transition(s)", or_dash(e->current), e->list.size()));
    if (auto e = std::get_if<RecordingStopped>(&event)) return with(e->path);
    // Reconnecting is tested before active, so a stream that is both reads "reconnecting". The
    // recording below does the same with paused: paused and active together read "paused".
    if (auto e = std::get_if<StreamStatus>(&event))
        return with(e->reconnecting ? "reconnecting" : e->active ? "streaming" : "not streaming");
    if (auto e = std::get_if<RecordStatus>(&event))
        return with(e->paused ? "paused" : e->active ? "recording" : "not recording");
    if (auto e = std::get_if<ReplayBufferStarted>(&event)) return with(fmt::format("{} s", e->max_time_sec));
    if (auto e = std::get_if<StreamService>(&event)) {
        // The key is revealed only to see whether it is empty; an absent key and an empty one both
        // read "(none)".
        return with(fmt::format("{}, server {}, key {}{}", e->type, or_dash(e->server),
                                e->key && !e->key->reveal().empty() ? "(set)" : "(none)",
                                e->start_refused ? ", stream not started" : ""));
    }
    if (auto e = std::get_if<InputMuted>(&event)) return with(e->input + (e->muted ? " muted" : " unmuted"));
    // A missing cursor is shown as 0, so "at 0 ms" can mean the start or an unknown position.
    if (auto e = std::get_if<MediaStatus>(&event))
        return with(fmt::format("{} state {} at {} ms", e->input, e->state, e->cursor_ms.value_or(0)));
    if (auto e = std::get_if<OutputSettings>(&event))
        return with(fmt::format("mode {}, video {} kbps", or_dash(e->mode), or_dash(e->video_bitrate)));
    if (auto e = std::get_if<VideoSettings>(&event)) {
        return with(fmt::format("canvas {}×{}, output {}×{}, {}/{} fps", e->base_width, e->base_height, e->output_width,
                                e->output_height, e->fps_numerator, e->fps_denominator));
    }
    if (auto e = std::get_if<VideoSwitchFailed>(&event)) return with(e->text);
    if (auto e = std::get_if<MonitoringDevices>(&event)) {
        // An empty current id decides for "none", whatever the name holds. Each device then gets
        // an indented line of its own, so this text can span several lines.
        std::string line = fmt::format("{} device(s), current ", e->devices.size());
        line += e->current_id.empty() ? "none" : fmt::format("{} ({})", e->current_name, e->current_id);
        for (const auto& device : e->devices) line += fmt::format("\n  {} ({})", device.name, device.id);
        return with(line);
    }
    if (auto e = std::get_if<ShotCreated>(&event)) {
        std::string line = fmt::format("item {} in Korvane A, {} in Korvane B", e->item_a, e->item_b);
        // The second items are optional and appear only when the event carries them.
        if (e->second_item_a) line += fmt::format("; second input's item {} in Korvane A", *e->second_item_a);
        if (e->second_item_b) line += fmt::format(", {} in Korvane B", *e->second_item_b);
        return with(line);
    }
    if (auto e = std::get_if<ShotRefused>(&event)) return with(e->reason);
    if (auto e = std::get_if<ShotRenamed>(&event)) return with(e->input);
    if (auto e = std::get_if<ShotUpdated>(&event)) {
        // Indexed by `kind`, so the order of the words is fixed: 0 is confirmed, 1 unconfirmed, 2
        // no media. From 3 up the text is "?", which keeps the index inside the table.
        static const char* looping[] = {"looping confirmed", "looping unconfirmed", "no media"};
        return with(e->kind < 3 ? looping[e->kind] : "?");
    }
    return name;
}
