#pragma once
// The look of the Live guests stage: the corner box (a picture in the picture) with its place
// and mask, and the name bands' words, font, colours and banner, for the 16:9 picture and (the
// places) for the tall 9:16 picture. A StageLook is a saved look under a name.
#include "json/json.h"
#include "show_records/banner_look.h"
#include "show_records/color.h"
#include "show_records/geometry.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace settings {

// Every field optional when read: a missing key keeps the value of a new stage.
struct LiveStage {
    std::optional<std::array<float, 4>> pip;  // left, top, width, height; none: the default place
    std::string host_name;
    bool host_name_on = true;
    bool guest_name_on = true;
    show::BannerLook look;
    std::string graphic;  // the picture behind the words while the banner's background is Graphic
    std::string face = "Arial";
    bool bold = true;
    bool italic = false;
    show::Rgb color{255, 255, 255};
    bool center = true;
    std::vector<std::string> recent_graphics;
    float words_size = 0.52f;  // the words' height as a share of their band's
    show::MaskShape pip_mask = show::MaskShape::None;
    show::MaskFit pip_mask_fit;
    std::optional<std::array<float, 4>> pip_tall;
    std::optional<std::array<float, 2>> name_at;  // the name band's top-left corner; none: placed for you
    std::optional<std::array<float, 2>> name_at_tall;
    // Makes the picture the graphic behind the names; a path that isn't empty goes first among
    // the recent graphics, which keep 4. An empty path clears the graphic.
    void set_graphic(const std::string& path);
    bool operator==(const LiveStage&) const = default;
};

struct StageLook {
    std::string name;
    LiveStage stage;
    bool host_pip = false;  // the host is the one in the corner box
    bool operator==(const StageLook&) const = default;
};

// While a saved look is shown (`live_stage_look` names it), a change to the stage goes into it
// as well: the look of that name becomes the current stage and corner choice. Answers whether a
// look was written.
bool keep_stage_in_look(std::vector<StageLook>& looks, std::string_view shown_look, const LiveStage& stage,
                        bool host_pip);

}  // namespace settings

template <>
struct json::Record<settings::LiveStage> {
    static constexpr std::string_view name = "LiveStage";
    static settings::LiveStage record_default() { return {}; }
    static auto fields() {
        using L = settings::LiveStage;
        return json::fields(json::field("pip", &L::pip), json::field("host_name", &L::host_name),
                            json::field("host_name_on", &L::host_name_on),
                            json::field("guest_name_on", &L::guest_name_on), json::field("look", &L::look),
                            json::field("graphic", &L::graphic), json::field("face", &L::face),
                            json::field("bold", &L::bold), json::field("italic", &L::italic),
                            json::field("color", &L::color), json::field("center", &L::center),
                            json::field("recent_graphics", &L::recent_graphics),
                            json::field("words_size", &L::words_size), json::field("pip_mask", &L::pip_mask),
                            json::field("pip_mask_fit", &L::pip_mask_fit), json::field("pip_tall", &L::pip_tall),
                            json::field("name_at", &L::name_at), json::field("name_at_tall", &L::name_at_tall));
    }
};

template <>
struct json::Record<settings::StageLook> {
    static constexpr std::string_view name = "StageLook";
    static auto fields() {
        using S = settings::StageLook;
        return json::fields(json::field("name", &S::name), json::field("stage", &S::stage),
                            json::field("host_pip", &S::host_pip, false));
    }
};
