// The App and the maker's service, a real HTTP server on 127.0.0.1: the first-run ping and the
// set-up stages go once per machine (and version) with the settings written first; a bug
// report's outcome reaches the status line and the dialog's reply.
#include "app/diagnostics/diagnostics_desk.h"
#include "app/staging/staging_desk.h"
#include "diagnostics/panic.h"
#include "fakes.h"
#include "headless.h"
#include "reports/fake_service.h"
#include "web_services/telemetry.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace app_test;
using namespace std::chrono_literals;

namespace {

struct ServiceRig {
    FakeService service;
    Headless ui;
    std::unique_ptr<Rig> rig;

    // `shipped`: the service's origin as the program ships it (tests ship none).
    explicit ServiceRig(settings::AppSettings settings = {}, bool shipped = true) {
        rig = std::make_unique<Rig>(std::move(settings), std::vector<std::string>{}, std::nullopt,
                                    [this, shipped](app::Services& s) {
                                        s.maker_service_origin = shipped ? service.origin() : "";
                                        s.machine_id = [] { return std::optional<std::string>("m1"); };
                                    });
    }
    std::vector<std::string> bodies(std::size_t count) {
        std::vector<std::string> all;
        for (const auto& r : service.wait_for(count)) all.push_back(r.path + " " + r.body);
        return all;
    }
    settings::AppSettings saved() { return rig->settings_file.load(); }
    void frame() { ui.frame(*rig->app); }
};

}  // namespace

TEST(MakerService, FirstRunAndSetUpStagesPingOncePerMachine) {
    settings::AppSettings settings;
    settings.send_install_ping = true;  // the operator allowed it
    settings.setup_stages_sent = {"connected@other-machine"};
    ServiceRig s(settings);
    s.frame();
    s.frame();
    s.rig->connect_now();
    s.frame();
    s.rig->connect_now();  // a second connection: already told
    s.frame();
    s.rig->app->diagnostics_desk().send_setup_milestone(telemetry::SetupMilestone::FirstTake);

    EXPECT_EQ(s.bodies(4), (std::vector<std::string>{
                               R"(/telemetry/first-run {"device":"m1","platform":"linux","version":"1.1.17"})",
                               R"(/telemetry/setup-stage {"device":"m1","stage":"obs_found"})",
                               R"(/telemetry/setup-stage {"device":"m1","stage":"connected"})",
                               R"(/telemetry/setup-stage {"device":"m1","stage":"first_take"})"}));
    auto saved = s.saved();
    EXPECT_EQ(saved.install_ping_sent_for, "m1");
    EXPECT_EQ(saved.install_ping_sent_version, "1.1.17");
    EXPECT_EQ(saved.setup_stages_sent, (std::vector<std::string>{"connected@other-machine", "obs_found@m1",
                                                                 "connected@m1", "first_take@m1"}));
}

TEST(MakerService, ANewVersionPingsAgainAndPingsOffSendNothing) {
    settings::AppSettings earlier;
    earlier.send_install_ping = true;
    earlier.install_ping_sent_for = "m1";
    earlier.install_ping_sent_version = "1.1.16";
    earlier.setup_stages_sent = {"obs_found@m1"};
    ServiceRig s(earlier);
    s.frame();
    s.rig->connect_now();
    s.frame();
    EXPECT_EQ(s.bodies(2), (std::vector<std::string>{
                               R"(/telemetry/first-run {"device":"m1","platform":"linux","version":"1.1.17"})",
                               R"(/telemetry/setup-stage {"device":"m1","stage":"connected"})"}));

    // Pings are off until the operator allows them.
    ServiceRig quiet(settings::AppSettings::record_default());
    quiet.frame();
    quiet.rig->connect_now();
    quiet.frame();
    // A ping queued afterwards arrives first: nothing went before it.
    telemetry::queue_ping(quiet.service.origin(), telemetry::SetupStage{"marker", telemetry::SetupMilestone::FirstTake});
    EXPECT_EQ(quiet.bodies(1), std::vector<std::string>{R"(/telemetry/setup-stage {"device":"marker","stage":"first_take"})"});
    auto saved = quiet.saved();
    EXPECT_EQ(saved.install_ping_sent_for, std::nullopt);
    EXPECT_TRUE(saved.setup_stages_sent.empty());
}

// The settings name where the pings go; one that would send the identifier in clear to another
// machine sends nothing and marks nothing as sent.
TEST(MakerService, SetUpPingsGoToTheOriginTheSettingsName) {
    FakeService elsewhere;
    settings::AppSettings settings;
    settings.send_install_ping = true;
    settings.telemetry_origin = elsewhere.origin();
    ServiceRig s(settings, false);
    s.frame();
    s.rig->connect_now();
    s.frame();
    // All three, in the order they were queued: a check after the first two raced the third.
    std::vector<std::string> pings;
    for (const auto& r : elsewhere.wait_for(3)) pings.push_back(r.path + " " + r.body);
    EXPECT_EQ(pings, (std::vector<std::string>{
                         R"(/telemetry/first-run {"device":"m1","platform":"linux","version":"1.1.17"})",
                         R"(/telemetry/setup-stage {"device":"m1","stage":"obs_found"})",
                         R"(/telemetry/setup-stage {"device":"m1","stage":"connected"})"}));

    settings::AppSettings clear;
    clear.send_install_ping = true;
    clear.telemetry_origin = "http://pings.example.org";
    ServiceRig refused(clear);
    refused.frame();
    refused.rig->connect_now();
    refused.frame();
    telemetry::queue_ping(refused.service.origin(), telemetry::SetupStage{"marker", telemetry::SetupMilestone::FirstTake});
    EXPECT_EQ(refused.bodies(1),
              std::vector<std::string>{R"(/telemetry/setup-stage {"device":"marker","stage":"first_take"})"});
    EXPECT_TRUE(refused.saved().setup_stages_sent.empty());
    EXPECT_EQ(refused.saved().install_ping_sent_for, std::nullopt);
}

TEST(MakerService, TheFrameShowsWhatBecameOfABugReport) {
    struct Case {
        int status;
        std::string body;
        std::string line;
        bool is_error;
        std::string reply;
    } cases[] = {
        {200, R"({"report_id":"abc"})", "Bug report submitted: abc", false, "Sent — thank you."},
        // The service took it without naming it: that is no failure.
        {202, R"({"queued":true})", "Bug report submitted.", false, "Sent — thank you."},
        {500, R"({"report_id":"abc"})", "Bug report submission failed.", true,
         "Couldn't reach Korvane. Use “Save Report & Open Logs Folder” below and email the file to "
         "support@korvane.app."},
    };
    for (const auto& c : cases) {
        settings::AppSettings off;
        off.send_install_ping = false;
        ServiceRig s(off);
        s.service.answer(c.status, c.body);
        s.rig->app->diagnostics_desk().send_bug_report("manual_app", "the preview froze", std::nullopt);
        EXPECT_EQ(s.rig->app->diagnostics_desk().bug_report_reply(), "Sending…");
        auto received = s.service.wait_for(1);
        ASSERT_EQ(received.size(), 1u);
        EXPECT_EQ(received[0].path, "/bug-report");
        EXPECT_NE(received[0].body.find(R"("description":"the preview froze")"), std::string::npos);
        auto deadline = std::chrono::steady_clock::now() + 15s;
        while (s.rig->app->diagnostics_desk().bug_report_reply() == "Sending…" && std::chrono::steady_clock::now() < deadline) {
            s.frame();
            std::this_thread::sleep_for(5ms);
        }
        ASSERT_FALSE(s.rig->app->status().history.empty());
        EXPECT_EQ(s.rig->app->status().history.back().text, c.line);
        EXPECT_EQ(s.rig->app->status().history.back().is_error, c.is_error);
        EXPECT_EQ(s.rig->app->diagnostics_desk().bug_report_reply(), c.reply);
    }
}

// Reports go where the setting the pings use points, not to the shipped service; an origin
// that would carry the report in clear to another machine sends nothing, and the operator is told.
TEST(MakerService, ABugReportGoesToTheOriginTheSettingsName) {
    FakeService elsewhere;
    elsewhere.answer(200, R"({"report_id":"r7"})");
    settings::AppSettings settings;
    settings.send_install_ping = false;
    settings.telemetry_origin = elsewhere.origin() + "/";
    ServiceRig s(settings);
    auto reply_after = [](ServiceRig& rig) {
        auto deadline = std::chrono::steady_clock::now() + 15s;
        while (rig.rig->app->diagnostics_desk().bug_report_reply() == "Sending…" && std::chrono::steady_clock::now() < deadline) {
            rig.frame();
            std::this_thread::sleep_for(5ms);
        }
        return rig.rig->app->diagnostics_desk().bug_report_reply();
    };
    s.rig->app->diagnostics_desk().send_bug_report("manual_app", "the preview froze", std::nullopt);
    auto received = elsewhere.wait_for(1);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].path, "/bug-report");
    EXPECT_EQ(reply_after(s), "Sent — thank you.");
    EXPECT_EQ(s.rig->app->status().history.back().text, "Bug report submitted: r7");
    EXPECT_TRUE(s.service.received().empty()) << "the shipped service got it";

    settings.telemetry_origin = "http://reports.example.org";
    ServiceRig refused(settings);
    refused.rig->app->diagnostics_desk().send_bug_report("manual_app", "the preview froze", std::nullopt);
    EXPECT_EQ(reply_after(refused),
              "Couldn't reach Korvane. Use “Save Report & Open Logs Folder” below and email the file to "
              "support@korvane.app.");
    EXPECT_EQ(refused.rig->app->status().history.back().text, "Bug report submission failed.");
    EXPECT_TRUE(refused.service.received().empty()) << "the shipped service got it";
}

// After a crash the notice's form sends the report, with the address only while its box is ticked.
TEST(MakerService, TheCrashNoticesFormSendsTheReport) {
    settings::AppSettings off;
    off.send_install_ping = false;
    FakeService service;
    Headless ui;
    Rig rig(off, std::vector<std::string>{std::string(diagnostics::recovered_flag)}, std::nullopt,
            [&](app::Services& s) { s.maker_service_origin = service.origin(); });
    service.answer(200, R"({"report_id":"r9"})");
    ui.frame(*rig.app);
    ASSERT_TRUE(ui.drawn.has("⚠ Korvane restarted after a crash — a diagnostic report is ready."));
    ui.frame(*rig.app, {"📤 Send Diagnostics to Support"});
    ui.frame(*rig.app, {"Cancel"});
    EXPECT_TRUE(service.received().empty());
    ui.frame(*rig.app, {"📤 Send Diagnostics to Support"});
    ui.frame(*rig.app, {"Send Report"});
    auto received = service.wait_for(1);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_NE(received[0].body.find(R"("source":"crash")"), std::string::npos) << received[0].body;
    // The address field itself: the report's log tail holds this program's earlier lines, and an
    // ffmpeg line there ("[mov,mp4 @ 0x…]") has an "@" of its own.
    const auto body = nlohmann::json::parse(received[0].body, nullptr, false);
    ASSERT_TRUE(body.is_object()) << received[0].body;
    EXPECT_TRUE(body.contains("contact_email") && body["contact_email"].is_null())
        << "the box wasn't ticked: " << received[0].body;
    auto deadline = std::chrono::steady_clock::now() + 15s;
    while (rig.app->diagnostics_desk().bug_report_reply() != "Sent — thank you." && std::chrono::steady_clock::now() < deadline) ui.frame(*rig.app);
    ui.frame(*rig.app);
    EXPECT_TRUE(ui.drawn.has("Sent — thank you."));

    app::BugReportForm form;
    form.description = " \n";
    form.email = "op@example.com";
    EXPECT_FALSE(app::bug_report_fields(form).description);
    EXPECT_FALSE(app::bug_report_fields(form).contact_email);
    form.email_on = true;
    EXPECT_EQ(app::bug_report_fields(form).contact_email, "op@example.com");
}
