/*
 * Reads each input's volume, mute, monitor type and filters from OBS and formats them as report
 * lines, then repeats the whole reading until two in a row match or the time runs out. The calls
 * block the calling thread while the runtime's executor does the work, so a thread which that
 * executor depends on must not make them.
 */
#include "app/audio/audio_scenario_obs.h"

#include "app/audio/audio_filters.h"
#include "obs/filter_list_refresh.h"
#include "obs/obs_handle.h"
#include "obs/obs_runtime.h"
#include "obsws/client.h"

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/use_future.hpp>
#include <fmt/format.h>

#include <chrono>
#include <thread>

namespace app {

namespace {

using Json = nlohmann::json;
// Cut from the names in the report; the requests still carry the full name.
constexpr std::string_view scenario_input_prefix = "korvane-scenario ";

// The key varies because OBS names the field "inputName" in the input requests and "sourceName" in
// the filter one. The coroutine runs on the runtime's executor and get() waits for its reply.
obsws::Reply<Json> audio_read(obs::ObsHandle& handle, std::string type, const std::string& input, const char* key) {
    auto client = handle.client();
    if (!client) return std::unexpected(obsws::Error::transport("not connected"));
    Json data = {{key, input}};
    return boost::asio::co_spawn(handle.runtime().executor(), client->call(std::move(type), std::move(data)),
                                 boost::asio::use_future)
        .get();
}

std::vector<std::string> read_once(obs::ObsHandle& handle, const std::vector<std::string>& inputs) {
    std::vector<std::string> lines;
    for (const auto& input : inputs) {
        const auto shown = std::string_view(input).starts_with(scenario_input_prefix)
                               ? input.substr(scenario_input_prefix.size())
                               : input;
        auto volume = audio_read(handle, "GetInputVolume", input, "inputName");
        auto muted = audio_read(handle, "GetInputMute", input, "inputName");
        auto monitor = audio_read(handle, "GetInputAudioMonitorType", input, "inputName");
        // One failed reading drops the input's whole sound line and skips its filters, but the
        // inputs after it are still read.
        if (!volume || !muted || !monitor) {
            lines.push_back(fmt::format("sound {}: not read", shown));
            continue;
        }
        // Volume is rounded to four decimals, so smaller differences don't count as a change when
        // two readings are compared.
        lines.push_back(fmt::format("sound {}: volume {:.4f} muted {} monitor {}", shown,
                                    volume->value("inputVolumeMul", 0.0), muted->value("inputMuted", false),
                                    monitor->value("monitorType", std::string())));
        auto list = audio_read(handle, "GetSourceFilterList", input, "sourceName");
        if (!list) {
            lines.push_back(fmt::format("filters {}: not read", shown));
            continue;
        }
        std::string text;
        for (const auto& f : obs::filter_entries(*list))
            text += fmt::format("{}{}", text.empty() ? " " : ", ", filter_text({f.name, f.kind, f.settings, f.enabled}));
        lines.push_back(fmt::format("filters {}:{}", shown, text.empty() ? " none" : text));
    }
    return lines;
}

}  // namespace

std::vector<std::string> scenario_audio_obs_lines(obs::ObsHandle& handle, const std::vector<std::string>& inputs) {
    auto lines = read_once(handle, inputs);
    // The clock starts after the first reading and is looked at before each wait, so a pass that
    // has begun is finished.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        auto again = read_once(handle, inputs);
        // Readings are compared as text, so two that both say "not read" agree as well. When time
        // runs out, the newest reading is returned.
        if (again == lines) break;
        lines = std::move(again);
    }
    return lines;
}

}  // namespace app
