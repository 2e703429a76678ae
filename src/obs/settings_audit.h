#pragma once
// Compares what the show expects of a media input with what OBS holds for it: its file, looping,
// keeping the last frame, volume, audio monitoring and mute. The 15 s drift check puts off-air
// differences back; the audit after connecting writes them to the log.
#include "obs/obs_handle.h"
#include "obs/shot_input_settings.h"

#include <boost/asio/awaitable.hpp>

#include <string>
#include <vector>

namespace obsws {
class Client;
}

namespace obs {

// One setting that differs. The key is "looping", "hold_last_frame", "file", "volume",
// "monitoring" or "muted"; the values are texts ("true", "0.5", "MonitorOnly", a path).
struct SettingDifference {
    std::string input;
    std::string key;
    std::string expected;
    std::string actual;
};

// The volume as the shortest decimal that reads back as the same float ("1", "0.5").
std::string volume_text(float volume);
// "None", "MonitorOnly" or "MonitorAndOutput".
std::string monitoring_text(show::AudioMonitor monitor);

// Asks OBS one request after another (settings, volume, monitoring, mute) and lists the
// differences in that order. A failed request is dropped with the comparisons that needed it, so an
// input OBS doesn't have yields no difference.
boost::asio::awaitable<std::vector<SettingDifference>> audit_input_settings(obsws::Client& client,
                                                                            ShotInputSettings expected);

// Audits every input, at most four requests in flight, and lists the differences input by input.
boost::asio::awaitable<std::vector<SettingDifference>> audit_inputs(ClientRef client,
                                                                    std::vector<ShotInputSettings> expected);

// The commands: the drift check every 15 s, and the audit after connecting, whose differences go
// to the log one line each. Silent without a connection.
void check_shot_drift(ObsHandle& handle, std::vector<ShotInputSettings> expected);
void audit_shot_inputs(ObsHandle& handle, std::vector<ShotInputSettings> expected);

// The drift check's body: the readable differences as one InputSettingsDrift (none when all
// match), and "[perf] request_shot_drift ({} inputs) took {}ms" logged at 250 ms or more.
boost::asio::awaitable<void> request_shot_drift(ClientRef client, UiEventSender events,
                                                std::vector<ShotInputSettings> expected);

}  // namespace obs
