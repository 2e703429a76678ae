#pragma once
// One shot in file form: something a row can put on air. `ShotSettings` is everything a shot
// carries that the in-memory shot keeps too; `ShotSpec` adds `names_at`, the position of the
// person a name band names (the in-memory shot holds that person by id).
#include "json/json.h"
#include "show_records/banner_look.h"
#include "show_records/color.h"
#include "show_records/geometry.h"
#include "show_records/layout_shot.h"
#include "show_records/level.h"
#include "show_records/scroll_settings.h"
#include "show_records/slide_show.h"
#include "show_records/source_kinds.h"
#include "show_records/text_style.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace app {
struct Shot;
}

namespace show {

using Pair = std::array<float, 2>;
using Quad = std::array<float, 4>;

struct ShotSettings {
    std::string name;
    SourceType source_type{};
    AudioCaptureMode audio_capture_mode = AudioCaptureMode::File;
    std::optional<std::string> mic_device;
    std::string device_name;
    std::string mic_device_name;
    // PTZ slots: 0 is Home, 1 to 4 the presets. Home's aim is kept apart in `ptz_home`.
    std::array<std::optional<Pair>, 4> ptz_presets{};
    std::optional<Pair> ptz_home;
    std::array<std::string, 5> ptz_names{};
    std::array<std::optional<std::uint16_t>, 5> ptz_focus{};
    std::array<std::optional<std::uint16_t>, 5> ptz_zoom{};
    std::array<std::optional<Pair>, 5> ptz_zoom_at{};
    std::array<std::optional<std::vector<std::uint16_t>>, 5> ptz_focus_map{};
    std::array<std::optional<Quad>, 5> ptz_focus_box{};
    std::array<bool, 5> ptz_focus_oval{};
    std::string source_ref;
    CaptureMode capture_mode = CaptureMode::Display;
    std::string capture_window_name;
    std::optional<nlohmann::json> capture_display;  // whatever JSON value identified the display
    std::optional<TallWords> tall_words;
    float volume = 1.0f;
    Placement placement{};
    bool looping = false;
    bool hold_last_frame = true;
    AudioMonitor audio_monitor = AudioMonitor::MonitorAndOutput;
    Crop crop{};
    float opacity = 1.0f;
    TitleStyle title_style = TitleStyle::default_style();
    std::string lower_third_text;
    float auto_advance_seconds = 5.0f;
    float lower_third_hide_after_secs = 3.0f;
    std::optional<Quad> banner_band;
    BannerLook banner{};
    std::optional<std::string> stage_of;
    std::optional<std::string> box_label;
    std::optional<SourceType> box_wants;
    std::optional<Placement> seat;
    bool backing = false;
    // On a name band: it keeps its own words rather than following its person, and stays put
    // when the boxes of a layout group are swapped.
    bool band_hold = false;
    bool send_to_ndi = false;
    bool mono = false;
    std::optional<Level> level;
    float time_in = 0.0f;
    std::optional<float> time_out;
    bool is_compiled_loop = false;
    std::optional<std::string> original_source_ref;
    ImageMode image_mode = ImageMode::File;
    Rgb solid_color{64, 64, 64};
    SlideShow slideshow{};
    FillMode fill_mode{};
    Crop crop_selection{};
    bool recurring = false;
    bool is_placeholder = false;
    CustomStack custom_stack = CustomStack::InFrontOfPeople;
    std::int32_t custom_order = 0;
    MaskShape mask{};
    MaskFit mask_fit{};
    ScrollSettings scroll{};
    std::optional<Placement> portrait;
    GapFill portrait_gap = GapFill::Blurred;
    Pair portrait_pan{0.0f, 0.0f};

    bool operator==(const ShotSettings&) const = default;
};

struct ShotSpec : ShotSettings {
    std::optional<std::array<std::uint64_t, 2>> names_at;

    bool operator==(const ShotSpec&) const = default;

    // True when all five PTZ slot names are empty once Unicode white space is trimmed.
    static bool ptz_names_blank(const std::array<std::string, 5>& names);

    // The in-memory shot: a new identifier, every setting copied; the media references of media
    // shots resolved against the cache folder and `base` (ProjectFile::resolve_cache_ref). A
    // reference that would leave its folder is logged, left empty (the shot's media is then
    // missing) and counted in `refused`. When `crop_selection` is all zero and `crop` is not,
    // the shot takes `crop` as its crop selection.
    app::Shot to_shot(const std::optional<std::filesystem::path>& base, std::size_t* refused = nullptr) const;
};

}  // namespace show

// ---- JSON forms -------------------------------------------------------------------------------

namespace show::shot_skip {
// The fixed PTZ arrays are left out while none of their slots holds anything.
template <class A>
bool all_none(const A& slots) {
    return std::all_of(slots.begin(), slots.end(), [](const auto& slot) { return !slot.has_value(); });
}
inline bool all_false(const std::array<bool, 5>& flags) {
    return std::none_of(flags.begin(), flags.end(), [](bool f) { return f; });
}
inline bool names_blank(const std::array<std::string, 5>& names) { return ShotSpec::ptz_names_blank(names); }
inline bool display_capture(const CaptureMode& mode) { return mode == CaptureMode::Display; }
inline bool default_banner(const BannerLook& look) { return look == BannerLook{}; }
}  // namespace show::shot_skip

template <>
struct json::Record<show::ShotSpec> {
    static constexpr std::string_view name = "ShotSpec";
    // The array form ends at `portrait_pan`: `band_hold` came later and is read from the object
    // form only. Nothing writes the array form, so no older file holds a 62nd element.
    static constexpr std::size_t sequence_fields = 61;
    static auto fields() {
        using S = show::ShotSpec;
        using show::Pair;
        using show::Quad;
        namespace skip = show::shot_skip;
        using OptText = std::optional<std::string>;
        return json::fields(
            json::field("name", &S::name),
            json::field("source_type", &S::source_type),
            json::field("audio_capture_mode", &S::audio_capture_mode, show::AudioCaptureMode::File),
            json::field("mic_device", &S::mic_device, std::nullopt),
            json::field("device_name", &S::device_name, std::string()).skip_if(json::is_empty<std::string>),
            json::field("mic_device_name", &S::mic_device_name, std::string()).skip_if(json::is_empty<std::string>),
            json::field("ptz_presets", &S::ptz_presets, decltype(S::ptz_presets){})
                .skip_if(skip::all_none<decltype(S::ptz_presets)>),
            json::field("ptz_home", &S::ptz_home, std::nullopt).skip_if(json::is_none<Pair>),
            json::field("ptz_names", &S::ptz_names, decltype(S::ptz_names){}).skip_if(skip::names_blank),
            json::field("ptz_focus", &S::ptz_focus, decltype(S::ptz_focus){})
                .skip_if(skip::all_none<decltype(S::ptz_focus)>),
            json::field("ptz_zoom", &S::ptz_zoom, decltype(S::ptz_zoom){}).skip_if(skip::all_none<decltype(S::ptz_zoom)>),
            json::field("ptz_zoom_at", &S::ptz_zoom_at, decltype(S::ptz_zoom_at){})
                .skip_if(skip::all_none<decltype(S::ptz_zoom_at)>),
            json::field("ptz_focus_map", &S::ptz_focus_map, decltype(S::ptz_focus_map){})
                .skip_if(skip::all_none<decltype(S::ptz_focus_map)>),
            json::field("ptz_focus_box", &S::ptz_focus_box, decltype(S::ptz_focus_box){})
                .skip_if(skip::all_none<decltype(S::ptz_focus_box)>),
            json::field("ptz_focus_oval", &S::ptz_focus_oval, decltype(S::ptz_focus_oval){}).skip_if(skip::all_false),
            json::field("source_ref", &S::source_ref),
            json::field("capture_mode", &S::capture_mode, show::CaptureMode::Display).skip_if(skip::display_capture),
            json::field("capture_window_name", &S::capture_window_name, std::string())
                .skip_if(json::is_empty<std::string>),
            json::field("capture_display", &S::capture_display, std::nullopt).skip_if(json::is_none<nlohmann::json>),
            json::field("tall_words", &S::tall_words, std::nullopt).skip_if(json::is_none<show::TallWords>),
            json::field("volume", &S::volume),
            json::field("placement", &S::placement),
            json::field("looping", &S::looping),
            json::field("hold_last_frame", &S::hold_last_frame, true),
            json::field("audio_monitor", &S::audio_monitor, show::AudioMonitor::MonitorAndOutput),
            json::field("crop", &S::crop, show::Crop{}),
            json::field("opacity", &S::opacity, 1.0f),
            json::field("title_style", &S::title_style, show::TitleStyle::default_style()),
            json::field("lower_third_text", &S::lower_third_text, std::string()),
            json::field("auto_advance_seconds", &S::auto_advance_seconds, 5.0f),
            json::field("lower_third_hide_after_secs", &S::lower_third_hide_after_secs, 3.0f),
            json::field("banner_band", &S::banner_band, std::nullopt).skip_if(json::is_none<Quad>),
            json::field("banner", &S::banner, show::BannerLook{}).skip_if(skip::default_banner),
            json::field("stage_of", &S::stage_of, std::nullopt).skip_if(json::is_none<std::string>),
            json::field("box_label", &S::box_label, std::nullopt).skip_if(json::is_none<std::string>),
            json::field("box_wants", &S::box_wants, std::nullopt).skip_if(json::is_none<show::SourceType>),
            json::field("seat", &S::seat, std::nullopt).skip_if(json::is_none<show::Placement>),
            json::field("names_at", &S::names_at, std::nullopt).skip_if(json::is_none<std::array<std::uint64_t, 2>>),
            json::field("backing", &S::backing, false).skip_if(json::is_false),
            json::field("send_to_ndi", &S::send_to_ndi, false),
            json::field("mono", &S::mono, false),
            json::field("level", &S::level, std::nullopt).skip_if(json::is_none<show::Level>),
            json::field("time_in", &S::time_in, 0.0f),
            json::field("time_out", &S::time_out, std::nullopt),
            json::field("is_compiled_loop", &S::is_compiled_loop, false),
            json::field("original_source_ref", &S::original_source_ref, OptText{}),
            json::field("image_mode", &S::image_mode, show::ImageMode::File),
            json::field("solid_color", &S::solid_color, show::Rgb{64, 64, 64}),
            json::field("slideshow", &S::slideshow, show::SlideShow{}),
            json::field("fill_mode", &S::fill_mode, show::FillMode{}),
            json::field("crop_selection", &S::crop_selection, show::Crop{}),
            json::field("recurring", &S::recurring, false),
            json::field("is_placeholder", &S::is_placeholder, false),
            json::field("custom_stack", &S::custom_stack, show::CustomStack::InFrontOfPeople),
            json::field("custom_order", &S::custom_order, std::int32_t{0}),
            json::field("mask", &S::mask, show::MaskShape::None),
            json::field("mask_fit", &S::mask_fit, show::MaskFit{}),
            json::field("scroll", &S::scroll, show::ScrollSettings{}),
            json::field("portrait", &S::portrait, std::nullopt).skip_if(json::is_none<show::Placement>),
            json::field("portrait_gap", &S::portrait_gap, show::GapFill::Blurred),
            json::field("portrait_pan", &S::portrait_pan, Pair{0.0f, 0.0f}),
            // Object form only (see `sequence_fields`).
            json::field("band_hold", &S::band_hold, false).skip_if(json::is_false));
    }
};
