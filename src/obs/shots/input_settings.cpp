/*
 * Builds the JSON settings OBS needs for a shot's input by switching on the source type and then
 * on the chosen kind, because the same setting has different keys in different kinds. Web pages
 * take a longer path: the address is trimmed, given a scheme and checked, and the frame is sized
 * from the canvas and turned for upright guests. That path reads process-wide state (blanked
 * pages, upright guests, page folders), which the setters at the end fill from outside. Each
 * access takes the one mutex by itself, so no function here may call another of them while holding
 * it.
 */
#include "obs/shots/input_settings.h"

#include "obs/shots/stand_in_input.h"
#include "private_obs/discovery.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <set>

namespace obs {
namespace {

using json = nlohmann::json;


// NaN and negatives become 0 and are then lifted to 640; 1079.6 gives 1080 and infinity gives
// 3840. Clamping happens while the value is still a double, so the cast can't go out of range.
std::uint32_t frame_side(float value) {
    double rounded = std::isnan(value) || value < 0 ? 0.0 : std::round(static_cast<double>(value));
    return static_cast<std::uint32_t>(std::clamp(rounded, 640.0, 3840.0));
}

// Whole canvas pixels, at least 1, fraction cut off.
std::uint32_t canvas_pixels(float value) {
    // Written as a negated comparison so that NaN, which fails every comparison, also ends up as
    // 1.
    if (!(value >= 1.0f)) return 1;
    // Converting a float too large for the integer type is undefined in C++, so such values are
    // capped before the cast.
    if (value >= 4294967295.0f) return 4294967295u;
    return static_cast<std::uint32_t>(value);
}

// State shared by every connection and thread of the process; the mutex covers all three
// containers, and it isn't recursive.
struct GuardedSets {
    std::mutex mutex;
    std::set<ShotId> blanked;
    std::set<std::string> portrait_guests;
    std::vector<std::filesystem::path> page_folders;
};
// A function-local static is built on first use, under the language's own guard, so callers
// needn't care about the start-up order of other globals.
GuardedSets& sets() {
    static GuardedSets instance;
    return instance;
}

std::string lowercase_scheme(std::string_view address) {
    auto colon = address.find("://");
    std::string scheme(address.substr(0, colon));
    // tolower is undefined for negative values, which a plain char can hold for non-ASCII bytes,
    // hence the detour through unsigned char.
    for (auto& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return scheme;
}

// A file address names a file inside one of the generated-pages folders.
bool generated_page(std::string_view address) {
    // The caller has already matched the scheme "file" before "://", so at least seven characters
    // are there and substr can't throw.
    std::string path(address.substr(7));  // after "file://"
    // Two dots in a row are refused wherever they stand, so a file called "a..b.html" is refused
    // too.
    if (path.empty() || path.find("..") != std::string::npos) return false;
    std::filesystem::path file = std::filesystem::path(path).lexically_normal();
    std::lock_guard lock(sets().mutex);
    for (const auto& folder : sets().page_folders) {
        // With the folder "/pages", "/pages/a.html" gives "a.html" and is accepted, while
        // "/other/a.html" gives "../other/a.html" and is not. An empty result means that the two
        // paths can't be related, for instance one absolute and one relative.
        auto relative = file.lexically_relative(folder.lexically_normal());
        if (!relative.empty() && *relative.begin() != "..") return true;
    }
    return false;
}


// The stream id of a guest's solo-view link: its query holds "view" and a bare "solo".
std::optional<std::string> solo_stream_id(std::string_view address) {
    auto query_at = address.find('?');
    if (query_at == std::string_view::npos) return std::nullopt;
    std::string_view query = address.substr(query_at + 1);
    std::optional<std::string> view;
    // A "room" with a value is needed as well: "?room=r1&view=abc&solo" gives "abc", but without
    // the room part it gives none. "solo=1" doesn't count, since solo must stand bare. If "view"
    // comes twice, the last one wins.
    bool solo = false, room = false;
    while (!query.empty()) {
        auto amp = query.find('&');
        auto part = query.substr(0, amp);
        auto eq = part.find('=');
        auto key = part.substr(0, eq);
        if (key == "solo" && eq == std::string_view::npos) solo = true;
        if (key == "room" && eq != std::string_view::npos) room = true;
        if (key == "view" && eq != std::string_view::npos) view = std::string(part.substr(eq + 1));
        if (amp == std::string_view::npos) break;
        query = query.substr(amp + 1);
    }
    if (!solo || !room || !view || view->empty()) return std::nullopt;
    return view;
}

// A page run by Korvane's page host where OBS has no browser source: OBS's screen capture of the
// page's own display, as the page host gave it.
json page_display_capture_settings(const ObsShot& shot) {
    // Without a settings object from the page host, only the cursor choice is sent and the
    // capture's other settings are left alone.
    if (!shot.capture_window || !shot.capture_window->is_object()) return json{{"show_cursor", false}};
    return *shot.capture_window;
}

}  // namespace

// Red goes in the lowest byte: {255, 128, 0} gives 0xFF0080FF.
std::uint32_t obs_color(const show::Rgb& rgb) {
    return 0xFF000000u + static_cast<std::uint32_t>(rgb[2]) * 65536u + static_cast<std::uint32_t>(rgb[1]) * 256u +
           static_cast<std::uint32_t>(rgb[0]);
}

// Only a solid colour has its size in its settings. The sides go through canvas_pixels just as in
// shot_input_settings, and the two must stay in step, or the size expected here would differ from
// the one OBS was given.
std::optional<std::pair<float, float>> size_set_by_settings(const ObsShot& shot, CanvasSize canvas) {
    if (shot.source_type != show::SourceType::Image || shot.image_mode == show::ImageMode::File) return std::nullopt;
    return std::pair{static_cast<float>(canvas_pixels(canvas.width)), static_cast<float>(canvas_pixels(canvas.height))};
}

// None differs from an empty object: none says that there is nothing to configure or that the
// needed choice is missing, while an empty object is a valid set of settings, as for a PipeWire
// capture.
std::optional<json> shot_input_settings(const ObsShot& shot, std::string_view kind, CanvasSize canvas) {
    using show::SourceType;
    // OBS asks whether to clear the picture at the end, the opposite of holding the last frame, so
    // the flag is inverted.
    auto media = [&] {
        return json{{"local_file", shot.source_ref},
                    {"looping", shot.looping},
                    {"clear_on_media_end", !shot.hold_last_frame}};
    };
    switch (shot.source_type) {
        case SourceType::Video: return media();
        case SourceType::Audio:
            if (shot.audio_capture_mode == show::AudioCaptureMode::File) return media();
            return json{{private_obs::device_key_of_kind(kind), shot.source_ref}};
        case SourceType::Image:
            if (shot.image_mode == show::ImageMode::File) return json{{"file", shot.source_ref}};
            return json{{"color", obs_color(shot.solid_color)},
                        {"width", canvas_pixels(canvas.width)},
                        {"height", canvas_pixels(canvas.height)}};
        case SourceType::SlideShow: return json{{"file", shot.source_ref}};
        case SourceType::Camera:
            if (is_stand_in_ref(shot.source_ref)) {
                if (const auto& picture = ptz::stand_in_picture()) return json{{"file", picture->path.string()}};
            }
            return json{{private_obs::device_key_of_kind(kind), shot.source_ref}, {"enable_audio", false}};
        case SourceType::NdiSource: return json{{"ndi_source_name", shot.source_ref}};
        case SourceType::ScreenCapture: {
            // A PipeWire capture has no display or window to name: the desktop's dialog asks.
            if (kind.starts_with("pipewire-")) return json::object();
            bool mac_capture = kind == "screen_capture";
            // Display mode without a chosen display falls through to the window choice below, and
            // gives none if that is missing too.
            if (shot.capture_mode == show::CaptureMode::Display && shot.capture_display) {
                if (mac_capture) return json{{"type", 0}, {"display_uuid", *shot.capture_display}};
                if (kind == "xshm_input") return json{{"screen", *shot.capture_display}};
                return json{{"monitor_id", *shot.capture_display}};
            }
            if (!shot.capture_window) return std::nullopt;
            if (mac_capture) return json{{"type", 1}, {"window", *shot.capture_window}};
            if (kind == "xcomposite_input") return json{{"capture_window", *shot.capture_window}};
            return json{{"window", *shot.capture_window}};
        }
        case SourceType::Title: return title_text_settings(shot, shot.source_ref, kind);
        case SourceType::ScrollText: {
            // A screen-capture kind for a page means that the page is shown on a display of its
            // own, so that display is captured and no page file is needed.
            if (kind == "xshm_input") return page_display_capture_settings(shot);
            if (!shot.scroll_page) return std::nullopt;
            auto [w, h] = web_page_frame_size(canvas);
            return json{{"is_local_file", true}, {"local_file", *shot.scroll_page},
                        {"width", w},           {"height", h},
                        {"fps_custom", false},  {"reroute_audio", false},
                        {"shutdown", false},    {"restart_when_active", false}};
        }
        case SourceType::BrowserSource: {
            if (kind == "xshm_input") return page_display_capture_settings(shot);
            auto [w, h] = note_guest_frame_size(shot, canvas);
            std::string url = page_blanked(shot.id) ? "about:blank" : normalise_url(shot.source_ref);
            return json{{"url", url},           {"width", w},          {"height", h},
                        {"reroute_audio", true}, {"shutdown", false}, {"restart_when_active", false}};
        }
        // A lower third has two inputs, a picture and a text, so one settings object can't
        // describe it; build_lower_third makes both.
        case SourceType::LowerThird: return std::nullopt;
    }
    return std::nullopt;
}

json title_text_settings(const ObsShot& shot, std::string_view text, std::string_view kind) {
    const auto& style = shot.title_style;
    const char* font_style = style.bold && style.italic ? "Bold Italic"
                             : style.bold              ? "Bold"
                             : style.italic            ? "Italic"
                                                       : "Regular";
    // The style is given twice, by name and as bits: bold is 1, italic is 2, so bold italic has
    // flags 3. Both must change together.
    json font = {{"face", style.face},
                 {"size", style.font_size},
                 {"style", font_style},
                 {"flags", (style.bold ? 1 : 0) + (style.italic ? 2 : 0)}};
    const char* align = style.center ? "center" : "left";
    auto color = obs_color(style.color);
    // Matched by prefix, so later variants of the kind with a suffix are included. This kind takes
    // "color" and an outline with size and colour; the other text kind takes "color1" and plain
    // switches for outline and shadow.
    if (kind.size() >= 12 && kind.substr(0, 12) == "text_gdiplus") {
        return json{{"text", text},  {"font", font},          {"align", align},    {"valign", "center"},
                    {"extents", false}, {"color", color},     {"outline", true},   {"outline_size", 4},
                    {"outline_color", 0}};
    }
    return json{{"text", text},     {"font", font},     {"align", align},      {"valign", "center"},
                {"word_wrap", false}, {"color1", color}, {"outline", true},    {"drop_shadow", true}};
}

json browser_source_settings() {
    return json{{"url", "about:blank"}, {"width", 16},        {"height", 16},
                {"shutdown", false},    {"restart_when_active", false}, {"reroute_audio", false}};
}

// The address skips normalise_url, so the caller must pass a complete one. Unlike the keep-alive
// page, this page's sound is routed through OBS.
json browser_source_settings_sized(std::string_view address) {
    return json{{"url", address},    {"width", 640},        {"height", 360},
                {"shutdown", false}, {"restart_when_active", false}, {"reroute_audio", true}};
}

std::pair<std::uint32_t, std::uint32_t> web_page_frame_size(CanvasSize canvas) {
    return {frame_side(canvas.width), frame_side(canvas.height)};
}

std::pair<std::uint32_t, std::uint32_t> note_guest_frame_size(const ObsShot& shot, CanvasSize canvas) {
    auto [w, h] = web_page_frame_size(canvas);
    // Taking the smaller side as width turns 1920x1080 into 1080x1920 and leaves an upright canvas
    // as it is. The address is trimmed first so that trailing spaces can't become part of the
    // stream id.
    if (auto stream = solo_stream_id(trimmed(shot.source_ref)); stream && guest_portrait(*stream))
        return {std::min(w, h), std::max(w, h)};
    return {w, h};
}

std::optional<std::string> web_address_refusal(std::string_view text) {
    auto address = web_address_with_scheme(text);
    if (address.empty()) return std::nullopt;
    auto scheme = lowercase_scheme(address);
    if (scheme == "http" || scheme == "https") return std::nullopt;
    if (scheme == "file" && generated_page(address)) return std::nullopt;
    return "web address \"" + address + "\" not loaded: only http and https pages are shown";
}

std::string web_address_with_scheme(std::string_view text) {
    auto clean = trimmed(text);
    if (clean.empty()) return {};
    if (clean.find("://") != std::string_view::npos) return std::string(clean);
    return "https://" + std::string(clean);
}

std::string normalise_url(std::string_view text) {
    if (web_address_refusal(text)) return "about:blank";
    return web_address_with_scheme(text);
}

// Replaces the whole list and doesn't add to it. Until it has been called, or after an empty list,
// every file address is refused.
void set_generated_page_folders(std::vector<std::filesystem::path> folders) {
    std::lock_guard lock(sets().mutex);
    sets().page_folders = std::move(folders);
}

// Changes only the set: the page itself changes when its settings are next built and sent.
// Repeating the same call does nothing more.
void set_page_blanked(const ShotId& shot, bool blanked) {
    std::lock_guard lock(sets().mutex);
    if (blanked)
        sets().blanked.insert(shot);
    else
        sets().blanked.erase(shot);
}

bool page_blanked(const ShotId& shot) {
    std::lock_guard lock(sets().mutex);
    return sets().blanked.count(shot) > 0;
}

void set_guest_portrait(const std::string& stream_id, bool portrait) {
    std::lock_guard lock(sets().mutex);
    if (portrait)
        sets().portrait_guests.insert(stream_id);
    else
        sets().portrait_guests.erase(stream_id);
}

// Compared byte for byte with the id as it stands in the link's query, so the setter must be given
// the same spelling.
bool guest_portrait(const std::string& stream_id) {
    std::lock_guard lock(sets().mutex);
    return sets().portrait_guests.count(stream_id) > 0;
}

}  // namespace obs
