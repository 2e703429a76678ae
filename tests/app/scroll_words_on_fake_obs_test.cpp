// Scrolling words in the running App, with a scripted obs-websocket server playing OBS (Debian's
// has no browser source): Reset on one shot's page sends "pause" and "top" to that page only,
// a speed change sends the page's pixels a second, the copy sent to OBS carries the written
// page, and an OBS without a browser source is said above the shot's rows, which refuse.
#include "app/show/scroll_words.h"
#include "app/pictures/picture_desk.h"
#include "app/build/build_desk.h"
#include "app/titles/title_desk.h"
#include "app/show/edited_copies.h"
#include "app/show_files/show_file_desk.h"
#include "app/show/show_model.h"
#include "app/onboarding/onboarding.h"
#include "app/onboarding/onboarding_desk.h"
#include "obs/hosted_pages.h"
#include "obs/render_probe.h"
#include "graphics/scroll_page.h"
#include "support/build_paths.h"
#include "support/app_on_fake_obs.h"
#include "status_history.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using test_support::FakeReply;
using Json = nlohmann::json;

std::vector<Json> scroll_events(const test_support::FakeObsServer& server) {
    std::vector<Json> out;
    for (const auto& request : server.requests_of("CallVendorRequest"))
        if (request.data.value("vendorName", "") == "obs-browser" &&
            request.data.value("requestType", "") == "emit_event") {
            const auto data = request.data.value("requestData", Json::object());
            if (data.value("event_name", "") == "korvane-scroll") out.push_back(data.value("event_data", Json()));
        }
    return out;
}

struct ScrollRig {
    test_support::AppOnFakeObs rig;
    app::Shot lyrics = app::Shot::make("Lyrics", show::SourceType::ScrollText, "Amazing [G]grace\nhow sweet");
    app::Shot credits = app::Shot::make("Credits", show::SourceType::ScrollText, "Directed by\nsomeone");

    ScrollRig() {
        rig.server.on_vendor("obs-browser", "emit_event", [](const Json&) { return FakeReply::ok(Json::object()); });
        rig.start({});
        auto& app = rig.a();
        app.build().set_build_mode(true);
        lyrics.title_style.font_size = 60;
        app::edit_layer_copy(app.show(), 0, [&](app::Layer& layer_copy) { layer_copy.shots = {lyrics, credits}; });
        app.show().select_shot(0, 0);
        for (int i = 0; i < 3; ++i) rig.frame();
    }
};

}  // namespace

TEST(ScrollWordsOnFakeObs, ResetSendsPauseAndTopToThatShotsPageOnly) {
    ScrollRig s;
    auto& app = s.rig.a();
    ASSERT_TRUE(s.rig.ui.drawn.find("Reset")) << "the selected scrolling text's rows are drawn";
    s.rig.ui.frame(app, {"Reset"});
    ASSERT_TRUE(s.rig.ui.frames_until(app, [&] { return scroll_events(s.rig.server).size() >= 2; },
                                      std::chrono::seconds(10)));
    for (int i = 0; i < 5; ++i) s.rig.frame();
    const auto id = s.lyrics.id.to_string();
    EXPECT_EQ(scroll_events(s.rig.server), (std::vector<Json>{{{"id", id}, {"cmd", "pause"}, {"value", nullptr}},
                                                              {{"id", id}, {"cmd", "top"}, {"value", nullptr}}}))
        << "nothing for the credits' page";
    EXPECT_TRUE(app.title_desk().scroll_words_if_made()->queue.empty());

    // Speed: the page's own pixels a second (60 px words with chords: 2.09 lines per pixel).
    s.rig.ui.drawn.enter = {{"scroll_speed", 30}};
    s.rig.ui.frame(app);
    ASSERT_TRUE(s.rig.ui.frames_until(app, [&] { return scroll_events(s.rig.server).size() >= 3; },
                                      std::chrono::seconds(10)));
    const auto speed = scroll_events(s.rig.server).at(2);
    EXPECT_EQ(speed["id"], id);
    EXPECT_EQ(speed["cmd"], "speed");
    EXPECT_FLOAT_EQ(speed["value"].get<float>(), 30 * 60 * 2.09f / 60);
    EXPECT_FLOAT_EQ(app.show().layers[0].shots[0].scroll.speed, 30.0f);
}

TEST(ScrollWordsOnFakeObs, TheCopySentToObsCarriesItsWrittenPage) {
    ScrollRig s;
    auto& app = s.rig.a();
    const auto ready = app.show().shot_for_obs(app.show().layers[0].shots[0]);
    ASSERT_TRUE(ready.scroll_page);
    const std::filesystem::path page(*ready.scroll_page);
    EXPECT_TRUE(std::filesystem::is_regular_file(page));
    EXPECT_EQ(page.parent_path().filename(), "scroll_pages");
    EXPECT_TRUE(page.filename().string().starts_with("scroll_" + s.lyrics.id.to_string() + "_"));
    EXPECT_FALSE(app.show().shot_for_obs(app::Shot::make("Cam", show::SourceType::Camera, "/dev/video0")).scroll_page);
}

TEST(ScrollWordsOnFakeObs, AnObsWithoutABrowserSourceSaysSoAndRefusesTheRows) {
    ScrollRig s;
    auto& app = s.rig.a();
    s.rig.control->handle()->input_kinds_cell()->set(obs::discover_input_kinds({"image_source", "color_source_v3"}));
    s.rig.frame();
    EXPECT_TRUE(s.rig.ui.drawn.has(app::no_browser_source_text)) << "above the shot's scrolling rows";
    const auto* roll = s.rig.ui.drawn.find("▶ Roll");
    ASSERT_TRUE(roll);
    EXPECT_FALSE(roll->enabled);
    s.rig.ui.frame(app, {"▶ Roll"});
    for (int i = 0; i < 5; ++i) s.rig.frame();
    EXPECT_TRUE(scroll_events(s.rig.server).empty());
}

// An OBS without a browser source where Korvane's own page windows can't run (no Chromium, as
// the render check found): a scrolling-words draft whose words are typed, and a web page's
// draft, stay drafts with what was typed, and nothing is asked of OBS.
TEST(ScrollWordsOnFakeObs, DraftsOfPagesThatCantShowStayDraftsWithTheirWords) {
    ScrollRig s;
    auto& app = s.rig.a();
    s.rig.control->handle()->input_kinds_cell()->set(
        obs::discover_input_kinds({"image_source", "color_source_v3", obs::hosted_page_kind}));
    const auto verdict = obs::nowhere_to_show_verdict({"this computer has no chromium"});
    // The App's own render check of this OBS answers first: an answer after the test's verdict
    // would take its place in the middle of a frame.
    ASSERT_TRUE(s.rig.ui.frames_until(
        app, [&] { return !app.onboarding_desk().onboarding().check_facts.render_probe_running; }, std::chrono::seconds(60)));
    app.onboarding_desk().take_check_facts(obs::ui_event::BrowserProbeResult{1, verdict, obs::PagesShownBy::Nobody});
    s.rig.frame();
    const auto shots_created = [&] {
        std::size_t n = 0;
        for (const auto& request : s.rig.server.requests_of("CreateInput"))
            n += request.data.value("inputName", "").starts_with("shot-") ? 1 : 0;
        return n;
    };
    const auto created_before = shots_created();
    struct Case {
        show::SourceType kind;
        const char* ref;
        std::string said;
    } cases[] = {{show::SourceType::ScrollText, "Verse one\nverse two", "Scrolling words can't be added: " + verdict},
                 {show::SourceType::BrowserSource, "https://example.org/scores", "A web page can't be added: " + verdict}};
    for (const auto& c : cases) {
        app::ShotDraft draft;
        draft.shot = app::Shot::make("", c.kind, c.ref);
        draft.kind_chosen = true;
        app.show().start_draft(std::move(draft));
        for (int i = 0; i < 3; ++i) s.rig.frame();
        // The web page's draft is added by its button: the model's commit is what that presses.
        if (c.kind == show::SourceType::BrowserSource) app.show().commit_draft_shot();
        s.rig.frame();
        ASSERT_TRUE(app.show().shot_draft()) << c.ref;
        EXPECT_EQ(app.show().shot_draft()->shot.source_ref, c.ref) << "the words are kept";
        EXPECT_EQ(app.show().layers[0].shots.size(), 2u) << c.ref;
        EXPECT_TRUE(app_test::status_said(app, c.said, true)) << c.said;
        app.show().drop_draft();
    }
    EXPECT_EQ(shots_created(), created_before);
}

// The 9:16 picture of words with a size of their own: their tall page is written when the
// portrait picture is wanted, the portrait scene's page source is pointed at it, an unchanged
// show writes nothing more, new words give a new page, and a shot gone drops its page.
TEST(ScrollWordsOnFakeObs, WordsOfTheirOwnIn916GetATallPageThatFollowsTheirText) {
    test_support::AppOnFakeObs rig;
    rig.server.on("GetSceneItemList", [](const Json&) { return FakeReply::ok({{"sceneItems", Json::array()}}); });
    rig.server.on("CreateInput", [](const Json&) { return FakeReply::ok({{"inputUuid", "u1"}, {"sceneItemId", 7}}); });
    for (const char* type : {"SetSceneItemTransform", "SetSceneItemEnabled", "SetSceneItemIndex", "SetInputSettings"})
        rig.server.on(type, [](const Json&) { return FakeReply::ok(); });
    rig.start({});
    auto& app = rig.a();
    auto& show = app.show();
    auto words = app::Shot::make("Lyrics", show::SourceType::ScrollText, "Amazing grace\nhow sweet");
    words.tall_words = show::TallWords{48, 84};
    app::edit_layer_copy(show, 0, [&](app::Layer& layer_copy) { layer_copy.shots = {words}; });
    show.restage_preview(std::vector<app::StagingSlot>(show.layers.size()));
    show.put_in_preview(0, words.id);
    app.picture_desk().set_portrait_monitor_open(true);
    const auto page_made = [&] {
        const auto* scroll = app.title_desk().scroll_words_if_made();
        return scroll && scroll->portrait_pages.contains(words.id);
    };
    ASSERT_TRUE(rig.ui.frames_until(app, page_made, std::chrono::seconds(10)));
    const auto& pages = app.title_desk().scroll_words_if_made()->portrait_pages;
    const auto first = pages.at(words.id);
    const std::filesystem::path page(first.path);
    EXPECT_TRUE(std::filesystem::is_regular_file(page));
    EXPECT_TRUE(page.filename().string().starts_with("scroll_" + words.id.to_string() + "t_")) << page;
    const auto shown = [&](const std::string& path) {
        for (const auto& request : rig.server.requests())
            if (request.data.dump().find(path) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(rig.ui.frames_until(app, [&] { return shown(first.path); }, std::chrono::seconds(10)))
        << "the portrait scene's page source shows the tall page";

    const auto written = std::filesystem::last_write_time(page);
    rig.clock += std::chrono::milliseconds(600);
    for (int i = 0; i < 3; ++i) rig.frame();
    EXPECT_EQ(pages.at(words.id).hash, first.hash);
    EXPECT_EQ(std::filesystem::last_write_time(page), written) << "an unchanged page is not written again";

    app::edit_shot_copy(show, 0, 0, [&](app::Shot& shot_copy) { shot_copy.source_ref = "Other words"; });
    rig.clock += std::chrono::milliseconds(600);
    ASSERT_TRUE(rig.ui.frames_until(app, [&] { return pages.at(words.id).path != first.path; }, std::chrono::seconds(10)));
    EXPECT_FALSE(std::filesystem::exists(page)) << "the shot's older tall page is swept";

    show.put_in_preview(0, std::nullopt);
    app::edit_layer_copy(show, 0, [&](app::Layer& layer_copy) { layer_copy.shots.clear(); });
    rig.clock += std::chrono::milliseconds(600);
    EXPECT_TRUE(rig.ui.frames_until(app, [&] { return pages.empty(); }, std::chrono::seconds(10)));
}

// Pages are made from their shots, so a page whose shot the show no longer holds is of no use:
// a deleted shot's pages go at exit, and a show's pages go once another show is opened.
TEST(ScrollWordsOnFakeObs, PagesOfShotsTheShowNoLongerHoldsAreSwept) {
    ScrollRig s;
    auto& app = s.rig.a();
    auto page_of = [&](const app::Shot& shot) {
        const auto ready = app.show().shot_for_obs(shot);
        EXPECT_TRUE(ready.scroll_page) << shot.name;
        return std::filesystem::path(ready.scroll_page.value_or(""));
    };
    const auto lyrics = page_of(s.lyrics), credits = page_of(s.credits);
    const auto tall = scroll_page::write_tall_page(s.credits.id.to_string(), s.credits.source_ref, s.credits.title_style,
                                                   s.credits.scroll, 1920, 1080, 48, 84);
    ASSERT_TRUE(tall);
    const auto stranger = lyrics.parent_path() / "notes.txt";
    test_support::write_file(stranger, "not a page");

    app.show().remove_shot(0, 1);
    app.on_exit();
    EXPECT_FALSE(std::filesystem::exists(credits)) << "the deleted shot's page";
    EXPECT_FALSE(std::filesystem::exists(*tall)) << "and its 9:16 page";
    EXPECT_TRUE(std::filesystem::exists(lyrics)) << "the page of a shot still in the show";
    EXPECT_TRUE(std::filesystem::exists(stranger)) << "a file that is no page";

    app.show_file_desk().open_show_checked(std::filesystem::path(test_support::test_data_dir()) / "show_format/fixtures/demo.json");
    bool opened = false;
    for (const auto& entry : app.status().history) opened = opened || entry.text.starts_with("Opened show \"Demo\"");
    ASSERT_TRUE(opened);
    EXPECT_FALSE(std::filesystem::exists(lyrics)) << "the page of the show closed";
}

// A shot made without a name is named in what OBS's side says of it as its tile names it (its
// words, or its kind and place), in the refusal of its very creation, when it isn't in its row
// yet, and in a later update's; its OBS input keeps the name the model gave it, never renamed.
TEST(ScrollWordsOnFakeObs, AnUnnamedShotIsNamedInStatusesAsItsTileDoesAndItsInputKeepsItsName) {
    ScrollRig s;
    auto& app = s.rig.a();
    const auto said = [&](const std::string& start) -> std::optional<std::string> {
        for (const auto& entry : app.status().history)
            if (entry.text.find(start) != std::string::npos) return entry.text;
        return std::nullopt;
    };
    s.rig.server.on("CreateInput", [](const Json&) { return FakeReply::refused(600, "no room"); });
    app::ShotDraft words;
    words.shot = app::Shot::make("", show::SourceType::ScrollText, "Closing words");
    words.kind_chosen = true;
    app.show().start_draft(std::move(words));
    ASSERT_TRUE(s.rig.ui.frames_until(app, [&] { return said("create shot '").has_value(); }, std::chrono::seconds(10)));
    EXPECT_NE(said("create shot '")->find("create shot 'Closing words': "), std::string::npos) << *said("create shot '");

    s.rig.server.on("CreateInput", [](const Json&) { return FakeReply::ok({{"inputUuid", "u9"}, {"sceneItemId", 9}}); });
    s.rig.server.on("CreateSceneItem", [](const Json&) { return FakeReply::ok({{"sceneItemId", 10}}); });
    s.rig.server.on("GetSceneItemList", [](const Json&) { return FakeReply::ok({{"sceneItems", Json::array()}}); });
    for (const char* type : {"SetSceneItemTransform", "SetSceneItemEnabled", "SetSceneItemIndex", "SetInputSettings"})
        s.rig.server.on(type, [](const Json&) { return FakeReply::ok(); });
    app::ShotDraft page;
    page.shot = app::Shot::make("", show::SourceType::BrowserSource, "http://127.0.0.1:9/scores");
    page.kind_chosen = true;
    app.show().start_draft(std::move(page));
    app.show().commit_draft_shot();
    ASSERT_EQ(app.show().layers[0].shots.size(), 4u);
    const auto made = app.show().layers[0].shots[3];
    ASSERT_TRUE(s.rig.ui.frames_until(
        app, [&] { return app.show().layers[0].shots[3].item_a.has_value(); }, std::chrono::seconds(10)));
    bool asked = false;
    for (const auto& request : s.rig.server.requests_of("CreateInput"))
        asked = asked || request.data.value("inputName", "") == made.input_name;
    EXPECT_TRUE(asked) << "made under the model's own name " << made.input_name;

    s.rig.server.on("SetInputSettings", [](const Json&) { return FakeReply::refused(600, "no room"); });
    auto edited = app.show().layers[0].shots[3];
    edited.source_ref = "http://127.0.0.1:9/table";
    app.show().commit_shot_edit(edited);
    ASSERT_TRUE(s.rig.ui.frames_until(app, [&] { return said("update shot '").has_value(); }, std::chrono::seconds(10)));
    EXPECT_NE(said("update shot '")->find("update shot 'Guest / Web Page 4': "), std::string::npos)
        << *said("update shot '");
    EXPECT_TRUE(s.rig.server.requests_of("SetInputName").empty()) << "the input keeps its name";
    EXPECT_EQ(app.show().layers[0].shots[3].input_name, made.input_name);
}
