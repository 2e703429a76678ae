// The JSON forms of the show document's records, read the way the program reads them (direct
// text, or parsed into a value first) and written back: defaults, skip rules, array forms,
// older keys and the exact error texts.
#include "show_records/document_records.h"
#include "show_records/record_types.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using json::Road;
using json::WriteForm;

// One row of the tables below: which record, how it is read, the JSON given and the text that must
// come out. The strings are plain pointers to literals, which live as long as the program, so the
// test framework can copy and keep the rows freely. A row does not say whether it expects success
// or failure; that follows only from the text in expected.
struct RecordCase {
    // The name is looked up at run time among the registered types, so a misspelling still
    // compiles and shows as a failing case. It need not match the name of the table: the table
    // called LayoutShots, for instance, also holds cases for PartSpec, LayoutPart, GapFill,
    // FillMode, TemplatePart, LayoutTemplate and LayoutSet.
    const char* type;
    Road road;
    // Given to the reader exactly as it stands. On the text road the columns in the expected
    // errors count its characters, so adding a space or renaming a key in a failing case moves the
    // number. In {"layers":[],"layers":[]} the second key ends at character 21, and that is the
    // column reported for the duplicate.
    const char* input;
    // Compared character by character, so the order of keys, the absence of spaces and the way
    // numbers print all count. A whole number read into a floating point field comes back with a
    // decimal part: group_advance_secs given as 5 is expected as 5.0.
    const char* expected;  // the record written back compactly (value road: as the value prints), or the error
};

// The test framework finds this operator through the namespace of RecordCase and uses it to print
// the parameter of a case. Without it the framework would fall back to dumping the bytes of the
// struct, which here are mostly pointers and tell a reader nothing about which input failed. It
// therefore has to stay in the same namespace as the struct.
std::ostream& operator<<(std::ostream& out, const RecordCase& c) {
    // A case prints as, for example, "LayerSpec text {}". The expected text is left out because
    // the failed comparison already shows it. The brackets round the choice are needed, since <<
    // binds more tightly than both == and the conditional operator.
    return out << c.type << (c.road == Road::text ? " text " : " value ") << c.input;
}

// Runs one case from JSON text to JSON text. It gathers the registered types, finds the one named
// by the case, and lets that type read the input and write the record back along the chosen road.
// Success, a reading error and an unknown type all come back as a plain string, so the test needs
// only one comparison and a failure shows what really happened.
std::string read_and_write(const RecordCase& c) {
    // A vector of its own, because the second list is added to it below. It is built anew for each
    // case, so nothing one case does to it can reach the next.
    std::vector<json::NamedType> types = show::record_types();
    // A const reference serves whether the function returns its list by reference or by value: in
    // the second case the temporary lives on until the end of this function. Both iterators in the
    // next statement must come from the same list, which is why the result is held in a name and
    // the function is not called twice.
    const auto& document = show::document_record_types();
    // The lookup must come after this step, for two reasons. Types found only in the second list
    // would otherwise be unknown, and growing a vector may move its elements, which would leave a
    // pointer taken earlier pointing at freed memory.
    types.insert(types.end(), document.begin(), document.end());
    // The result is a pointer and is null when no type has the name, so it has to be tested before
    // use. The local vector must outlive it, which holds as both last until the function returns.
    const json::NamedType* type = json::find_named_type(types, c.type);
    // An unknown name gives a text that matches none of the expected ones, so the case fails with
    // the name in the message. Going on would call through a null pointer and end the whole test
    // program instead of a single case.
    if (!type) return std::string("no such type ") + c.type;
    // The form of writing follows the road: compact for text, value for the other. This is why a
    // successful text case expects the record's own order of keys while a value case expects them
    // in alphabetical order. CueSpec shows both: "name" comes before "items" on the text road and
    // after it on the value road.
    auto written = type->read_and_write(c.input, c.road, c.road == Road::text ? WriteForm::compact : WriteForm::value);
    // The error text is returned in the same way as a written record. A case that expects an error
    // but is read without one therefore fails and shows the record that was produced, and a case
    // that expects a record shows the error that came up instead.
    return written ? *written : written.error();
}

// Carries no state of its own and exists so that every table in this document can feed the same
// test. Each INSTANTIATE_TEST_SUITE_P below adds its rows under a prefix, which must differ from
// the other prefixes. The cases are numbered by their place in the table, so a row put in the
// middle changes the numbers of those after it, which matters to anyone who selects cases by name.
class RecordForms : public testing::TestWithParam<RecordCase> {};

// The only test body; a new case needs a new row and no code. The left side is a std::string, so
// the comparison with the const char* on the right looks at the characters. Were both sides plain
// pointers, EXPECT_EQ would compare addresses.
TEST_P(RecordForms, ReadAndWrittenBack) { EXPECT_EQ(read_and_write(GetParam()), GetParam().expected); }

// Short so that the tables stay readable. On this road the reader stops at the place where the
// text goes wrong, so its errors end with a line and column. For a rejected number that is its
// last character: in {"shots":[],"audio_rank":-1} the -1 ends at column 27. A key given twice is
// an error here, and an array that is too long is reported as "trailing characters".
constexpr Road T = Road::text;
// The JSON is parsed into a value first, and the record is read from that, which changes several
// results. Errors carry no position, a repeated key has already been reduced to one, and an array
// that is too long is reported by its length, as in "invalid length 11, expected fewer elements in
// array". Single precision numbers show their widened digits: a corner of 0.16 comes back as
// 0.1599999964237213.
constexpr Road V = Road::value;

// ---- layer rows -------------------------------------------------------------------------------
#define LAYER_TAIL R"("default_placement":null,"group":null,"priority":null,"role":null})"
// Rows must have shots; everything else has a default. In the array form the count in the error is
// the position of the first required element that is missing: name, at position 0, may be absent,
// so an empty array fails with length 1 and not 0. The four keys of LAYER_TAIL are written even
// when null, while color, audio_rank, row, shot_layer, badge and folded appear only when they hold
// something, so a null color disappears.
INSTANTIATE_TEST_SUITE_P(
    LayerSpec, RecordForms,
    testing::Values(
        RecordCase{"LayerSpec", T, R"({"shots":[]})",
                   R"({"name":null,"shots":[],"auto_advance":false,"auto_advance_target":"Program","auto_advance_loop":true,"group_advance_secs":10.0,)" LAYER_TAIL},
        RecordCase{"LayerSpec", T, "{}", "missing field `shots` at line 1 column 2"},
        RecordCase{"LayerSpec", V, R"({"name":"Layer 1"})", "missing field `shots`"},
        RecordCase{"LayerSpec", T, "[]", "invalid length 1, expected struct LayerSpec with 16 elements at line 1 column 2"},
        RecordCase{"LayerSpec", V, R"(["Layer 1"])", "invalid length 1, expected struct LayerSpec with 16 elements"},
        RecordCase{"LayerSpec", T, R"(["Layer 1",[],true])",
                   R"({"name":"Layer 1","shots":[],"auto_advance":true,"auto_advance_target":"Program","auto_advance_loop":true,"group_advance_secs":10.0,)" LAYER_TAIL},
        // false is not the default of the loop flag: it is written and read back.
        RecordCase{"LayerSpec", T, R"({"shots":[],"auto_advance_loop":false,"auto_advance_target":"Preview","group_advance_secs":5})",
                   R"({"name":null,"shots":[],"auto_advance":false,"auto_advance_target":"Preview","auto_advance_loop":false,"group_advance_secs":5.0,)" LAYER_TAIL},
        RecordCase{"LayerSpec", T, R"({"shots":[],"group_advance_secs":null})", "invalid type: null, expected f32 at line 1 column 37"},
        RecordCase{"LayerSpec", T, R"({"shots":[],"audio_rank":-1})", "invalid value: integer `-1`, expected u64 at line 1 column 27"},
        RecordCase{"LayerSpec", V, R"({"shots":[],"row":1.5})", "invalid type: floating point `1.5`, expected u32"},
        RecordCase{"LayerSpec", T, R"({"shots":[],"priority":-3,"color":null,"role":{"Guest":2},"group":"Overlays"})",
                   R"({"name":null,"shots":[],"auto_advance":false,"auto_advance_target":"Program","auto_advance_loop":true,"group_advance_secs":10.0,"default_placement":null,"group":"Overlays","priority":-3,"role":{"Guest":2}})"},
        RecordCase{"LayerSpec", T, R"({"shots":[],"shot_layer":true,"badge":true,"folded":true,"audio_rank":2,"row":3,"color":[1,2,3]})",
                   R"({"name":null,"shots":[],"auto_advance":false,"auto_advance_target":"Program","auto_advance_loop":true,"group_advance_secs":10.0,"shot_layer":true,"color":[1,2,3],"audio_rank":2,"row":3,"badge":true,"folded":true,)" LAYER_TAIL},
        RecordCase{"LayerSpec", V, R"({"shots":[],"shot_layer":true,"badge":true,"folded":true,"audio_rank":2,"row":3,"color":[1,2,3]})",
                   R"({"audio_rank":2,"auto_advance":false,"auto_advance_loop":true,"auto_advance_target":"Program","badge":true,"color":[1,2,3],"default_placement":null,"folded":true,"group":null,"group_advance_secs":10.0,"name":null,"priority":null,"role":null,"row":3,"shot_layer":true,"shots":[]})"},
        RecordCase{"LayerSpec", T, R"("row")", R"(invalid type: string "row", expected struct LayerSpec at line 1 column 5)"},
        RecordCase{"LayerSpec", T, R"({"shots":null})", "invalid type: null, expected a sequence at line 1 column 13"}));

// ---- shots ------------------------------------------------------------------------------------
#define SHOT_REQUIRED R"("name":"s","source_type":"Video","source_ref":"a.mov","volume":1,"placement":"Fullscreen","looping":false)"
// The start of a written shot on the text road, up to mic_device, which is written even when null.
// It stops there because the keys for the device names and the ptz settings, when they are
// written, come between mic_device and source_ref. A case that sets mic_device cannot use this
// piece and spells out its own start.
#define SHOT_HEAD R"({"name":"s","source_type":"Video","audio_capture_mode":"File","mic_device":null,)"
// Kept apart from source_ref because the capture keys are written between source_ref and volume.
// Cases that set capture_mode to "Window" or give a capture_display put their keys there and then
// continue with this piece. Volume is given as 1 in the input and expected as 1.0, and the piece
// ends with a comma, so something must always follow it.
#define SHOT_AFTER_REF R"("volume":1.0,"placement":"Fullscreen","looping":false,"hold_last_frame":true,"audio_monitor":"MonitorAndOutput","crop":{"left":0,"right":0,"top":0,"bottom":0},"opacity":1.0,"title_style":{"preset":"Title","wrap":70,"face":"Arial","font_size":64,"center":true,"color":[255,255,255],"bold":false,"italic":false},"lower_third_text":"","auto_advance_seconds":5.0,"lower_third_hide_after_secs":3.0,)"
// For the cases that write nothing between source_ref and volume. The open comma at its end is
// where the next group of optional keys goes, before the tail: banner_band, banner, stage_of,
// box_label, box_wants, backing and names_at. Such a key is put in with its own comma after it, as
// in "names_at":[3,0], followed by SHOT_TAIL.
#define SHOT_MIDDLE R"("source_ref":"a.mov",)" SHOT_AFTER_REF
// Has neither a closing brace nor a comma at the end, because band_hold is written after
// portrait_pan when it is set. That case adds its key behind this piece and closes the object
// itself. The values are the defaults, so a changed default has to be changed here, in the long
// value road case, which lists them again in alphabetical order, and in the full array case, which
// repeats them with another portrait_pan.
#define SHOT_TAIL_FIELDS R"("send_to_ndi":false,"mono":false,"time_in":0.0,"time_out":null,"is_compiled_loop":false,"original_source_ref":null,"image_mode":"File","solid_color":[64,64,64],"slideshow":{"name":"","slides":[],"loops":true,"standby_at_end":false,"transition":"Cut","transition_ms":1000},"fill_mode":"None","crop_selection":{"left":0,"right":0,"top":0,"bottom":0},"recurring":false,"is_placeholder":false,"custom_stack":"InFrontOfPeople","custom_order":0,"mask":"None","mask_fit":{"size":1.0,"x":0.0,"y":0.0,"corner":0.16,"rotation":0.0,"stroke":0.0,"stroke_color":[255,255,255]},"scroll":{"speed":20.0,"looping":false,"backdrop":[0,0,0],"backdrop_opacity":0.0,"band_lines":0.0,"band_at":1.0,"start":"Top","show_chords":true,"chord_color":[249,226,175]},"portrait_gap":"Blurred","portrait_pan":[0.0,0.0])"
// The usual end, for shots without band_hold. Neighbouring string literals are joined by the
// compiler, so HEAD, MIDDLE and TAIL placed side by side form one expected text. A missing or
// doubled comma at a join is not noticed when compiling and shows only as failing cases.
#define SHOT_TAIL SHOT_TAIL_FIELDS "}"
// The 23 leading positions of the array form (name to looping).
#define SHOT_ARRAY_22 R"("s","Video","File",null,"","",[null,null,null,null],null,["","","","",""],[null,null,null,null,null],[null,null,null,null,null],[null,null,null,null,null],[null,null,null,null,null],[null,null,null,null,null],[false,false,false,false,false],"a.mov","Display","",null,null,1,"Fullscreen")"
// Positions 23 to 60 at their defaults, but for the last (portrait_pan), so that reading it shows
// the array form runs to its end.
#define SHOT_ARRAY_23_TO_60 R"(,true,"MonitorAndOutput",{"left":0,"right":0,"top":0,"bottom":0},1.0,{"preset":"Title","wrap":70,"face":"Arial","font_size":64,"center":true,"color":[255,255,255],"bold":false,"italic":false},"",5.0,3.0,null,{},null,null,null,null,null,false,false,false,null,0.0,null,false,null,"File",[64,64,64],{"name":"","slides":[],"loops":true,"standby_at_end":false,"transition":"Cut","transition_ms":1000},"None",{"left":0,"right":0,"top":0,"bottom":0},false,false,"InFrontOfPeople",0,"None",{"size":1.0,"x":0.0,"y":0.0,"corner":0.16,"rotation":0.0,"stroke":0.0,"stroke_color":[255,255,255]},{"speed":20.0,"looping":false,"backdrop":[0,0,0],"backdrop_opacity":0.0,"band_lines":0.0,"band_at":1.0,"start":"Top","show_chords":true,"chord_color":[249,226,175]},null,"Blurred",[0.5,0.0])"
// When several required keys are missing, the first in the record's order is reported: without
// name, volume and placement the error names name. The ptz lists checked for length here hold five
// entries, but ptz_presets holds four, so its fifth null is "trailing characters". Names made only
// of white space are not written at all, while one real name keeps the whole list as given,
// including the space in " Home". In the array form, 22 elements leave looping, at position 22,
// missing.
INSTANTIATE_TEST_SUITE_P(
    ShotSpec, RecordForms,
    testing::Values(
        // Only the six required keys: every default, and exactly the keys the writer keeps.
        RecordCase{"ShotSpec", T, "{" SHOT_REQUIRED "}", SHOT_HEAD SHOT_MIDDLE SHOT_TAIL},
        RecordCase{"ShotSpec", T, R"({"source_type":"Video","source_ref":"a.mov","looping":false})", "missing field `name` at line 1 column 60"},
        RecordCase{"ShotSpec", V, R"({"name":"s","source_type":"Video","source_ref":"a.mov","looping":false})", "missing field `volume`"},
        RecordCase{"ShotSpec", V, R"({"name":"s","source_type":"Video","source_ref":"a.mov","volume":1,"placement":"Fullscreen"})", "missing field `looping`"},
        RecordCase{"ShotSpec", T, "{" SHOT_REQUIRED R"(,"name":"s"})", "duplicate field `name` at line 1 column 113"},
        // Parsed first, a repeated key keeps its later value.
        RecordCase{"ShotSpec", V, "{" SHOT_REQUIRED R"(,"name":"t","zoom":{"a":[1,{"b":null}]}})",
                   R"({"audio_capture_mode":"File","audio_monitor":"MonitorAndOutput","auto_advance_seconds":5.0,"crop":{"bottom":0,"left":0,"right":0,"top":0},"crop_selection":{"bottom":0,"left":0,"right":0,"top":0},"custom_order":0,"custom_stack":"InFrontOfPeople","fill_mode":"None","hold_last_frame":true,"image_mode":"File","is_compiled_loop":false,"is_placeholder":false,"looping":false,"lower_third_hide_after_secs":3.0,"lower_third_text":"","mask":"None","mask_fit":{"corner":0.1599999964237213,"rotation":0.0,"size":1.0,"stroke":0.0,"stroke_color":[255,255,255],"x":0.0,"y":0.0},"mic_device":null,"mono":false,"name":"t","opacity":1.0,"original_source_ref":null,"placement":"Fullscreen","portrait_gap":"Blurred","portrait_pan":[0.0,0.0],"recurring":false,"scroll":{"backdrop":[0,0,0],"backdrop_opacity":0.0,"band_at":1.0,"band_lines":0.0,"chord_color":[249,226,175],"looping":false,"show_chords":true,"speed":20.0,"start":"Top"},"send_to_ndi":false,"slideshow":{"loops":true,"name":"","slides":[],"standby_at_end":false,"transition":"Cut","transition_ms":1000},"solid_color":[64,64,64],"source_ref":"a.mov","source_type":"Video","time_in":0.0,"time_out":null,"title_style":{"bold":false,"center":true,"color":[255,255,255],"face":"Arial","font_size":64,"italic":false,"preset":"Title","wrap":70},"volume":1.0})"},
        // Keys written only when they hold something.
        RecordCase{"ShotSpec", T, "{" SHOT_REQUIRED R"(,"capture_mode":"Window","capture_window_name":"Notes","device_name":"Cam","mic_device":"m1","mic_device_name":"Mic"})",
                   R"({"name":"s","source_type":"Video","audio_capture_mode":"File","mic_device":"m1","device_name":"Cam","mic_device_name":"Mic","source_ref":"a.mov","capture_mode":"Window","capture_window_name":"Notes",)" SHOT_AFTER_REF SHOT_TAIL},
        RecordCase{"ShotSpec", T, "{" SHOT_REQUIRED R"(,"capture_mode":"Display","ptz_names":[" ","\t","","  ","\u3000"],"ptz_focus_oval":[false,false,false,false,false],"ptz_focus":[null,null,null,null,null]})",
                   SHOT_HEAD SHOT_MIDDLE SHOT_TAIL},
        RecordCase{"ShotSpec", T, "{" SHOT_REQUIRED R"(,"ptz_names":[" Home","","","",""],"ptz_focus":[null,300,null,null,null],"ptz_home":[1,2],"ptz_focus_oval":[false,true,false,false,false],"ptz_focus_map":[null,[1,65535],null,null,null]})",
                   R"({"name":"s","source_type":"Video","audio_capture_mode":"File","mic_device":null,"ptz_home":[1.0,2.0],"ptz_names":[" Home","","","",""],"ptz_focus":[null,300,null,null,null],"ptz_focus_map":[null,[1,65535],null,null,null],"ptz_focus_oval":[false,true,false,false,false],)" SHOT_MIDDLE SHOT_TAIL},
        RecordCase{"ShotSpec", T, "{" SHOT_REQUIRED R"(,"ptz_presets":[null,null,null,null,null]})", "trailing characters at line 1 column 143"},
        RecordCase{"ShotSpec", V, "{" SHOT_REQUIRED R"(,"ptz_focus":[null,null,null,null]})", "invalid length 4, expected an array of length 5"},
        RecordCase{"ShotSpec", V, "{" SHOT_REQUIRED R"(,"ptz_focus":[70000,null,null,null,null]})", "invalid value: integer `70000`, expected u16"},
        RecordCase{"ShotSpec", V, "{" SHOT_REQUIRED R"(,"ptz_zoom":[-1,null,null,null,null]})", "invalid value: integer `-1`, expected u16"},
        RecordCase{"ShotSpec", V, "{" SHOT_REQUIRED R"(,"ptz_names":["","","",""]})", "invalid length 4, expected an array of length 5"},
        // The banner look is written whole when any part differs from the default look.
        RecordCase{"ShotSpec", T, "{" SHOT_REQUIRED R"(,"banner":{"corners":0.15},"backing":true,"box_label":"Host","box_wants":"Camera","stage_of":"k","banner_band":[0,0.78,1,0.22]})",
                   SHOT_HEAD SHOT_MIDDLE R"("banner_band":[0.0,0.78,1.0,0.22],"banner":{"bg":"Graphic","color":[88,70,140],"opacity":1.0,"corners":0.15},"stage_of":"k","box_label":"Host","box_wants":"Camera","backing":true,)" SHOT_TAIL},
        RecordCase{"ShotSpec", T, "{" SHOT_REQUIRED R"(,"banner":{"bg":"Graphic","color":[88,70,140],"opacity":1,"corners":0.14}})", SHOT_HEAD SHOT_MIDDLE SHOT_TAIL},
        // A name band's hold flag is written only while set; a file without it reads as clear.
        RecordCase{"ShotSpec", T, "{" SHOT_REQUIRED R"(,"backing":true,"band_hold":true})",
                   SHOT_HEAD SHOT_MIDDLE R"("backing":true,)" SHOT_TAIL_FIELDS R"(,"band_hold":true})"},
        RecordCase{"ShotSpec", T, "{" SHOT_REQUIRED R"(,"band_hold":false})", SHOT_HEAD SHOT_MIDDLE SHOT_TAIL},
        // names_at is read, kept in the record and written back.
        RecordCase{"ShotSpec", T, "{" SHOT_REQUIRED R"(,"names_at":[3,0]})", SHOT_HEAD SHOT_MIDDLE R"("names_at":[3,0],)" SHOT_TAIL},
        RecordCase{"ShotSpec", V, "{" SHOT_REQUIRED R"(,"names_at":[-1,0]})", "invalid value: integer `-1`, expected u64"},
        RecordCase{"ShotSpec", V, "{" SHOT_REQUIRED R"(,"names_at":"x"})", R"(invalid type: string "x", expected an array of length 2)"},
        // capture_display keeps whatever JSON value identified the display; null is none.
        RecordCase{"ShotSpec", T, "{" SHOT_REQUIRED R"(,"capture_display":{"id":3,"name":"DP-1"}})",
                   R"({"name":"s","source_type":"Video","audio_capture_mode":"File","mic_device":null,"source_ref":"a.mov","capture_display":{"id":3,"name":"DP-1"},)" SHOT_AFTER_REF SHOT_TAIL},
        RecordCase{"ShotSpec", T, "{" SHOT_REQUIRED R"(,"capture_display":null})", SHOT_HEAD SHOT_MIDDLE SHOT_TAIL},
        RecordCase{"ShotSpec", V, "{" SHOT_REQUIRED R"(,"title_style":{"face":"Inter"}})", "missing field `font_size`"},
        RecordCase{"ShotSpec", V, "{" SHOT_REQUIRED R"(,"solid_color":[64,64]})", "invalid length 2, expected an array of length 3"},
        RecordCase{"ShotSpec", V, "{" SHOT_REQUIRED R"(,"solid_color":[64,64,300]})", "invalid value: integer `300`, expected u8"},
        // The array form: positions 0 to 22 are enough; fewer fail; more than 61 fail, as the
        // band hold is kept in the object form only.
        RecordCase{"ShotSpec", T, "[" SHOT_ARRAY_22 ",false]", SHOT_HEAD SHOT_MIDDLE SHOT_TAIL},
        RecordCase{"ShotSpec", T, "[" SHOT_ARRAY_22 ",false" SHOT_ARRAY_23_TO_60 "]",
                   SHOT_HEAD SHOT_MIDDLE R"("send_to_ndi":false,"mono":false,"time_in":0.0,"time_out":null,"is_compiled_loop":false,"original_source_ref":null,"image_mode":"File","solid_color":[64,64,64],"slideshow":{"name":"","slides":[],"loops":true,"standby_at_end":false,"transition":"Cut","transition_ms":1000},"fill_mode":"None","crop_selection":{"left":0,"right":0,"top":0,"bottom":0},"recurring":false,"is_placeholder":false,"custom_stack":"InFrontOfPeople","custom_order":0,"mask":"None","mask_fit":{"size":1.0,"x":0.0,"y":0.0,"corner":0.16,"rotation":0.0,"stroke":0.0,"stroke_color":[255,255,255]},"scroll":{"speed":20.0,"looping":false,"backdrop":[0,0,0],"backdrop_opacity":0.0,"band_lines":0.0,"band_at":1.0,"start":"Top","show_chords":true,"chord_color":[249,226,175]},"portrait_gap":"Blurred","portrait_pan":[0.5,0.0]})"},
        RecordCase{"ShotSpec", T, "[" SHOT_ARRAY_22 ",false" SHOT_ARRAY_23_TO_60 ",true]", "trailing characters at line 1 column 1067"},
        RecordCase{"ShotSpec", V, "[" SHOT_ARRAY_22 ",false" SHOT_ARRAY_23_TO_60 ",true]", "invalid length 62, expected fewer elements in array"},
        RecordCase{"ShotSpec", T, "[" SHOT_ARRAY_22 "]", "invalid length 22, expected struct ShotSpec with 61 elements at line 1 column 288"},
        RecordCase{"ShotSpec", V, "[" SHOT_ARRAY_22 "]", "invalid length 22, expected struct ShotSpec with 61 elements"},
        // The count is the position of the first missing field without a default (source_ref).
        RecordCase{"ShotSpec", V, R"(["s","Video"])", "invalid length 15, expected struct ShotSpec with 61 elements"},
        RecordCase{"ShotSpec", T, R"("x")", R"(invalid type: string "x", expected struct ShotSpec at line 1 column 3)"},
        RecordCase{"ShotSpec", V, "5", "invalid type: integer `5`, expected struct ShotSpec"}));

// ---- the show document ------------------------------------------------------------------------
INSTANTIATE_TEST_SUITE_P(
    ProjectFile, RecordForms,
    testing::Values(
        RecordCase{"ProjectFile", T, R"({"layers":[]})", R"({"version":0,"layers":[],"layout":null})"},
        RecordCase{"ProjectFile", T, "{}", "missing field `layers` at line 1 column 2"},
        RecordCase{"ProjectFile", T, "[]", "invalid length 1, expected struct ProjectFile with 10 elements at line 1 column 2"},
        RecordCase{"ProjectFile", V, "[1]", "invalid length 1, expected struct ProjectFile with 10 elements"},
        RecordCase{"ProjectFile", T, "[1,[]]", R"({"version":1,"layers":[],"layout":null})"},
        RecordCase{"ProjectFile", T, "[1,[],null,[],null,null,[],[],[],false,1]", "trailing characters at line 1 column 40"},
        RecordCase{"ProjectFile", V, "[1,[],null,[],null,null,[],[],[],false,1]", "invalid length 11, expected fewer elements in array"},
        RecordCase{"ProjectFile", T, R"({"layers":[],"layers":[]})", "duplicate field `layers` at line 1 column 21"},
        RecordCase{"ProjectFile", V, R"({"layers":[],"layers":[]})", R"({"layers":[],"layout":null,"version":0})"},
        RecordCase{"ProjectFile", T, R"({"layers":[],"unknown":{"deep":[[[{"x":[1,2,{"y":null}]}]]]}})", R"({"version":0,"layers":[],"layout":null})"},
        RecordCase{"ProjectFile", T, R"({"layers":[],"version":-1})", "invalid value: integer `-1`, expected u32 at line 1 column 25"},
        RecordCase{"ProjectFile", T, R"({"layers":[],"version":1.0})", "invalid type: floating point `1.0`, expected u32 at line 1 column 26"},
        RecordCase{"ProjectFile", V, R"({"layers":[],"version":4294967296})", "invalid value: integer `4294967296`, expected u32"},
        RecordCase{"ProjectFile", T, R"({"layers":[],"version":4294967295})", R"({"version":4294967295,"layers":[],"layout":null})"},
        RecordCase{"ProjectFile", T, R"({"layers":[],"cues":null})", "invalid type: null, expected a sequence at line 1 column 24"},
        RecordCase{"ProjectFile", V, R"({"layers":[],"layout":null,"tour_current_screens":null})", "invalid type: null, expected a boolean"},
        RecordCase{"ProjectFile", V, R"({"layers":[],"portrait_background":[0,0]})", "invalid length 2, expected an array of length 3"},
        RecordCase{"ProjectFile", V, R"({"layers":[],"portrait_background":[0,0,256]})", "invalid value: integer `256`, expected u8"},
        RecordCase{"ProjectFile", T, R"({"layers":[],"portrait_background":[0,0,0,0]})", "trailing characters at line 1 column 43"},
        // An empty list of destinations is present and written; absent is not written.
        RecordCase{"ProjectFile", T, R"({"layers":[],"destinations":[]})", R"({"version":0,"layers":[],"layout":null,"destinations":[]})"},
        RecordCase{"ProjectFile", V,
                   R"({"version":1,"layers":[],"layout":"Solo","layout_shots":[{"name":"G","preset":"Solo"}],"destinations":["67E55044-10B1-426F-9247-BB680E5FE0C8"],"portrait_background":[1,2,3],"cues":[{"name":"c"}],"cue_lists":[{"name":"R"}],"tour":[{"area":"rows_panel"}],"tour_current_screens":true})",
                   R"({"cue_lists":[{"cues":[],"name":"R"}],"cues":[{"items":[],"name":"c"}],"destinations":["67e55044-10b1-426f-9247-bb680e5fe0c8"],"layers":[],"layout":"Solo","layout_shots":[{"layer":0,"name":"G","parts":[],"position":18446744073709551615,"preset":"Solo"}],"portrait_background":[1,2,3],"tour":[{"area":"rows_panel","caption":"","id":"","script":"","until":"next"}],"tour_current_screens":true,"version":1})"},
        RecordCase{"ProjectFile", T, R"({"layers":[],"destinations":["not-a-uuid"]})",
                   "UUID parsing failed: character 1 is `n`, expected a hexadecimal digit or `-` at line 1 column 41"},
        RecordCase{"ProjectFile", V, R"({"layers":[],"destinations":[5]})", "invalid type: integer `5`, expected a formatted UUID string"},
        RecordCase{"ProjectFile", V, "5", "invalid type: integer `5`, expected struct ProjectFile"},
        RecordCase{"ProjectFile", T, "", "EOF while parsing a value at line 1 column 0"},
        RecordCase{"ProjectFile", T, R"({"layers":[]} {})", "trailing characters at line 1 column 15"}));

// ---- layout groups ------------------------------------------------------------------------------
#define PART_HOST R"({"part":"Host","shot":null,"placement":null,"portrait":null,"portrait_crop":null,"in_portrait":true,"portrait_gap":"Blurred","portrait_pan":[0.0,0.0],"banner":null})"
INSTANTIATE_TEST_SUITE_P(
    LayoutShots, RecordForms,
    testing::Values(
        RecordCase{"LayoutShotSpec", T, R"({"name": "Group", "preset": "Solo"})",
                   R"({"name":"Group","preset":"Solo","layer":0,"position":18446744073709551615,"parts":[]})"},
        RecordCase{"LayoutShotSpec", T, R"(["Group", "Solo"])",
                   R"({"name":"Group","preset":"Solo","layer":0,"position":18446744073709551615,"parts":[]})"},
        RecordCase{"LayoutShotSpec", V, R"(["Group"])", "invalid length 1, expected struct LayoutShotSpec with 6 elements"},
        RecordCase{"LayoutShotSpec", V, R"(["G","S",0,0,[],[],1])", "invalid length 7, expected fewer elements in array"},
        RecordCase{"LayoutShotSpec", V, R"({})", "missing field `name`"},
        RecordCase{"LayoutShotSpec", V, R"({"name":"G"})", "missing field `preset`"},
        RecordCase{"LayoutShotSpec", T, R"({"name":"G","preset":"","order":[]})",
                   R"({"name":"G","preset":"","layer":0,"position":18446744073709551615,"parts":[]})"},
        RecordCase{"LayoutShotSpec", T, R"({"name":"G","preset":"","layer":2,"position":1,"order":["Host",{"Guest":1}]})",
                   R"({"name":"G","preset":"","layer":2,"position":1,"parts":[],"order":["Host",{"Guest":1}]})"},
        RecordCase{"LayoutShotSpec", V, R"({"name":"G","preset":"","layer":-1})", "invalid value: integer `-1`, expected u64"},
        RecordCase{"LayoutShotSpec", V, R"({"name":"G","preset":"","position":null})", "invalid type: null, expected u64"},
        RecordCase{"PartSpec", T, R"({"part": "Host"})", PART_HOST},
        RecordCase{"PartSpec", T, R"(["Host"])", PART_HOST},
        RecordCase{"PartSpec", T, "[]", "invalid length 0, expected struct PartSpec with 9 elements at line 1 column 2"},
        RecordCase{"PartSpec", V, R"({"shot":[0,1]})", "missing field `part`"},
        RecordCase{"PartSpec", T, R"({"part":{"Host":null},"shot":[1,2],"banner":[0,0],"in_portrait":false,"portrait_gap":{"Fill":null},"portrait_pan":[1,-1],"portrait_crop":{"left":1,"right":2,"top":3,"bottom":4},"placement":{"Corner":{"corner":"TopRight","size_pct":0.3}}})",
                   R"({"part":"Host","shot":[1,2],"placement":{"Corner":{"corner":"TopRight","size_pct":0.3,"inset":[20.0,20.0]}},"portrait":null,"portrait_crop":{"left":1,"right":2,"top":3,"bottom":4},"in_portrait":false,"portrait_gap":"Fill","portrait_pan":[1.0,-1.0],"banner":[0,0]})"},
        RecordCase{"PartSpec", T, R"({"part":"Host","portrait_pan":[5.0,0.0]})",
                   R"({"part":"Host","shot":null,"placement":null,"portrait":null,"portrait_crop":null,"in_portrait":true,"portrait_gap":"Blurred","portrait_pan":[5.0,0.0],"banner":null})"},
        RecordCase{"PartSpec", V, R"({"part":"Host","portrait_pan":[0.25]})", "invalid length 1, expected an array of length 2"},
        RecordCase{"PartSpec", V, R"({"part":"Host","portrait_pan":[0.25,0.0,0.0]})", "invalid length 3, expected fewer elements in array"},
        RecordCase{"PartSpec", V, R"({"part":"Host","portrait_gap":null})", "invalid type: null, expected string or map"},
        RecordCase{"PartSpec", V, R"({"part":"Host","in_portrait":null})", "invalid type: null, expected a boolean"},
        RecordCase{"PartSpec", V, R"({"part":"Host","shot":[-1,0]})", "invalid value: integer `-1`, expected u64"},
        RecordCase{"PartSpec", V, R"({"part":"Host","shot":[1.5,0]})", "invalid type: floating point `1.5`, expected u64"},
        RecordCase{"PartSpec", V, R"({"part":"Host","shot":[1]})", "invalid length 1, expected a tuple of size 2"},
        RecordCase{"PartSpec", V, R"({"part":"Host","shot":"x"})", R"(invalid type: string "x", expected a tuple of size 2)"},
        RecordCase{"PartSpec", T, R"({"part":"Host","part":"Host"})", "duplicate field `part` at line 1 column 21"},
        RecordCase{"PartSpec", T, R"({"part":"Host","zoom":{"a":1}})", PART_HOST},
        RecordCase{"LayoutPart", T, R"({"Guest": 2})", R"({"Guest":2})"},
        RecordCase{"LayoutPart", T, R"({"CustomN": 3})", R"({"CustomN":3})"},
        RecordCase{"PartSpec", T, R"({"part":"Guest"})", "invalid type: unit variant, expected newtype variant at line 1 column 16"},
        RecordCase{"LayoutPart", V, R"({"Guest": 4294967296})", "invalid value: integer `4294967296`, expected u32"},
        RecordCase{"LayoutPart", V, R"("host")",
                   "unknown variant `host`, expected one of `Background`, `Screen`, `Host`, `Guest`, `Custom`, `Title`, `LowerThird`, `CustomN`"},
        RecordCase{"LayoutPart", V, R"({"Host":null,"Screen":null})", "invalid value: map, expected map with a single key"},
        RecordCase{"LayoutPart", V, "[]", "invalid type: sequence, expected string or map"},
        RecordCase{"GapFill", T, R"({"Black": null})", R"("Black")"},
        RecordCase{"GapFill", V, R"("Grey")", "unknown variant `Grey`, expected one of `Blurred`, `Black`, `Fill`"},
        RecordCase{"FillMode", V, R"({"SolidColor":[0,0,0]})", R"({"SolidColor":[0,0,0]})"},
        RecordCase{"FillMode", V, R"({"SolidColor":[256,0,0]})", "invalid value: integer `256`, expected u8"},
        RecordCase{"FillMode", V, R"({"SolidColor":[0,0]})", "invalid length 2, expected an array of length 3"},
        RecordCase{"FillMode", V, R"("SolidColor")", "invalid type: unit variant, expected newtype variant"},
        RecordCase{"FillMode", V, R"({"None":null})", R"("None")"},
        RecordCase{"TemplatePart", T, R"({"part":{"Guest":1}})",
                   R"({"part":{"Guest":1},"placement":null,"portrait":null,"portrait_crop":null,"in_portrait":true,"portrait_gap":"Blurred","portrait_pan":[0.0,0.0]})"},
        RecordCase{"TemplatePart", T, "[]", "invalid length 0, expected struct TemplatePart with 7 elements at line 1 column 2"},
        RecordCase{"LayoutTemplate", T, R"({"name":"Mine","preset":"Solo"})", R"({"name":"Mine","preset":"Solo","parts":[]})"},
        RecordCase{"LayoutTemplate", T, R"(["Mine"])", "invalid length 1, expected struct LayoutTemplate with 3 elements at line 1 column 8"},
        RecordCase{"LayoutSet", T, R"("Ttrpg")", R"("Ttrpg")"}));

// ---- cues and rundowns --------------------------------------------------------------------------
INSTANTIATE_TEST_SUITE_P(
    Cues, RecordForms,
    testing::Values(
        RecordCase{"CueSpec", T, R"({"name": ""})", R"({"name":"","items":[]})"},
        RecordCase{"CueSpec", V, R"({"items": []})", "missing field `name`"},
        RecordCase{"CueSpec", T, "[]", "invalid length 0, expected struct CueSpec with 8 elements at line 1 column 2"},
        RecordCase{"CueSpec", T, R"(["Open", []])", R"({"name":"Open","items":[]})"},
        RecordCase{"CueSpec", T, R"({"name":"Open","background":{"lower":[9]},"planned_secs":150,"notes":"n","live_guests":true})",
                   R"({"name":"Open","items":[],"live_guests":true,"notes":"n","planned_secs":150,"background":{"lower":{"db":9.0}}})"},
        RecordCase{"CueSpec", T, R"({"name":"c","background":"off","planned_secs":null,"live_guests":false,"notes":""})",
                   R"({"name":"c","items":[],"background":"off"})"},
        RecordCase{"CueSpec", T, R"({"name":"c","background":{"full":null}})", R"({"name":"c","items":[]})"},
        RecordCase{"CueSpec", V, R"({"name":"c","background":{"lower":{"db":12}}})", R"({"background":{"lower":{"db":12.0}},"items":[],"name":"c"})"},
        RecordCase{"CueSpec", V, R"({"name":"c","background":"lower"})", "invalid type: unit variant, expected struct variant"},
        RecordCase{"CueSpec", V, R"({"name":"c","background":{"lower":{}}})", "missing field `db`"},
        RecordCase{"CueSpec", T, R"({"name":"c","background":{"lower":[]}})",
                   "invalid length 0, expected struct variant Background::Lower with 1 element at line 1 column 36"},
        RecordCase{"CueSpec", V, R"({"name":"c","background":{"lower":[9]}})", "invalid type: sequence, expected struct variant"},
        RecordCase{"CueSpec", V, R"({"name":"c","background":"Full"})", "unknown variant `Full`, expected one of `full`, `lower`, `off`"},
        RecordCase{"CueSpec", V, R"({"name":"c","planned_secs":1.5})", "invalid type: floating point `1.5`, expected u32"},
        RecordCase{"CueSpec", V, R"({"name":"c","planned_secs":-1})", "invalid value: integer `-1`, expected u32"},
        RecordCase{"CueSpec", V, R"({"name":"c","planned_secs":"1"})", R"(invalid type: string "1", expected u32)"},
        RecordCase{"CueSpec", V, R"({"name":"c","items":null})", "invalid type: null, expected a sequence"},
        RecordCase{"CueSpec", T, R"({"name":"c","items":[{"Shot":[0,2]},{"Group":1}],"colour":"red"})",
                   R"({"name":"c","items":[{"Shot":[0,2]},{"Group":1}]})"},
        RecordCase{"CueSpec", T, R"({"name":"c","items":[{"Shot":[0]}]})", "invalid length 1, expected a tuple of size 2 at line 1 column 32"},
        RecordCase{"CueSpec", V, R"({"name":"c","items":[{"Shot":[0]}]})", "invalid length 1, expected a tuple of size 2"},
        // A reference longer than two is refused as any over-long array is.
        RecordCase{"CueSpec", T, R"({"name":"c","items":[{"Shot":[1,2,3]}]})", "trailing characters at line 1 column 35"},
        RecordCase{"CueSpec", V, R"({"name":"c","items":[{"Shot":[1,2,3]}]})", "invalid length 3, expected fewer elements in array"},
        RecordCase{"CueSpec", T, R"({"name":"c","items":["Shot"]})", "invalid type: unit variant, expected newtype variant at line 1 column 28"},
        RecordCase{"CueSpec", V, R"({"name":"c","items":["Group"]})", "invalid type: unit variant, expected newtype variant"},
        RecordCase{"CueSpec", V, R"({"name":"c","items":[{"Take":1}]})", "unknown variant `Take`, expected `Shot` or `Group`"},
        RecordCase{"CueSpec", V, R"({"name":"c","items":[{"shot":[0,0]}]})", "unknown variant `shot`, expected `Shot` or `Group`"},
        RecordCase{"CueSpec", T, R"({"name":"c","items":[5]})", "expected value at line 1 column 22"},
        RecordCase{"CueSpec", T, R"({"name":"c","items":[{"Group":1,"Shot":[0,0]}]})", "expected value at line 1 column 31"},
        RecordCase{"CueSpec", V, R"({"name":"c","items":[5]})", "invalid type: integer `5`, expected string or map"},
        RecordCase{"CueSpec", V, R"({"name":"c","items":[{"Group":1,"Shot":[0,0]}]})", "invalid value: map, expected map with a single key"},
        RecordCase{"CueSpec", V, R"({"name":"c","items":[{"Group":-1}]})", "invalid value: integer `-1`, expected u64"},
        RecordCase{"CueSpec", T, R"({"name":"c","name":"d"})", "duplicate field `name` at line 1 column 18"},
        RecordCase{"CuePtzSpec", T, R"({"shot": [1, 0]})", R"({"shot":[1,0],"preset":0})"},
        RecordCase{"CuePtzSpec", V, R"({"preset": 2})", "missing field `shot`"},
        RecordCase{"CuePtzSpec", V, R"({"shot": [1, 0], "preset": 300})", "invalid value: integer `300`, expected u8"},
        RecordCase{"CuePtzSpec", T, "[[0, 1]]", R"({"shot":[0,1],"preset":0})"},
        RecordCase{"CuePtzSpec", T, "[]", "invalid length 0, expected struct CuePtzSpec with 2 elements at line 1 column 2"},
        RecordCase{"CuePtzSpec", V, R"({"shot": 3})", "invalid type: integer `3`, expected a tuple of size 2"},
        RecordCase{"MusicRunSpec", T, R"({"shot": [2, 0], "to": 3})", R"({"shot":[2,0],"to":3,"fade_secs":0.0})"},
        RecordCase{"MusicRunSpec", V, R"({"shot": [2, 0]})", "missing field `to`"},
        RecordCase{"MusicRunSpec", V, R"({"to": 1})", "missing field `shot`"},
        RecordCase{"MusicRunSpec", T, "[[2, 0]]", "invalid length 1, expected struct MusicRunSpec with 3 elements at line 1 column 8"},
        RecordCase{"CueListSpec", T, R"({"name": "Rundown 1"})", R"({"name":"Rundown 1","cues":[]})"},
        RecordCase{"CueListSpec", T, R"(["Rundown 1"])", R"({"name":"Rundown 1","cues":[]})"},
        RecordCase{"CueListSpec", V, "[]", "invalid length 0, expected struct CueListSpec with 2 elements"},
        RecordCase{"CueListSpec", V, R"({"cues": []})", "missing field `name`"},
        RecordCase{"CueListSpec", V, "true", "invalid type: boolean `true`, expected struct CueListSpec"}));

// ---- tour steps -----------------------------------------------------------------------------------
INSTANTIATE_TEST_SUITE_P(
    Tour, RecordForms,
    testing::Values(
        RecordCase{"Step", T, R"({"area": "rows_panel"})", R"({"id":"","area":"rows_panel","caption":"","script":"","until":"next"})"},
        RecordCase{"Step", V, R"({"id": "a"})", "missing field `area`"},
        RecordCase{"Step", T, "[]", "invalid length 1, expected struct Step with 9 elements at line 1 column 2"},
        RecordCase{"Step", T, R"(["s1"])", "invalid length 1, expected struct Step with 9 elements at line 1 column 6"},
        RecordCase{"Step", T, R"(["s1","rows_panel","c","t","v","take","Cue 2",[["ptz_pad",2]],"preflight"])",
                   R"({"id":"s1","area":"rows_panel","caption":"c","script":"t","voice":"v","until":"take","stage":"Cue 2","then":[{"area":"ptz_pad","at":2.0}],"close":"preflight"})"},
        RecordCase{"Step", T, R"({"area":"a","until":"Take"})", R"({"id":"","area":"a","caption":"","script":"","until":"unknown"})"},
        RecordCase{"Step", V, R"({"area":"a","until":"unknown"})", R"({"area":"a","caption":"","id":"","script":"","until":"unknown"})"},
        RecordCase{"Step", T, R"({"area":"a","until":{"take":null}})", R"({"id":"","area":"a","caption":"","script":"","until":"take"})"},
        RecordCase{"Step", T, R"({"area":"a","until":3})", "expected value at line 1 column 21"},
        RecordCase{"Step", V, R"({"area":"a","until":3})", "invalid type: integer `3`, expected string or map"},
        RecordCase{"Step", V, R"({"area":"a","until":{}})", "invalid value: map, expected map with a single key"},
        RecordCase{"Step", T, R"({"area":"a","stage":null,"then":[],"voice":"","close":null})",
                   R"({"id":"","area":"a","caption":"","script":"","until":"next"})"},
        RecordCase{"Step", T, R"({"area":"a","stage":""})", R"({"id":"","area":"a","caption":"","script":"","until":"next","stage":""})"},
        RecordCase{"Step", V, R"({"area":"a","then":[{"area":"rows_panel"}]})", "missing field `at`"},
        RecordCase{"Step", V, R"({"area":"a","then":null})", "invalid type: null, expected a sequence"},
        RecordCase{"Step", V, R"({"area":"a","then":[{"area":"x","at":"2"}]})", R"(invalid type: string "2", expected f32)"},
        RecordCase{"Step", V, R"({"area":"a","caption":5})", "invalid type: integer `5`, expected a string"},
        RecordCase{"Step", T, R"({"area":"a","hint":"x","area":"b"})", "duplicate field `area` at line 1 column 29"},
        RecordCase{"Light", T, R"({"area":"rows_panel","at":2})", R"({"area":"rows_panel","at":2.0})"},
        RecordCase{"Light", T, "[]", "invalid length 0, expected struct Light with 2 elements at line 1 column 2"},
        RecordCase{"Light", V, R"(["x"])", "invalid length 1, expected struct Light with 2 elements"},
        RecordCase{"Light", V, R"("x")", R"(invalid type: string "x", expected struct Light)"}));

// ---- stream destinations --------------------------------------------------------------------------
#define DEST_MAIN R"("id": "67e55044-10b1-426f-9247-bb680e5fe0c8", "name": "Main", "platform": "Twitch", "server": "ingest-1")"
// What DEST_MAIN becomes when written as text: no spaces, with the opening brace, and a comma at
// the end for the remaining keys. DEST_MAIN itself has no brace or comma, so that cases can add
// keys to it. This piece fits the text road only, because in alphabetical order landscape and
// max_kbps would come between id and name. The upper case identifier is also expected in this
// form, as identifiers are written in lower case.
#define DEST_MAIN_WRITTEN R"({"id":"67e55044-10b1-426f-9247-bb680e5fe0c8","name":"Main","platform":"Twitch","server":"ingest-1",)"
// The record has 13 elements but writes 11 keys: shape and enabled are read and then left out.
// Shape "Portrait" does not turn portrait on, yet an unknown shape is still an error, so an old
// key must be valid even though its value is not kept. Settings without a value are written as
// null. In the array form the first four elements are enough, and three fail because server, at
// position 3, is required.
INSTANTIATE_TEST_SUITE_P(
    Destination, RecordForms,
    testing::Values(
        RecordCase{"Destination", T, "{" DEST_MAIN "}",
                   DEST_MAIN_WRITTEN R"("landscape":false,"portrait":false,"test_mode":null,"page_url":null,"portrait_delay_s":null,"max_kbps":null,"stream_extra":null})"},
        RecordCase{"Destination", V, R"({"name": "Main", "platform": "Twitch", "server": "ingest-1"})", "missing field `id`"},
        RecordCase{"Destination", V, R"({"id": "67e55044-10b1-426f-9247-bb680e5fe0c8", "platform": "Twitch"})", "missing field `name`"},
        RecordCase{"Destination", V, R"({"id": "67e55044-10b1-426f-9247-bb680e5fe0c8", "name": "M", "server": "s", "platform": "twitch"})",
                   "unknown variant `twitch`, expected one of `YouTube`, `Twitch`, `Facebook`, `Kick`, `Custom`"},
        // The older keys are read and never written.
        RecordCase{"Destination", T, "{" DEST_MAIN R"(, "shape": "Portrait", "enabled": true, "landscape": true, "test_mode": "BandwidthTest", "max_kbps": 6000, "page_url": "https://x"})",
                   DEST_MAIN_WRITTEN R"("landscape":true,"portrait":false,"test_mode":"BandwidthTest","page_url":"https://x","portrait_delay_s":null,"max_kbps":6000,"stream_extra":null})"},
        RecordCase{"Destination", V, "{" DEST_MAIN R"(, "shape": "Square"})", "unknown variant `Square`, expected `Landscape` or `Portrait`"},
        RecordCase{"Destination", V, "{" DEST_MAIN R"(, "max_kbps": -1})", "invalid value: integer `-1`, expected u32"},
        RecordCase{"Destination", V, "{" DEST_MAIN R"(, "max_kbps": 6000.5})", "invalid type: floating point `6000.5`, expected u32"},
        RecordCase{"Destination", V, "{" DEST_MAIN R"(, "max_kbps": null, "test_mode": {"ForReal": null}})",
                   R"({"id":"67e55044-10b1-426f-9247-bb680e5fe0c8","landscape":false,"max_kbps":null,"name":"Main","page_url":null,"platform":"Twitch","portrait":false,"portrait_delay_s":null,"server":"ingest-1","stream_extra":null,"test_mode":"ForReal"})"},
        RecordCase{"Destination", T, R"({"id": "67E55044-10B1-426F-9247-BB680E5FE0C8", "name": "Main", "platform": "Twitch", "server": "ingest-1"})",
                   DEST_MAIN_WRITTEN R"("landscape":false,"portrait":false,"test_mode":null,"page_url":null,"portrait_delay_s":null,"max_kbps":null,"stream_extra":null})"},
        RecordCase{"Destination", T, R"(["67e55044-10b1-426f-9247-bb680e5fe0c8", "Main", "Custom"])",
                   "invalid length 3, expected struct Destination with 13 elements at line 1 column 58"},
        RecordCase{"Destination", T, R"(["67e55044-10b1-426f-9247-bb680e5fe0c8", "Main", "Custom", "rtmp://x"])",
                   R"({"id":"67e55044-10b1-426f-9247-bb680e5fe0c8","name":"Main","platform":"Custom","server":"rtmp://x","landscape":false,"portrait":false,"test_mode":null,"page_url":null,"portrait_delay_s":null,"max_kbps":null,"stream_extra":null})"},
        RecordCase{"Destination", V, R"({"id": 5, "name": "M", "platform": "Kick", "server": "s"})", "invalid type: integer `5`, expected a formatted UUID string"},
        RecordCase{"Destination", V, R"({"id": "not-a-uuid", "name": "M", "platform": "Kick", "server": "s"})",
                   "UUID parsing failed: character 1 is `n`, expected a hexadecimal digit or `-`"}));

// ---- travel pack manifest ---------------------------------------------------------------------------
INSTANTIATE_TEST_SUITE_P(
    Manifest, RecordForms,
    testing::Values(
        RecordCase{"Manifest", T, R"({"format":1,"show":"Sunday","created_by":"Korvane 1.1.17"})",
                   R"({"format":1,"show":"Sunday","created_by":"Korvane 1.1.17","missing":[]})"},
        RecordCase{"Manifest", T, R"({"format":1,"show":"Sunday"})", "missing field `created_by` at line 1 column 28"},
        RecordCase{"Manifest", T, R"({"format":-1,"show":"S","created_by":"K"})", "invalid value: integer `-1`, expected u32 at line 1 column 12"},
        RecordCase{"Manifest", T, R"({"format":1.5,"show":"S","created_by":"K"})", "invalid type: floating point `1.5`, expected u32 at line 1 column 13"},
        RecordCase{"Manifest", T, R"([1,"Sunday","Korvane 1.1.17"])", R"({"format":1,"show":"Sunday","created_by":"Korvane 1.1.17","missing":[]})"},
        RecordCase{"Manifest", T, R"([1,"Sunday"])", "invalid length 2, expected struct Manifest with 4 elements at line 1 column 12"},
        RecordCase{"Manifest", T, R"([1,"S","K",[],5])", "trailing characters at line 1 column 15"},
        RecordCase{"Manifest", T, R"({"format":1,"show":"S","created_by":"K","note":"x","missing":["a.mov"]})",
                   R"({"format":1,"show":"S","created_by":"K","missing":["a.mov"]})"},
        RecordCase{"Manifest", T, R"({"format":1,"show":"S","show":"T","created_by":"K"})", "duplicate field `show` at line 1 column 29"},
        RecordCase{"Manifest", T, R"({"format":1,"show":"S","created_by":"K"} {})", "trailing characters at line 1 column 42"}));

}  // namespace
