#pragma once
// What the OBS layer needs to know of one shot: the OBS-facing copy that the show model hands to
// the shot jobs (its in-memory shot prepared for OBS: effective volume and mute, generated mask
// pictures and a rendered lower-third band already filled in). The OBS layer reads it and never
// writes the show's own shots; item ids it makes come back as UiEvent::ShotCreated.
#include "obs/ui_event.h"
#include "show_records/banner_look.h"
#include "show_records/color.h"
#include "show_records/geometry.h"
#include "show_records/level.h"
#include "show_records/source_kinds.h"
#include "show_records/text_style.h"

#include <nlohmann/json.hpp>

#include <array>
#include <optional>
#include <string>
#include <utility>

namespace obs {

// A digital zoom: a factor (1 = none, kept within 1..2) and the point of the source it keeps in
// view (0..1 of the cropped source, 0.5 = centred).
struct ShotZoom {
    float factor = 1.0f;
    float centre_x = 0.5f;
    float centre_y = 0.5f;
    bool operator==(const ShotZoom&) const = default;
};

struct ObsShot {
    ShotId id{};
    std::string name;
    // How the shot's tile names it ("Web Page 1" for an unnamed one): what statuses and reports
    // call it. OBS's own names come from `name` and never from this.
    std::string label;
    show::SourceType source_type = show::SourceType::Video;
    // File path, device id, NDI source name, title text or web address, by source type. For a
    // lower third: the rendered band picture.
    std::string source_ref;
    // The shot's own and second input names as the show model stored them (names.h makes them);
    // a shot sharing another shot's input carries that shot's names.
    std::string input_name;
    std::string second_input_name;
    bool shares_input = false;
    // The items the last build gave: own input in "Korvane A" and "Korvane B", second input in both.
    std::optional<ItemId> item_a;
    std::optional<ItemId> item_b;
    std::optional<ItemId> second_item_a;
    std::optional<ItemId> second_item_b;

    // Capture.
    show::CaptureMode capture_mode = show::CaptureMode::Display;
    std::optional<nlohmann::json> capture_display;  // as OBS's capture lists the display
    std::optional<nlohmann::json> capture_window;   // as OBS's capture lists the window
    std::optional<std::string> mic_device;          // a camera's paired microphone

    // Picture.
    show::ImageMode image_mode = show::ImageMode::File;
    show::Rgb solid_color{64, 64, 64};
    show::FillMode fill_mode{};
    show::Placement placement{};
    show::Crop crop{};
    std::optional<show::CropFraction> crop_fractions;
    std::array<ShotZoom, 2> zoom{};  // per show scene: [0] "Korvane A", [1] "Korvane B"
    ShotZoom screen_zoom{};          // a screen capture's zoom
    float opacity = 1.0f;
    std::optional<std::string> mask_picture;
    // The picture under the mask line, then the line itself.
    std::optional<std::pair<std::string, std::string>> mask_line_pictures;

    // Titles and banners.
    show::TitleStyle title_style = show::TitleStyle::default_style();
    std::optional<std::string> scroll_page;  // the generated page of a scrolling text
    show::BannerLook banner{};
    std::string lower_third_text;

    // Media and sound.
    bool looping = false;
    bool hold_last_frame = true;
    float time_in = 0.0f;  // seconds
    bool muted = false;
    bool sound_held = false;  // keeps playing through scene changes
    float volume = 1.0f;      // linear gain (the effective gain)
    bool mono = false;
    show::AudioMonitor audio_monitor = show::AudioMonitor::MonitorAndOutput;
    std::optional<show::Level> level;
    show::AudioCaptureMode audio_capture_mode = show::AudioCaptureMode::File;

    // Output.
    bool send_to_ndi = false;

    bool operator==(const ObsShot&) const = default;

    const std::optional<ItemId>& own_item(std::uint8_t side) const { return side == 0 ? item_a : item_b; }
    const std::optional<ItemId>& second_item(std::uint8_t side) const { return side == 0 ? second_item_a : second_item_b; }
    const ShotZoom& zoom_of(std::uint8_t side) const { return zoom[side == 0 ? 0 : 1]; }
    // The shot as a status line names it.
    const std::string& said_name() const { return label.empty() ? name : label; }
};

}  // namespace obs
