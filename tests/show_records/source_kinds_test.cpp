// The small enumerations of shots and layer rows, and LayerRole with its Guest number.
#include "roads.h"
#include "show_records/source_kinds.h"

namespace {

using roads::Case;

// A variant without data reads from its bare name or from a map whose single key is that name with
// null as the value, and both forms are written back as the bare name. Names are matched by case,
// so "video" is refused, and the message lists the names that would have been accepted.
TEST(SourceKinds, NamesInBothFormsAndTheUnknownVariantLists) {
    // A case holds the input, the outcome of reading the text and, where it differs, the outcome
    // of reading an already parsed value. With two keys the text reader wants a closing brace
    // after the first null, which ends at column 14, and stops there; the value reader holds the
    // whole map and objects to its number of keys.
    const Case source_types[] = {
        {R"("Video")", R"("Video")"},
        {R"({"Video": null})", R"("Video")"},
        {R"({"Video": 1})", "ERR invalid type: integer `1`, expected unit at line 1 column 11"},
        {R"({"Video": {}})", "ERR invalid type: map, expected unit at line 1 column 10"},
        {R"("video")",
         "ERR unknown variant `video`, expected one of `Video`, `Image`, `Audio`, `Camera`, `ScreenCapture`, `NdiSource`, "
         "`Title`, `ScrollText`, `SlideShow`, `LowerThird`, `BrowserSource` at line 1 column 7"},
        {R"(3)", "ERR expected value at line 1 column 1", "ERR invalid type: integer `3`, expected string or map"},
        {R"(["Video"])", "ERR expected value at line 1 column 1", "ERR invalid type: sequence, expected string or map"},
        {R"({"Video": null, "Image": null})", "ERR expected value at line 1 column 14",
         "ERR invalid value: map, expected map with a single key"},
        {R"({"Video": null)", "ERR EOF while parsing an object at line 1 column 14",
         "ERR EOF while parsing an object at line 1 column 14"},
        {R"({5: null})", "ERR invalid type: integer `5`, expected variant identifier at line 1 column 2",
         "ERR key must be a string at line 1 column 2"},
        {"", "ERR EOF while parsing a value at line 1 column 0", "ERR EOF while parsing a value at line 1 column 0"},
    };
    roads::check<show::SourceType>(source_types);

    // The two cases belong to different enumerations, so they are handed over one at a time below.
    const Case others[] = {
        {R"({ "MicInput" : null })", R"("MicInput")"},
        {R"("Monitoronly")", "ERR unknown variant `Monitoronly`, expected one of `Off`, `MonitorOnly`, `MonitorAndOutput` at line 1 column 13"},
    };
    roads::check<show::AudioCaptureMode>({others[0]});
    roads::check<show::AudioMonitor>({others[1]});
    // With two variants the message joins the names with "or"; with three, as for AudioMonitor
    // above, it reads "expected one of".
    const Case capture[] = {{R"("window")", "ERR unknown variant `window`, expected `Display` or `Window` at line 1 column 8"}};
    roads::check<show::CaptureMode>(capture);
    const Case image[] = {{R"("Solid")", "ERR unknown variant `Solid`, expected `File` or `SolidColor` at line 1 column 7"}};
    roads::check<show::ImageMode>(image);
    const Case stack[] = {{R"("Behind")",
                           "ERR unknown variant `Behind`, expected one of `BehindPeople`, `InFrontOfPeople`, `InFrontOfTitles` at line 1 column 8"}};
    roads::check<show::CustomStack>(stack);
    const Case advance[] = {{R"({"Preview": null, "Program": null})", "ERR expected value at line 1 column 16",
                             "ERR invalid value: map, expected map with a single key"},
                            {R"("Program")", R"("Program")"}};
    roads::check<show::AutoAdvanceTarget>(advance);
    const Case pip[] = {{R"("Top")", R"("Top")"},
                        {R"("Left")", "ERR unknown variant `Left`, expected `Right` or `Top` at line 1 column 6"}};
    roads::check<show::PipOrientation>(pip);
}

TEST(SourceKinds, EveryVariantWritesItsNameAndReadsBack) {
    // Casting the index works as long as the enumerators run from 0 in the same order as names. A
    // variant added to both is then covered without touching this test.
    for (std::size_t i = 0; i < json::Enum<show::SourceType>::names.size(); ++i) {
        auto type = static_cast<show::SourceType>(i);
        EXPECT_EQ(json::to_compact(type), "\"" + std::string(json::variant_name(type)) + "\"");
        roads::round_trips(type);
    }
    roads::round_trips(show::AudioMonitor::MonitorAndOutput);
    roads::round_trips(show::CustomStack::InFrontOfTitles);
}

TEST(SourceKinds, MeaningsForTheRestOfTheSystem) {
    EXPECT_EQ(show::kind_badge(show::SourceType::Image, true), "COLOR");
    EXPECT_EQ(show::kind_badge(show::SourceType::BrowserSource, false), "WEB PAGE");
    EXPECT_EQ(show::obs_monitoring_type(show::AudioMonitor::MonitorOnly), "OBS_MONITORING_TYPE_MONITOR_ONLY");
    // Bands are not positions in the enumeration: the first variant gives 1 and the third gives 5,
    // so a cast can't stand in for band().
    EXPECT_EQ(show::band(show::CustomStack::BehindPeople), 1);
    EXPECT_EQ(show::band(show::CustomStack::InFrontOfTitles), 5);
}

// Guest needs its number, so the bare name fails, while Host reads in both forms. The number is a
// u32: 4294967295 is the largest that fits, -1 is out of range, and 1.0 is refused for being
// written as a floating point number even though it is whole.
TEST(LayerRole, GuestCarriesItsNumber) {
    const Case cases[] = {
        {R"("Host")", R"("Host")"},
        {R"({"Host": null})", R"("Host")"},
        {R"({"Guest": 3})", R"({"Guest":3})"},
        {R"({"Guest": 4294967295})", R"({"Guest":4294967295})"},
        {R"("Guest")", "ERR invalid type: unit variant, expected newtype variant"},
        {R"({"Guest": -1})", "ERR invalid value: integer `-1`, expected u32 at line 1 column 12"},
        {R"({"Guest": 1.0})", "ERR invalid type: floating point `1.0`, expected u32 at line 1 column 13"},
        {R"({"Guest": null})", "ERR invalid type: null, expected u32 at line 1 column 14"},
        {R"("Screenshare")", "ERR unknown variant `Screenshare`, expected one of `Host`, `Guest`, `ScreenShare` at line 1 column 13"},
    };
    roads::check<show::LayerRole>(cases);
    roads::round_trips(show::LayerRole{show::LayerRole::Guest{7}});
    // Equality has to take in the number, or two different guests would count as the same role.
    EXPECT_NE(show::LayerRole{show::LayerRole::Guest{1}}, show::LayerRole{show::LayerRole::Guest{2}});
}

}  // namespace
