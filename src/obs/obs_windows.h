#pragma once
// OBS's own windows: an input's properties dialog, projector windows of Preview, Program or the
// multiview, OBS's main window shown or hidden through the companion plugin, and whether OBS's
// projectors stay above other windows.
#include "obs/obs_handle.h"

#include <boost/asio/awaitable.hpp>

#include <cstdint>
#include <optional>
#include <string>

namespace obs {

// 0 Preview, 1 Program, 2 Multiview; sent as obs-websocket's video mix type.
enum class VideoMixKind : std::uint8_t { Preview = 0, Program = 1, Multiview = 2 };
const char* video_mix_type(VideoMixKind kind);

// The task bodies.
boost::asio::awaitable<void> open_input_properties_task(ClientRef client, UiEventSender events, std::string input);
boost::asio::awaitable<void> open_projector_task(ClientRef client, UiEventSender events, VideoMixKind kind);
// The plugin shows or hides the main window; when it can't, the reason is logged and, to hide,
// OBS's windows are hidden on the desktop instead.
boost::asio::awaitable<void> show_obs_main_window(ClientRef client, boost::asio::any_io_executor blocking, bool show);
boost::asio::awaitable<void> set_projectors_on_top_task(ClientRef client, UiEventSender events,
                                                        std::optional<bool> enabled);

// The commands.
void open_input_properties(ObsHandle& obs, std::string input);         // nothing when not connected
void open_projector(ObsHandle& obs, VideoMixKind kind);                // "Not connected to OBS"
void show_obs_window(ObsHandle& obs, bool show);                       // not connected: the desktop step alone
void set_projectors_on_top(ObsHandle& obs, std::optional<bool> enabled);  // nothing when not connected

}  // namespace obs
