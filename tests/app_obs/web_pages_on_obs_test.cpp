// Debian's OBS has no browser source: a web-page shot the operator commits in Build runs in
// Korvane's page host and reaches OBS as a screen capture of the page's own display; run as root
// (the tests), a page on another computer is refused at once with the reason, not left "Still
// creating in OBS…", and says why in Properties and in the show's structure.
#include "support/http_serving.h"
#include "support/own_sound_server.h"
#include "app_on_obs.h"
#include "app/build/build_desk.h"
#include "app/cues/cue_desk.h"
#include "app/show/show_structure.h"
#include "obs/hosted_pages.h"
#include "page_host/page_host.h"

#include <httplib.h>

#include <thread>

namespace {

using namespace app_obs_test;

bool input_listed(ObsTestClient& inspect, const std::string& name) {
    const auto reply = inspect.call("GetInputList");
    for (const auto& input : reply["inputs"])
        if (input["inputName"] == name) return true;
    return false;
}

// A page of one colour served on 127.0.0.1 while it lives.
struct LocalPage {
    httplib::Server server;
    std::string address;
    std::thread serving;
    explicit LocalPage(const std::string& colour) {
        server.Get("/page.html", [colour](const httplib::Request&, httplib::Response& res) {
            res.set_content("<!doctype html><body style=\"background:" + colour + "\"></body>", "text/html");
        });
        address = "http://127.0.0.1:" + std::to_string(server.bind_to_any_port("127.0.0.1")) + "/page.html";
        serving = test_support::serve_in_background(server);
    }
    ~LocalPage() {
        server.stop();
        serving.join();
    }
};

class WebPagesOnObs : public AppOnObs {
protected:
    // The pages play into sinks of a sound server of this program's own, which OBS's sound
    // inputs of them capture.
    static void SetUpTestSuite() {
        static test_support::OwnSoundServer sound;
        AppOnObs::SetUpTestSuite();
    }

    // Commits a web-page shot of that address in Build; answers its place in the first row.
    std::size_t commit_page(const std::string& address) {
        app->build().set_build_mode(true);
        app::ShotDraft draft;
        draft.shot = app::Shot::make("Page", show::SourceType::BrowserSource, address);
        draft.row = 0;
        show().start_draft(draft);
        show().commit_draft_shot();
        return show().layers[0].shots.size() - 1;
    }
};

TEST_F(WebPagesOnObs, AWebPageOfAnotherComputerIsRefusedAsRootWithItsReason) {
    ASSERT_FALSE(obs->handle()->input_kinds().contains(obs::InputRole::BrowserSource));
    if (obs->handle()->hosted_pages()->host->own_user())
        GTEST_SKIP() << "run as root, the pages run as a user of their own and load from anywhere";
    const auto index = commit_page("https://example.com");
    const auto id = *show().shot_id_at(0, index);
    ASSERT_TRUE(frames_until([&] { return show().shot_by_id(id) && show().shot_by_id(id)->obs_refusal; }))
        << "the shot was left creating";
    const auto& shot = *show().shot_by_id(id);
    ASSERT_TRUE(shot.obs_refusal);
    EXPECT_NE(shot.obs_refusal->find("loads only pages on this computer (127.0.0.1)"), std::string::npos)
        << *shot.obs_refusal;
    EXPECT_FALSE(shot.item_a);
    EXPECT_FALSE(input_listed(*inspect, shot.input_name));

    show().select_shot(0, index);
    frame();
    frame();
    EXPECT_TRUE(ui.drawn.has("OBS didn't make this shot: " + *shot.obs_refusal + "."));
    EXPECT_FALSE(ui.drawn.has("Still creating in OBS…"));
    const auto structure = app::show_structure({}, show());
    ASSERT_FALSE(structure.layers.empty());
    EXPECT_EQ(structure.layers[0].shots.back(), "Page (not made in OBS)");
}

TEST_F(WebPagesOnObs, AWebPageOnThisComputerIsMadeAsACaptureOfItsOwnDisplay) {
    LocalPage page("#ff00ff");
    const auto index = commit_page(page.address);
    const auto id = *show().shot_id_at(0, index);
    EXPECT_TRUE(frames_until([&] {
        const auto* shot = show().shot_by_id(id);
        return shot && (shot->item_a || shot->obs_refusal);
    })) << "the shot was left creating";
    const auto& shot = *show().shot_by_id(id);
    EXPECT_FALSE(shot.obs_refusal) << *shot.obs_refusal;
    EXPECT_TRUE(shot.item_a);
    const auto settings = inspect->call("GetInputSettings", {{"inputName", shot.input_name}});
    EXPECT_EQ(settings["inputKind"], "xshm_input");
    EXPECT_EQ(settings["inputSettings"]["advanced"], true);
    EXPECT_EQ(obs->handle()->hosted_pages()->host->process_ids().size(), 1u);
    show().select_shot(0, index);
    frame();
    frame();
    EXPECT_FALSE(ui.drawn.has("OBS didn't make this shot: this OBS has no browser source."));
}

// A web page on air with its sound (the page's own sink, OBS's second input of the shot): the
// part deleted takes every item of it off Program, and both inputs out of OBS.
TEST_F(WebPagesOnObs, DeletingAPageOnAirTakesItsPictureAndItsSoundOffProgram) {
    LocalPage page("#ff00ff");
    const auto index = commit_page(page.address);
    const auto id = *show().shot_id_at(0, index);
    ASSERT_TRUE(frames_until([&] {
        const auto* shot = show().shot_by_id(id);
        return shot && shot->item_a && shot->background_item_a;
    })) << "the page was made without its sound's input";
    app->build().set_build_mode(false);
    app->staging().stage_shot(0, index);
    ASSERT_TRUE(frames_until([&] { return show().preview().holds(id); })) << "the page never came into Preview";
    ASSERT_TRUE(take()) << app->status().history.back().text;
    ASSERT_TRUE(show().program().holds(id));
    const auto shot = *show().shot_by_id(id);
    const char* program = obs->handle()->program_is_b() ? "Korvane B" : "Korvane A";
    ASSERT_TRUE(frames_until([&] {
        const auto shown = shown_sources(program);
        return std::count(shown.begin(), shown.end(), shot.input_name) &&
               std::count(shown.begin(), shown.end(), shot.background_input_name);
    })) << "the page and its sound are not both on Program";

    show().remove_shot(0, index);
    const auto of_shot = [&] {
        std::vector<std::string> left;
        for (const auto& source : shown_sources(program))
            if (source == shot.input_name || source == shot.background_input_name) left.push_back(source);
        return left;
    };
    EXPECT_TRUE(frames_until([&] { return of_shot().empty(); })) << of_shot().front() << " is still on Program";
    EXPECT_TRUE(frames_until([&] {
        return !input_listed(*inspect, shot.input_name) && !input_listed(*inspect, shot.background_input_name);
    })) << "an input of the deleted page is still in OBS";
    EXPECT_TRUE(frames_until([&] { return !obs->handle()->hosted_pages()->host->has_pages(); }));
}

// A web-page shot of the open cue deleted in Build, then Edit › Undo: the cue and the shot are
// as they were, the page made again in OBS.
TEST_F(WebPagesOnObs, EditUndoAfterDeletingACuesPageShotBringsTheShotBackInOBS) {
    LocalPage page("#00ff00");
    const auto index = commit_page(page.address);
    const auto id = *show().shot_id_at(0, index);
    ASSERT_TRUE(frames_until([&] { return show().shot_by_id(id) && show().shot_by_id(id)->item_a; }));
    const auto input = show().shot_by_id(id)->input_name;
    app::Rundown rundown;
    rundown.name = "Rundown 1";
    rundown.cues.resize(1);
    rundown.cues[0].name = "Cue 4";
    rundown.cues[0].picks = {{app::CuePick::Kind::Shot, id}};
    const auto cue = rundown.cues[0].id;
    show().set_rundowns({rundown});
    frame();
    app->cues().open_cue(cue);
    ASSERT_TRUE(frames_until([&] { return show().preview().holds(id); })) << "the cue is up in Preview";

    show().remove_shot(0, index);
    ASSERT_TRUE(frames_until([&] { return app->cues().cue_undo_ready() && !input_listed(*inspect, input); }))
        << "the shot went from OBS and the cue kept its step";
    app->cues().carry_out_cue_undo();
    EXPECT_EQ(app->status().history.back().text, "\"Cue 4\" is as it was: undone, 1 of its picks taken out with Preview.");
    ASSERT_EQ(show().shot_id_at(0, index), id) << "back in its place in the row";
    EXPECT_EQ(app->cues().find_cue(cue)->picks, rundown.cues[0].picks);
    EXPECT_TRUE(frames_until([&] {
        const auto* shot = show().shot_by_id(id);
        return shot && shot->item_a && input_listed(*inspect, input);
    })) << "made again in OBS";
    EXPECT_FALSE(show().shot_by_id(id)->obs_refusal);
}

}  // namespace
