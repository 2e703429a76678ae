// TitleStyle, TallWords, BannerLook and ScrollSettings: defaults of missing keys and positions,
// required fields, and the written forms.
#include "roads.h"
#include "show_records/banner_look.h"
#include "show_records/scroll_settings.h"
#include "show_records/text_style.h"

namespace {

using roads::Case;

// Of the eight fields, font_size and center must be given; the others fall back to defaults. The
// same holds by position: an empty array fills preset, wrap and face, then fails at index 3, hence
// "invalid length 3" rather than 0. With four elements the next required field, center, is the one
// lacking, hence "invalid length 4".
TEST(TitleStyle, DefaultsRequiredFieldsAndErrors) {
    // A bad value is reported where it is met, before the check for missing fields at the closing
    // brace, so {"wrap": -1} complains about -1 and not about font_size. A repeated key is refused
    // at its second appearance in the text, but a parsed value has already merged the two and
    // reads without error.
    const Case cases[] = {
        {R"({"font_size": 48, "center": false})",
         R"({"preset":"Title","wrap":100,"face":"Arial","font_size":48,"center":false,"color":[255,255,255],"bold":false,"italic":false})"},
        {"{}", "ERR missing field `font_size` at line 1 column 2"},
        {R"({"font_size": 48})", "ERR missing field `center` at line 1 column 17"},
        {"[]", "ERR invalid length 3, expected struct TitleStyle with 8 elements at line 1 column 2"},
        {R"(["Title"])", "ERR invalid length 3, expected struct TitleStyle with 8 elements at line 1 column 9"},
        {R"(["Title", 80, "Georgia", 40])", "ERR invalid length 4, expected struct TitleStyle with 8 elements at line 1 column 28"},
        {R"(["Title", 80, "Georgia", 40, true])",
         R"({"preset":"Title","wrap":80,"face":"Georgia","font_size":40,"center":true,"color":[255,255,255],"bold":false,"italic":false})"},
        {R"({"preset": {"Paragraph": null}, "font_size": 1, "center": true})",
         R"({"preset":"Paragraph","wrap":100,"face":"Arial","font_size":1,"center":true,"color":[255,255,255],"bold":false,"italic":false})"},
        {R"({"preset": "paragraph"})", "ERR unknown variant `paragraph`, expected `Title` or `Paragraph` at line 1 column 22"},
        {R"({"preset": {"Paragraph": 1}})", "ERR invalid type: integer `1`, expected unit at line 1 column 26"},
        {R"({"preset": "Title", "preset": "Title", "font_size": 1, "center": true})",
         "ERR duplicate field `preset` at line 1 column 28",
         R"({"preset":"Title","wrap":100,"face":"Arial","font_size":1,"center":true,"color":[255,255,255],"bold":false,"italic":false})"},
        {R"({"wrap": -1})", "ERR invalid value: integer `-1`, expected u64 at line 1 column 11"},
        {R"({"wrap": 70.0})", "ERR invalid type: floating point `70.0`, expected u64 at line 1 column 13"},
        {R"({"font_size": 4294967296})", "ERR invalid value: integer `4294967296`, expected u32 at line 1 column 24"},
        {R"({"font_size": 40.5})", "ERR invalid type: floating point `40.5`, expected u32 at line 1 column 18"},
        {R"({"color": [255, 0]})", "ERR invalid length 2, expected an array of length 3 at line 1 column 18"},
        {R"({"color": [256, 0, 0]})", "ERR invalid value: integer `256`, expected u8 at line 1 column 14"},
        {R"({"bold": null})", "ERR invalid type: null, expected a boolean at line 1 column 13"},
        {R"({"face": 5})", "ERR invalid type: integer `5`, expected a string at line 1 column 10"},
        {R"("big")", "ERR invalid type: string \"big\", expected struct TitleStyle at line 1 column 5"},
        // The value road meets the members in key order: "center" before "wrap".
        {R"({"wrap": -1, "center": 5})", "ERR invalid value: integer `-1`, expected u64 at line 1 column 11",
         "ERR invalid type: integer `5`, expected a boolean"},
    };
    roads::check<show::TitleStyle>(cases);
}

TEST(TitleStyle, DefaultStyleAndWrittenForm) {
    show::TitleStyle style = show::TitleStyle::default_style();
    // The ready-made style wraps at 70, while a record read without "wrap" gets 100. The two
    // defaults are separate, and changing one must not drag the other along.
    EXPECT_EQ(style.wrap, 70u);
    // Writing directly keeps the order in which the fields are declared; going through a value, as
    // in the next check, sorts the keys by name. Text comparisons therefore have to know which way
    // the text was made.
    EXPECT_EQ(json::to_compact(style),
              R"({"preset":"Title","wrap":70,"face":"Arial","font_size":64,"center":true,"color":[255,255,255],"bold":false,"italic":false})");
    EXPECT_EQ(json::print_compact(json::to_value(style)),
              R"({"bold":false,"center":true,"color":[255,255,255],"face":"Arial","font_size":64,"italic":false,"preset":"Title","wrap":70})");
    // Quotes and a line break in the face name exercise the escaping. The fields that have
    // defaults are set to something else here, so one lost on the way can't be hidden by its
    // default.
    roads::round_trips(show::TitleStyle{show::TextPreset::Paragraph, 55, "Noto \"Sans\"\n", 12, false, {1, 2, 3}, true, true});
    // The result is the field's position counted from 0: preset, wrap and face come first, so
    // font_size is 3. Matching is by exact case, and an unknown name gives nullopt instead of an
    // error.
    EXPECT_EQ(show::TitleStyle::identify_field("font_size"), 3u);
    EXPECT_EQ(show::TitleStyle::identify_field("Font_size"), std::nullopt);
    show::TitleStyle bold = style;
    bold.bold = true;
    // The description has to change with the bold flag, even when the rest of the style is equal.
    EXPECT_NE(style.description(), bold.description());
}

// Neither field has a default, so an array fails at the first absent position: length 0 for an
// empty one, length 1 for [90]. An empty object names font_size, the first field in declared
// order, and keys may come in either order.
TEST(TallWords, BothFieldsRequired) {
    const Case cases[] = {
        {"[90, 80]", R"({"font_size":90,"width":80})"},
        {R"({"width": 80, "font_size": 90})", R"({"font_size":90,"width":80})"},
        {R"({"font_size": 90})", "ERR missing field `width` at line 1 column 17"},
        {"{}", "ERR missing field `font_size` at line 1 column 2"},
        {"[90]", "ERR invalid length 1, expected struct TallWords with 2 elements at line 1 column 4"},
        {"[]", "ERR invalid length 0, expected struct TallWords with 2 elements at line 1 column 2"},
        {"false", "ERR invalid type: boolean `false`, expected struct TallWords at line 1 column 5"},
    };
    roads::check<show::TallWords>(cases);
}

// No field is required here, so an empty object, an empty array and a short array are all
// completed from the default record.
TEST(BannerLook, DefaultedAsAWhole) {
    const char* defaults = R"({"bg":"Graphic","color":[88,70,140],"opacity":1.0,"corners":0.14})";
    // A fifth element is caught differently on the two ways in: the text reader is done after four
    // and finds the 5 at column 33 where the array should close, while the value reader knows the
    // full length. Opacity 1.7 is kept as given, since reading applies no upper limit of 1. The
    // repeated "corners" shows that the last one wins in a parsed value: 0.2, not 0.1.
    const Case cases[] = {
        {"{}", defaults},
        {"[]", defaults},
        {R"(["Color", [10, 20, 30]])", R"({"bg":"Color","color":[10,20,30],"opacity":1.0,"corners":0.14})"},
        {R"(["Color", [10, 20, 30], 1, 0.1, 5])", "ERR trailing characters at line 1 column 33",
         "ERR invalid length 5, expected fewer elements in array"},
        {R"({"bg": "Color"})", R"({"bg":"Color","color":[88,70,140],"opacity":1.0,"corners":0.14})"},
        {R"({"bg": "color"})", "ERR unknown variant `color`, expected one of `Graphic`, `Color`, `None` at line 1 column 14"},
        {R"({"opacity": 1})", defaults},
        {R"({"opacity": null})", "ERR invalid type: null, expected f32 at line 1 column 16"},
        {R"({"opacity": 1.7, "corners": 0.9})", R"({"bg":"Graphic","color":[88,70,140],"opacity":1.7,"corners":0.9})"},
        {R"({"corners": 0.1, "corners": 0.2})", "ERR duplicate field `corners` at line 1 column 26",
         R"({"bg":"Graphic","color":[88,70,140],"opacity":1.0,"corners":0.2})"},
        {R"(1)", "ERR invalid type: integer `1`, expected struct BannerLook at line 1 column 1"},
    };
    roads::check<show::BannerLook>(cases);
    roads::round_trips(show::BannerLook{show::BannerBg::None, {1, 2, 3}, 0.5f, 0.25f});
}

TEST(ScrollSettings, DefaultedAsAWhole) {
    const char* defaults =
        R"({"speed":20.0,"looping":false,"backdrop":[0,0,0],"backdrop_opacity":0.0,"band_lines":0.0,"band_at":1.0,"start":"Top","show_chords":true,"chord_color":[249,226,175]})";
    // Whole numbers are fine for the floating point fields, so 35 is written back as 35.0. In the
    // list from 1 to 10 the 1 therefore passes as speed, and the reader stops at the 2, which is
    // no boolean, long before the excess length matters. The last case has nine good elements, so
    // there the tenth is what fails.
    const Case cases[] = {
        {"{}", defaults},
        {"[]", defaults},
        {R"({"show_chords": false})",
         R"({"speed":20.0,"looping":false,"backdrop":[0,0,0],"backdrop_opacity":0.0,"band_lines":0.0,"band_at":1.0,"start":"Top","show_chords":false,"chord_color":[249,226,175]})"},
        {R"({"speed": 35})",
         R"({"speed":35.0,"looping":false,"backdrop":[0,0,0],"backdrop_opacity":0.0,"band_lines":0.0,"band_at":1.0,"start":"Top","show_chords":true,"chord_color":[249,226,175]})"},
        {R"({"start": {"Middle": null}, "band_lines": 3})",
         R"({"speed":20.0,"looping":false,"backdrop":[0,0,0],"backdrop_opacity":0.0,"band_lines":3.0,"band_at":1.0,"start":"Middle","show_chords":true,"chord_color":[249,226,175]})"},
        {R"({"start": "Bottom"})", "ERR unknown variant `Bottom`, expected one of `Top`, `Middle`, `Foot` at line 1 column 18"},
        {"[1,2,3,4,5,6,7,8,9,10]", "ERR invalid type: integer `2`, expected a boolean at line 1 column 4"},
        {R"([1, false, [0, 0, 0], 0, 0, 1, "Foot", true, [1, 1, 1], 0])", "ERR trailing characters at line 1 column 57",
         "ERR invalid length 10, expected fewer elements in array"},
    };
    roads::check<show::ScrollSettings>(cases);
    // All nine values differ from the defaults, so a field dropped in writing or reading would not
    // pass unnoticed.
    roads::round_trips(show::ScrollSettings{12.5f, true, {9, 9, 9}, 0.5f, 3.0f, 0.0f, show::ScrollStart::Foot, false, {1, 2, 3}});
    // chord_color is the last of the nine fields, counted from 0. A new field placed before it
    // shifts this number and the meaning of arrays read by position.
    EXPECT_EQ(show::ScrollSettings::identify_field("chord_color"), 8u);
    EXPECT_EQ(show::ScrollSettings::identify_field("colour"), std::nullopt);
}

}  // namespace
