/*
 * Checks the claims that decide whether a telemetry ping is due, the origin it may go to, its JSON
 * body and the worker that posts it. A claim both answers the question and records the answer in
 * the caller's settings fields, so asking again gives false. ping_origin and queue_ping share one
 * convention: an empty origin means no ping, which the first returns for a setting it refuses and
 * the second drops.
 */
#include "fake_service.h"
#include "web_services/telemetry.h"
#include "web_services/telemetry_origin.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using namespace telemetry;

TEST(Telemetry, StageNotSentIsPerMachine) {
    // Entries have the form stage@machine, so one recorded on another computer does not hold back
    // this one.
    std::vector<std::string> sent = {"connected@other-machine"};
    EXPECT_TRUE(stage_not_sent(true, sent, SetupMilestone::Connected, "this-machine"));
    sent.push_back("connected@this-machine");
    EXPECT_FALSE(stage_not_sent(true, sent, SetupMilestone::Connected, "this-machine"));
    EXPECT_TRUE(stage_not_sent(true, sent, SetupMilestone::FirstTake, "this-machine"));
    // The list is empty, so it is the false flag alone that turns this down.
    EXPECT_FALSE(stage_not_sent(false, {}, SetupMilestone::ObsMissing, "this-machine"));
}

TEST(Telemetry, ClaimsUpdateTheSettingsFieldsBeforeThePingGoes) {
    std::optional<std::string> sent_for, sent_version;
    // A claim refused by the flag leaves both fields untouched; otherwise the first run could no
    // longer be claimed once the flag is true.
    EXPECT_FALSE(claim_first_run(false, sent_for, sent_version, "m1", "1.1.17"));
    EXPECT_EQ(sent_for, std::nullopt);
    EXPECT_TRUE(claim_first_run(true, sent_for, sent_version, "m1", "1.1.17"));
    EXPECT_EQ(sent_for, "m1");
    EXPECT_EQ(sent_version, "1.1.17");
    EXPECT_FALSE(claim_first_run(true, sent_for, sent_version, "m1", "1.1.17"));
    EXPECT_TRUE(claim_first_run(true, sent_for, sent_version, "m1", "1.2.0"));  // a new version pings again
    // Machine and version must both equal the stored pair, so a change in either one makes a new
    // claim.
    EXPECT_TRUE(claim_first_run(true, sent_for, sent_version, "m2", "1.2.0"));

    std::vector<std::string> stages;
    EXPECT_FALSE(claim_setup_stage(false, stages, SetupMilestone::ObsFound, "m1"));
    EXPECT_TRUE(stages.empty());
    EXPECT_TRUE(claim_setup_stage(true, stages, SetupMilestone::ObsFound, "m1"));
    EXPECT_FALSE(claim_setup_stage(true, stages, SetupMilestone::ObsFound, "m1"));
    EXPECT_TRUE(claim_setup_stage(true, stages, SetupMilestone::FirstTake, "m1"));
    // Two entries in the order claimed: the refused repeat of ObsFound added none.
    EXPECT_EQ(stages, (std::vector<std::string>{"obs_found@m1", "first_take@m1"}));
}

// The machine's identifier travels in a ping: clear HTTP only to this machine's loopback.
TEST(Telemetry, ThePingOriginComesFromTheSettingsWhenOneIsNamed) {
    // An absent setting falls back to the shipped origin, but an empty one is a setting and gives
    // no origin. One trailing slash is dropped and a longer path is refused. For clear HTTP the
    // whole host must match: localhost.example.org merely starts with "localhost", so comparing
    // prefixes would accept it.
    const std::string shipped = "https://api.korvane.app";
    struct Case {
        std::optional<std::string> setting;
        std::string origin;
    } cases[] = {
        {std::nullopt, shipped},
        {"https://pings.example.org", "https://pings.example.org"},
        {"https://pings.example.org/", "https://pings.example.org"},
        {"http://127.0.0.1:8123", "http://127.0.0.1:8123"},
        {"http://localhost:80/", "http://localhost:80"},
        {"http://[::1]:9", "http://[::1]:9"},
        {"http://127.0.0.1", "http://127.0.0.1"},
        {"http://pings.example.org", ""},
        {"http://localhost.example.org", ""},
        {"http://127.0.0.1.example.org:80", ""},
        {"http://127.0.0.1:80/telemetry", ""},
        {"https://", ""},
        {"https://a.example.org/path", ""},
        {"ftp://127.0.0.1", ""},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(ping_origin(c.setting, shipped), c.origin) << c.setting.value_or("(none)");
}

TEST(Telemetry, RequestBodies) {
    // FirstRun carries the device and version; the platform is filled in while the request is
    // built.
    auto first = ping_request(FirstRun{"dev", "1.1.17"});
    EXPECT_EQ(first.path, "/telemetry/first-run");
    EXPECT_EQ(first.body, R"({"device":"dev","platform":"linux","version":"1.1.17"})");
    struct Case { SetupMilestone stage; std::string name; } stages[] = {
        {SetupMilestone::ObsMissing, "obs_missing"}, {SetupMilestone::ObsFound, "obs_found"},
        {SetupMilestone::Connected, "connected"},    {SetupMilestone::FirstTake, "first_take"}};
    for (const auto& c : stages) {
        auto request = ping_request(SetupStage{"dev", c.stage});
        EXPECT_EQ(request.path, "/telemetry/setup-stage");
        EXPECT_EQ(request.body, R"({"device":"dev","stage":")" + c.name + R"("})");
    }
}

TEST(Telemetry, TheWorkerPostsInOrderAndNeverRepeats) {
    FakeService service;
    service.answer(500, "oops");
    queue_ping("", FirstRun{"nowhere", "1"});  // no origin: nothing is sent
    queue_ping(service.origin(), FirstRun{"dev", "1.1.17"});
    queue_ping(service.origin(), SetupStage{"dev", SetupMilestone::ObsFound});
    queue_ping(service.origin(), SetupStage{"dev", SetupMilestone::Connected});
    auto received = service.wait_for(3);
    // The wait ends as soon as three requests are in, so a repeat after the error answer would
    // still be on its way. The pause gives it time to arrive, and the fresh list must still hold
    // exactly three.
    std::this_thread::sleep_for(300ms);
    received = service.received();
    ASSERT_EQ(received.size(), 3u);
    EXPECT_EQ(received[0].path, "/telemetry/first-run");
    EXPECT_EQ(received[0].content_type, "application/json");
    EXPECT_EQ(received[0].body, R"({"device":"dev","platform":"linux","version":"1.1.17"})");
    EXPECT_EQ(received[1].body, R"({"device":"dev","stage":"obs_found"})");
    EXPECT_EQ(received[2].body, R"({"device":"dev","stage":"connected"})");
}

TEST(Telemetry, MachineIdentifierIsAKeyedDigestOfTheMachineId) {
    std::string raw = "0123456789abcdef0123456789abcdef";
    // The newline is trimmed before the digest is taken, so the text with and without it gives the
    // same identifier, as checked below.
    auto id = machine_id_from(raw + "\n");
    ASSERT_TRUE(id);
    EXPECT_EQ(id->size(), 32u);
    EXPECT_EQ(id->find_first_not_of("0123456789abcdef"), std::string::npos);
    // The digest has the same shape as its input, 32 lowercase hex digits, so the length and
    // character checks would also pass for the raw id handed through. This comparison tells them
    // apart.
    EXPECT_NE(*id, raw);
    EXPECT_EQ(machine_id_from(raw), id);
    EXPECT_NE(machine_id_from("fedcba9876543210fedcba9876543210"), id);
    EXPECT_EQ(machine_id_from(" \n"), std::nullopt);
    // Two calls must agree; the check also holds on a host where neither finds an identifier.
    EXPECT_EQ(machine_id(), machine_id());
}
