// The bus meters' titles and levels, and the Program and Preview audio receivers on OBS's own
// NDI outputs that measure them.
#include "app/monitors/bus_meters.h"

#include "app/desk_hooks/audio_port.h"
#include "app/controllers.h"
#include "app/desk_context.h"
#include "settings/app_settings.h"
#include "app/monitors/monitor_desk.h"
#include "app/monitors/monitor_feeds.h"
#include "app/show/show_model.h"
#include "obs/obs_handle.h"
#include "private_obs/scene_names.h"

#include <fmt/format.h>

#include <algorithm>

namespace app {

// A missing reading is passed over, not counted as silence: with the receiver at -30, no scene
// peak and the shots at -12, the answer is -12. With no reading at all the answer is empty, which
// bus_meters turns into an estimate or leaves without a level.
std::optional<float> bus_level_of(const BusLevelSources& sources, bool plugin_sent_levels) {
    if (!plugin_sent_levels) return sources.receiver;
    std::optional<float> loudest;
    for (const auto& level : {sources.receiver, sources.scene_peak, sources.shots})
        if (level && (!loudest || *level > *loudest)) loudest = level;
    return loudest;
}

// Called for each reading by monitor_bus_levels, so it also does the upkeep: it follows the output
// device, connects a receiver that has no source and starts a search when one is still missing.
// The device comes first, so that a receiver dropped for a new device can be connected again in
// the same call.
MonitorFeeds::BusReceiverLevels MonitorFeeds::bus_receivers(const std::optional<std::string>& device,
                                                          bool local_network_asked, Clock::time_point now) {
    for (auto* receiver : {&program_audio_, &preview_audio_}) {
        // Measuring only: the monitor speaker is what the operator listens to.
        receiver->set_muted(true);
        // Without this check each call would drop and remake a working connection.
        if (receiver->output_device == device) continue;
        receiver->output_device = device;
        if (receiver->has_source()) receiver->disconnect();  // it reconnects on the new device below
    }
    // Taken before any search is started below, so what that search finds is connected by a later
    // call.
    const auto sources = finder_.sources();
    if (!program_audio_.has_source())
        if (auto source = ndi::first_source_ending(sources, "(OBS PGM)")) program_audio_.connect(*source);
    if (!preview_audio_.has_source())
        if (auto source = ndi::find_preview_source(sources)) preview_audio_.connect(*source);
    // Asked after the connects above, so a search starts only for a bus that is still without a
    // source.
    const bool missing = !program_audio_.has_source() || !preview_audio_.has_source();
    // Searches start only once local network access has been asked for, never while one runs, and
    // more than three seconds apart. One started at 0 s and done by 1 s is followed by the next at
    // the first call after 3 s; an empty bus_discovery_ lets the first through at once.
    if (missing && local_network_asked && !finder_.running() &&
        (!bus_discovery_ || now - *bus_discovery_ > std::chrono::seconds(3))) {
        finder_.start();
        bus_discovery_ = now;
    }
    // The receivers stamp their sound with the machine's clock.
    const auto heard = ndi::NdiReceiver::Clock::now();
    return {program_audio_.audio_level(heard), preview_audio_.audio_level(heard)};
}

}  // namespace app

namespace {

app::InputLevels input_levels_of(const app::LevelReports& reports) {
    return app::InputLevels(reports.input_levels.begin(), reports.input_levels.end());
}

}  // namespace

namespace app {

// The two letters are always opposite: with Program on B the titles are "PROGRAM · B" and "PREVIEW
// · A". Without a connection or a handle no side is known, so the letters are left off.
std::pair<std::string, std::string> MonitorDesk::monitor_bus_labels() const {
    auto* handle = context_.obs_control().handle();
    if (!context_.obs_control().is_connected() || !handle) return {"PROGRAM", "PREVIEW"};
    const bool b = handle->program_is_b();
    return {fmt::format("PROGRAM · {}", b ? "B" : "A"), fmt::format("PREVIEW · {}", b ? "A" : "B")};
}

// Not a plain read: bus_receivers may connect receivers or start a search. The staged list is
// returned with the levels so that bus_meters works from the same one.
MonitorBusLevels MonitorDesk::monitor_bus_levels() {
    MonitorBusLevels out;
    out.staged = audible_staged_sounds(show_);
    auto* handle = context_.obs_control().handle();
    // Without a handle Program counts as scene A.
    const bool program_is_b = handle && handle->program_is_b();
    auto scene_peak = [&](bool b) -> std::optional<float> {
        // The show scenes are looked up by name among the input levels; a scene not reported gives
        // no reading, so it cannot pull the bus level down.
        auto found = audio_.level_reports().input_levels.find(obs::show_scene(b));
        if (found == audio_.level_reports().input_levels.end()) return std::nullopt;
        return found->second;
    };
    const auto receivers = monitors().bus_receivers(context_.settings().monitor_speaker_device, context_.settings().local_network_asked, context_.now());
    const auto levels = input_levels_of(audio_.level_reports());
    // Asks only whether levels have come, not how long ago.
    const bool plugin_sent = audio_.level_reports().last_levels_at.has_value();
    out.program = bus_level_of({receivers.program, scene_peak(program_is_b),
                                     sum_shot_levels(show_.layers, out.staged, levels, 0)},
                                    plugin_sent);
    out.preview = bus_level_of({receivers.preview, scene_peak(!program_is_b),
                                     sum_shot_levels(show_.layers, out.staged, levels, 1)},
                                    plugin_sent);
    return out;
}

// The show scene's own balance wins; only when it has none are the offsets worked out from the
// staged shots.
std::optional<std::pair<float, float>> MonitorDesk::bus_level(const std::vector<StagedSound>& staged,
                                                      std::uint8_t side) const {
    auto* handle = context_.obs_control().handle();
    const bool program_is_b = handle && handle->program_is_b();
    // Side 0 is Program, any other Preview. With Program on B, side 1 gives false, so scene A is
    // read.
    const bool b = side == 0 ? program_is_b : !program_is_b;
    if (auto scene = audio_.level_reports().input_balance.find(obs::show_scene(b));
        scene != audio_.level_reports().input_balance.end())
        return scene->second;
    const auto levels = input_levels_of(audio_.level_reports());
    const auto& balance = audio_.level_reports().input_balance;
    const ChannelOffsets channels(balance.begin(), balance.end());
    return bus_channel_offsets(show_.layers, staged, levels, channels, side);
}

std::array<ui::AudioOutFacts::BusMeter, 2> MonitorDesk::bus_meters() {
    const auto levels = monitor_bus_levels();
    const auto inputs = input_levels_of(audio_.level_reports());
    std::array<ui::AudioOutFacts::BusMeter, 2> out;
    for (std::uint8_t bus = 0; bus < 2; ++bus) {
        auto& meter = out[bus];
        const auto& level = bus == 0 ? levels.program : levels.preview;
        const bool staged = std::any_of(levels.staged.begin(), levels.staged.end(),
                                        [&](const StagedSound& s) { return s.bus == bus; });
        // A measured level beats the estimate, and a bus with neither keeps the meter's default.
        // Estimate carries no number here: the summed shots go into meter.estimate, which is
        // filled beside a measured level too.
        if (level) meter.level = bus_level::Measured{*level};
        else if (staged) meter.level = bus_level::Estimate{};
        meter.estimate = sum_shot_levels(show_.layers, levels.staged, inputs, bus);
        meter.offsets = bus_level(levels.staged, bus);
    }
    return out;
}

}  // namespace app
