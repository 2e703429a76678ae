// Placement, Corner, Crop, MaskShape, MaskFit and FillMode: forms, defaults and errors on both
// roads, and the layout arithmetic.
#include "roads.h"
#include "show_records/geometry.h"

#include <cmath>

namespace {

using roads::Case;

// Checks how the geometry records are read from and written to JSON, then the arithmetic that
// turns placements and crops into boxes and pixels. The tables go through roads::check, which
// reads each text directly and again by way of a parsed value; a third entry is given where the
// second road's outcome is not just the first one's without its position. Exact strings pin the
// written forms, and round_trips compares records for equality. The Geometry tests call the layout
// functions directly with small canvases whose results can be worked out by hand.
TEST(Placement, FormsAndErrors) {
    // Variants without data are accepted as a bare name or as a key with null. Struct variants may
    // come as a sequence on the text road, but the value road refuses that. Unknown fields are
    // skipped, a left-out inset becomes 20 by 20, and a size_pct of 2.0 is kept as read, because
    // limits are applied only when a box is laid out. A missing field is reported where its object
    // closes: in the case ending at column 29, that is the inner brace.
    const Case cases[] = {
        {R"("Fullscreen")", R"("Fullscreen")"},
        {R"({"Fullscreen": null})", R"("Fullscreen")"},
        {R"({"LowerThird": null})", R"("LowerThird")"},
        {R"({"Corner": {"corner": "TopRight", "size_pct": 0.25}})",
         R"({"Corner":{"corner":"TopRight","size_pct":0.25,"inset":[20.0,20.0]}})"},
        {R"({"Corner": {"size_pct": 0.25, "corner": "BottomRight", "inset": [5, 6.5], "extra": {"deep": [1]}}})",
         R"({"Corner":{"corner":"BottomRight","size_pct":0.25,"inset":[5.0,6.5]}})"},
        {R"({"Corner": {"corner": "TopLeft", "size_pct": 2.0}})",
         R"({"Corner":{"corner":"TopLeft","size_pct":2.0,"inset":[20.0,20.0]}})"},
        {R"({"Corner": {"size_pct": 0.25}})", "ERR missing field `corner` at line 1 column 29"},
        {R"({"Corner": {}})", "ERR missing field `corner` at line 1 column 13"},
        {R"("Corner")", "ERR invalid type: unit variant, expected struct variant"},
        {R"("Custom")", "ERR invalid type: unit variant, expected struct variant"},
        {R"({"Custom": [0.1, 0.2, 0.5, 0.5]})", R"({"Custom":{"x_pct":0.1,"y_pct":0.2,"w_pct":0.5,"h_pct":0.5}})",
         "ERR invalid type: sequence, expected struct variant"},
        {R"({"Corner": ["TopLeft", 0.3]})", R"({"Corner":{"corner":"TopLeft","size_pct":0.3,"inset":[20.0,20.0]}})",
         "ERR invalid type: sequence, expected struct variant"},
        {R"({"Corner": ["TopLeft"]})",
         "ERR invalid length 1, expected struct variant Placement::Corner with 3 elements at line 1 column 22",
         "ERR invalid type: sequence, expected struct variant"},
        {R"({"Custom": [0.1, 0.1, 0.5]})",
         "ERR invalid length 3, expected struct variant Placement::Custom with 4 elements at line 1 column 26",
         "ERR invalid type: sequence, expected struct variant"},
        {R"({"Custom": 5})", "ERR invalid type: integer `5`, expected struct variant Placement::Custom at line 1 column 12",
         "ERR invalid type: integer `5`, expected struct variant"},
        {R"({"Custom": {"x_pct": 0.1, "y_pct": 0.1, "w_pct": 0.5}})", "ERR missing field `h_pct` at line 1 column 53"},
        {R"("fullscreen")",
         "ERR unknown variant `fullscreen`, expected one of `Fullscreen`, `Corner`, `LowerThird`, `Custom` at line 1 column 12"},
        {R"({"Fullscreen": {}})", "ERR invalid type: map, expected unit at line 1 column 15"},
        {R"({"Fullscreen": null, "LowerThird": null})", "ERR expected value at line 1 column 19",
         "ERR invalid value: map, expected map with a single key"},
        {R"({})", "ERR expected value at line 1 column 2", "ERR invalid value: map, expected map with a single key"},
        {R"(1)", "ERR expected value at line 1 column 1", "ERR invalid type: integer `1`, expected string or map"},
        {R"({"Corner": {"corner": "TopLeft", "corner": "TopLeft", "size_pct": 1}})",
         "ERR duplicate field `corner` at line 1 column 41",
         R"({"Corner":{"corner":"TopLeft","size_pct":1.0,"inset":[20.0,20.0]}})"},
        {R"({"Corner": {"corner": "TopLeft", "size_pct": 0.5, "inset": [1]}})",
         "ERR invalid length 1, expected an array of length 2 at line 1 column 62"},
        {R"({"Corner": {"corner": "TopLeft", "size_pct": 0.5, "inset": [1, 2, 3]}})",
         "ERR trailing characters at line 1 column 67", "ERR invalid length 3, expected fewer elements in array"},
        {R"({"Corner": {"corner": "TopLeft", "size_pct": 0.5, "inset": 7}})",
         "ERR invalid type: integer `7`, expected an array of length 2 at line 1 column 60"},
        {R"({"Corner": {"corner": "Top", "size_pct": 0.5}})",
         "ERR unknown variant `Top`, expected one of `TopLeft`, `TopRight`, `BottomLeft`, `BottomRight` at line 1 column 27"},
    };
    roads::check<show::Placement>(cases);
}

TEST(Placement, WrittenForms) {
    show::Placement corner = show::Placement::Corner{show::Corner::TopRight, 0.3f, {20.0f, 20.0f}};
    // The value road writes keys in alphabetical order and widens each float to a double, so 0.3f
    // shows up as 0.30000001192092896. The direct writers keep the field order and print the
    // shortest digits that give the same float.
    EXPECT_EQ(json::print_compact(json::to_value(corner)),
              R"({"Corner":{"corner":"TopRight","inset":[20.0,20.0],"size_pct":0.30000001192092896}})");
    EXPECT_EQ(json::to_pretty(corner),
              "{\n  \"Corner\": {\n    \"corner\": \"TopRight\",\n    \"size_pct\": 0.3,\n    \"inset\": [\n      20.0,\n"
              "      20.0\n    ]\n  }\n}");
    show::Placement custom = show::Placement::Custom{0.1f, 0.1f, 0.5f, 0.5f};
    EXPECT_EQ(json::print_compact(json::to_value(custom)),
              R"({"Custom":{"h_pct":0.5,"w_pct":0.5,"x_pct":0.10000000149011612,"y_pct":0.10000000149011612}})");
    EXPECT_EQ(json::to_compact(show::Placement{}), R"("Fullscreen")");
    // Equality holds even through the widened digits, because narrowing them gives back the same
    // float.
    roads::round_trips(corner);
    roads::round_trips(custom);
    roads::round_trips(show::Placement{show::Placement::LowerThird{}});
}

TEST(Crop, FormsAndErrors) {
    // All four fields are required, and a sequence gives them in the order left, right, top,
    // bottom. Numbers must be whole and fit 32 unsigned bits: 4294967295 is read, 4294967296 is
    // not, and 10.0 is refused because it is written as a float. For a repeated key the text road
    // stops, while the value road keeps the last one, here 2. The trailing comma fails in the
    // parser itself, before a record is read, so its position stays on both roads.
    const Case cases[] = {
        {R"({"left": 10, "right": 0, "top": 0, "bottom": 0, "extra": 1})", R"({"left":10,"right":0,"top":0,"bottom":0})"},
        {R"([1, 2, 3, 4])", R"({"left":1,"right":2,"top":3,"bottom":4})"},
        {R"([10, 0, 0])", "ERR invalid length 3, expected struct Crop with 4 elements at line 1 column 10"},
        {R"([])", "ERR invalid length 0, expected struct Crop with 4 elements at line 1 column 2"},
        {R"([1, 2, 3, 4, 5])", "ERR trailing characters at line 1 column 14",
         "ERR invalid length 5, expected fewer elements in array"},
        {R"([1, 2, 3, 4,])", "ERR trailing comma at line 1 column 13", "ERR trailing comma at line 1 column 13"},
        {R"({"left": -1, "right": 0, "top": 0, "bottom": 0})", "ERR invalid value: integer `-1`, expected u32 at line 1 column 11"},
        {R"({"left": 1.5, "right": 0, "top": 0, "bottom": 0})",
         "ERR invalid type: floating point `1.5`, expected u32 at line 1 column 12"},
        {R"({"left": 10.0})", "ERR invalid type: floating point `10.0`, expected u32 at line 1 column 13"},
        {R"({"left": 4294967296})", "ERR invalid value: integer `4294967296`, expected u32 at line 1 column 19"},
        {R"({"left": 4294967295, "right": 0, "top": 0, "bottom": 0})", R"({"left":4294967295,"right":0,"top":0,"bottom":0})"},
        {R"({"left": 1, "right": 0, "top": 0})", "ERR missing field `bottom` at line 1 column 33"},
        {R"({"left": null})", "ERR invalid type: null, expected u32 at line 1 column 13"},
        {R"("crop")", "ERR invalid type: string \"crop\", expected struct Crop at line 1 column 6"},
        {R"(true)", "ERR invalid type: boolean `true`, expected struct Crop at line 1 column 4"},
        {R"({"left": 1, "left": 2, "right": 0, "top": 0, "bottom": 0})", "ERR duplicate field `left` at line 1 column 18",
         R"({"left":2,"right":0,"top":0,"bottom":0})"},
    };
    roads::check<show::Crop>(cases);
    // The third number is the top edge, which the sorted output puts last.
    EXPECT_EQ(json::print_compact(json::to_value(show::Crop{0, 0, 120, 0})), R"({"bottom":0,"left":0,"right":0,"top":120})");
}

TEST(MaskShapeAndCorner, NamesAndErrors) {
    // Names are case sensitive. The error position is the end of the string: "heart" with its
    // quotes takes 7 columns.
    const Case shapes[] = {
        {R"("Heart")", R"("Heart")"},
        {R"({"None": null})", R"("None")"},
        {R"("heart")",
         "ERR unknown variant `heart`, expected one of `None`, `Rounded`, `Pill`, `Ellipse`, `Circle`, `Heart` at line 1 column 7"},
    };
    roads::check<show::MaskShape>(shapes);
    const Case corners[] = {{R"({ "BottomLeft" : null })", R"("BottomLeft")"}};
    roads::check<show::Corner>(corners);
}

TEST(MaskFit, DefaultsAsAWhole) {
    // What an empty object or an empty sequence gives: unlike Crop, each field may be left out. A
    // shorter sequence fills from the front, so [0.5] sets the size alone.
    const char* defaults = R"({"size":1.0,"x":0.0,"y":0.0,"corner":0.16,"rotation":0.0,"stroke":0.0,"stroke_color":[255,255,255]})";
    // Leaving stroke_color out is fine, but when present it must hold exactly three numbers from 0
    // to 255. A null in place of the whole record is refused and does not count as empty.
    const Case cases[] = {
        {"{}", defaults},
        {"[]", defaults},
        {"[0.5]", R"({"size":0.5,"x":0.0,"y":0.0,"corner":0.16,"rotation":0.0,"stroke":0.0,"stroke_color":[255,255,255]})"},
        {R"({"rotation": 90})", R"({"size":1.0,"x":0.0,"y":0.0,"corner":0.16,"rotation":90.0,"stroke":0.0,"stroke_color":[255,255,255]})"},
        {R"({"stroke_color": [255, 0]})", "ERR invalid length 2, expected an array of length 3 at line 1 column 25"},
        {R"({"stroke_color": [255, 0, 256]})", "ERR invalid value: integer `256`, expected u8 at line 1 column 29"},
        {R"({"stroke_color": [255, 0, 0, 0]})", "ERR trailing characters at line 1 column 30",
         "ERR invalid length 4, expected fewer elements in array"},
        {R"({"stroke_color": "white"})", "ERR invalid type: string \"white\", expected an array of length 3 at line 1 column 24"},
        {"[1, 0, 0, 0.16, 0, 0, [1, 2, 3], 9]", "ERR trailing characters at line 1 column 34",
         "ERR invalid length 8, expected fewer elements in array"},
        {"null", "ERR invalid type: null, expected struct MaskFit at line 1 column 4"},
    };
    roads::check<show::MaskFit>(cases);
    EXPECT_EQ(json::print_compact(json::to_value(show::MaskFit{})),
              R"({"corner":0.1599999964237213,"rotation":0.0,"size":1.0,"stroke":0.0,"stroke_color":[255,255,255],"x":0.0,"y":0.0})");
    // Each value differs from its default. A field lost in writing would be filled in silently on
    // reading, and only a differing value makes that visible.
    roads::round_trips(show::MaskFit{0.5f, -0.1f, 0.2f, 0.3f, 15.0f, 0.05f, {1, 2, 3}});
}

TEST(FillMode, FormsAndErrors) {
    // SolidColor wraps its three numbers directly, with no field name between, so the bare name
    // and null both fail.
    const Case cases[] = {
        {R"("None")", R"("None")"},
        {R"("BlurredCopy")", R"("BlurredCopy")"},
        {R"({"SolidColor": [0, 0, 0]})", R"({"SolidColor":[0,0,0]})"},
        {R"("SolidColor")", "ERR invalid type: unit variant, expected newtype variant"},
        {R"({"SolidColor": null})", "ERR invalid type: null, expected an array of length 3 at line 1 column 19"},
        {R"("Blurred")", "ERR unknown variant `Blurred`, expected one of `None`, `SolidColor`, `BlurredCopy` at line 1 column 9"},
    };
    roads::check<show::FillMode>(cases);
    roads::round_trips(show::FillMode{show::FillMode::SolidColor{{10, 20, 30}}});
    // The label is the wording for display and matches none of the names used in the JSON.
    EXPECT_EQ(show::label(show::FillMode{}), "Crop to Fill");
}

TEST(Geometry, AnchoredBox) {
    using show::Placement;
    auto full = show::anchored_box(Placement{}, 1920, 1080);
    // x and y are the point the box is anchored by, not always its top left corner: with no edge
    // flag set, it is the centre, 960 by 540. The flags stand in the order left, right, top,
    // bottom.
    EXPECT_EQ(full, (show::PlacedBox{960, 540, 1920, 1080, {}, true}));

    auto corner = show::anchored_box(Placement::Corner{show::Corner::BottomRight, 0.25f, {20, 30}}, 1920, 1080);
    // Anchored by its bottom right corner: 1920 - 20 = 1900 and 1080 - 30 = 1050. The size is a
    // quarter of each canvas side, 480 by 270.
    EXPECT_EQ(corner, (show::PlacedBox{1900, 1050, 480, 270, {false, true, false, true}, false}));
    // size clamped to 0.05..1; inset clamped to the room beside the box.
    auto big = show::anchored_box(Placement::Corner{show::Corner::TopLeft, 2.0f, {20, 20}}, 1920, 1080);
    // A size of 2.0 is held to 1, so the box fills the canvas. That leaves no room beside it, and
    // the inset of 20 becomes 0.
    EXPECT_EQ(big, (show::PlacedBox{0, 0, 1920, 1080, {true, false, true, false}, false}));
    auto small = show::anchored_box(Placement::Corner{show::Corner::TopRight, 0.0f, {5000, -3}}, 1000, 1000);
    // A size of 0 is raised to 0.05, which is 50 pixels here. The room beside the box is 950, so
    // the inset of 5000 is held to 950 and the right edge lands at 1000 - 950 = 50. The negative
    // inset becomes 0.
    EXPECT_EQ(small, (show::PlacedBox{50, 0, 50, 50, {false, true, true, false}, false}));

    auto band = show::anchored_box(Placement::LowerThird{}, 1920, 1080);
    // The band is 90% wide and 18% high, centred across, and stands on a line at 90% of the
    // height: 0.9 * 1080 = 972. Only the bottom flag is set, so x is the middle and y the lower
    // edge.
    EXPECT_FLOAT_EQ(band.x, 960);
    EXPECT_FLOAT_EQ(band.y, 972);
    EXPECT_FLOAT_EQ(band.w, 1728);
    EXPECT_FLOAT_EQ(band.h, 194.4f);
    EXPECT_TRUE(band.anchor.bottom && !band.anchor.top && !band.anchor.left && !band.anchor.right);

    // Here x and y are the top left corner. The start at 0.9 leaves 100 pixels for the width, y of
    // -1 is held to 0, and the height of 0 is raised.
    auto custom = show::anchored_box(Placement::Custom{0.9f, -1.0f, 0.5f, 0.0f}, 1000, 1000);
    EXPECT_FLOAT_EQ(custom.x, 900);
    EXPECT_FLOAT_EQ(custom.y, 0);
    EXPECT_FLOAT_EQ(custom.w, 100);  // at most what is left to the right edge
    EXPECT_FLOAT_EQ(custom.h, 10);   // at least 0.01
    auto nan = show::anchored_box(Placement::Custom{NAN, NAN, NAN, NAN}, 100, 100);
    // NaN compares unequal to everything, itself included, so it has to be tested with isnan.
    EXPECT_FALSE(std::isnan(nan.x) || std::isnan(nan.w));
}

TEST(Geometry, NormalisedRect) {
    using show::Placement;
    EXPECT_EQ(show::normalised_rect(Placement{}, 1920, 1080), (show::NormRect{0, 0, 1, 1}));
    auto corner = show::normalised_rect(Placement::Corner{show::Corner::BottomRight, 0.25f, {20, 20}}, 1000, 1000);
    // Unlike anchored_box, this gives the top left corner as a share of the canvas: 1000 - 20
    // inset - 250 width = 730, hence 0.73.
    EXPECT_FLOAT_EQ(corner.x, 0.73f);
    EXPECT_FLOAT_EQ(corner.y, 0.73f);
    EXPECT_FLOAT_EQ(corner.w, 0.25f);
    // Custom comes back exactly as stored, out of range or not.
    EXPECT_EQ(show::normalised_rect(Placement::Custom{-0.5f, 0.2f, 3.0f, 0.0f}, 100, 100),
              (show::NormRect{-0.5f, 0.2f, 3.0f, 0.0f}));
    auto band = show::normalised_rect(Placement::LowerThird{}, 1000, 1000);
    // The same band as above seen from its top left: (1 - 0.9) / 2 = 0.05 and 0.9 - 0.18 = 0.72.
    EXPECT_FLOAT_EQ(band.x, 0.05f);
    EXPECT_FLOAT_EQ(band.y, 0.72f);
}

TEST(Geometry, CropFractionToPixels) {
    // The normal form comes first: 1.5 is held to 1, and the pair 0.1 + 1 reduced to 0.95.
    show::CropFraction fraction{0.1f, 1.5f, -0.2f, 0.25f};
    // Left and right are 0.1 and 1 after the hold. Their sum of 1.1 is scaled to 0.95, so left is
    // 0.1 / 1.1 * 0.95 * 1920, about 165.8 and rounded to 166, and right is about 1658.2, giving
    // 1658. The negative top becomes 0, and the bottom is 0.25 * 1080 = 270.
    EXPECT_EQ(fraction.to_pixels(1920, 1080), (show::Crop{166, 1658, 0, 270}));
    // Pixels to fractions and back must not drift: 192 of 1920 is 0.1 and 270 of 1080 is 0.25, and
    // both return to the same whole pixels.
    EXPECT_EQ(show::CropFraction::from_pixels({192, 0, 0, 270}, 1920, 1080)->to_pixels(1920, 1080),
              (show::Crop{192, 0, 0, 270}));
    // With a source size of 0 no fraction can be formed, so the result is empty and callers must
    // check it before use.
    EXPECT_EQ(show::CropFraction::from_pixels({5, 5, 5, 5}, 0, 0), std::nullopt);
}

}  // namespace
