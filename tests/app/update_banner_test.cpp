// The update check at launch against a real HTTP server on 127.0.0.1 named by the settings'
// update origin: a newer release puts its banner on the Start screen; the check is made only
// while its setting is on.
#include "app/onboarding/onboarding_desk.h"
#include "app/onboarding/update_checks.h"
#include "fakes.h"
#include "headless.h"
#include "status_history.h"
#include "support/http_serving.h"
#include "support/eventually.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <mutex>
#include <thread>

using namespace app_test;
namespace fs = std::filesystem;

namespace {

// The maker's update service: answers every manifest request with `manifest`.
class UpdateService {
public:
    // Binding comes before the serving thread starts, so origin() has its port as soon as the
    // constructor returns; a failed bind throws here instead of leaving a test to wait for a
    // banner.
    explicit UpdateService(std::string manifest) : manifest_(std::move(manifest)) {
        // Runs on a server thread while the test reads asked(), hence the lock. Only the presence
        // of the "cb" parameter is recorded, as "?cb", so a test can compare whole strings
        // whatever its value.
        server_.Get("/latest/version.json", [this](const httplib::Request& request, httplib::Response& response) {
            std::lock_guard lock(mutex_);
            asked_.push_back(request.path + (request.has_param("cb") ? "?cb" : ""));
            response.set_content(manifest_, "application/json");
        });
        // One request per connection: no idle connection holds a server worker between requests.
        server_.set_keep_alive_max_count(1);
        port_ = server_.bind_to_any_port("127.0.0.1");
        if (port_ <= 0) throw std::runtime_error("the update service could not bind");
        thread_ = test_support::serve_in_background(server_);
    }
    // The join must finish before the members go, as the handler uses the mutex, the manifest and
    // the list.
    ~UpdateService() {
        server_.stop();
        thread_.join();
    }
    std::string origin() const { return "http://127.0.0.1:" + std::to_string(port_); }
    // Returns a copy made under the lock, so the caller can compare it while requests still
    // arrive.
    std::vector<std::string> asked() {
        std::lock_guard lock(mutex_);
        return asked_;
    }

private:
    httplib::Server server_;
    std::string manifest_;
    int port_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    std::vector<std::string> asked_;
};

// The rig is declared last and so destroyed first, while the temporary folder its settings point
// into still exists.
struct StartScreenRig {
    Headless ui;
    test_support::TempDir root;
    std::unique_ptr<Rig> rig;
    StartScreenRig(const std::string& update_origin, bool check_at_launch) {
        settings::AppSettings s;
        s.bulk_media_folder = (root.path() / "bulk").string();
        s.media_folder = (root.path() / "media").string();
        s.update_origin = update_origin;
        s.check_updates_at_launch = check_at_launch;
        rig = std::make_unique<Rig>(s);
        ui.frame(*rig->app);
        rig->connect_now();
        ui.frame(*rig->app);
    }
    // Draws a new frame on each try, since `drawn` can only show an answer that came in after the
    // previous frame once another is drawn.
    bool banner_shows(const std::string& text) {
        return test_support::eventually([&] {
            ui.frame(*rig->app);
            return ui.drawn.has(text);
        });
    }
};

constexpr const char* offer_text = "⬆ Korvane 1.2.0 is available (you have 1.1.17).";

}  // namespace

TEST(UpdateBanner, ANewerReleaseIsOfferedOnTheStartScreenOnlyWhenTheCheckIsOn) {
    // Declared before both rigs, so it outlives them. They share it: a request from `off` would
    // show up as a second entry in asked().
    UpdateService service(R"({"version":"1.2.0","url":"https://downloads.example/k-1.2.0.tar.gz","notes":"Faster"})");
    StartScreenRig off(service.origin(), false);
    StartScreenRig on(service.origin(), true);
    ASSERT_TRUE(on.banner_shows(offer_text));
    EXPECT_EQ(service.asked(), std::vector<std::string>{"/latest/version.json?cb"}) << "one request, the check that is on";
    ASSERT_TRUE(on.ui.drawn.find("Start", "window"));
    off.ui.frame(*off.rig->app);
    EXPECT_FALSE(off.ui.drawn.has(offer_text));

    on.ui.frame(*on.rig->app, {"See what's new…"});
    on.ui.frame(*on.rig->app);
    EXPECT_TRUE(on.ui.drawn.has("Version 1.2.0 is available.")) << "the window opens on the offered release";
    EXPECT_TRUE(on.ui.drawn.has("Faster"));
}

TEST(UpdateBanner, NoBannerForTheReleaseThatRuns) {
    UpdateService service(R"({"version":"1.1.17"})");
    StartScreenRig rig(service.origin(), true);
    // Waiting for the request shows that the check was made, so the absent offer below comes from
    // the equal version, not from a check that never ran.
    ASSERT_TRUE(test_support::eventually([&] { return service.asked().size() == 1; }));
    for (int i = 0; i < 5; ++i) rig.ui.frame(*rig.rig->app);
    EXPECT_FALSE(rig.rig->app->onboarding_desk().update_checks().offer.has_value());
    EXPECT_TRUE(rig.ui.drawn.find("Start", "window"));
}
