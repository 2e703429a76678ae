/*
 * Holds the wording of the picture panels as constants, so that a label and the hover texts that
 * quote it can be kept in step. Some strings are templates whose {} places are filled in order by
 * the caller, so a reworded template must keep their number and order. Others contain a bare
 * percent sign and must reach ImGui as an argument to "%s", never as the format itself. They are
 * plain char pointers: == between two of them compares addresses, not words.
 */
#pragma once
// The texts of the picture geometry panels: the crop editor and picture fit, the crop section,
// the mask rows, the placement rows and the small picture widgets.
namespace app::texts::picture {

// Crop editor and picture fit.
inline constexpr const char* fill = "Fill:";
// Speaks of the three choices below: Crop to Fill, Solid Color and Blurred Copy.
inline constexpr const char* fill_hover = "What happens where the region you keep does not exactly fill the frame.";
inline constexpr const char* crop_to_fill = "Crop to Fill";
// Adjacent literals are joined with nothing between them, so each piece but the last ends in its
// own space. The text names the Result preview, whose heading is result_preview.
inline constexpr const char* crop_to_fill_hover =
    "Fills the frame edge to edge by cropping further off whatever doesn't fit — so part of the picture below is "
    "thrown away, and every later crop works from what's left. The Result preview shows exactly what survives.";
inline constexpr const char* solid_color = "Solid Color";
// "The default" matches PrepareState::fill, which starts as SolidColor; a new default there needs
// a new sentence here.
inline constexpr const char* solid_color_hover =
    "The default. Shows the whole crop selection, letterboxed, with a flat color filling the leftover space — "
    "nothing further is cropped, so what you see here is what a later crop works from.";
inline constexpr const char* blurred_copy = "Blurred Copy";
// Quotes the label in keep_aspect, so the two have to be renamed together.
inline constexpr const char* blurred_copy_hover =
    "Shows the whole crop selection, letterboxed, with a blurred/scaled copy of the same image filling the "
    "leftover space. Needs \"Keep aspect\" off (or a looser crop) to actually leave any leftover space to fill.";
inline constexpr const char* result_preview = "Result preview — what OBS will actually show";
inline constexpr const char* reset_crop = "⟲ Reset crop";
// Six places: the left, right, top and bottom crop, then the source's width and height. A crop of
// 10 from the left of a 1920×1080 picture reads "L10 R0 T0 B0 of 1920×1080".
inline constexpr const char* reset_crop_hover = "Back to the whole picture. Now: L{} R{} T{} B{} of {}×{}.";
inline constexpr const char* nothing_cropped = "Nothing cropped yet.";
inline constexpr const char* keep_aspect = "Keep aspect";
// Takes one floating-point ratio, width over height, and prints two decimals: 16:9 comes out as
// "1.78:1". An integer argument doesn't suit the .2f form.
inline constexpr const char* keep_aspect_hover =
    "Locks the crop box to a {:.2f}:1 ratio (the shot's output box when known, else 16:9) while dragging.";
inline constexpr const char* zoom = "Zoom:";
inline constexpr const char* zoom_hover =
    "Scales the crop selection around its current center — drag left to zoom in (show less, more magnified), "
    "right to zoom out (show more of the image).";
// Differs from apply_crop in what it leaves behind: this one makes a new image file and repoints
// the shot, the other only sets a crop on the live source.
inline constexpr const char* save_prepared = "✅ Save prepared image";
inline constexpr const char* save_prepared_hover =
    "Writes a new image file with this crop and fill baked in, and points the shot at it. The original file is "
    "left alone.";
inline constexpr const char* apply_crop = "✅ Apply crop";
inline constexpr const char* apply_crop_hover =
    "Applies this region as OBS's own crop on the live source. Nothing is written to disk.";
inline constexpr const char* crop_instead = "✂ Crop instead…";
// Names the Custom placement and the editor's Crop tab, so it depends on what those are called
// elsewhere.
inline constexpr const char* crop_instead_hover =
    "Sets this shot's placement to Custom and opens the PIP editor on its Crop tab, where you draw the part to "
    "keep on the picture itself.";
inline constexpr const char* cancel = "✖ Cancel";
// Its one place takes the reason for the failure. The wording also promises that the raw crop was
// applied, so it fits only where that has been done.
inline constexpr const char* composite_failed = "Couldn't composite image, applied the raw crop instead: {}";
inline constexpr const char* no_shot_selected = "no shot selected";
// The answer PictureComposerNotAvailable gives to each job, as the error text of the result.
inline constexpr const char* composing_not_available = "picture composing is not available yet";
inline constexpr const char* crop_to_frame = "Crop to frame shape";
// For a 16:9 frame, a kept region of 1600×1200 would be trimmed to 1600×900, 150 off the top and
// 150 off the bottom.
inline constexpr const char* crop_to_frame_hover =
    "Trims the longer side until what is left is the frame's shape, about the middle of what you already kept. "
    "Nothing you cropped away comes back.";
inline constexpr const char* clear_crop = "Clear crop";
inline constexpr const char* clear_crop_hover = "Back to the whole source, uncropped.";

// The crop section of a shot's controls.
inline constexpr const char* crop = "Crop";
inline constexpr const char* crop_on = "Crop · on";
// For a color source that still carries a crop; color_clear_crop_hover is the matching hover for
// removing it.
inline constexpr const char* color_crop_note =
    "A color has nothing inside it to crop — this is left over from a picture this shot used to hold, and all it "
    "does now is shrink the rectangle.";
inline constexpr const char* color_clear_crop_hover = "Back to a color that fills whatever it is placed in.";
// Takes the kept width, the kept height and then one of the two phrases below, which finish the
// sentence. In a 16:9 frame, 800×800 leaves bars at the sides and 1920×800 leaves bars top and
// bottom.
inline constexpr const char* keeps_not_frame_shape =
    "Keeps {}×{}, which is not the frame's shape — filling the frame with it leaves {}.";
inline constexpr const char* bars_top_and_bottom = "bars top and bottom";
inline constexpr const char* bars_at_sides = "bars at the sides";

// Mask rows.
inline constexpr const char* mask = "Mask:";
// Warns that the mask sits on the source itself, so a change can be seen on air; keep that part
// when rewording.
inline constexpr const char* mask_hover =
    "Cuts the picture to a shape; what is behind it shows around it. It follows the crop. A mask is on the source "
    "itself, so on a shot that is on air Apply changes it on air.";
// Has a bare percent sign, as do the x, y and corner hovers. Read as a printf format, "% f" in
// "100% fits" would be taken for a conversion.
inline constexpr const char* mask_size_hover = "The shape's size: 100% fits the picture. Drag, or click and type.";
// The offset is counted from the middle, so 0% is centred and half the picture's width reaches its
// edge.
inline constexpr const char* mask_x_hover = "Left or right of the middle: 50% reaches an edge";
inline constexpr const char* mask_y_hover = "Above or below the middle: 50% reaches an edge";
inline constexpr const char* mask_rotate_hover =
    "Turns the shape about its middle, clockwise. Drag, or click and type.";
inline constexpr const char* mask_corner_hover = "How round the corners are: 0% square, 100% a pill";
// Measured against the shorter side, so a 2% border on a 1000×500 picture is 10 wide on each side.
inline constexpr const char* mask_border_hover =
    "A line of one color round the inside of the shape's edge. Its width is a share of the picture's shorter "
    "side; 0 is no border. Drag, or click and type.";
inline constexpr const char* border_color_hover = "The border's color";

// Placement rows.
inline constexpr const char* place = "Place:";
inline constexpr const char* size = "Size:";
// This is the minus sign U+2212, not the ASCII hyphen, so a search or comparison with "-" won't
// find it. It takes three bytes in UTF-8.
inline constexpr const char* minus = "−";
inline constexpr const char* plus = "+";
inline constexpr const char* smaller = "Smaller";
inline constexpr const char* bigger = "Bigger";
// The gap is measured from the edge the corner touches, so the same number moves a right-hand box
// left and a left-hand box right.
inline constexpr const char* inset_x_hover = "Its gap from the left or right edge, whichever its corner is on";
inline constexpr const char* inset_y_hover = "Its gap from the top or bottom edge, whichever its corner is on";
// Unlike an inset box, a custom one has no corner to hold on to, so the text says that it resizes
// about its centre.
inline constexpr const char* custom_smaller = "Smaller, around its centre, its shape kept";
inline constexpr const char* custom_bigger = "Bigger, around its centre, its shape kept";
inline constexpr const char* custom_width_hover = "Its width, as a share of the frame's";
inline constexpr const char* content_editor = "📐 Content editor";
// The content editor's button has two hovers: this one for shots placed by hand, the next for the
// others, where position and size are not offered.
inline constexpr const char* content_editor_custom_hover =
    "Place and size this shot on the canvas, crop it, or cut it to a shape.";
inline constexpr const char* content_editor_hover =
    "Crop this shot, or cut it to a shape. Where it sits is its Placement's; choose Custom to place it by hand.";

// Small picture widgets.
inline constexpr const char* opacity = "Opacity:";

}  // namespace app::texts::picture
