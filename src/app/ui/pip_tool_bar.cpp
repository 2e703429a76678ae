/*
 * Draws the rows of controls around the box editor's picture and writes what they change straight
 * into the PipPicture. The tool bar sets the current mode, and its reset button then acts on the
 * selected box according to that mode. Facts about the selected box are gathered beforehand by
 * pip_tool_bar_facts and decide which tools are enabled and which hover text explains a disabled
 * one. The Banner button changes nothing in the picture: it reports the band's layer and shot to
 * the caller.
 */
#include "app/ui/pip_tool_bar.h"

#include "app/ui/picture_texts.h"
#include "app/ui/shared_widgets.h"
#include "app/ui/value_widgets.h"
#include "app/ui/widgets.h"
#include "media/picture_aspect.h"

#include <fmt/format.h>
#include <imgui.h>

#include <algorithm>
#include <cmath>

namespace app::ui {
namespace {

constexpr const char* place_hover =
    "Drag the box to move it, or its corners to resize it. Click another box to select that one.";
constexpr const char* place_fills_frame = "It fills the frame. To make it smaller, choose Corner PiP in Properties.";
constexpr const char* place_by_placement =
    "Its Placement decides where it sits (Fullscreen, Corner PiP or Bottom Banner). Choose Custom in Properties to "
    "place it by hand. Crop and Mask work as it is.";
constexpr const char* crop_plain = "Drag the edges to size what you keep, and drag inside it to slide it over the picture.";
constexpr const char* crop_fills_frame = "It fills the frame: there is nothing to crop it to. Make it smaller first.";
constexpr const char* crop_not_possible =
    "Cropping needs one shot and its real source size. A whole-layer box stands for several sources, and a source OBS "
    "has not sized yet cannot be cropped without guessing. A slideshow's slides are each a different picture, so one "
    "crop cannot fit them all.";
constexpr const char* crop_slideshow =
    "A slideshow's slides are each a different picture, so one crop here cannot fit them all. Crop the same pixels "
    "off every slide in Properties: Look, Crop.";
constexpr const char* mask_hover =
    "Cut the picture to a shape. Drag inside the shape to move it, its white handle to size it, the one on a stalk to "
    "turn it. What is behind the shot shows around it.";
constexpr const char* mask_not_possible =
    "A mask is for one shot with a picture of its own: an image, a video, a camera, a guest, an NDI feed, scrolling "
    "text.";

// A tool button: selectable, shown chosen while it is the current tool, greyed while off.
bool tool_choice(const std::string& label, bool selected, bool enabled, const std::string& hover) {
    // The width is measured without the part after ##, since a Selectable of zero width would take
    // the rest of the row and leave no room for the next tool. The tooltip is allowed on a
    // disabled item because that is where it gives the reason.
    ImGui::BeginDisabled(!enabled);
    bool clicked = ImGui::Selectable(label.c_str(), selected, 0, ImGui::CalcTextSize(label.c_str(), nullptr, true));
    ImGui::EndDisabled();
    record_drawn_item({"choice", visible_label(label), enabled, hover, {}, selected});
    if (ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled)) ImGui::SetTooltip("%s", hover.c_str());
    // recorded_press stands before the click in the expression, so an enabled tool asks for it
    // even when the pointer has clicked too.
    clicked = (enabled && recorded_press(visible_label(label))) || clicked;
    return clicked && enabled;
}

// The mask fit as a reset leaves it: fitting the picture, centred and unturned; its border kept.
show::MaskFit mask_fit_reset(const show::MaskFit& fit) {
    // Starts from a copy so that whatever is not set below survives the reset. reset_button also
    // compares the current fit with this result to see whether a reset would change anything, so
    // the function must give the same answer when applied twice.
    show::MaskFit reset = fit;
    reset.size = 1.0f;
    reset.x = 0.0f;
    reset.y = 0.0f;
    reset.corner = 0.16f;
    reset.rotation = 0.0f;
    return reset;
}

// Compares with exact zeros: even the smallest crop counts as touched and enables the reset.
bool crop_untouched(const show::CropFraction& c) { return c.left == 0 && c.right == 0 && c.top == 0 && c.bottom == 0; }

// One button whose meaning follows the current mode. It is enabled only when pressing it would
// change the box. Place returns to start_rect, not to a default place, while Crop and Mask return
// to fixed neutral values. The narrow layout shows the same short label for all three.
void reset_button(PipPicture& picture, PictureItem& item, bool narrow) {
    const std::string label = narrow ? "⟲ Reset" : "";
    switch (picture.mode) {
        case BoxEditMode::Place:
            if (button((narrow ? label : "⟲ Reset place") + "##pip_reset", item.rect != item.start_rect,
                       "Back to where this box was when you opened the tab."))
                item.rect = item.start_rect;
            break;
        case BoxEditMode::Crop:
            if (button((narrow ? label : "⟲ Reset crop") + "##pip_reset", !crop_untouched(item.crop),
                       "Back to the whole picture, uncropped."))
                item.crop = {};
            break;
        case BoxEditMode::Mask:
            if (button((narrow ? label : "⟲ Reset mask") + "##pip_reset", item.mask_fit != mask_fit_reset(item.mask_fit),
                       "The shape back to fitting the picture, centred and unturned. Its border stays."))
                item.mask_fit = mask_fit_reset(item.mask_fit);
            break;
    }
}

}  // namespace

PipToolBarFacts pip_tool_bar_facts(const PipPicture& picture, bool narrow) {
    PipToolBarFacts facts;
    facts.narrow = narrow;
    const PictureItem* item = picture.selected_item();
    // With nothing selected, the crop and mask facts stay false by default, but the place lock has
    // to be set by hand to turn that tool off too.
    if (!item) {
        facts.place_locked = true;
        return facts;
    }
    facts.selected_label = item->name;
    facts.fills_frame = item->fills_frame;
    facts.slideshow = item->slideshow;
    // A box that fills the frame counts as locked as well. fills_frame is still kept apart,
    // because the hover text differs between the two reasons.
    facts.place_locked = item->place_locked || item->fills_frame;
    facts.crop_possible = may_crop(*item);
    facts.mask_possible = item->can_mask;
    return facts;
}

std::optional<std::size_t> pip_banner_item(const PipPicture& picture) {
    const PictureItem* selected = picture.selected_item();
    // The check on shot_id matters: two empty optionals compare equal, so without it a selected
    // box with no id would match the first item that follows nobody. With items person A, person
    // B, A's band and B's band, selecting B gives 3. Selecting an image that no band follows falls
    // through to the second loop and gives 2.
    if (selected && selected->shot_id)
        for (std::size_t i = 0; i < picture.items.size(); ++i)
            if (picture.items[i].follows_person == selected->shot_id) return i;
    for (std::size_t i = 0; i < picture.items.size(); ++i)
        if (picture.items[i].follows_person) return i;
    return std::nullopt;
}

const char* place_locked_hover(bool fills_frame) { return fills_frame ? place_fills_frame : place_by_placement; }

std::string crop_tool_hover(const PictureItem* item) {
    // Without a known source size there are no pixels to report, so only the plain instruction is
    // returned. An untouched crop adds the source size; a touched one replaces the instruction
    // with the pixel figures.
    if (!item || !item->source_size) return crop_plain;
    const auto [w, h] = *item->source_size;
    if (crop_untouched(item->crop)) return fmt::format("{} Source {}×{}.", crop_plain, w, h);
    const auto px = item->crop.to_pixels(w, h);
    // Pixels left on one side after cutting both edges. The sum is made in 64 bits so that it
    // cannot wrap, and edges that meet or overlap give 0 instead of a huge unsigned number. A side
    // of 1920 with 480 cut from each edge keeps 960; with 1000 from each it keeps 0.
    const auto kept = [](std::uint32_t side, std::uint32_t a, std::uint32_t b) {
        return std::uint64_t{a} + b >= side ? std::uint64_t{0} : std::uint64_t{side} - a - b;
    };
    return fmt::format("L{} R{} T{} B{} — keeps {}×{} of {}×{}.", px.left, px.right, px.top, px.bottom,
                       kept(w, px.left, px.right), kept(h, px.top, px.bottom), w, h);
}

void pip_tool_bar(PipPicture& picture, const PipToolBarFacts& facts,
                  std::optional<std::pair<std::size_t, std::size_t>>& banner) {
    if (!facts.narrow && !facts.selected_label.empty()) {
        text(facts.selected_label);
        same_line();
    }
    const bool place_on = !facts.place_locked;
    if (tool_choice(facts.narrow ? "⬌ Place##pip_tool" : "⬌ Place / Size##pip_tool", picture.mode == BoxEditMode::Place,
                    place_on, place_on ? place_hover : place_locked_hover(facts.fills_frame)))
        picture.mode = BoxEditMode::Place;
    same_line();
    // The reasons are tried from the most specific to the most general, so a slideshow that also
    // fills the frame gets the slideshow text.
    if (tool_choice("✂ Crop##pip_tool", picture.mode == BoxEditMode::Crop, facts.crop_possible,
                    facts.crop_possible ? crop_tool_hover(picture.selected_item())
                    : facts.slideshow   ? crop_slideshow
                    : facts.fills_frame ? crop_fills_frame
                                        : crop_not_possible))
        picture.mode = BoxEditMode::Crop;
    same_line();
    if (tool_choice("◐ Mask##pip_tool", picture.mode == BoxEditMode::Mask, facts.mask_possible,
                    facts.mask_possible ? mask_hover : mask_not_possible))
        picture.mode = BoxEditMode::Mask;
    // Runs after the tool buttons, so a click on a tool already gives the matching reset in this
    // frame. The pointer leads to the picture's own item, and the changes below take effect there
    // directly.
    if (PictureItem* item = picture.selected_item()) {
        same_line();
        reset_button(picture, *item, facts.narrow);
        if (picture.mode == BoxEditMode::Place) {
            same_line();
            if (button(facts.narrow ? "⛶ Fill##pip_fill" : "⛶ Fill screen##pip_fill", !facts.place_locked,
                       "Grow this box until the picture is as large as the frame                                  "
                       "allows. Drag the handles afterwards as usual."))
                item->rect = {0, 0, 1, 1};
        }
    }
    // `banner` is written only on a click; otherwise the caller's value stays as it was.
    if (const auto band = pip_banner_item(picture)) {
        same_line();
        if (button("🏷 Banner##pip_banner", true, "The name's background, opacity, corners and words")) {
            const auto& target = picture.items[*band].target;
            banner = std::pair{target.layer, target.shot};
        }
    }
}

std::string box_place_text(const show::NormRect& r) {
    // A fraction that is not finite prints as a question mark. A box of 0.25, 0.1, 0.5, 0.5 reads
    // "25%, 10%  ·  50×50%" after the leading spaces.
    auto pct = [](float v) { return std::isfinite(v) ? fmt::format("{:.0f}", v * 100) : std::string("?"); };
    return fmt::format("  {}%, {}%  ·  {}×{}%", pct(r.x), pct(r.y), pct(r.w), pct(r.h));
}

void pip_box_options(PipPicture& picture) {
    // Turns a canvas side into whole pixels: 1079.6 becomes 1080, while zero, negative and
    // non-finite sides become 0. The cap comes before the cast because converting a float too
    // large for the integer type is undefined.
    const auto whole = [](float side) {
        return side > 0 && std::isfinite(side) ? static_cast<std::uint32_t>(std::min(std::round(side), 1e9f)) : 0u;
    };
    std::optional<std::string> aspect_name;
    if (const auto name = media::picture_aspect_name(whole(picture.canvas_w), whole(picture.canvas_h));
        name && *name != "non-standard")
        aspect_name = std::string(*name);
    const std::string aspect_text = media::picture_aspect_text(picture.canvas_w, picture.canvas_h).value_or("the frame");
    const PictureItem* item = picture.selected_item();
    if (item && item->fixed_aspect) {
        // The tick is a local value, so drawing this row leaves the picture's keep_frame_shape as
        // it was for the other boxes.
        bool ticked = true;
        checkbox("Keeps the card's shape##pip_keep_shape", ticked, false,
                 "A join card keeps its own shape, and is never cropped: cropped, the code won't scan.");
    } else {
        const std::string label =
            aspect_name ? fmt::format("Keep frame shape ({})##pip_keep_shape", *aspect_name) : "Keep frame shape##pip_keep_shape";
        const std::string hover = fmt::format(
            "Ticking this reshapes the box and the crop to {} at once, and holds them there while you drag - so what you "
            "place and what you keep drop into the frame with no bars and nothing stretched. Untick to set width, "
            "height and crop edges independently; nothing you have already shaped is undone.",
            aspect_text);
        checkbox(label, picture.keep_frame_shape, hover.c_str());
    }
    const bool any_band = std::any_of(picture.items.begin(), picture.items.end(),
                                      [](const PictureItem& i) { return i.follows_person.has_value(); });
    if (any_band) {
        same_line();
        checkbox("Move together##pip_move_together", picture.name_follows_person,
                 "A person and their name move and size as one. Untick to move the person alone; the name stays where "
                 "it is. Drag the name to move it alone, either way.");
    }
    if (item) weak_text(box_place_text(item->rect));
}

void pip_opacity_row(float& opacity, bool one_shot) {
    label(texts::picture::opacity);
    same_line();
    constexpr const char* whole_layer = "This box is a whole layer. Opacity belongs to a shot — select the shot itself.";
    record_item({"slider", "opacity", one_shot, one_shot ? "" : whole_layer, {}, false});
    ImGui::BeginDisabled(!one_shot);
    // The slider works on a copy, and the opacity is written back only for a real change on a
    // single shot. Drawing the row therefore never alters a stored value that lies outside the
    // range.
    float value = opacity;
    const bool changed = slider_float("##pip_opacity", value, 0.0f, 1.0f, "", nullptr, 120);
    ImGui::EndDisabled();
    if (!one_shot && ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled))
        ImGui::SetTooltip("%s", whole_layer);
    if (changed && one_shot) opacity = value;
    same_line();
    // Read after the write-back, so the figure follows the drag in the same frame. A stored 1.4
    // shows as 100%, and so does a value that is not finite.
    const float shown = std::isfinite(opacity) ? std::clamp(opacity, 0.0f, 1.0f) : 1.0f;
    label(fmt::format("{:.0f}%", shown * 100));
}

}  // namespace app::ui
