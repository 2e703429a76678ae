// The small settings records: their forms, defaults and errors as the settings file holds them.
#include "settings/cast_slot.h"
#include "settings/guest.h"
#include "settings/guest_service.h"
#include "settings/meter_decay.h"
#include "settings/saved_layout.h"
#include "settings/stage_looks.h"
#include "settings/window_geometry.h"
#include "streamdeck/deck_action.h"

#include <gtest/gtest.h>

using namespace settings;

namespace {

// The error text of reading T from `text`, or "<read>" when it read.
template <class T>
std::string error_of(std::string_view text) {
    auto read = json::from_text<T>(text);
    // Success comes back as `<read>`, which no expected error equals, so input that should have
    // been refused fails the comparison and shows why.
    return read ? "<read>" : read.error();
}

// Reads in two steps, text to value and value to T. A parsed value no longer knows where it stood
// in the text, so these errors carry no line and column, as the last check of GuestRecord shows.
template <class T>
std::string value_error_of(std::string_view text) {
    auto value = json::parse(text);
    if (!value) return "<no value: " + value.error() + ">";
    auto read = json::from_value<T>(*value);
    return read ? "<read>" : read.error();
}

template <class T>
T read(std::string_view text) {
    auto read = json::from_text<T>(text);
    // `EXPECT` only records the failure; the `T{}` below lets the test run on, so T must have a
    // default constructor.
    EXPECT_TRUE(read) << text << ": " << read.error();
    return read ? *read : T{};
}

}  // namespace

TEST(WindowGeometryRecord, FormsAndErrors) {
    auto g = read<WindowGeometry>(R"({"pos": [100, 200], "size": [960.5, 540]})");
    EXPECT_EQ(g.pos, (PointF{100.0f, 200.0f}));
    EXPECT_EQ(g.size, (PointF{960.5f, 540.0f}));
    EXPECT_FALSE(g.applied);
    // `pos` may be left out or null, `size` may not be left out. The array form below goes by
    // position instead, `pos` first, and must hold both elements.
    EXPECT_EQ(read<WindowGeometry>(R"({"size": [0, 0]})").pos, std::nullopt);
    EXPECT_EQ(read<WindowGeometry>(R"([null, [1, 2]])").size, (PointF{1.0f, 2.0f}));
    // `applied` isn't stored: the written form holds `pos` and `size` alone.
    EXPECT_EQ(json::to_compact(WindowGeometry{}), R"({"pos":null,"size":[0.0,0.0]})");

    // Positions name the character where reading stopped: a missing field is noticed at the
    // closing brace, column 13 of `{"pos": null}`, and a third number in `size` at its own digit,
    // column 17.
    struct Case {
        std::string_view text, error;
    } cases[] = {
        {R"({"pos": null})", "missing field `size` at line 1 column 13"},
        {R"({"pos": [1], "size": [1, 1]})", "invalid length 1, expected a tuple of size 2 at line 1 column 11"},
        {R"([null])", "invalid length 1, expected struct WindowGeometry with 2 elements at line 1 column 6"},
        {R"([[1, 2]])", "invalid length 1, expected struct WindowGeometry with 2 elements at line 1 column 8"},
        {R"({"size": [1, 2, 3]})", "trailing characters at line 1 column 17"},
    };
    for (const auto& c : cases) EXPECT_EQ(error_of<WindowGeometry>(c.text), c.error) << c.text;
}

TEST(WindowGeometry, OpensWithItsStoredGeometryOnceAndRecordsTheContentSize) {
    std::map<std::string, WindowGeometry> geometries;
    // Inserts an entry on first use. The reference stays valid when other ids are added, because
    // std::map doesn't move its elements.
    WindowGeometry& prompter = geometry_entry(geometries, "teleprompter");
    EXPECT_EQ(geometries.size(), 1u);
    // The first take hands out the geometry; further ones give no size until `window_closed` is
    // called. The `*` needs an id that has a default size, as an unknown one gives `std::nullopt`.
    auto opened = take_open_geometry(prompter, *default_window_size("teleprompter"));
    EXPECT_EQ(opened.content_size, (PointF{420.0f, 520.0f})) << "no size stored: the window's own default";
    EXPECT_EQ(opened.position, std::nullopt) << "the window system places it";
    EXPECT_FALSE(take_open_geometry(prompter, {420, 520}).content_size) << "given once per opening";

    record_geometry(prompter, {30, 40}, {500, 600});
    // Without this call the next take would again give no size: the new geometry is recorded, but
    // the entry still counts as open.
    window_closed(prompter);
    opened = take_open_geometry(geometry_entry(geometries, "teleprompter"), {420, 520});
    EXPECT_EQ(opened.content_size, (PointF{500.0f, 600.0f}));
    EXPECT_EQ(opened.position, (PointF{30.0f, 40.0f}));

    EXPECT_EQ(default_window_size("preview_monitor"), (PointF{960, 540}));
    EXPECT_EQ(default_window_size("side_by_side_monitor"), (PointF{1280, 480}));
    EXPECT_EQ(default_window_size("ndi_multiview"), (PointF{1000, 620}));
    EXPECT_EQ(default_window_size("someone_elses_window"), std::nullopt);
}

TEST(CastSlotRecord, AllThreeFieldsAreRequired) {
    auto slot = read<CastSlot>(R"({"label": "Ana", "guest": 2, "stream_id": "a1"})");
    EXPECT_EQ(slot, (CastSlot{"Ana", 2, "a1"}));
    EXPECT_EQ(json::to_compact(slot), R"({"label":"Ana","guest":2,"stream_id":"a1"})");
    EXPECT_EQ(error_of<CastSlot>(R"({"label": "Ana", "guest": 2})"), "missing field `stream_id` at line 1 column 28");
    EXPECT_EQ(error_of<CastSlot>(R"({"label": "Ana", "guest": -1, "stream_id": "a"})"),
              "invalid value: integer `-1`, expected u32 at line 1 column 28");
    EXPECT_EQ(error_of<CastSlot>(R"(["Ana", 1])"),
              "invalid length 2, expected struct CastSlot with 3 elements at line 1 column 10");
    // The guest number isn't carried over and doesn't sort the list: Ana with 2 stays before Bo
    // with 1. In `Guest` the stream id comes first and the label second.
    auto guests = guests_from_cast({{"Ana", 2, "a1"}, {"Bo", 1, "b2"}});
    EXPECT_EQ(guests, (std::vector<guests::Guest>{{"a1", "Ana"}, {"b2", "Bo"}}));
}

TEST(SmallEnumerations, NamesBothFormsAndUnknownNames) {
    EXPECT_EQ(read<MeterDecay>(R"("Slow")"), MeterDecay::Slow);
    // A variant without a value may stand as a plain string or as an object holding null; the name
    // must match in case too, as `vdoninja` and `camera` show.
    EXPECT_EQ(read<MeterDecay>(R"({"Medium": null})"), MeterDecay::Medium);
    EXPECT_EQ(error_of<MeterDecay>(R"("Quick")"),
              "unknown variant `Quick`, expected one of `Fast`, `Medium`, `Slow` at line 1 column 7");
    EXPECT_EQ(read<GuestService>(R"("Korvane")"), GuestService::Korvane);
    EXPECT_EQ(error_of<GuestService>(R"("vdoninja")"),
              "unknown variant `vdoninja`, expected `VdoNinja` or `Korvane` at line 1 column 10");
    EXPECT_EQ(read<BoxJob>(R"({"Camera": null})"), BoxJob::Camera);
    EXPECT_EQ(error_of<BoxJob>(R"("camera")"),
              "unknown variant `camera`, expected one of `Any`, `Camera`, `Guest` at line 1 column 8");
    EXPECT_EQ(json::to_compact(MeterDecay::Medium), R"("Medium")");
    EXPECT_FLOAT_EQ(decay_rate_db_per_s(MeterDecay::Fast), 20.0f);
}

TEST(DeckActionRecord, ActionsWithAndWithoutTheirArgument) {
    using A = streamdeck::DeckAction;
    // `{"Cue": null}` reads to an action without argument and is written back in the short form.
    // `Show` needs its number, so the bare name is refused below.
    auto page = read<std::vector<A>>(R"(["Take", {"Show": 3}, {"Cue": null}, {"Guest": 2}, "Admit"])");
    ASSERT_EQ(page.size(), 5u);
    EXPECT_EQ(page[1], A{A::Show{3}});
    EXPECT_EQ(page[2], A{A::Cue{}});
    EXPECT_EQ(json::to_compact(page), R"(["Take",{"Show":3},"Cue",{"Guest":2},"Admit"])");
    EXPECT_EQ(error_of<std::vector<A>>(R"(["Show"])"),
              "invalid type: unit variant, expected newtype variant at line 1 column 8");
    EXPECT_EQ(error_of<A>(R"("Jump")"),
              "unknown variant `Jump`, expected one of `Nothing`, `Cue`, `Show`, `Context`, `Take`, `CuesBack`, "
              "`CuesOn`, `Page`, `Stream`, `Record`, `Replay`, `LiveGuests`, `Guest`, `Admit` at line 1 column 6");
    // 255 is the largest u8; 256 is refused rather than wrapped round to 0.
    EXPECT_EQ(error_of<A>(R"({"Guest": 256})"), "invalid value: integer `256`, expected u8 at line 1 column 13");
}

TEST(SavedLayoutRecords, DefaultsForMissingKeysAndTheArrayForm) {
    auto box = read<SavedBox>(R"({"label": "Cam", "rect": [0, 0, 0.5, 0.5], "job": "Camera"})");
    EXPECT_EQ(box.stack, show::CustomStack::InFrontOfPeople);
    EXPECT_EQ(box.mask, show::MaskShape::None);
    EXPECT_EQ(box.mask_fit, show::MaskFit{});
    EXPECT_FALSE(box.named);
    EXPECT_EQ(box.band, std::nullopt);
    // Three of eight elements are enough, as the other five fall back to the same defaults as
    // missing keys. Two are too few, since the third, `job`, has no default.
    EXPECT_EQ(read<SavedBox>(R"(["Cam", [0, 0, 0.5, 0.5], "Camera"])"), box);
    EXPECT_EQ(json::to_compact(box),
              R"({"label":"Cam","rect":[0.0,0.0,0.5,0.5],"job":"Camera","stack":"InFrontOfPeople","mask":"None",)"
              R"("mask_fit":{"size":1.0,"x":0.0,"y":0.0,"corner":0.16,"rotation":0.0,"stroke":0.0,)"
              R"("stroke_color":[255,255,255]},"named":false,"band":null})");
    EXPECT_EQ(read<SavedBox>(R"({"label": "x", "rect": [-1, 2, 3, 4], "job": "Any"})").rect,
              (Rect{-1, 2, 3, 4}))
        << "values outside 0..1 read unchanged";

    // `graphic` may be missing and `banner` may be empty, but `style` must be there: a band
    // without it is refused below.
    auto band = read<SavedBand>(R"({"place": [0, 0.78, 1, 0.22], "banner": {}, "style": {"font_size": 40, "center": true}})");
    EXPECT_EQ(band.graphic, "");
    EXPECT_EQ(band.banner, show::BannerLook{});

    // A nested record reports at its own closing brace: `style` is missed at column 98, one before
    // the end of the whole text. A repeated key is refused as soon as its name is read, at column
    // 22, before its value.
    struct Case {
        std::string_view text, error;
    } cases[] = {
        {R"(["Cam", [0, 0, 0.5, 0.5]])", "invalid length 2, expected struct SavedBox with 8 elements at line 1 column 25"},
        {R"({"label": "Cam", "rect": [0, 0, 1], "job": "Any"})",
         "invalid length 3, expected an array of length 4 at line 1 column 34"},
        {R"({"label": "Cam", "rect": [0, 0, 1, 1]})", "missing field `job` at line 1 column 38"},
        {R"({"label": "Cam", "rect": [0, 0, 1, 1], "job": "Any", "band": {"place": [0, 0, 1, 1], "banner": {}}})",
         "missing field `style` at line 1 column 98"},
        {R"({"label": "a", "label": "b"})", "duplicate field `label` at line 1 column 22"},
    };
    for (const auto& c : cases) EXPECT_EQ(error_of<SavedBox>(c.text), c.error) << c.text;
    EXPECT_EQ(error_of<SavedLayout>(R"({"name": "Mine"})"), "missing field `boxes` at line 1 column 16");
}

TEST(SavedLayouts, AreKeyedByTheirExactName) {
    auto layout = [](std::string name, std::size_t boxes) {
        return SavedLayout{std::move(name), std::vector<SavedBox>(boxes)};
    };
    std::vector<SavedLayout> mine{layout("One", 1), layout("Two", 1), layout("Three", 1)};
    // Gives true when a layout of that name was replaced, and false when the new one was added at
    // the end.
    EXPECT_TRUE(store_saved_layout(mine, layout("Two", 3)));
    ASSERT_EQ(mine.size(), 3u);
    EXPECT_EQ(mine[1].boxes.size(), 3u) << "replaced where it stands";
    EXPECT_FALSE(store_saved_layout(mine, layout("two", 1)));
    EXPECT_EQ(mine.back().name, "two") << "another case is another name";

    // Deletes by index and hands back the removed layout. With three left, index 3 is one past the
    // end and must change nothing.
    auto removed = delete_saved_layout(mine, 0);
    ASSERT_TRUE(removed);
    EXPECT_EQ(removed->name, "One");
    EXPECT_EQ(mine[0].name, "Two");
    EXPECT_EQ(mine[1].name, "Three");
    EXPECT_FALSE(delete_saved_layout(mine, 3));
    EXPECT_EQ(mine.size(), 3u);

    // After the deletion index 1 is "Three"; its one default box gets a label and a rect for the
    // lookups, which match both names exactly.
    mine[1].boxes[0].label = "Main";
    mine[1].boxes[0].rect = {0.1f, 0.2f, 0.3f, 0.4f};
    EXPECT_EQ(box_rect_in_saved_layouts(mine, "Three", "Main"), (Rect{0.1f, 0.2f, 0.3f, 0.4f}));
    EXPECT_EQ(box_rect_in_saved_layouts(mine, "Three", "main"), std::nullopt);
    EXPECT_EQ(box_rect_in_saved_layouts(mine, "Four", "Main"), std::nullopt);
}

TEST(LiveStageRecord, EveryKeyIsOptional) {
    LiveStage stage = read<LiveStage>("{}");
    EXPECT_EQ(stage, LiveStage{});
    EXPECT_EQ(stage.face, "Arial");
    EXPECT_TRUE(stage.bold && stage.center);
    EXPECT_FLOAT_EQ(stage.words_size, 0.52f);
    EXPECT_EQ(stage.look.color, (show::Rgb{88, 70, 140}));
    EXPECT_EQ(stage.look.bg, show::BannerBg::Graphic);

    // An unknown key is skipped with everything nested in it, and the keys not given must still
    // equal the defaults.
    auto helvetica = read<LiveStage>(R"({"face": "Helvetica", "no_such_key": {"deep": [1, {"x": 2}]}})");
    LiveStage expected;
    expected.face = "Helvetica";
    EXPECT_EQ(helvetica, expected);
    EXPECT_EQ(read<LiveStage>(R"({"pip": null})").pip, std::nullopt);
    EXPECT_EQ(read<LiveStage>(R"({"pip": [0.7, 0.05, 0.25, 0.25]})").pip, (std::array<float, 4>{0.7f, 0.05f, 0.25f, 0.25f}));
    EXPECT_EQ(error_of<LiveStage>(R"({"pip": [0.7, 0.05]})"),
              "invalid length 2, expected an array of length 4 at line 1 column 19");
    EXPECT_EQ(error_of<LiveStage>(R"(["Host"])"),
              "invalid type: string \"Host\", expected an array of length 4 at line 1 column 7")
        << "an array's first element is the corner box";
    // To give the host name in array form, the corner box before it has to be given too, if only
    // as null.
    EXPECT_EQ(read<LiveStage>(R"([null, "Sam"])").host_name, "Sam");
    EXPECT_EQ(error_of<LiveStage>("5"), "invalid type: integer `5`, expected struct LiveStage at line 1 column 1");

    std::string written = json::to_compact(LiveStage{});
    EXPECT_EQ(read<LiveStage>(written), LiveStage{});
    // Offset 1 puts these keys right after the opening brace, and the closing brace in the next
    // pattern puts the last three at the end. Together they fix both ends of the key order.
    EXPECT_EQ(written.find(R"("pip":null,"host_name":"")"), 1u);
    EXPECT_NE(written.find(R"("pip_tall":null,"name_at":null,"name_at_tall":null})"), std::string::npos);
}

TEST(StageLookRecord, NameAndStageAreRequired) {
    auto look = read<StageLook>(R"({"name": "Panel", "stage": {}})");
    // `host_pip` is the one optional key and falls back to false.
    EXPECT_FALSE(look.host_pip);
    EXPECT_EQ(read<StageLook>(R"(["Panel", {}, true])").host_pip, true);
    EXPECT_EQ(error_of<StageLook>(R"({"name": "Panel"})"), "missing field `stage` at line 1 column 17");
    EXPECT_EQ(error_of<StageLook>(R"(["Panel"])"),
              "invalid length 1, expected struct StageLook with 3 elements at line 1 column 9");
    EXPECT_EQ(error_of<StageLook>(R"("Panel")"),
              "invalid type: string \"Panel\", expected struct StageLook at line 1 column 7");
    // 19 characters reach exactly to the end of the `stage` key, so the long stage itself needn't
    // be spelled out.
    EXPECT_EQ(json::to_compact(StageLook{"P", {}, true}).substr(0, 19), R"({"name":"P","stage")");
}

TEST(StageLooks, TheShownLookFollowsTheStage) {
    std::vector<StageLook> looks{{"A", {}, false}, {"B", {}, false}};
    LiveStage stage;
    stage.host_name = "Sam";
    // An empty name stands for no look. A look found by its name takes over the stage and the
    // `host_pip` value, while an unknown name, like "C" below, gives false.
    EXPECT_FALSE(keep_stage_in_look(looks, "", stage, true)) << "no look shown";
    EXPECT_TRUE(keep_stage_in_look(looks, "B", stage, true));
    EXPECT_EQ(looks[1].stage.host_name, "Sam");
    EXPECT_TRUE(looks[1].host_pip);
    EXPECT_EQ(looks[0], (StageLook{"A", {}, false}));
    EXPECT_FALSE(keep_stage_in_look(looks, "C", stage, true));
}

TEST(GuestRecord, BothKeysAreRequired) {
    EXPECT_EQ(read<guests::Guest>(R"({"label": "Ana", "stream_id": "x1", "extra": 1})"), (guests::Guest{"x1", "Ana"}));
    EXPECT_EQ(error_of<guests::Guest>(R"({"stream_id": "x1"})"), "missing field `label` at line 1 column 19");
    EXPECT_EQ(value_error_of<guests::Guest>(R"({"stream_id": 5, "label": "x"})"),
              "invalid type: integer `5`, expected a string");
}
