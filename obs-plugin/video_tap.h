#pragma once
// The video feeds: up to four pictures of OBS (Preview, Program and the two portrait scenes) at
// a size the application chooses, in NV12, published into a shared-memory frame ring or to an
// NDI video sender. A feed takes its frames from OBS's main output through a raw-video callback
// ("raw" path, Program only) or from a private view attached to an output of the plugin's kind
// "korvane_video_feed" ("view" path). Frames are copied once on OBS's video thread; NDI sends
// happen on the feed's own worker so a slow send never holds OBS up.
#include <obs-frontend-api.h>
#include <obs.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>

namespace video_tap {

// Bytes of obs_output_info filled (ends after raw_video).
inline constexpr std::size_t OUTPUT_INFO_SIZE = 64;

// Set once the output kind is registered; feeds create outputs of the kind only then.
extern std::atomic<bool> OUTPUT_TYPE_REGISTERED;
// Set when OBS announces its exit; from then on no feed starts.
extern std::atomic<bool> SHUTTING_DOWN;

enum class Which { Preview, Program, PortraitA, PortraitB };

// What "start_video_feed" asks for.
struct FeedConfig {
    bool preview = true;
    bool program = true;
    std::uint32_t width = 640, height = 360;
    bool ndi = false;
    bool program_raw = true;
    bool portrait = false;
    std::uint32_t portrait_width = 540, portrait_height = 960;
    std::uint32_t portrait_base_width = 1080, portrait_base_height = 1920;
    // Names this OBS's ring files apart from another OBS's of the same user (none: plain names).
    std::string ring_token;
};

// A requested side: 16 to 3840, rounded down to even; `fallback` when missing.
std::uint32_t feed_side(std::optional<std::int64_t> requested, std::uint32_t fallback);
FeedConfig config_from_request(obs_data_t* request);

// Registers the output kind; logs when obs_register_output_s is missing.
void register_output_kind();
// Stops every running feed (unload, "stop_video_feed", OBS's exit).
void stop_all();
// A scene made by the plugin raises no frontend event: the running feeds look for their scenes
// again, so a portrait feed started before its scene existed shows it once it is made.
void scene_made();

// A change of OBS's video frees every view's mix: the feeds let go of their views first, and
// answer what they ran with (none when none ran), and are made again from it after the change.
// OBS's UI thread, as every feed change.
std::optional<FeedConfig> release_for_video_reset();
std::expected<void, std::string> rebuild_after_video_reset(const std::optional<FeedConfig>& config);

// Vendor requests.
void handle_start_video_feed(obs_data_t* request, obs_data_t* reply, void* priv);
void handle_stop_video_feed(obs_data_t* request, obs_data_t* reply, void* priv);
void handle_video_feed_status(obs_data_t* request, obs_data_t* reply, void* priv);

// OBS's main video settings for a private view drawing base_width×base_height into NV12 at
// width×height (used by the separate recordings too).
std::expected<obs_video_info, std::string> scaled_ovi(std::uint32_t base_width, std::uint32_t base_height,
                                                      std::uint32_t width, std::uint32_t height);

// The feeds' status keys ("program_active", "program_frames_in", ...).
void write_status(obs_data_t* reply);

void on_frontend_event(enum obs_frontend_event event, void* private_data);

const char* output_get_name(void* type_data);
void* output_create(obs_data_t* settings, obs_output_t* output);
void output_destroy(void* data);
bool output_start(void* data);
void output_stop(void* data, std::uint64_t ts);
void output_raw_video(void* data, video_data* frame);

#ifdef KORVANE_PLUGIN_TESTING
// Test build only: forget the exit flag and the event callback registration.
void reset_for_tests();
#endif

}  // namespace video_tap
