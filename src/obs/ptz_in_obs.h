#pragma once
// What the PTZ code does inside OBS around cameras that are on air: the move cover over both show
// scenes, the placeholder picture Preview shows instead of a camera that is live in Program at
// another preset, the camera's 4K capture preset and the two live-move filters. Each is a scene
// job (15 s), run in queue order with every other scene change; without a connection the request
// is dropped quietly.
#include "obs/obs_handle.h"
#include "obs/shots/obs_shot.h"

#include <boost/asio/awaitable.hpp>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace obs {

inline constexpr const char* move_cover_input = "korvane-move-cover";
inline constexpr const char* live_move_crop = "Korvane live move";
inline constexpr const char* live_move_scale = "Korvane live move scale";
inline constexpr const char* four_k_preset = "AVCaptureSessionPreset3840x2160";

// "ptz-placeholder-" and the shot's identifier in its hyphenated text form.
std::string ptz_placeholder_input(const ShotId& shot);
// The caption over a placeholder: "{} · PTZ camera live in Program · not available for Preview".
std::string ptz_placeholder_label(std::string_view shot_name);
// The cover page's frame: the canvas rounded and held within 640..3840.
std::pair<std::uint32_t, std::uint32_t> move_cover_size(CanvasSize canvas);

// The picture of a placeholder worked out from the camera item's transform.
struct PlaceholderGeometry {
    std::uint32_t width = 1280;
    std::uint32_t height = 720;
    std::array<float, 4> crop{};  // left, right, top, bottom as parts of the camera's source size
    double scale_x = 1;
    double scale_y = 1;
};
PlaceholderGeometry placeholder_geometry(const nlohmann::json& camera_transform);

// The job bodies.
boost::asio::awaitable<void> camera_to_4k_job(ClientRef client, UiEventSender events, std::string input,
                                              std::vector<ObsShot> shots, CanvasSize canvas);
boost::asio::awaitable<void> live_move_job(ClientRef client, UiEventSender events, std::string input,
                                           std::uint8_t side, ItemId item);
// `hosted`: the handle whose page host shows the cover where OBS has no browser source (none: a
// browser source).
boost::asio::awaitable<void> move_cover_job(ClientRef client, UiEventSender events, std::string page,
                                            CanvasSize canvas, ObsHandle* hosted = nullptr);
// `folder`: where the picture goes (the data folder's "ptz_placeholders" when none).
boost::asio::awaitable<void> placeholder_job(ClientRef client, UiEventSender events,
                                             boost::asio::any_io_executor blocking, ShotId shot, std::uint64_t serial,
                                             ItemId camera_item, std::shared_ptr<const std::vector<std::uint8_t>> still,
                                             std::string label, bool preview_is_b,
                                             std::optional<std::filesystem::path> folder = std::nullopt);
boost::asio::awaitable<void> remove_placeholders_job(ClientRef client, UiEventSender events, ShotId shot);

// The commands.
void ptz_camera_to_4k(ObsHandle& obs, std::string input, std::vector<ObsShot> shots);
void live_move(ObsHandle& obs, std::string input, std::uint8_t side, ItemId item);
void place_move_cover(ObsHandle& obs, std::string page);
// The stinger event "in" or "out" to the cover page, in OBS or in the page host; nothing
// without a connection.
void emit_stinger_event(ObsHandle& obs, bool in);
void place_ptz_placeholder(ObsHandle& obs, ShotId shot, std::uint64_t serial, ItemId camera_item,
                           std::shared_ptr<const std::vector<std::uint8_t>> still, std::string label);
void remove_ptz_placeholders(ObsHandle& obs, ShotId shot);

}  // namespace obs
