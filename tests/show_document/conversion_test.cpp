// Saving a live show into its file form and opening it again: positions made from identifiers,
// positions resolved back, and what names nothing left out or dropped (and counted) rather than
// failing the show.
// Cases name only the fields they are about; the rest keep their defaults.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

#include "app/show/rundown_spec.h"
#include "app/show/show_content.h"
#include "platform/paths.h"
#include "show_records/media_refs.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;
using app::CuePick;
using show::ShotRef;

namespace {

// Builds a row of camera shots in which each name serves both as the shot's name and as its source
// reference. The tests then reach a shot's identifier by its place, so layers[2].shots[1] is the
// shot "e" of three_rows().
app::Layer layer_of(std::initializer_list<const char*> names) {
    app::Layer layer;
    for (const char* name : names) layer.shots.push_back(app::Shot::make(name, show::SourceType::Camera, name));
    return layer;
}

// Three rows: [a b] [c] [d e f].
std::vector<app::Layer> three_rows() { return {layer_of({"a", "b"}), layer_of({"c"}), layer_of({"d", "e", "f"})}; }

}  // namespace

// Checks that from_group turns each identifier into a row and shot index by searching the rows it
// is given. The shot of the Host part is "e", the second in the third row, so it comes out as {2,
// 1}; the banner is "a", so {0, 0}.
TEST(LayoutGroupConversion, SavesShotsByTheirFirstPosition) {
    auto layers = three_rows();
    app::LayoutGroup group;
    group.name = "Group";
    group.preset = "Solo";
    group.layer = 2;
    group.position = 1;
    group.order = {show::LayoutPart(show::LayoutPart::Host{}), show::LayoutPart(show::LayoutPart::Guest{1})};
    group.parts.push_back({.part = show::LayoutPart(show::LayoutPart::Host{}), .shot = layers[2].shots[1].id, .banner = layers[0].shots[0].id});
    // A fresh identifier belongs to no row. The part itself must still be saved with its other
    // fields, which is why in_portrait is set away from its default here and checked afterwards.
    group.parts.push_back({.part = show::LayoutPart(show::LayoutPart::Guest{1}), .shot = app::ShotId::new_v4(), .in_portrait = false});
    group.parts.push_back({.part = show::LayoutPart(show::LayoutPart::CustomN{3})});

    auto spec = show::LayoutShotSpec::from_group(group, layers);
    EXPECT_EQ(spec.name, "Group");
    EXPECT_EQ(spec.preset, "Solo");
    EXPECT_EQ(spec.layer, 2u);
    EXPECT_EQ(spec.position, 1u);
    EXPECT_EQ(spec.order, group.order);
    ASSERT_EQ(spec.parts.size(), 3u);
    EXPECT_EQ(spec.parts[0].shot, (ShotRef{2, 1}));
    EXPECT_EQ(spec.parts[0].banner, (ShotRef{0, 0}));
    // A shot that has left every row is saved as no shot.
    EXPECT_EQ(spec.parts[1].shot, std::nullopt);
    EXPECT_FALSE(spec.parts[1].in_portrait);
    EXPECT_EQ(spec.parts[2].part, show::LayoutPart(show::LayoutPart::CustomN{3}));
    // Without rows nothing resolves.
    EXPECT_EQ(show::LayoutShotSpec::from_group(group, {}).parts[0].shot, std::nullopt);
}

TEST(LayoutGroupConversion, OpeningClampsTheRowAndDropsPositionsThatNameNothing) {
    auto layers = three_rows();
    // Row 7 is past the last of the three rows, so opening clamps it to index 2. The position is
    // left unset and must come back as show::no_position.
    show::LayoutShotSpec spec{.name = "G", .preset = "", .layer = 7};
    // The shot names row 3, one past the last index 2, and is dropped, while the banner {2, 2} is
    // the last valid place of all, the shot "f". Together they fix the upper bound on both sides.
    spec.parts.push_back({.part = show::LayoutPart(show::LayoutPart::Host{}), .shot = ShotRef{3, 0}, .banner = ShotRef{2, 2}});
    // The row exists here but holds only shots 0 to 2, so index 5 is refused by the second half of
    // the check.
    spec.parts.push_back({.part = show::LayoutPart(show::LayoutPart::Screen{}), .shot = ShotRef{2, 5}});
    // The pan goes well beyond one in the first direction and must pass through unchanged, since
    // opening does not clamp it.
    spec.parts.push_back({.part = show::LayoutPart(show::LayoutPart::Title{}), .shot = ShotRef{1, 0}, .portrait_pan = {5.0f, -1.0f}});

    auto group = spec.to_group(layers);
    EXPECT_EQ(group.layer, 2u);
    EXPECT_EQ(group.position, show::no_position);
    EXPECT_EQ(group.parts[0].shot, std::nullopt);
    EXPECT_EQ(group.parts[0].banner, layers[2].shots[2].id);
    EXPECT_EQ(group.parts[1].shot, std::nullopt);
    EXPECT_EQ(group.parts[2].shot, layers[1].shots[0].id);
    EXPECT_EQ(group.parts[2].portrait_pan, (std::array<float, 2>{5.0f, -1.0f}));
    // With no rows there is no last index to clamp to. The answer must be 0, where a plain "size
    // minus one" on an unsigned count would wrap round to a huge value.
    EXPECT_EQ(spec.to_group({}).layer, 0u);

    // Every opening gives the group a new identifier; saving it again gives the same record.
    auto again = spec.to_group(layers);
    EXPECT_NE(group.id, again.id);
    // Identifiers differ between openings, so the comparison is made on the saved form, where only
    // positions count.
    auto resaved = show::LayoutShotSpec::from_group(group, layers);
    EXPECT_EQ(resaved.parts[2].shot, (ShotRef{1, 0}));
    EXPECT_EQ(resaved.layer, 2u);
}

// Checks that cue_to_spec replaces shot, group and cue identifiers by indexes and leaves out the
// entries whose identifier is found nowhere. Each list mixes good entries with unknown ones, so
// the kept ones must also close up in their old order.
TEST(CueConversion, SavingLeavesOutWhatNamesNothing) {
    auto layers = three_rows();
    std::vector<app::LayoutGroup> groups(2);
    std::vector<app::Cue> cues(3);
    // The reference points into the vector, so cues must not grow after this line. The cue has to
    // be part of the list because its runs name other cues by their place in that same list.
    app::Cue& cue = cues[1];
    cue.name = "Open";
    cue.notes = "slow";
    cue.live_guests = true;
    cue.planned_secs = 150;
    cue.background = show::Background::lower(12.0f);
    cue.picks = {{CuePick::Kind::Shot, layers[2].shots[0].id},
                 {CuePick::Kind::Group, groups[1].id},
                 {CuePick::Kind::Shot, app::ShotId::new_v4()},
                 {CuePick::Kind::Group, app::ShotId::new_v4()}};
    cue.ptz = {{layers[1].shots[0].id, 3}, {app::ShotId::new_v4(), 1}};
    // Only the first run can be saved: "b" is at {0, 1} and its target is cue 2. The second has a
    // known shot but an unknown cue, the third a known cue but an unknown shot, so either end
    // missing is enough to leave a run out.
    cue.runs = {{layers[0].shots[1].id, cues[2].id, 2.5f},
                {layers[0].shots[1].id, app::ShotId::new_v4(), 1.0f},
                {app::ShotId::new_v4(), cues[0].id, 1.0f}};

    auto spec = app::cue_to_spec(cue, layers, groups, cues);
    EXPECT_EQ(spec.name, "Open");
    EXPECT_EQ(spec.notes, "slow");
    EXPECT_TRUE(spec.live_guests);
    EXPECT_EQ(spec.planned_secs, 150u);
    EXPECT_EQ(spec.background, show::Background::lower(12.0f));
    EXPECT_EQ(spec.items, (std::vector<show::CueItemSpec>{show::CueItemSpec::of_shot({2, 0}), show::CueItemSpec::of_group(1)}));
    EXPECT_EQ(spec.ptz, (std::vector<show::CuePtzSpec>{{{1, 0}, 3}}));
    EXPECT_EQ(spec.runs, (std::vector<show::MusicRunSpec>{{{0, 1}, 2, 2.5f}}));
}

TEST(CueConversion, OpeningCountsDroppedPicksAndResolvesRunsAgainstTheWholeRundown) {
    auto layers = three_rows();
    std::vector<app::LayoutGroup> groups(1);
    show::CueListSpec list{"Sunday", {}};
    show::CueSpec first{.name = "One"};
    // Two of the five picks resolve: shot {0, 1} and group 0. Row 1 has a single shot, so {1, 1}
    // fails; there is no row 9; and with one group, index 1 is out of range.
    first.items = {show::CueItemSpec::of_shot({0, 1}), show::CueItemSpec::of_shot({1, 1}), show::CueItemSpec::of_shot({9, 0}),
                   show::CueItemSpec::of_group(0), show::CueItemSpec::of_group(1)};
    first.ptz = {{{2, 2}, 4}, {{2, 3}, 1}};
    // A run may point at a later cue; one that names no cue or no shot is dropped.
    first.runs = {{{0, 0}, 1, 0.5f}, {{0, 0}, 2, 1.0f}, {{5, 0}, 0, 1.0f}};
    list.cues = {first, show::CueSpec{.name = "Two"}};

    auto rundown = app::rundown_from_spec(list, layers, groups);
    EXPECT_EQ(rundown.name, "Sunday");
    ASSERT_EQ(rundown.cues.size(), 2u);
    const app::Cue& cue = rundown.cues[0];
    EXPECT_EQ(cue.picks, (std::vector<CuePick>{{CuePick::Kind::Shot, layers[0].shots[1].id},
                                                {CuePick::Kind::Group, groups[0].id}}));
    // The three failed picks are counted. The camera preset and the two runs dropped from the same
    // cue do not add to this number.
    EXPECT_EQ(cue.dropped_picks, 3u);
    EXPECT_EQ(cue.ptz, (std::vector<app::CameraPreset>{{layers[2].shots[2].id, 4}}));
    EXPECT_EQ(cue.runs, (std::vector<app::SongRun>{{layers[0].shots[0].id, rundown.cues[1].id, 0.5f}}));
    EXPECT_EQ(rundown.cues[1].dropped_picks, 0u);
    // New identifiers at every opening.
    auto again = app::rundown_from_spec(list, layers, groups);
    EXPECT_NE(again.id, rundown.id);
    EXPECT_NE(again.cues[0].id, rundown.cues[0].id);
}

TEST(ShowContentConversion, OlderSingleCueListBecomesRundownOne) {
    show::ProjectFile file;
    file.cues = {show::CueSpec{.name = "Intro"}};
    auto opened = app::open_project_file(file, std::nullopt);
    ASSERT_EQ(opened.content.rundowns.size(), 1u);
    EXPECT_EQ(opened.content.rundowns[0].name, "Rundown 1");
    EXPECT_EQ(opened.content.rundowns[0].cues[0].name, "Intro");

    // With rundowns present, the older list is not used.
    file.cue_lists = {show::CueListSpec{"Main", {}}};
    opened = app::open_project_file(file, std::nullopt);
    ASSERT_EQ(opened.content.rundowns.size(), 1u);
    EXPECT_EQ(opened.content.rundowns[0].name, "Main");
    // An entirely empty document gives no rundown at all, so the default "Rundown 1" appears only
    // when the older list holds cues.
    EXPECT_TRUE(app::open_project_file(show::ProjectFile{}, std::nullopt).content.rundowns.empty());
}

// Takes a live show through build_project_file, open_project_file and build_project_file again.
// The two files are compared rather than the two shows, because opening hands out new identifiers
// and the live forms would never be equal.
TEST(ShowContentConversion, OpeningAndSavingAgainGivesTheSameDocument) {
    app::ShowContent live;
    live.layers = three_rows();
    live.layers[0].name = "Layer 1";
    live.layers[0].priority = -2;
    live.layers[1].audio = true;
    live.layers[1].audio_rank = 1;
    live.layout = "Solo";
    live.destinations = {korvane::Uuid::new_v4()};
    live.portrait_background = show::Rgb{10, 20, 30};
    app::LayoutGroup group;
    group.name = "G";
    group.parts.push_back({.part = show::LayoutPart(show::LayoutPart::Host{}), .shot = live.layers[2].shots[1].id});
    // The copy keeps the identifier of the local group, so the pick made from group.id below still
    // finds it in the show. The same holds for the cue identifiers when the rundown is copied in.
    live.layout_groups.push_back(group);
    app::Rundown rundown;
    rundown.name = "Rundown 1";
    rundown.cues.resize(2);
    rundown.cues[0].picks = {{CuePick::Kind::Group, group.id}, {CuePick::Kind::Shot, live.layers[0].shots[0].id}};
    rundown.cues[0].runs = {{live.layers[1].shots[0].id, rundown.cues[1].id, 3.0f}};
    live.rundowns.push_back(rundown);
    live.tour = {show::Step{.area = "rows_panel"}};

    auto file = app::build_project_file(live, std::nullopt);
    EXPECT_EQ(file.version, 1u);
    EXPECT_TRUE(file.cues.empty());
    ASSERT_EQ(file.cue_lists.size(), 1u);
    EXPECT_EQ(file.cue_lists[0].cues[0].items,
              (std::vector<show::CueItemSpec>{show::CueItemSpec::of_group(0), show::CueItemSpec::of_shot({0, 0})}));
    EXPECT_EQ(file.destinations, live.destinations);

    auto opened = app::open_project_file(file, std::nullopt);
    EXPECT_EQ(opened.dropped_picks, 0u);
    EXPECT_EQ(app::build_project_file(opened.content, std::nullopt), file);

    // A show with no destinations chosen still writes the list, empty.
    live.destinations.clear();
    EXPECT_EQ(app::build_project_file(live, std::nullopt).destinations, std::vector<korvane::Uuid>{});
}

TEST(ShowContentConversion, OpeningCountsDroppedPicksNotAnError) {
    show::ProjectFile file;
    // The one row has no shots, so the reference {0, 0} finds its row but no shot in it.
    file.layers.resize(1);
    show::CueSpec cue{.name = "Bad"};
    cue.items = {show::CueItemSpec::of_shot({0, 0}), show::CueItemSpec::of_group(4)};
    cue.runs = {{{0, 0}, 9, 1.0f}};
    file.cue_lists = {show::CueListSpec{"R", {cue}}};
    auto opened = app::open_project_file(file, std::nullopt);
    // The missing shot and the missing group make two. The run to cue 9 is dropped as well but is
    // not a pick, so it does not raise the count to three.
    EXPECT_EQ(opened.dropped_picks, 2u);
    EXPECT_EQ(opened.content.rundowns[0].cues[0].dropped_picks, 2u);
    EXPECT_TRUE(opened.content.rundowns[0].cues[0].runs.empty());
}

// Gives the tests an isolated home with a cache folder and a media folder under it. Members are
// initialised in the order they are declared, so home has to stay first: both paths depend on it.
class ShotMediaConversion : public testing::Test {
protected:
    test_support::IsolatedHome home;
    fs::path cache = paths::app_cache_dir();
    fs::path base = home.path() / "media" / "Sunday";

    show::ShotSpec spec_of(show::SourceType kind, std::string ref) {
        show::ShotSpec spec;
        spec.name = "shot";
        spec.source_type = kind;
        spec.source_ref = std::move(ref);
        return spec;
    }
};

TEST_F(ShotMediaConversion, MediaReferencesResolveOnlyForMediaShots) {
    EXPECT_EQ(spec_of(show::SourceType::Video, "clips/a.mov").to_shot(base).source_ref, (base / "clips/a.mov").string());
    EXPECT_EQ(spec_of(show::SourceType::Image, "cache:thumbs/a.png").to_shot(base).source_ref, (cache / "thumbs/a.png").string());
    EXPECT_EQ(spec_of(show::SourceType::Image, "/pics/a.png").to_shot(base).source_ref, "/pics/a.png");
    // A camera's reference is a device, not a file.
    EXPECT_EQ(spec_of(show::SourceType::Camera, "clips/a.mov").to_shot(base).source_ref, "clips/a.mov");
    auto sound = spec_of(show::SourceType::Audio, "song.mp3");
    EXPECT_EQ(sound.to_shot(base).source_ref, (base / "song.mp3").string());
    // An audio shot that captures from a microphone names a device, so the same text is no longer
    // joined to the media folder. The source type alone does not decide it.
    sound.audio_capture_mode = show::AudioCaptureMode::MicInput;
    EXPECT_EQ(sound.to_shot(base).source_ref, "song.mp3");

    auto video = spec_of(show::SourceType::Video, "a.mov");
    video.original_source_ref = "cache:orig/a.mov";
    // The original reference and the path of each slide follow the same rules as source_ref, so a
    // show that is moved takes them along too.
    video.slideshow.slides.push_back({.path = "s/1.png", .secs = 5.0f});
    auto shot = video.to_shot(base);
    EXPECT_EQ(shot.original_source_ref, (cache / "orig/a.mov").string());
    EXPECT_EQ(shot.slideshow.slides[0].path, (base / "s/1.png").string());
}

TEST_F(ShotMediaConversion, HostileReferencesBecomeMissingMediaAndAreCounted) {
    std::size_t refused = 0;
    for (const char* hostile : {"cache:../../x", "../../etc/passwd", "clips/../../../x"}) {
        // The count is added to and not set: one variable goes through all three calls and ends at
        // 3. A refused reference leaves an empty string in the shot instead of stopping the
        // opening.
        auto shot = spec_of(show::SourceType::Video, hostile).to_shot(base, &refused);
        EXPECT_EQ(shot.source_ref, "") << hostile;
    }
    EXPECT_EQ(refused, 3u);
}

TEST_F(ShotMediaConversion, SavingStoresCacheAndBaseRelativeReferences) {
    auto shot = app::Shot::make("v", show::SourceType::Video, (base / "clips" / "a.mov").string());
    EXPECT_EQ(shot.to_spec(base).source_ref, "clips/a.mov");
    shot.source_ref = (cache / "thumbs" / "a.png").string();
    EXPECT_EQ(shot.to_spec(base).source_ref, "cache:thumbs/a.png");
    shot.source_ref = "/elsewhere/a.mov";
    EXPECT_EQ(shot.to_spec(base).source_ref, "/elsewhere/a.mov");
    // A relative reference with backslashes is stored with forward slashes, so the saved form does
    // not depend on which kind it was written with.
    shot.source_ref = "clips\\a.mov";
    EXPECT_EQ(shot.to_spec(base).source_ref, "clips/a.mov");
    // A round trip through the file form lands on the same file.
    shot.source_ref = (base / "b.mov").string();
    EXPECT_EQ(shot.to_spec(base).to_shot(base).source_ref, shot.source_ref);
    // Non-media shots keep their reference as it is; a lone shot has no names_at (only the whole
    // show knows the positions it stores).
    auto camera = app::Shot::make("cam", show::SourceType::Camera, "/dev/video0");
    EXPECT_EQ(camera.to_spec(base).source_ref, "/dev/video0");
    EXPECT_EQ(camera.to_spec(base).names_at, std::nullopt);
}

// Paths already in normal form are placed by comparing text; the others piece by piece. Both
// must land where the pieces say.
TEST(MediaReferenceStoring, PlainAndUntidyPathsArePlacedAlike) {
    // One path, the media folder it is stored against, and the text expected in the file. The
    // cache root is "/c" in all the cases, so a path under it gains the "cache:" prefix.
    struct Case { const char* path; const char* base; std::string stored; };
    const Case cases[] = {
        {"/m/Sunday/clips/a.mov", "/m/Sunday", "clips/a.mov"},
        {"/m/Sunday", "/m/Sunday", ""},
        {"/m/Sunday2/a.mov", "/m/Sunday", "/m/Sunday2/a.mov"},
        {"/m/Sun", "/m/Sunday", "/m/Sun"},
        {"/m/Sunday/./clips/a.mov", "/m/Sunday", "clips/a.mov"},
        {"/m//Sunday/a.mov", "/m/Sunday", "a.mov"},
        {"/m/x/../Sunday/a.mov", "/m/Sunday", "a.mov"},
        {"/m/Sunday/clips/a.mov", "/m/Sunday/", "clips/a.mov"},
        {"/m/Sunday/clips/a.mov", "/m/./Sunday", "clips/a.mov"},
        {"/c/thumbs/a.png", "/m/Sunday", "cache:thumbs/a.png"},
        {"/c/../m/Sunday/a.png", "/m/Sunday", "a.png"},
        {"clips\\a.mov", "/m/Sunday", "clips/a.mov"},
    };
    for (const auto& c : cases) {
        // The prepared Storer and the one-call store must give the same text for each case. A
        // change made to only one of them shows up here.
        const show::media_refs::Storer store("/c", std::filesystem::path(c.base));
        EXPECT_EQ(store(c.path), c.stored) << c.path << " against " << c.base;
        EXPECT_EQ(show::media_refs::store(c.path, "/c", std::filesystem::path(c.base)), c.stored) << c.path;
    }
    // Without a media folder there is nothing to be relative to, so the absolute path is kept
    // whole.
    EXPECT_EQ(show::media_refs::Storer("/c", std::nullopt)("/m/Sunday/a.mov"), "/m/Sunday/a.mov");
}

TEST(ShotConversion, CropSelectionFallsBackToTheCrop) {
    show::ShotSpec spec;
    spec.source_type = show::SourceType::Camera;
    spec.crop = show::Crop{.left = 10, .right = 0, .top = 5, .bottom = 0};
    // No selection was given, so the shot takes over the crop itself. Once one is set, as below,
    // it wins over the crop.
    EXPECT_EQ(spec.to_shot(std::nullopt).crop_selection, spec.crop);
    spec.crop_selection = show::Crop{.left = 1, .right = 1, .top = 1, .bottom = 1};
    EXPECT_EQ(spec.to_shot(std::nullopt).crop_selection, spec.crop_selection);
}

TEST(ShotConversion, PtzNamesBlankMeansUnicodeWhiteSpaceOnly) {
    EXPECT_TRUE(show::ShotSpec::ptz_names_blank({"", " ", "\t", "\u00a0", "\u3000 "}));
    // One name with a visible character among the five is enough to make the list count as not
    // blank, even with spaces around it.
    EXPECT_FALSE(show::ShotSpec::ptz_names_blank({"", "", "", "", " x "}));
}
