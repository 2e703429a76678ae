// The Feeds table's rows and the type each feed is shown as, and the Feeds tab's rules that need
// no window: which feed is shown, the list's width, the view, the first-seen times.
#include "app/feeds/feeds_state.h"
#include "app/ui/feeds_table.h"

#include <gtest/gtest.h>

using feeds_table::FeedKind;
using namespace std::chrono_literals;

namespace {

// name and id go into device_kind together with kind; type and display are the pair expected back.
// Entries differ in as little as one word, so each pins one rule or the order of two rules.
struct KindCase {
    FeedKind kind;
    std::string name, id, type, display;
};

// Builds one shot's use of a feed, with ref as the device id that rows() matches against the
// lists. The two zeros stay fixed, which is why expected rows read "Layer 1". state ranks the use:
// 0 is neither, 1 is on Preview, 2 is on Program and adds ", live" to the row.
feeds_table::FeedUse use(std::string ref, std::string shot, std::uint8_t state = 0, FeedKind kind = FeedKind::Camera) {
    return {std::move(ref), kind, {std::move(shot), std::nullopt, 0, 0, state}};
}

// Turns each row into its one-line text, so a case compares names, types, uses, order and row
// count in one go. The second argument of row_line stays false throughout.
std::vector<std::string> lines(const std::vector<feeds_table::FeedRow>& rows) {
    std::vector<std::string> out;
    for (const auto& row : rows) out.push_back(feeds_table::row_line(row, false));
    return out;
}

}  // namespace

TEST(FeedsTable, EachFeedIsNamedAndTypedByTheFirstRuleThatHolds) {
    // The order of the rules shows where a name fits several: "Virtual USB Cam" is Virtual, not
    // USB, and "USB Capture HDMI" is a capture card. A trailing " Camera" is cut whatever its
    // case, but not when nothing would be left, so " Camera" stays whole. An NDI name splits at
    // its first " (" and loses its final ")": "STUDIO (Cam (2))" gives "on STUDIO" and "Cam (2)".
    // Without the closing bracket the full name stays and the type is plain "NDI".
    const std::vector<KindCase> cases{
        {FeedKind::Camera, "FaceTime HD Camera", "0x1420000", "Built-in", "FaceTime HD"},
        {FeedKind::Camera, " Camera", "x", "Other", " Camera"},
        {FeedKind::Camera, "Studio camera", "x", "Other", "Studio"},
        {FeedKind::Camera, "Virtual USB Cam", "x", "Virtual", "Virtual USB Cam"},
        {FeedKind::Camera, "USB Capture HDMI", "x", "Capture card", "USB Capture HDMI"},
        {FeedKind::Camera, "Cam Link 4K", "/dev/video2", "Capture card", "Cam Link 4K"},
        {FeedKind::Camera, "OBS Virtual Camera", "x", "Virtual", "OBS Virtual"},
        {FeedKind::Camera, "Webcam", "\\\\?\\USB#VID_046D&PID_0825", "USB", "Webcam"},
        {FeedKind::Camera, "Jane's iPhone Camera", "x", "Phone", "Jane's iPhone"},
        {FeedKind::Camera, "Integrated Webcam", "x", "Built-in", "Integrated Webcam"},
        {FeedKind::Camera, "PTZ Webcam", "korvane-ptz-stand-in", "Other", "PTZ Webcam"},
        {FeedKind::Ndi, "STUDIO (Cam 1)", "x", "on STUDIO", "Cam 1"},
        {FeedKind::Ndi, "STUDIO (Cam (2))", "x", "on STUDIO", "Cam (2)"},
        {FeedKind::Ndi, "STUDIO (", "x", "NDI", "STUDIO ("},
        {FeedKind::Ndi, "STUDIO (Cam", "x", "NDI", "STUDIO (Cam"},
        {FeedKind::Ndi, "STUDIO ()", "x", "on STUDIO", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(feeds_table::device_kind(c.kind, c.name, c.id), (std::pair{c.type, c.display})) << c.name;
}

TEST(FeedsTable, RowsKeepListedFeedsAndMarkTheOnesShotsUseThatOBSNoLongerLists) {
    // A fixed time rather than the real clock. The first-seen map passed below is empty, so
    // newness plays no part in these rows.
    const auto now = std::chrono::steady_clock::time_point{} + 10h;
    struct Case {
        const char* what;
        // nullopt and an empty list differ: the first means no answer yet, so nothing can be
        // called missing; the second is an answer, so a used camera that isn't in it gets a
        // "missing" row.
        std::optional<feeds_table::DeviceList> cameras, ndi;
        std::vector<feeds_table::FeedUse> uses;
        std::vector<std::string> rows;
    };
    // A use with an empty ref (the placeholder) makes no row. Two uses of the missing "zed" share
    // one row named after the first, "Zed 1", while a listed feed with equal uses shows the later
    // one, "Second". A higher state beats that: "On air" with 2 stays although "Staged" with 1
    // follows it. Missing rows don't follow the order of use either: "abc" comes before "zed",
    // which was used first.
    const std::vector<Case> cases{
        {"a list not given yet has no rows, missing ones neither", std::nullopt, std::nullopt, {use("cam-a", "Host")}, {}},
        {"an empty list: every used camera is missing",
         feeds_table::DeviceList{},
         std::nullopt,
         {use("cam-a", "Host"), use("", "Placeholder")},
         {"📷 Host's feed | — | Host · Layer 1 | missing"}},
        {"two shots of one unlisted camera: one row, after the first of them",
         feeds_table::DeviceList{{"Desk Camera", "desk"}},
         std::nullopt,
         {use("zed", "Zed 1"), use("abc", "Abc 1"), use("zed", "Zed 2")},
         {"📷 Desk Camera | Other | — | listed", "📷 Abc 1's feed | — | Abc 1 · Layer 1 | missing",
          "📷 Zed 1's feed | — | Zed 1 · Layer 1 | missing"}},
        {"Program wins over Preview; of equals the later use",
         feeds_table::DeviceList{{"A", "a"}, {"B", "b"}},
         std::nullopt,
         {use("a", "On air", 2), use("a", "Staged", 1), use("b", "First"), use("b", "Second")},
         {"📷 A | Other | On air · Layer 1, live | listed", "📷 B | Other | Second · Layer 1 | listed"}},
        {"ids match exactly, case and all",
         feeds_table::DeviceList{{"Cam", "ABC"}},
         std::nullopt,
         {use("abc", "Lower")},
         {"📷 Cam | Other | — | listed", "📷 Lower's feed | — | Lower · Layer 1 | missing"}},
        {"cameras first, then NDI sources, each with its missing ones",
         feeds_table::DeviceList{{"Cam", "c"}},
         feeds_table::DeviceList{{"HOST (Slides)", "HOST (Slides)"}},
         {use("HOST (Old)", "Remote", 0, FeedKind::Ndi), use("gone", "Wide")},
         {"📷 Cam | Other | — | listed", "📷 Wide's feed | — | Wide · Layer 1 | missing",
          "📡 HOST (Slides) | on HOST | — | listed", "📡 Remote's feed | — | Remote · Layer 1 | missing"}},
    };
    for (const auto& c : cases) EXPECT_EQ(lines(feeds_table::rows(c.cameras, c.ndi, c.uses, {}, now)), c.rows) << c.what;
}

TEST(FeedsTable, AFeedIsNewForTwoMinutesAfterItFirstAppearedButNotWhenItWasThereAtStart) {
    auto now = std::chrono::steady_clock::time_point{} + 10h;
    feeds_table::FirstSeen seen;
    // The true marks the list found at start, so "desk" is recorded as not new. This call has to
    // come first: the next one lists "desk" again with false, and the earlier record must hold.
    app::note_first_seen(seen, {{"Desk", "desk"}}, true, now);
    app::note_first_seen(seen, {{"Desk", "desk"}, {"Phone", "phone"}}, false, now);
    const feeds_table::DeviceList listed{{"Desk", "desk"}, {"Phone", "phone"}};
    // Captures now and seen by reference, so each call judges the rows by the current values;
    // moving now forward is enough to age the feeds.
    auto is_new = [&] {
        std::vector<bool> out;
        for (const auto& row : feeds_table::rows(listed, std::nullopt, {}, seen, now)) out.push_back(row.is_new);
        return out;
    };
    EXPECT_EQ(is_new(), (std::vector<bool>{false, true}));
    now += 119s;
    EXPECT_EQ(is_new(), (std::vector<bool>{false, true}));
    // Now exactly 120 s after the first sighting. At 119 s the phone was still new, so the two
    // minutes exclude their end.
    now += 1s;
    EXPECT_EQ(is_new(), (std::vector<bool>{false, false}));
    // Listed again after it vanished: its first sighting stands.
    app::note_first_seen(seen, {{"Phone", "phone"}}, false, now);
    // Had the second sighting replaced the first, the phone's age would be 0 s here and it would
    // be new again.
    EXPECT_EQ(is_new(), (std::vector<bool>{false, false}));
}

TEST(FeedsTab, TheShownFeedIsTheChosenOneElseAUsedPtzCameraElseAUsedFeedElseTheFirst) {
    const std::vector<app::FeedListRow> rows{{"A", "a"}, {"B", "b"}, {"C", "c"}, {"D", "d", true}};
    struct Case {
        std::optional<std::string> chosen;
        // Matched to rows by position. The first flag says the feed is a PTZ camera, the second
        // that a shot uses it.
        std::vector<app::FeedFacts> facts;
        std::optional<std::string> shown;
    };
    // PTZ alone doesn't count: in the third case "a" is PTZ but unused and "b" is used but not
    // PTZ, so "c", which is both, wins although it comes later. A chosen id that is no longer in
    // the rows, "gone", is treated as no choice.
    const std::vector<Case> cases{
        {std::nullopt, {{}, {}, {}, {}}, "a"},
        {std::nullopt, {{}, {false, true}, {}, {}}, "b"},
        {std::nullopt, {{true, false}, {false, true}, {true, true}, {}}, "c"},
        {"d", {{}, {}, {true, true}, {}}, "d"},
        {"gone", {{}, {false, true}, {}, {}}, "b"},
    };
    for (const auto& c : cases) EXPECT_EQ(app::feed_to_show(rows, c.chosen, c.facts), c.shown) << c.shown.value_or("-");
    EXPECT_EQ(app::feed_to_show({}, std::nullopt, {}), std::nullopt);
}

TEST(FeedsTab, TheListColumnMakesRoomForThePictureAndTheViewFollowsTheMode) {
    // With a picture width the list gets what is left after it and a gap of 10: 600 - 300 - 10 =
    // 290. For 420 that would be 110, so the minimum of 140 holds.
    EXPECT_FLOAT_EQ(app::feeds_list_width(600, 300.0f), 290);
    EXPECT_FLOAT_EQ(app::feeds_list_width(420, 300.0f), 140);
    // Without a picture width the list takes 24% of the tab, 700 * 0.24 = 168, kept between 140
    // and 220: 2000 would give 480 and 300 would give 72.
    EXPECT_FLOAT_EQ(app::feeds_list_width(700, std::nullopt), 168);
    EXPECT_FLOAT_EQ(app::feeds_list_width(2000, std::nullopt), 220);
    EXPECT_FLOAT_EQ(app::feeds_list_width(300, std::nullopt), 140);
    EXPECT_FALSE(app::feeds_table_view(false, false, false));
    EXPECT_TRUE(app::feeds_table_view(true, false, false));
    EXPECT_FALSE(app::feeds_table_view(true, true, false)) << "a tour from a show without current screens";
    EXPECT_TRUE(app::feeds_table_view(true, true, true));
}

TEST(FeedsTab, ThePtzChipSaysWhereTheCameraPointsOrWhyItStaysPut) {
    ptz::PtzCameraState aimable;
    aimable.pan_range = {-170, 170};
    aimable.tilt_range = {-30, 90};
    // The chip shows pan with its sign turned and both angles rounded to whole degrees: 12.4
    // becomes -12° and -3.6 becomes -4°.
    aimable.pan = 12.4f;
    aimable.tilt = -3.6f;
    ptz::PtzCameraState no_tilt = aimable;
    // Without a tilt range there is no chip at all, even though pan is known.
    no_tilt.tilt_range.reset();
    struct Case {
        std::optional<std::string> failure;
        std::optional<ptz::PtzCameraState> state;
        bool live, moving;
        std::optional<std::string> text;
    };
    // Being live replaces the angles: the chip then says either that the camera is moving or that
    // it is on air. A failure gives a chip even with no state, whereas no state and no failure
    // gives none.
    const std::vector<Case> cases{
        {std::nullopt, aimable, false, false, "✓ Pan -12° · Tilt -4°"},
        {std::nullopt, aimable, true, true, "● Moving live"},
        {std::nullopt, aimable, true, false, "⚠ On air"},
        {std::nullopt, no_tilt, false, false, std::nullopt},
        {std::nullopt, std::nullopt, false, false, std::nullopt},
        {"unplugged", std::nullopt, false, false, "⚠ PTZ"},
    };
    for (const auto& c : cases) {
        const auto chip = app::ptz_chip(c.failure, c.state, c.live, c.moving);
        EXPECT_EQ(chip ? std::optional(chip->text) : std::nullopt, c.text) << c.text.value_or("none");
    }
    EXPECT_EQ(app::ptz_chip("unplugged", std::nullopt, false, false)->hover,
              "Korvane couldn't reach this camera's pan and tilt: unplugged. Check its USB cable; it is asked again when "
              "the show opens.");
}

TEST(FeedsTab, ACuesCameraPlacesArePlaceholdersAndCameraShotsEachOnce) {
    // One layer with a camera shot, a placeholder, a staged camera shot and a video, at shot
    // indexes 0 to 3.
    app::Layer row;
    row.shots.push_back(app::Shot::make("Cam 1", show::SourceType::Camera, "desk"));
    auto placeholder = app::Shot::make("Cam 2", show::SourceType::Image, "");
    // The placeholder's own type is Image; box_wants is what makes it count as a camera place.
    placeholder.box_wants = show::SourceType::Camera;
    row.shots.push_back(placeholder);
    auto staged = app::Shot::make("Stage", show::SourceType::Camera, "desk");
    // Same type and device as "Cam 1", yet a shot with stage_of set is left out.
    staged.stage_of = "guest";
    row.shots.push_back(staged);
    row.shots.push_back(app::Shot::make("Clip", show::SourceType::Video, "/clip.mp4"));
    const std::vector<app::Layer> layers{row};
    // Pairs are layer index, then shot index. The first mention sets the order, so {0, 1} stays
    // ahead of {0, 0}; the repeated {0, 0} goes, and so does {3, 0}, whose layer doesn't exist.
    EXPECT_EQ(app::retain_camera_places({{0, 1}, {0, 0}, {0, 2}, {0, 3}, {0, 0}, {3, 0}}, layers),
              (std::vector<std::pair<std::size_t, std::size_t>>{{0, 1}, {0, 0}}));
}
