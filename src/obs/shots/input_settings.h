#pragma once
// The "inputSettings" object of a shot's OBS input, built from the shot and the kind chosen for
// it; pure functions, nothing is sent.
#include "obs/obs_handle.h"
#include "obs/shots/obs_shot.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace obs {

// An OBS colour: alpha, blue, green, red from the most significant byte, fully opaque.
std::uint32_t obs_color(const show::Rgb& rgb);

// The settings of the shot's input, or none when it gets no settings of its own.
std::optional<nlohmann::json> shot_input_settings(const ObsShot& shot, std::string_view kind, CanvasSize canvas);
// The size the input's own settings give it (a colour's, the canvas's), which OBS reports as the
// source's size from its making on; none where OBS works the size out.
std::optional<std::pair<float, float>> size_set_by_settings(const ObsShot& shot, CanvasSize canvas);
// A text source's settings for the shot's title style.
nlohmann::json title_text_settings(const ObsShot& shot, std::string_view text, std::string_view kind);
// The hidden keep-alive page and a hidden page of the given address (used unchanged).
nlohmann::json browser_source_settings();
nlohmann::json browser_source_settings_sized(std::string_view address);

// The canvas rounded and held within 640..3840 on each side.
std::pair<std::uint32_t, std::uint32_t> web_page_frame_size(CanvasSize canvas);
// A web-page shot's frame: the canvas frame, turned upright for a guest who holds a phone upright.
std::pair<std::uint32_t, std::uint32_t> note_guest_frame_size(const ObsShot& shot, CanvasSize canvas);

// The address a web-page shot loads: trimmed; "https://" put in front when it names no scheme.
// Only http and https reach OBS, and file addresses under Korvane's own generated-pages folders;
// anything else loads "about:blank" (see web_address_refusal).
std::string normalise_url(std::string_view text);
// The address trimmed, with "https://" in front when it names no scheme (empty stays empty).
std::string web_address_with_scheme(std::string_view text);
// Why a web address is not loaded, or none when it is.
std::optional<std::string> web_address_refusal(std::string_view text);
// The folders whose files may be loaded as pages (Korvane's generated pages).
void set_generated_page_folders(std::vector<std::filesystem::path> folders);

// Process-wide sets read by the web-page settings: pages switched off, and guests whose picture
// is upright (by stream id).
void set_page_blanked(const ShotId& shot, bool blanked);
bool page_blanked(const ShotId& shot);
void set_guest_portrait(const std::string& stream_id, bool portrait);
bool guest_portrait(const std::string& stream_id);

}  // namespace obs
