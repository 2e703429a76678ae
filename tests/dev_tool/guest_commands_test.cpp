// korvane-dev's guest commands from the real program: the links of a room, the real guest-list
// poller and one admit, against a fake guest service on 127.0.0.1.
#include "support/build_paths.h"
#include "support/fake_guest_service.h"
#include "support/program_run.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <regex>

using namespace test_support;
using namespace std::chrono_literals;

namespace {

// Starts the real program with the given arguments and environment and hands back its exit code
// and output, which the tests compare as text. The polling and calling tests first give a fake
// service its answers, then point the program at that service through the environment. The link
// tests need no service, since those links are only printed. The picture tests write files to a
// temporary folder and read the codes back with a separate decoder.
ProgramRun dev(const std::vector<std::string>& args, const std::map<std::string, std::optional<std::string>>& env = {}) {
    std::vector<std::string> argv{built_program("korvane-dev")};
    argv.insert(argv.end(), args.begin(), args.end());
    return run_program(argv, env);
}

// The guest argument is split at the colon: "ab" becomes the stream id in push and view, and the
// rest is the label. The label has to be percent-encoded, or the & in "Choir & Band" would start a
// new parameter.
TEST(GuestCommands, GuestLinksOnTheOwnService) {
    const auto run = dev({"guest-links", "--room", "Sunday_Ser_0407_a1b2c3", "--api-id", "abc123", "--guest",
                          "ab:Choir & Band"},
                         {{"KORVANE_GUEST_SERVICE", std::nullopt}, {"KORVANE_GUESTS_SITE", std::nullopt}});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    const std::string base = "https://guests.korvane.app/?room=Sunday_Ser_0407_a1b2c3";
    EXPECT_EQ(run.out, "invite: " + base + "&push=ab&label=Choir%20%26%20Band&roombitrate=0&forcelandscape\n" +
                           "director: " + base + "&director=Sunday_Ser_0407_a1b2c3&api=abc123&endpage=/robots.txt\n" +
                           "room: " + base + "&roombitrate=0\n" + "solo: " + base + "&view=ab&solo&cover&kvnbox\n");

    // The service name is accepted with spaces around it and in mixed case. On this service the
    // solo link ends at cover, without the kvnbox parameter that the own service's link carries.
    const auto plain = dev({"guest-links", "--room", "R", "--guest", "x:y"}, {{"KORVANE_GUEST_SERVICE", " VDO.Ninja "}});
    EXPECT_NE(plain.out.find("solo: https://vdo.ninja/?room=R&view=x&solo&cover\n"), std::string::npos) << plain.out;

    // Slashes and dots in a room name are refused with a message rather than encoded into a link.
    const auto bad = dev({"guest-links", "--room", "a/../b", "--guest", "x:y"});
    EXPECT_EQ(bad.exit_code, 1);
    EXPECT_NE(bad.err.find("the room name 'a/../b' is not usable"), std::string::npos) << bad.err;
}

TEST(GuestCommands, GuestPollPrintsListsStatsAndNoDirector) {
    FakeGuestService fake;
    // Answers are keyed by API id, so k1 and k2 can behave differently on one fake service. The
    // ids in the list and in the statistics are the same, s1.
    fake.answer("/k1/getGuestList/null/null", {200, R"({"x": {"streamID": "s1", "label": "Ann"}})"});
    fake.answer("/k1/requestStats/null/null", {200, R"({"rpcs": {"p": {"streamID": "s1", "Resolution": "640 x 360"}}})"});
    fake.answer("/k2/getGuestList/null/null", {200, "failed"});
    const std::map<std::string, std::optional<std::string>> env{{"KORVANE_GUESTS_SITE", fake.site()},
                                                                {"KORVANE_GUEST_SERVICE", std::nullopt}};
    // Two cycles of three seconds: each a list and its statistics.
    auto run = dev({"guest-poll", "--api-id", "k1", "--seconds", "4"}, env);
    ASSERT_EQ(run.exit_code, 0) << run.err;
    // The spaces in the reported "640 x 360" are taken out before printing. Cycles start at 0 and
    // 3 seconds, and a third would start at 6, after the 4 seconds asked for.
    EXPECT_EQ(run.out, "list: s1 \"Ann\"\nstats: s1 640x360\nlist: s1 \"Ann\"\nstats: s1 640x360\n");

    // A reply of "failed" counts as having no director even though its HTTP status is 200.
    run = dev({"guest-poll", "--api-id", "k2", "--seconds", "1"}, env);
    EXPECT_EQ(run.out, "error: NoDirector\n");
    // No answer was registered for k3, so the fake's 404 comes back as a general failure, told
    // apart from NoDirector.
    run = dev({"guest-poll", "--api-id", "k3", "--seconds", "1"}, env);
    EXPECT_EQ(run.out, "error: Failed: guests.korvane.app returned HTTP 404 Not Found\n");

    fake.answer("/w1/forward/ab/Room_1", {200, "true"});
    run = dev({"guest-call", "admit", "--api-id", "w1", "--stream", "ab", "--room", "Room_1"}, env);
    EXPECT_EQ(run.out, "admitted\n");
    // A "null" reply to a hangup is an answer, not an error: it means the page has no such guest,
    // and it is printed as such.
    fake.answer("/w1/hangup/ab/null", {200, "null"});
    run = dev({"guest-call", "hangup", "--api-id", "w1", "--stream", "ab"}, env);
    EXPECT_EQ(run.out, "null (no such guest on that page)\n");

    // The number of requests is taken first, so the last check can show that a bad stream id is
    // refused before anything is sent.
    const auto before = fake.targets().size();
    run = dev({"guest-call", "admit", "--api-id", "w1", "--stream", "a/../b", "--room", "Room_1"}, env);
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_NE(run.err.find("the stream id 'a/../b' is not usable"), std::string::npos) << run.err;
    EXPECT_EQ(fake.targets().size(), before);
}

}  // namespace

// Draws a join card and a plain QR code for the same link, then decodes both images and expects
// exactly that link. A long room name with the waiting suffix makes the code denser than a short
// link would. The remaining calls check the refusals, including text of 3000 characters, which is
// more than the 2953 bytes the largest QR code can hold.
TEST(GuestCommands, JoinCardAndQrReadBackAsTheLink) {
    TempDir dir;
    const std::string link = "https://guests.korvane.app/?room=Friday_Live_1218_ab12cd_waiting&roombitrate=0";
    auto run = dev({"joincard", "--link", link, "--show", "Friday Live", "--out", (dir / "card.png").string()});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    std::smatch size;
    // The size is read from the printed line, so the output must keep its ": WIDTHxHEIGHT" ending.
    // The match is asserted because the groups are used as numbers just below.
    ASSERT_TRUE(std::regex_search(run.out, size, std::regex(": ([0-9]+)x([0-9]+)\n"))) << run.out;
    EXPECT_GE(std::stoul(size[1]), 300u);
    EXPECT_GE(std::stoul(size[2]), 300u);
    run = dev({"qr", link, "--out", (dir / "qr.png").string(), "--scale", "4"});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    // With --raw the decoder prints only the content and a newline, which is why the link is
    // compared with "\n" added.
    for (const char* file : {"card.png", "qr.png"}) {
        const auto read = run_program({"zbarimg", "--raw", "-q", (dir / file).string()});
        EXPECT_EQ(read.out, link + "\n") << file << ": " << read.err;
    }
    // Bad arguments: a message and exit 1; missing ones: usage and exit 2.
    EXPECT_EQ(dev({"qr", std::string(3000, 'a'), "--out", (dir / "x.png").string()}).exit_code, 1);
    EXPECT_EQ(dev({"qr", "x", "--out", (dir / "x.png").string(), "--scale", "0"}).exit_code, 1);
    EXPECT_EQ(dev({"qr", "x"}).exit_code, 2);
    // The output folder isn't created when it is missing; the command fails with exit 1.
    EXPECT_EQ(dev({"joincard", "--link", link, "--out", (dir / "no/such/folder/c.png").string()}).exit_code, 1);
}
