#pragma once
// The small enumerations of shots and layer rows: what a shot shows and how it behaves, which
// person a row carries, and the orientation of the guest layouts' picture-in-picture boxes.
#include "json/json.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <variant>

namespace show {

enum class SourceType : std::uint8_t {
    Video,
    Image,
    Audio,
    Camera,
    ScreenCapture,
    NdiSource,
    Title,
    ScrollText,
    SlideShow,
    LowerThird,
    BrowserSource
};

// The kind badge of a shot without a box label of its own ("COLOR" for a solid-colour picture).
std::string_view kind_badge(SourceType type, bool solid_color);

enum class CaptureMode : std::uint8_t { Display, Window };

enum class AudioCaptureMode : std::uint8_t { File, MicInput, SystemAudio };
std::string_view label(AudioCaptureMode mode);

enum class AudioMonitor : std::uint8_t { Off, MonitorOnly, MonitorAndOutput };
std::string_view label(AudioMonitor monitor);
// The monitoring type sent to OBS for the shot's input.
std::string_view obs_monitoring_type(AudioMonitor monitor);

enum class ImageMode : std::uint8_t { File, SolidColor };

// Whether a shot of the kind can be cut to a mask shape: a picture of its own (an image only
// when it shows a file, not a colour).
bool takes_mask(SourceType type, ImageMode image_mode);

// Where a custom overlay shot stacks among the picture's seven bands (back to front).
enum class CustomStack : std::uint8_t { BehindPeople, InFrontOfPeople, InFrontOfTitles };
// The band of a custom shot: twice its value plus one.
int band(CustomStack stack);

enum class AutoAdvanceTarget : std::uint8_t { Preview, Program };

enum class PipOrientation : std::uint8_t { Right, Top };

// The person a layer row of the guest layout carries.
struct LayerRole {
    struct Host {
        bool operator==(const Host&) const = default;
    };
    struct Guest {
        std::uint32_t number = 1;  // counted from 1
        bool operator==(const Guest&) const = default;
    };
    struct ScreenShare {
        bool operator==(const ScreenShare&) const = default;
    };

    std::variant<Host, Guest, ScreenShare> value;

    LayerRole() = default;
    template <class V>
        requires std::is_constructible_v<decltype(value), V&&>
    LayerRole(V&& v) : value(std::forward<V>(v)) {}
    bool operator==(const LayerRole&) const = default;
};

}  // namespace show

template <>
struct json::Enum<show::SourceType> {
    static constexpr std::array<std::string_view, 11> names{"Video",      "Image",     "Audio",     "Camera",
                                                            "ScreenCapture", "NdiSource", "Title", "ScrollText",
                                                            "SlideShow",  "LowerThird", "BrowserSource"};
};
template <>
struct json::Enum<show::CaptureMode> {
    static constexpr std::array<std::string_view, 2> names{"Display", "Window"};
};
template <>
struct json::Enum<show::AudioCaptureMode> {
    static constexpr std::array<std::string_view, 3> names{"File", "MicInput", "SystemAudio"};
};
template <>
struct json::Enum<show::AudioMonitor> {
    static constexpr std::array<std::string_view, 3> names{"Off", "MonitorOnly", "MonitorAndOutput"};
};
template <>
struct json::Enum<show::ImageMode> {
    static constexpr std::array<std::string_view, 2> names{"File", "SolidColor"};
};
template <>
struct json::Enum<show::CustomStack> {
    static constexpr std::array<std::string_view, 3> names{"BehindPeople", "InFrontOfPeople", "InFrontOfTitles"};
};
template <>
struct json::Enum<show::AutoAdvanceTarget> {
    static constexpr std::array<std::string_view, 2> names{"Preview", "Program"};
};
template <>
struct json::Enum<show::PipOrientation> {
    static constexpr std::array<std::string_view, 2> names{"Right", "Top"};
};
template <>
struct json::Variants<show::LayerRole> {
    static constexpr std::string_view name = "LayerRole";
    static auto alternatives() {
        return std::make_tuple(json::unit("Host"), json::newtype("Guest", &show::LayerRole::Guest::number),
                               json::unit("ScreenShare"));
    }
};
