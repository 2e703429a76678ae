/*
 * Follows a bug report from the log folder to the texts shown to the user: gathering and masking,
 * the JSON body, the HTTP request, the result and its wording. The sending tests set an answer on
 * a FakeService, pass a report through send_now and compare the SendResult that came back on a
 * fresh channel. The gathering tests need no server; they point KORVANE_LOG_DIR at a temporary
 * folder before calling gather, then read the report or its request body.
 */
#include "fake_service.h"
#include "support/temp_dir.h"
#include "web_services/bug_report.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace test_support;
using namespace std::chrono_literals;
using bug_report::BugReport;
using bug_report::SendResult;
namespace fs = std::filesystem;

namespace bug_report {
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// SendResult. A failed comparison then prints "delivered as abc" and not the object's raw bytes.
void PrintTo(const SendResult& result, std::ostream* out) {
    *out << (result.delivered ? "delivered" : "not delivered");
    if (result.report_id) *out << " as " << *result.report_id;
}
}  // namespace bug_report

namespace {

SendResult with_id(std::string id) { return {.delivered = true, .report_id = std::move(id)}; }
// Delivery and identifier are separate facts: this result is a success although report_id is
// empty, and it must not compare equal to not_delivered.
const SendResult arrived_without_id{.delivered = true};
const SendResult not_delivered = bug_report::not_delivered;

// Sends on the calling thread and answers the one result that came back.
SendResult send_now(BugReport report, const std::string& origin, std::chrono::milliseconds limit = bug_report::time_limit) {
    // A new channel for each call keeps results of earlier sends out of the count below. Whatever
    // the caller had put in report.result is replaced.
    auto channel = std::make_shared<Channel<SendResult>>();
    report.result = Sender<SendResult>(channel);
    bug_report::send_report(std::move(report), origin, limit);
    // send_report has finished by now, so the result must already be in the channel and drain need
    // not wait.
    auto all = channel->drain();
    // A failed send must also give exactly one result. With none, the expectation fails and the
    // fallback below avoids reading the front of an empty list.
    EXPECT_EQ(all.size(), 1u);
    return all.empty() ? not_delivered : all.front();
}

}  // namespace

// The status alone decides delivery, and the body can only add an identifier. So 300 and 500 count
// as not delivered even with a well-formed report_id, while 200 with the number 5 as its
// identifier is delivered without one.
TEST(BugReport, TheServiceReplyDecidesTheResult) {
    FakeService service;
    struct Case {
        int status;
        std::string body;
        SendResult expected;
    } cases[] = {
        {200, R"({"report_id":"abc"})", with_id("abc")},
        {201, R"({"report_id":"r-201","extra":1})", with_id("r-201")},
        // Any 2xx took the report, whatever its body says about an identifier.
        {200, R"({"report_id":5})", arrived_without_id},
        {200, R"({})", arrived_without_id},
        {202, "", arrived_without_id},
        {204, "", arrived_without_id},
        {200, "not json", arrived_without_id},
        {200, R"(["report_id"])", arrived_without_id},
        {300, R"({"report_id":"abc"})", not_delivered},
        {404, "", not_delivered},
        {500, R"({"report_id":"abc"})", not_delivered},
    };
    for (const auto& c : cases) {
        // One server serves all the cases, so its answer has to be replaced before each send.
        service.answer(c.status, c.body);
        EXPECT_EQ(send_now(BugReport{.source = "manual_app"}, service.origin()), c.expected) << c.status << " " << c.body;
    }
    EXPECT_EQ(service.received().size(), std::size(cases));  // one request each, never retried
}

TEST(BugReport, TheBodyCarriesTheReportWithSortedKeys) {
    FakeService service;
    service.answer(200, R"({"report_id":"r1"})");
    // The values are chosen to show what changes on the way: the spaces around the description
    // must survive, while the user name in the path and the password in extra_context must be
    // masked.
    BugReport report{.source = "crash",
                     .description = "  it froze  ",
                     .contact_email = "op@example.com",
                     .extra_context = "Auto-recovered after a crash\nexe: /home/alice/bin password=pw1",
                     .panic_message = "boom",
                     .panic_location = "src/a.cpp:1:2",
                     .log_tail = "[2026-01-01 10:00:00Z] hello",
                     .crash_reports = {{"crash-2.txt", "panic: two"}, {"crash-1.txt", "panic: one"}}};
    ASSERT_EQ(send_now(report, service.origin()), with_id("r1"));
    auto received = service.received();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].path, "/bug-report");
    EXPECT_EQ(received[0].content_type, "application/json");
    // ordered_json keeps the keys in the order they were sent. Plain nlohmann::json sorts them
    // while parsing, and the check of the order below would then pass for any body.
    auto body = nlohmann::ordered_json::parse(received[0].body);
    std::vector<std::string> keys;
    for (auto& [key, value] : body.items()) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"app_version", "arch", "contact_email", "crash_reports", "description",
                                              "extra_context", "features", "log_tail", "os", "panic_location",
                                              "panic_message", "source"}));
    // The version is written out here, so this line has to change along with the app's version.
    EXPECT_EQ(body["app_version"], "1.1.17");
    EXPECT_EQ(body["os"], "linux");
    EXPECT_EQ(body["contact_email"], "op@example.com");
    EXPECT_EQ(body["description"], "  it froze  ");
    // Only the user's folder name and the password's value are replaced; the line break and the
    // rest of the path stay.
    EXPECT_EQ(body["extra_context"], "Auto-recovered after a crash\nexe: /home/<user>/bin password=<redacted>");
    EXPECT_EQ(body["features"], nlohmann::ordered_json::parse(R"({"ndi_monitoring":true})"));
    // The reports keep the order they were given in, with crash-2 before crash-1, while the keys
    // inside each one are sorted. Comparing as ordered_json makes both orders count.
    EXPECT_EQ(body["crash_reports"], nlohmann::ordered_json::parse(
                                         R"([{"body":"panic: two","filename":"crash-2.txt"},{"body":"panic: one","filename":"crash-1.txt"}])"));
    EXPECT_EQ(body["panic_message"], "boom");
    EXPECT_EQ(body["panic_location"], "src/a.cpp:1:2");
    EXPECT_EQ(body["source"], "crash");
    EXPECT_EQ(body["log_tail"], "[2026-01-01 10:00:00Z] hello");
}

TEST(BugReport, GatheredFromTheLogFolder) {
    TempDir logs;
    ScopedEnv env("KORVANE_LOG_DIR", logs.path().string());
    // gather wants a sender for the result, but nothing is sent in this test, so a default one
    // will do.
    Sender<SendResult> nowhere;

    // A description of nothing but white space counts as none, and a log folder without files
    // gives an empty list of crash reports.
    auto empty = bug_report::gather("manual_app", "summary", " \n\t", std::nullopt, nowhere);
    EXPECT_EQ(empty.description, std::nullopt);
    EXPECT_TRUE(empty.crash_reports.empty());
    auto body = nlohmann::json::parse(bug_report::request_body(empty));
    EXPECT_TRUE(body["description"].is_null());
    EXPECT_TRUE(body["contact_email"].is_null());
    // No crash reports must give an empty array, not null.
    EXPECT_EQ(body["crash_reports"], nlohmann::json::array());

    write_file(logs / "app.log", "[2026-01-01 10:00:00Z] line token=abc\n");
    // The day in the file name runs from 01 to 04, so the names sort by age, and there is one file
    // more than a report takes.
    for (int i = 1; i <= 4; ++i)
        write_file(logs / ("crash-2026010" + std::to_string(i) + "-100000-1.txt"),
                   "panic: fault " + std::to_string(i) + "\nat: src/x.cpp:" + std::to_string(i) + ":1\n");
    auto manual = bug_report::gather("manual_app", "summary", "typed", "me@example.com", nowhere);
    EXPECT_EQ(manual.description, "typed");
    EXPECT_EQ(manual.panic_message, std::nullopt);  // only reports from the crash notice carry them
    EXPECT_EQ(manual.panic_location, std::nullopt);
    // Of the four files three are taken, newest first, so the one of 4 January leads.
    ASSERT_EQ(manual.crash_reports.size(), 3u);
    EXPECT_EQ(manual.crash_reports[0].file_name, "crash-20260104-100000-1.txt");
    // The log's last line break is cut off and the token's value is masked already while
    // gathering.
    EXPECT_EQ(manual.log_tail, "[2026-01-01 10:00:00Z] line token=<redacted>");

    auto crash = bug_report::gather("crash", "Auto-recovered after a crash\nsummary", "", std::nullopt, nowhere);
    // For the kind "crash" the panic fields come from the newest file, here number 4, without
    // their "panic: " and "at: " labels.
    EXPECT_EQ(crash.panic_message, "fault 4");
    EXPECT_EQ(crash.panic_location, "src/x.cpp:4:1");
}

// A home outside /home (here the test's own, under the temporary folder) and the user's name
// leave the machine masked, in the log tail as in the crash reports and the summary.
TEST(BugReport, TheReportCarriesNeitherTheHomeFolderNorTheUserName) {
    TempDir logs;
    ScopedEnv env("KORVANE_LOG_DIR", logs.path().string());
    env.set("USER", "korvaneop");
    const std::string home = std::getenv("HOME");
    // A home under /home could be masked by the /home/<user> rule, and the test would then say
    // nothing about the <home> one.
    ASSERT_FALSE(home.starts_with("/home/")) << home;
    // The second line has the user's name inside a file name, where no home path precedes it, so
    // it has to be found by itself. The "korvane" that begins the same name must stay.
    write_file(logs / "app.log", "[2026-01-01 10:00:00Z] opened " + home + "/Shows/Demo.json\n"
                                 "[2026-01-01 10:00:01Z] ring /run/korvane/korvane-korvaneop-preview.ring\n");
    write_file(logs / "crash-20260101-100000-1.txt", "panic: at " + home + "/src\n");
    Sender<SendResult> nowhere;
    auto report = bug_report::gather("manual_app", "data folder: " + home + "/.local/share/korvane", "", std::nullopt,
                                     nowhere);
    const std::string body = bug_report::request_body(report);
    // The raw text is searched first, which covers every field of the body, including those not
    // compared one by one below.
    EXPECT_EQ(body.find(home), std::string::npos) << body;
    EXPECT_EQ(body.find("korvaneop"), std::string::npos) << body;
    auto json = nlohmann::json::parse(body);
    // The tail loses its final line break but keeps the one between the lines; the crash report's
    // body below keeps its final one.
    EXPECT_EQ(json["log_tail"], "[2026-01-01 10:00:00Z] opened <home>/Shows/Demo.json\n"
                                "[2026-01-01 10:00:01Z] ring /run/korvane/korvane-<user>-preview.ring");
    EXPECT_EQ(json["crash_reports"][0]["body"], "panic: at <home>/src\n");
    EXPECT_EQ(json["extra_context"], "data folder: <home>/.local/share/korvane");
}

TEST(BugReport, NoAnswerInTimeOrNoServiceGivesNoResult) {
    FakeService service;
    service.answer(200, R"({"report_id":"late"})", 1500ms);  // answered, but too late
    EXPECT_EQ(send_now(BugReport{.source = "manual_app"}, service.origin(), 300ms), not_delivered);
    service.answer(200, R"({"report_id":"x"})");

    int closed_port;
    {
        // The server binds a free port and is stopped at the end of this block, which leaves a
        // port number where nothing listens.
        FakeService gone;
        closed_port = std::stoi(gone.origin().substr(gone.origin().rfind(':') + 1));
    }
    EXPECT_EQ(send_now(BugReport{.source = "manual_app"}, "http://127.0.0.1:" + std::to_string(closed_port)), not_delivered);
    // An origin that is empty or not HTTP must still put one result in the channel, as send_now
    // checks, so that a waiting caller gets its answer.
    EXPECT_EQ(send_now(BugReport{.source = "manual_app"}, ""), not_delivered);
    EXPECT_EQ(send_now(BugReport{.source = "manual_app"}, "file:///etc"), not_delivered);
}

TEST(BugReport, SpawnedSendAnswersOnTheChannel) {
    FakeService service;
    service.answer(200, R"({"report_id":"from-thread"})");
    auto channel = std::make_shared<Channel<SendResult>>();
    // True only tells that the send was started. The result comes later from another thread, so it
    // has to be polled for.
    ASSERT_TRUE(bug_report::spawn_send(BugReport{.source = "manual_app", .result = Sender<SendResult>(channel)},
                                       service.origin()));
    std::optional<SendResult> got;
    // 500 tries with 10 ms between them give the thread about 5 s; the ASSERT after the loop
    // guards the dereference.
    for (int i = 0; i < 500 && !got; ++i) {
        got = channel->try_recv();
        if (!got) std::this_thread::sleep_for(10ms);
    }
    ASSERT_TRUE(got);
    EXPECT_EQ(*got, with_id("from-thread"));
    EXPECT_EQ(bug_report::outcome_texts(*got, "help@example.com").status_line, "Bug report submitted: from-thread");
}

TEST(BugReport, OutcomeTexts) {
    auto sent = bug_report::outcome_texts(with_id("abc"), "help@example.com");
    EXPECT_EQ(sent.status_line, "Bug report submitted: abc");
    EXPECT_FALSE(sent.is_error);
    EXPECT_EQ(sent.dialog_status, "Sent — thank you.");
    // Without an identifier the status line merely ends earlier; it is no error, and the dialog
    // says the same as with one.
    auto without_id = bug_report::outcome_texts(arrived_without_id, "help@example.com");
    EXPECT_EQ(without_id.status_line, "Bug report submitted.");
    EXPECT_FALSE(without_id.is_error);
    EXPECT_EQ(without_id.dialog_status, "Sent — thank you.");
    auto failed = bug_report::outcome_texts(not_delivered, "help@example.com");
    EXPECT_EQ(failed.status_line, "Bug report submission failed.");
    EXPECT_TRUE(failed.is_error);
    // Only the failure text uses the address passed in, since the user then has to send the file
    // by hand.
    EXPECT_EQ(failed.dialog_status,
              "Couldn't reach Korvane. Use “Save Report & Open Logs Folder” below and email the file to help@example.com.");
}
