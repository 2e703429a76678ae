// The JSON forms of the show document's records, read the way the program reads them (direct
// text, or parsed into a value first) and written back: defaults, skip rules, array forms,
// older keys and the exact error texts.
#include "show/document_records.h"
#include "show/record_types.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using json::Road;
using json::WriteForm;

struct RecordCase {
    const char* type;
    Road road;
    const char* input;
    const char* expected;  // the record written back compactly (value road: as the value prints), or the error
};

std::ostream& operator<<(std::ostream& out, const RecordCase& c) {
    return out << c.type << (c.road == Road::text ? " text " : " value ") << c.input;
}

std::string read_and_write(const RecordCase& c) {
    std::vector<json::NamedType> types = show::record_types();
    const auto& document = show::document_record_types();
    types.insert(types.end(), document.begin(), document.end());
    const json::NamedType* type = json::find_named_type(types, c.type);
    if (!type) return std::string("no such type ") + c.type;
    auto written = type->read_and_write(c.input, c.road, c.road == Road::text ? WriteForm::compact : WriteForm::value);
    return written ? *written : written.error();
}

class RecordForms : public testing::TestWithParam<RecordCase> {};

TEST_P(RecordForms, ReadAndWrittenBack) { EXPECT_EQ(read_and_write(GetParam()), GetParam().expected); }

constexpr Road T = Road::text;
constexpr Road V = Road::value;

// ---- layer rows -------------------------------------------------------------------------------
#define LAYER_TAIL R"("default_placement":null,"group":null,"priority":null,"role":null})"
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
#define SHOT_HEAD R"({"name":"s","source_type":"Video","audio_capture_mode":"File","mic_device":null,)"
#define SHOT_AFTER_REF R"("volume":1.0,"placement":"Fullscreen","looping":false,"hold_last_frame":true,"audio_monitor":"MonitorAndOutput","crop":{"left":0,"right":0,"top":0,"bottom":0},"opacity":1.0,"title_style":{"preset":"Title","wrap":70,"face":"Arial","font_size":64,"center":true,"color":[255,255,255],"bold":false,"italic":false},"lower_third_text":"","auto_advance_seconds":5.0,"lower_third_hide_after_secs":3.0,)"
#define SHOT_MIDDLE R"("source_ref":"a.mov",)" SHOT_AFTER_REF
#define SHOT_TAIL R"("send_to_ndi":false,"mono":false,"time_in":0.0,"time_out":null,"is_compiled_loop":false,"original_source_ref":null,"image_mode":"File","solid_color":[64,64,64],"slideshow":{"name":"","slides":[],"loops":true,"standby_at_end":false,"transition":"Cut","transition_ms":1000},"fill_mode":"None","crop_selection":{"left":0,"right":0,"top":0,"bottom":0},"recurring":false,"is_placeholder":false,"custom_stack":"InFrontOfPeople","custom_order":0,"mask":"None","mask_fit":{"size":1.0,"x":0.0,"y":0.0,"corner":0.16,"rotation":0.0,"stroke":0.0,"stroke_color":[255,255,255]},"scroll":{"speed":20.0,"looping":false,"backdrop":[0,0,0],"backdrop_opacity":0.0,"band_lines":0.0,"band_at":1.0,"start":"Top","show_chords":true,"chord_color":[249,226,175]},"portrait_gap":"Blurred","portrait_pan":[0.0,0.0]})"
// The 23 leading positions of the array form (name to looping).
#define SHOT_ARRAY_22 R"("s","Video","File",null,"","",[null,null,null,null],null,["","","","",""],[null,null,null,null,null],[null,null,null,null,null],[null,null,null,null,null],[null,null,null,null,null],[null,null,null,null,null],[false,false,false,false,false],"a.mov","Display","",null,null,1,"Fullscreen")"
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
        // names_at is read, kept in the record and written back; the application never sets it.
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
        // The array form: positions 0 to 22 are enough; fewer fail; more than 61 fail.
        RecordCase{"ShotSpec", T, "[" SHOT_ARRAY_22 ",false]", SHOT_HEAD SHOT_MIDDLE SHOT_TAIL},
        RecordCase{"ShotSpec", T, "[" SHOT_ARRAY_22 "]", "invalid length 22, expected struct ShotSpec with 61 elements at line 1 column 288"},
        RecordCase{"ShotSpec", V, "[" SHOT_ARRAY_22 "]", "invalid length 22, expected struct ShotSpec with 61 elements"},
        // The count is the position of the first missing field without a default (source_ref).
        RecordCase{"ShotSpec", V, R"(["s","Video"])", "invalid length 15, expected struct ShotSpec with 61 elements"},
        RecordCase{"ShotSpec", T, R"("x")", R"(invalid type: string "x", expected struct ShotSpec at line 1 column 3)"},
        RecordCase{"ShotSpec", V, "5", "invalid type: integer `5`, expected struct ShotSpec"}));

}  // namespace
