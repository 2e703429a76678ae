// Shots realised in a real OBS: colour, picture, video, title and lower third created in both show
// scenes, placed, faded and masked, updated and removed; leftovers swept. Checked with an
// independent client.
#include "shots_fixture.h"

#include "obs/hosted_pages.h"
#include "obs/shots/reconcile.h"
#include "page_host/page_host.h"
#include "obs/shots/shot_batch.h"
#include "obs/shots/shot_jobs.h"
#include "obs/shots/shot_updates.h"
#include "show_records/text_limits.h"
#include "support/elsewhere_page.h"
#include "support/eventually.h"
#include "support/media_fixtures.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <stb_image.h>

#include <chrono>
#include <map>
#include <thread>

namespace {

using shots_test::Reports;
using shots_test::ShotsInObs;

TEST_F(ShotsInObs, ColourShotIsMadeOnceHiddenInBothScenesAndPlacedWhereItsPlacementSays) {
    auto shot = shot_of(show::SourceType::Image, "Red box", 0x11);
    shot.image_mode = show::ImageMode::SolidColor;
    shot.solid_color = {255, 0, 0};
    shot.placement = show::Placement::Corner{show::Corner::TopLeft, 0.25f, {20.0f, 20.0f}};
    auto first = create(shot);
    auto second = create(shot);  // created twice gives the same items
    EXPECT_EQ(first.item_a, second.item_a);
    EXPECT_EQ(first.item_b, second.item_b);
    EXPECT_EQ(items_of("Korvane A", shot.input_name), 1);
    EXPECT_EQ(items_of("Korvane B", shot.input_name), 1);
    EXPECT_FALSE(inspect->call("GetSceneItemEnabled", {{"sceneName", "Korvane A"}, {"sceneItemId", first.item_a}})
                     ["sceneItemEnabled"]
                         .get<bool>());
    auto settings = inspect->call("GetInputSettings", {{"inputName", shot.input_name}});
    EXPECT_EQ(settings["inputKind"], "color_source_v3");
    EXPECT_EQ(settings["inputSettings"]["color"].get<std::uint32_t>(), 0xFF0000FFu);

    for (const char* scene : {"Korvane A", "Korvane B"}) {
        auto t = transform(scene, scene == std::string("Korvane A") ? first.item_a : first.item_b);
        EXPECT_FLOAT_EQ(t["positionX"].get<float>(), 20.0f);
        EXPECT_FLOAT_EQ(t["positionY"].get<float>(), 20.0f);
        EXPECT_EQ(t["alignment"], 5);
        EXPECT_EQ(t["boundsType"], "OBS_BOUNDS_SCALE_INNER");
        EXPECT_FLOAT_EQ(t["boundsWidth"].get<float>(), 480.0f);
        EXPECT_FLOAT_EQ(t["boundsHeight"].get<float>(), 270.0f);
    }

    // Shown in "Korvane A", a screenshot has it red in the top-left box and black elsewhere.
    inspect->call("SetSceneItemEnabled", {{"sceneName", "Korvane A"}, {"sceneItemId", first.item_a}, {"sceneItemEnabled", true}});
    // OBS draws the shown item in its next frames, later on a loaded machine.
    struct Look { int box_red = -1, box_green = -1, rest_red = -1; };
    auto look = [&] {
        auto shot_png = inspect->call("GetSourceScreenshot", {{"sourceName", "Korvane A"}, {"imageFormat", "png"},
                                                              {"imageWidth", 192}, {"imageHeight", 108}})["imageData"]
                            .get<std::string>();
        auto base64 = shot_png.substr(shot_png.find(',') + 1);
        std::vector<unsigned char> bytes(base64.size());
        int length = EVP_DecodeBlock(bytes.data(), reinterpret_cast<const unsigned char*>(base64.data()),
                                     static_cast<int>(base64.size()));
        Look seen;
        int w = 0, h = 0, n = 0;
        auto* pixels = length > 0 ? stbi_load_from_memory(bytes.data(), length, &w, &h, &n, 4) : nullptr;
        if (!pixels) return seen;
        auto at = [&](int x, int y) { return pixels + (static_cast<std::size_t>(y) * w + x) * 4; };
        // Inside the box (canvas 20..500 × 20..290 → 2..50 × 2..29), and the rest of the frame.
        seen = {at(20, 15)[0], at(20, 15)[1], at(120, 70)[0]};
        stbi_image_free(pixels);
        return seen;
    };
    Look seen;
    test_support::eventually([&] {
        seen = look();
        return seen.box_red > 200 && seen.box_green >= 0 && seen.box_green < 60 && seen.rest_red >= 0 && seen.rest_red < 40;
    }, 20s);
    EXPECT_GT(seen.box_red, 200);
    EXPECT_GE(seen.box_green, 0);
    EXPECT_LT(seen.box_green, 60);
    EXPECT_GE(seen.rest_red, 0);
    EXPECT_LT(seen.rest_red, 40);  // the rest of the frame shows nothing
}

TEST_F(ShotsInObs, VideoFillsTheFrameCroppedToItsAspectThenFadesAndLosesItsLook) {
    auto clip = (media->path() / "clip.mp4").string();
    std::string command = "ffmpeg -loglevel error -y -f lavfi -i testsrc=size=1440x1080:rate=10 -t 1 -pix_fmt yuv420p '" +
                          clip + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    auto shot = shot_of(show::SourceType::Video, "Clip", 0x22);
    shot.source_ref = clip;
    shot.placement = show::Placement::Fullscreen{};
    shot.opacity = 0.5f;
    shot.mask_picture = write_png("mask.png", 64, 36, {255, 255, 255, 255});
    shot.mask_line_pictures = std::pair{write_png("under.png", 64, 36, {255, 255, 255, 255}),
                                        write_png("line.png", 64, 36, {0, 0, 0, 0})};
    shot.volume = 0.5f;
    shot.audio_monitor = show::AudioMonitor::MonitorOnly;
    auto made = create(shot);
    auto t = transform("Korvane B", made.item_b);
    EXPECT_FLOAT_EQ(t["positionX"].get<float>(), 960.0f);
    EXPECT_EQ(t["alignment"], 0);
    EXPECT_EQ(t["boundsType"], "OBS_BOUNDS_SCALE_OUTER");
    // A hidden video has not told OBS its size yet: the fill crop comes with the look once it shows.
    inspect->call("SetSceneItemEnabled", {{"sceneName", "Korvane B"}, {"sceneItemId", made.item_b}, {"sceneItemEnabled", true}});
    inspect->call("SetCurrentProgramScene", {{"sceneName", "Korvane B"}});
    inspect->call("TriggerMediaInputAction", {{"inputName", shot.input_name}, {"mediaAction", "OBS_WEBSOCKET_MEDIA_INPUT_ACTION_RESTART"}});
    // Once the video plays, OBS knows its size.
    EXPECT_TRUE(test_support::eventually([&] { return transform("Korvane B", made.item_b).value("sourceWidth", 0.0) > 0; }, 20s));
    obs::apply_shot_look(*obs_handle, shot, {1}, std::nullopt, false);
    EXPECT_TRUE(settle().errors.empty());
    t = transform("Korvane B", made.item_b);
    EXPECT_EQ(t["cropTop"], 135);
    EXPECT_EQ(t["cropBottom"], 135);
    EXPECT_EQ(t["cropLeft"], 0);
    inspect->call("SetCurrentProgramScene", {{"sceneName", "Korvane A"}});
    EXPECT_EQ(filters(shot.input_name), (std::vector<std::string>{"Opacity", "Mask", "Mask line 1", "Mask line 2"}));
    EXPECT_FLOAT_EQ(filter_settings(shot.input_name, "Opacity")["opacity"].get<float>(), 0.5f);
    EXPECT_EQ(filter_settings(shot.input_name, "Mask")["image_path"], *shot.mask_picture);
    EXPECT_EQ(inspect->call("GetInputAudioMonitorType", {{"inputName", shot.input_name}})["monitorType"],
              "OBS_MONITORING_TYPE_MONITOR_ONLY");
    EXPECT_NEAR(inspect->call("GetInputVolume", {{"inputName", shot.input_name}})["inputVolumeMul"].get<double>(), 0.5, 1e-6);

    // Updated: opaque, no mask, looping; the same items, the look filters gone.
    shot.opacity = 1.0f;
    shot.mask_picture.reset();
    shot.mask_line_pictures.reset();
    shot.looping = true;
    auto again = create(shot);
    EXPECT_EQ(again.item_a, made.item_a);
    EXPECT_TRUE(filters(shot.input_name).empty());
    EXPECT_EQ(inspect->call("GetInputSettings", {{"inputName", shot.input_name}})["inputSettings"]["looping"], true);

    obs::remove_shot(*obs_handle, shot.input_name, shot.item_a, shot.item_b);
    auto removed = settle();
    EXPECT_TRUE(removed.errors.empty());
    EXPECT_FALSE(input_exists(shot.input_name));
    EXPECT_EQ(items_of("Korvane A", shot.input_name), 0);
}

// A video OBS doesn't know the size of yet can't be cut to its box: it overflows it evenly, so
// that it sits, and grows, around the box's centre; once OBS knows its size it is cut to it.
TEST_F(ShotsInObs, AnUncutVideoInABoxSitsAroundTheBoxsCentreUntilItIsCut) {
    const auto clip = (media->path() / "four-by-three.mp4").string();
    library_test::make_clip(clip, 1440, 1080, 1);
    auto shot = shot_of(show::SourceType::Video, "Boxed", 0x55);
    shot.source_ref = clip;
    shot.placement = show::Placement::Custom{0.1f, 0.1f, 0.5f, 0.5f};
    auto made = create(shot);
    auto t = transform("Korvane B", made.item_b);
    EXPECT_EQ(t["alignment"], 5) << "placed by its top left corner";
    EXPECT_FLOAT_EQ(t["positionX"].get<float>(), 192.0f);
    EXPECT_FLOAT_EQ(t["boundsWidth"].get<float>(), 960.0f);
    EXPECT_EQ(t["boundsType"], "OBS_BOUNDS_SCALE_OUTER");
    // A new input's size is read while it loads: where OBS already knew it, the video is cut at once.
    if (t["cropTop"] == 0) {
        EXPECT_EQ(t["boundsAlignment"], 0) << "uncut, centred in its box";
    } else {
        EXPECT_EQ(t["cropTop"], 135) << "cut to the box's 16:9";
        EXPECT_EQ(t["boundsAlignment"], 5) << "cut, it fills its box from its corner as placed";
    }

    inspect->call("SetSceneItemEnabled", {{"sceneName", "Korvane B"}, {"sceneItemId", made.item_b}, {"sceneItemEnabled", true}});
    inspect->call("SetCurrentProgramScene", {{"sceneName", "Korvane B"}});
    // OBS's UI thread makes the switch later; going on air restarts the video, blanking its size.
    ASSERT_TRUE(test_support::eventually([&] {
        return inspect->call("GetCurrentProgramScene", Json::object())["currentProgramSceneName"] == "Korvane B";
    }, 10s));
    const auto showing = [&] {
        return test_support::eventually(
            [&] { return transform("Korvane B", made.item_b)["sourceWidth"].get<double>() > 0; }, 10s);
    };
    inspect->call("TriggerMediaInputAction", {{"inputName", shot.input_name}, {"mediaAction", "OBS_WEBSOCKET_MEDIA_INPUT_ACTION_RESTART"}});
    ASSERT_TRUE(showing()) << "showing, the video tells OBS its size";
    // A loaded OBS may still blank it once more as the restart lands: the look, given again once it
    // shows, must then cut it.
    for (int attempt = 0; attempt < 3; ++attempt) {
        obs::apply_shot_look(*obs_handle, shot, {1}, std::nullopt, false);
        EXPECT_TRUE(settle().errors.empty());
        t = transform("Korvane B", made.item_b);
        if (t["cropTop"] != 0 || !showing()) break;
    }
    inspect->call("SetCurrentProgramScene", {{"sceneName", "Korvane A"}});
    EXPECT_EQ(t["cropTop"], 135) << "cut to the box's 16:9";
    EXPECT_EQ(t["cropBottom"], 135);
    EXPECT_EQ(t["boundsAlignment"], 5) << "cut, it fills its box from its corner as placed";
}

TEST_F(ShotsInObs, PictureAndTitleArePlacedAsBoxAndAsScaledText) {
    auto image = shot_of(show::SourceType::Image, "Logo", 0x33);
    image.source_ref = write_png("logo.png", 400, 400, {0, 0, 255, 255});
    image.placement = show::Placement::Custom{0.5f, 0.5f, 0.25f, 0.25f};
    image.crop_fractions = show::CropFraction{0.1f, 0.1f, 0.1f, 0.1f};
    auto picture = create(image);
    auto t = transform("Korvane A", picture.item_a);
    EXPECT_FLOAT_EQ(t["positionX"].get<float>(), 960.0f);
    EXPECT_FLOAT_EQ(t["positionY"].get<float>(), 540.0f);
    EXPECT_EQ(t["alignment"], 5);
    EXPECT_EQ(t["cropLeft"], 40);
    EXPECT_EQ(t["cropBottom"], 40);

    auto title = shot_of(show::SourceType::Title, "Welcome", 0x44);
    title.source_ref = "Welcome to the show";
    title.placement = show::Placement::Corner{show::Corner::BottomRight, 0.25f, {20.0f, 20.0f}};
    auto text = create(title);
    auto tt = transform("Korvane B", text.item_b);
    EXPECT_EQ(tt["alignment"], 0);
    EXPECT_EQ(tt["boundsType"], "OBS_BOUNDS_NONE");
    EXPECT_FLOAT_EQ(tt["scaleX"].get<float>(), 0.25f);
    EXPECT_FLOAT_EQ(tt["positionX"].get<float>(), 1920.0f - 20.0f - 240.0f);
    EXPECT_EQ(inspect->call("GetInputSettings", {{"inputName", title.input_name}})["inputSettings"]["text"],
              "Welcome to the show");
}

TEST_F(ShotsInObs, LowerThirdIsABandWithTextCentredOnItAndRoundedCorners) {
    auto shot = shot_of(show::SourceType::LowerThird, "Speaker", 0x55);
    shot.source_ref = write_png("band.png", 1000, 100, {88, 70, 140, 255});
    shot.placement = show::Placement::LowerThird{};
    shot.lower_third_text = "Ada Lovelace";
    shot.opacity = 0.8f;
    shot.banner.corners = 0.05f;
    auto made = create(shot);
    ASSERT_TRUE(made.second_item_a && made.second_item_b);
    auto band = transform("Korvane A", *made.second_item_a);
    EXPECT_FLOAT_EQ(band["positionX"].get<float>(), 960.0f);
    EXPECT_FLOAT_EQ(band["positionY"].get<float>(), 972.0f);
    EXPECT_EQ(band["alignment"], 8);
    EXPECT_EQ(band["boundsType"], "OBS_BOUNDS_SCALE_OUTER");
    EXPECT_NEAR(band["boundsHeight"].get<float>(), 194.4f, 0.01f);
    auto text = transform("Korvane B", made.item_b);
    EXPECT_FLOAT_EQ(text["positionX"].get<float>(), 960.0f);
    EXPECT_NEAR(text["positionY"].get<float>(), 874.8f, 0.01f);
    EXPECT_EQ(text["alignment"], 0);
    EXPECT_EQ(text["boundsType"], "OBS_BOUNDS_NONE");
    EXPECT_EQ(filters(shot.second_input_name), (std::vector<std::string>{"Opacity", "Rounded Corners"}));

    obs::remove_shot(*obs_handle, shot.input_name, shot.item_a, shot.item_b,
                     obs::SecondInput{shot.second_input_name, shot.second_item_a, shot.second_item_b});
    auto removed = settle();
    EXPECT_TRUE(removed.errors.empty());
    EXPECT_FALSE(input_exists(shot.input_name));
    EXPECT_FALSE(input_exists(shot.second_input_name));
}

// Debian's OBS has no browser source, so web pages run in Korvane's page host; run as root (the
// tests), a page on another computer and scrolling words with no page yet are refused, each with
// its reason and its red status line (Korvane's, not OBS's), nothing of theirs reaches OBS, and the show goes on.
TEST_F(ShotsInObs, WebPagesThePageHostCannotShowAreRefusedAndTheShowGoesOn) {
    ASSERT_FALSE(obs_handle->input_kinds().contains(obs::InputRole::BrowserSource));
    auto page = shot_of(show::SourceType::BrowserSource, "Page", 0x66);
    page.source_ref = test_support::elsewhere_page;
    obs::create_shot(*obs_handle, page);
    auto words = shot_of(show::SourceType::ScrollText, "Words", 0x68);
    words.source_ref = "Line one";
    obs::create_shots(*obs_handle, {words});
    auto colour = shot_of(show::SourceType::Image, "After", 0x67);
    colour.image_mode = show::ImageMode::SolidColor;
    obs::create_shot(*obs_handle, colour);
    auto reports = settle();
    std::vector<std::pair<obs::ShotId, std::string>> refused;
    for (const auto& event : reports.all)
        if (auto* r = std::get_if<obs::ui_event::ShotRefused>(&event)) refused.emplace_back(r->shot, r->reason);
    const std::string remote = "web page \"" + std::string(test_support::elsewhere_page) +
                               "\" not loaded: Korvane runs as root, so its browser runs without a sandbox and loads "
                               "only pages on this computer (127.0.0.1)";
    const std::string empty = "the page has nothing to show yet";
    std::vector<std::string> refusals;  // the status lines of the shots refused
    for (const auto& status : reports.statuses)
        if (status.starts_with("Shot '")) refusals.push_back(status);
    EXPECT_FALSE(input_exists(words.input_name));
    if (obs_handle->hosted_pages()->host->own_user()) {
        // The pages run as a user of their own, sandboxed: a page of another computer is made.
        EXPECT_EQ(refused, (std::vector<std::pair<obs::ShotId, std::string>>{{words.id, empty}}));
        EXPECT_TRUE(reports.errors.empty()) << "Korvane's own refusals aren't OBS's errors";
        EXPECT_EQ(refusals, (std::vector<std::string>{"Shot 'Words' can't be shown: " + empty}));
        EXPECT_EQ(reports.created.size(), 2u);
        obs::remove_shot(*obs_handle, page.input_name, std::nullopt, std::nullopt);
        settle();
        return;
    }
    EXPECT_EQ(refused, (std::vector<std::pair<obs::ShotId, std::string>>{{page.id, remote}, {words.id, empty}}));
    EXPECT_TRUE(reports.errors.empty()) << "Korvane's own refusals aren't OBS's errors";
    EXPECT_EQ(refusals,
              (std::vector<std::string>{"Shot 'Page' can't be shown: " + remote, "Shot 'Words' can't be shown: " + empty}));
    ASSERT_EQ(reports.created.size(), 1u);
    EXPECT_EQ(reports.created[0].shot, colour.id);
    EXPECT_FALSE(input_exists(page.input_name));
}

// A build OBS fails is a refusal too: the shot says why instead of waiting to be made.
TEST_F(ShotsInObs, AShotWhoseBuildFailsIsRefusedWithOBSsReason) {
    auto clip = shot_of(show::SourceType::Video, "Clip", 0x69);
    clip.source_ref = "/nowhere/clip.mp4";
    clip.input_name.clear();  // OBS takes no input without a name
    obs::create_shot(*obs_handle, clip);
    auto reports = settle();
    EXPECT_TRUE(reports.created.empty());
    ASSERT_EQ(reports.errors.size(), 1u);
    std::optional<std::string> reason;
    for (const auto& event : reports.all)
        if (auto* r = std::get_if<obs::ui_event::ShotRefused>(&event); r && r->shot == clip.id) reason = r->reason;
    ASSERT_TRUE(reason);
    EXPECT_FALSE(reason->empty());
    EXPECT_EQ(reports.errors[0], "create shot 'Clip': " + *reason);
}

// Words more than OBS's text source can draw (it takes gigabytes for a megabyte of words, and one
// texture for the whole picture) never reach OBS: a new title is refused with the reason, an edit
// leaves OBS the words it has, and the status line says which shot and why. Words that fit go.
TEST_F(ShotsInObs, WordsMoreThanOBSCanDrawAreNeverSent) {
    auto long_words = shot_of(show::SourceType::Title, "Credits", 0x6a);
    long_words.source_ref = std::string(show::longest_text, 'w');
    auto tall = shot_of(show::SourceType::LowerThird, "", 0x6b);
    tall.source_ref = write_png("band.png", 1000, 100, {88, 70, 140, 255});
    tall.placement = show::Placement::LowerThird{};
    for (int line = 0; line < 400; ++line) tall.lower_third_text += "line\n";
    // 200 lines of 250 characters make a picture OBS could hold (8,000 × 12,800 pixels): only
    // their count stops them.
    auto roll = shot_of(show::SourceType::Title, "Roll", 0x6d);
    for (int line = 0; line < 200; ++line) roll.source_ref += (line > 0 ? "\n" : "") + std::string(250, 'w');
    obs::create_shot(*obs_handle, long_words);
    obs::create_shot(*obs_handle, tall);
    obs::create_shot(*obs_handle, roll);
    auto reports = settle();
    std::map<obs::ShotId, std::string> refused;
    for (const auto& event : reports.all)
        if (auto* r = std::get_if<obs::ui_event::ShotRefused>(&event)) refused[r->shot] = r->reason;
    ASSERT_EQ(refused.size(), 3u);
    EXPECT_EQ(refused[long_words.id],
              "these words are more than OBS can draw (1048576 characters; at most 10000). Shorten them.");
    EXPECT_TRUE(refused[tall.id].starts_with("these words would make a picture of about")) << refused[tall.id];
    EXPECT_EQ(refused[roll.id], "these words are more than OBS can draw (50199 characters; at most 10000). Shorten them.");
    EXPECT_EQ(reports.statuses, (std::vector<std::string>{"Title \"Credits\" not sent to OBS: " + refused[long_words.id],
                                                          "Lower third not sent to OBS: " + refused[tall.id],
                                                          "Title \"Roll\" not sent to OBS: " + refused[roll.id]}));
    EXPECT_TRUE(reports.errors.empty()) << reports.errors.front();
    EXPECT_FALSE(input_exists(long_words.input_name));
    EXPECT_FALSE(input_exists(tall.input_name));
    EXPECT_FALSE(input_exists(roll.input_name));

    auto title = shot_of(show::SourceType::Title, "Welcome", 0x6c);
    title.source_ref = "Welcome to the show";
    create(title);
    auto edited = title;
    edited.source_ref = std::string(show::longest_text, 'w');
    obs::update_shot_sources_both(*obs_handle, edited);
    reports = settle();
    EXPECT_EQ(reports.statuses,
              std::vector<std::string>{"Title \"Welcome\" not sent to OBS: " + refused[long_words.id]});
    EXPECT_EQ(inspect->call("GetInputSettings", {{"inputName", title.input_name}})["inputSettings"]["text"],
              "Welcome to the show");
    edited.source_ref = "Welcome back";
    obs::update_shot_sources_both(*obs_handle, edited);
    reports = settle();
    EXPECT_TRUE(reports.statuses.empty()) << reports.statuses.front();
    EXPECT_EQ(inspect->call("GetInputSettings", {{"inputName", title.input_name}})["inputSettings"]["text"],
              "Welcome back");
}

// A shot's request longer than obs-websocket takes is that shot's error, never a lost
// connection: the next shot is made. A name of megabytes goes into OBS's names cut short.
TEST_F(ShotsInObs, AShotTooLargeForObsFailsAloneAndALongNameIsCutInTheSourceName) {
    auto huge = shot_of(show::SourceType::Image, "Huge", 0x68);
    huge.source_ref = "/" + std::string(obsws::longest_message, 'w');
    obs::create_shot(*obs_handle, huge);
    auto named = shot_of(show::SourceType::Image, std::string(3 << 20, 'n'), 0x69);
    named.image_mode = show::ImageMode::SolidColor;
    obs::create_shot(*obs_handle, named);
    auto reports = settle();
    ASSERT_EQ(reports.errors.size(), 1u);
    EXPECT_TRUE(reports.errors[0].starts_with("create shot 'Huge': request \"CreateInput\" wasn't sent")) << reports.errors[0];
    ASSERT_EQ(reports.created.size(), 1u);
    EXPECT_EQ(named.input_name, "shot-695a0000 \xE2\x80\x94 " + std::string(256, 'n'));
    EXPECT_TRUE(listed_now(named.input_name));
    EXPECT_FALSE(listed_now(huge.input_name));
    EXPECT_TRUE(inspect->call("GetVersion").contains("obsVersion")) << "OBS is still there";
    EXPECT_TRUE(obs_handle->is_connected());
}

TEST_F(ShotsInObs, RemovingWhatIsGoneIsDoneAndOrphansAreSweptButKeptInputsStay) {
    obs::remove_shot(*obs_handle, "shot-00000000 \xE2\x80\x94 gone", std::nullopt, std::nullopt);
    EXPECT_TRUE(settle().errors.empty());

    auto kept = shot_of(show::SourceType::Image, "Kept", 0x77);
    kept.image_mode = show::ImageMode::SolidColor;
    create(kept);
    auto orphan = shot_of(show::SourceType::Image, "Orphan", 0x78);
    orphan.image_mode = show::ImageMode::SolidColor;
    create(orphan);
    inspect->request("CreateInput", {{"sceneName", "Korvane Required"}, {"inputName", "Shot-notours"},
                                     {"inputKind", "color_source_v3"}, {"sceneItemEnabled", false}});
    // Inputs that OBS still lists from earlier tests (removed, not yet let go) count as orphans too.
    std::size_t orphans = 0;
    auto before = inspect->call("GetInputList");
    for (const auto& input : before["inputs"]) {
        auto name = input["inputName"].get<std::string>();
        if (obs::is_shot_input_name(name) && name != kept.input_name) ++orphans;
    }
    obs::remove_orphan_sources(*obs_handle, {kept.input_name});
    auto reports = settle();
    EXPECT_EQ(reports.statuses, std::vector<std::string>{orphans == 1 ? std::string("Cleared 1 residual shot from both scenes.")
                                                                      : "Cleared " + std::to_string(orphans) +
                                                                            " residual shots from both scenes."});
    EXPECT_TRUE(listed_now(kept.input_name));
    EXPECT_FALSE(input_exists(orphan.input_name));
    EXPECT_TRUE(listed_now("Shot-notours"));
    inspect->request("RemoveInput", {{"inputName", "Shot-notours"}});

    // Once OBS has let go of what the sweep removed, a second sweep finds nothing.
    EXPECT_TRUE(test_support::eventually([&] {
        const auto listed = inspect->call("GetInputList");
        for (const auto& input : listed["inputs"]) {
            const auto name = input["inputName"].get<std::string>();
            if (obs::is_shot_input_name(name) && name != kept.input_name) return false;
        }
        return true;
    }, 30s)) << "OBS still lists a removed shot input";
    obs::remove_orphan_sources(*obs_handle, {kept.input_name});
    EXPECT_EQ(settle().statuses, std::vector<std::string>{"No residual shots found \xE2\x80\x94 both scenes are clean."});
}

TEST_F(ShotsInObs, LeftoversAfterTakeGoWhenOffAirAndStayWhenLive) {
    auto off_air = shot_of(show::SourceType::Image, "Off", 0x81);
    off_air.image_mode = show::ImageMode::SolidColor;
    create(off_air);
    auto live = shot_of(show::SourceType::Image, "Live", 0x82);
    live.image_mode = show::ImageMode::SolidColor;
    create(live);
    // "Korvane A" is Program: the live leftover's item there is showing.
    inspect->call("SetSceneItemEnabled", {{"sceneName", "Korvane A"}, {"sceneItemId", *live.item_a}, {"sceneItemEnabled", true}});
    obs::reconcile_scene_items(*obs_handle, {off_air.input_name, live.input_name}, {});
    auto reports = settle();
    EXPECT_EQ(reports.statuses, std::vector<std::string>{"Removed 1 leftover shot from before the relaunch: off air since the TAKE."});
    EXPECT_FALSE(input_exists(off_air.input_name));
    EXPECT_TRUE(listed_now(live.input_name));
    EXPECT_EQ(items_of("Korvane A", live.input_name), 1);
    EXPECT_EQ(items_of("Korvane B", live.input_name), 0);
    bool named_live = false;
    for (const auto& event : reports.all)
        if (auto* l = std::get_if<obs::ui_event::LiveLeftovers>(&event))
            named_live = l->names == std::vector<std::string>{live.input_name};
    EXPECT_TRUE(named_live);
}

}  // namespace
