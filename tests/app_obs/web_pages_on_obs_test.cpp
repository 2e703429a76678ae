// Debian's OBS has no browser source: a web-page shot the operator commits in Build runs in
// Korvane's page host and reaches OBS as a screen capture of the page's own display; run as root
// (the tests), a page on another computer is refused at once with the reason, not left "Still
// creating in OBS…", and says why in Properties and in the show's structure.
#include "app_on_obs.h"
#include "app/build/build_desk.h"
#include "app/onboarding/show_structure.h"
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

class WebPagesOnObs : public AppOnObs {
protected:
    // Commits a web-page shot of that address in Build; answers its place in the first row.
    std::size_t commit_page(const std::string& address) {
        app->build().set_build_mode(true);
        app::ShotDraft draft;
        draft.shot = app::Shot::make("Page", show::SourceType::BrowserSource, address);
        draft.row = 0;
        show().shot_draft = draft;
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

    show().selection = app::BuildSelection::of_shot(0, index);
    frame();
    frame();
    EXPECT_TRUE(ui.drawn.has("OBS didn't make this shot: " + *shot.obs_refusal + "."));
    EXPECT_FALSE(ui.drawn.has("Still creating in OBS…"));
    const auto structure = app::show_structure({}, show());
    ASSERT_FALSE(structure.layers.empty());
    EXPECT_EQ(structure.layers[0].shots.back(), "Page (not made in OBS)");
}

TEST_F(WebPagesOnObs, AWebPageOnThisComputerIsMadeAsACaptureOfItsOwnDisplay) {
    httplib::Server server;
    server.Get("/page.html", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("<!doctype html><body style=\"background:#ff00ff\"></body>", "text/html");
    });
    const int port = server.bind_to_any_port("127.0.0.1");
    std::thread serving([&] { server.listen_after_bind(); });
    const auto index = commit_page("http://127.0.0.1:" + std::to_string(port) + "/page.html");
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
    show().selection = app::BuildSelection::of_shot(0, index);
    frame();
    frame();
    EXPECT_FALSE(ui.drawn.has("OBS didn't make this shot: this OBS has no browser source."));
    server.stop();
    serving.join();
}

}  // namespace
