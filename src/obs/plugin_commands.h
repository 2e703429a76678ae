#pragma once
// The handle's one-shot requests to the companion plugin and to OBS's browser pages: the
// Preview mix bus, mono, a microphone check, the monitor video feeds, page events and the check
// that browser sources paint. Each reports through the handle's UiEvents as its comment says.
#include "obs/feed_request.h"
#include "obs/obs_handle.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace obs {

// CompanionPluginMissing (true only when OBS has no "korvane" vendor), then PluginRequestFailed
// when the plugin said "ok": false; other failures: Error "set mix sources: {}". Not connected:
// reported.
void set_mix_sources(ObsHandle& handle, std::string bus_id, std::vector<std::string> source_names);
// Sets the input's force-mono flag, or with none only asks for it; always MonoResult with the
// flag the plugin reports; silent without a connection.
void set_mono(ObsHandle& handle, std::string input, std::optional<bool> mono);
// The long microphone check listens this long; the plugin's own window is shorter.
inline constexpr std::uint32_t long_mic_check_ms = 8000;
// The "probe_input" request data: the long check's window, or none for the plugin's own.
nlohmann::json mic_check_request(const std::string& input, bool long_check);
// MicCheckStarted with the check's id or why it didn't start, and the long-check flag; silent
// without a connection.
void probe_microphone(ObsHandle& handle, std::string input, bool long_check);
// VideoFeedResult; silent without a connection.
void start_video_feed(ObsHandle& handle, VideoFeedAsk ask);
// Events into the browser pages; nothing is reported.
void emit_boxes_event(ObsHandle& handle, nlohmann::json sizes);
void emit_ladder_event(ObsHandle& handle, std::uint8_t rung);
void emit_browser_event(ObsHandle& handle, std::string id, std::string command, std::optional<nlohmann::json> value);
// BrowserProbeResult; not connected: reported.
void probe_browser_rendering(ObsHandle& handle);
// A new connection's check: the test source an earlier run may have left is removed first, then
// the check runs once (BrowserProbeResult); silent without a connection.
void clear_render_probe_then_check(ObsHandle& handle);

}  // namespace obs
