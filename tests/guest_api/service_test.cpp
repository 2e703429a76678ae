// The guest service's requests against a fake director API on 127.0.0.1: the room check,
// hang-ups, admits and the guest-list poller, with the service's real HTTP client.
#include "vdo_ninja/guest_api.h"

#include "support/fake_guest_service.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <thread>

using namespace vdo_ninja;
using test_support::FakeGuestService;
using namespace std::chrono_literals;

namespace {

// One fake service for the program: the site override is read once per process.
FakeGuestService& service() {
    // The initialiser runs once, at the first call, and the fake is never deleted, so background
    // pollers can still reach it after their test has ended.
    static FakeGuestService* fake = [] {
        auto* made = new FakeGuestService();
        ::setenv("KORVANE_GUESTS_SITE", made->site().c_str(), 1);
        // This must come before any request, since the override names the site of this service
        // only.
        set_current_service(GuestService::Korvane);
        return made;
    }();
    return *fake;
}

// A fresh API id per test, so answers and requests of tests never mix.
std::string fresh_key() {
    static std::atomic<int> n{0};
    return "k" + std::to_string(++n);
}

// Targets are recorded with the "/api" prefix, while answers are set without it, so callers add
// the prefix here. The match is exact.
std::size_t count_of(const std::vector<std::string>& targets, const std::string& target) {
    return static_cast<std::size_t>(std::count(targets.begin(), targets.end(), target));
}

TEST(GuestService, RoomCheck) {
    auto& fake = service();
    const auto key = fresh_key();
    const std::string list = "/" + key + "/getGuestList/null/null";
    // The word failed is matched without regard to case or surrounding whitespace, but must be the
    // whole body: "failed." still counts as an answering room. The status is judged before the
    // body, so a 503 saying failed is unreachable, and so is a body one byte over the limit.
    const std::vector<std::pair<FakeGuestService::Answer, RoomAnswer>> cases = {
        {{200, R"({"a": {"streamID": "s1"}})"}, RoomAnswer::Answering},
        {{200, "  FAILED \n"}, RoomAnswer::NoDirector},
        {{200, "failed."}, RoomAnswer::Answering},
        {{503, "failed"}, RoomAnswer::Unreachable},
        {{200, std::string(reply_body_limit + 1, ' ')}, RoomAnswer::Unreachable},
    };
    for (const auto& [answer, expected] : cases) {
        fake.answer(list, answer);
        EXPECT_EQ(guest_list_state(key), expected) << answer.status << " " << answer.body.substr(0, 20);
    }
    EXPECT_EQ(count_of(fake.targets(), "/api" + list), cases.size());  // no retry after a reply
}

TEST(GuestService, AReplyLaterThanTheLimitIsUnreachableAfterOneIpv4Retry) {
    auto& fake = service();
    const auto key = fresh_key();
    const std::string list = "/" + key + "/getGuestList/null/null";
    // The delay has to outlast the client's own time limit; a reply within it would make the room
    // count as answering.
    fake.answer(list, {200, "{}", 3000ms});
    std::vector<bool> asked;
    std::mutex asked_lock;
    const ClientFactory recording = [&](bool ipv4_only) {
        std::lock_guard guard(asked_lock);
        asked.push_back(ipv4_only);
        // The real factory still builds the client, so the real time limit applies and only the
        // argument is noted.
        return default_client_factory()(ipv4_only);
    };
    EXPECT_EQ(guest_list_state(key, recording), RoomAnswer::Unreachable);
    // The first try leaves the address family open and the second asks for IPv4 only; a third
    // entry would mean another retry.
    EXPECT_EQ(asked, (std::vector<bool>{false, true}));
}

TEST(GuestService, HangUpAll) {
    auto& fake = service();
    const auto key = fresh_key();
    const std::string list = "/" + key + "/getGuestList/null/null", hangup = "/" + key + "/hangup/null/null";

    fake.answer(list, {200, "failed"});
    // A room that already has no director ends the call at the first check, before a hang-up is
    // sent.
    EXPECT_EQ(hang_up_all(key, 8000ms).kind, HangUpOutcome::Kind::NoDirector);
    EXPECT_EQ(count_of(fake.targets(), "/api" + hangup), 0u);

    // The director page goes to its end page once it is told to hang up.
    fake.answer(list, {200, "{}"});
    fake.answer(hangup, {200, "true"});
    std::thread page([&] {
        test_support::FakeGuestService& f = fake;
        // The thread gives up after 10 s, longer than the 8 s given to the hang-up, so the join
        // below returns even if no hang-up ever comes.
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (count_of(f.targets(), "/api" + hangup) == 0 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(5ms);
        // From here the list reads as having no director, which after a hang-up means the room is
        // emptied rather than that nobody was there to ask.
        f.answer(list, {200, "failed"});
    });
    const auto outcome = hang_up_all(key, 8000ms);
    // The thread uses this test's locals by reference and must be joined before any of them goes.
    page.join();
    EXPECT_EQ(outcome.kind, HangUpOutcome::Kind::Emptied);
    EXPECT_GE(outcome.elapsed, 400ms);

    // The list now stays at {} although the hang-up is still answered with true, so only the time
    // limit can end the wait.
    fake.answer(list, {200, "{}"});
    EXPECT_EQ(hang_up_all(key, 500ms).kind, HangUpOutcome::Kind::TimedOut);
}

TEST(GuestService, HangUpRoomsAsksEveryRoomForEveryGuest) {
    auto& fake = service();
    const auto room1 = fresh_key(), room2 = fresh_key();
    for (const std::string guest : {"g1", "g2"}) {
        fake.answer("/" + room1 + "/hangup/" + guest + "/null", {200, "true"});
        fake.answer("/" + room2 + "/hangup/" + guest + "/null", {500, ""});
    }
    fake.answer("/" + room1 + "/hangup/g3/null", {200, "null"});
    fake.answer("/" + room2 + "/hangup/g3/null", {200, "<html>", 4000ms});

    const auto start = std::chrono::steady_clock::now();
    auto replies = hang_up_rooms({room1, room2}, {"g1", "g2", "g3"}, 3000ms);
    // The limit covers the whole call, not each request: the 4000ms reply is not waited for.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 3500ms);
    ASSERT_EQ(replies.size(), 2u);  // g3's second room does not answer in time
    // Replies come in no promised order across guests, so they are sorted before being read by
    // index.
    std::sort(replies.begin(), replies.end(), [](auto& a, auto& b) { return a.stream_id < b.stream_id; });
    EXPECT_EQ(replies[0].stream_id, "g1");
    // Within one guest the texts follow the order of the rooms passed in. A status other than 200
    // is reported by its number, whatever the body.
    EXPECT_EQ(replies[0].texts, (std::vector<std::string>{"true (asked the guest's device to hang up)", "HTTP 500"}));
    EXPECT_EQ(replies[1].stream_id, "g2");
    EXPECT_TRUE(hang_up_rooms({room1}, {}, 3000ms).empty());
}

TEST(GuestService, Admit) {
    auto& fake = service();
    const auto waiting = fresh_key();
    const std::string forward = "/" + waiting + "/forward/ab/Room_1";
    // Nullopt means the guest was admitted. An empty body with status 200 counts as success;
    // failed is matched without regard to case or spaces, and an error status wins over a body of
    // true.
    const std::vector<std::pair<FakeGuestService::Answer, std::optional<std::string>>> cases = {
        {{200, "true"}, std::nullopt},
        {{200, ""}, std::nullopt},
        {{200, " Failed "},
         "the guest service refused it: the Waiting Room's page isn't answering. Stop and start the guest room, then "
         "admit again."},
        {{500, "true"}, "the guest service returned HTTP 500 Internal Server Error"},
    };
    for (const auto& [answer, failure] : cases) {
        fake.answer(forward, answer);
        EXPECT_EQ(admit_failure(waiting, "ab", "Room_1", default_client_factory()), failure) << answer.body;
    }

    // Ids that could turn the request into another one are never sent.
    const auto before = fake.targets().size();
    for (auto [stream, room] : std::vector<std::pair<std::string, std::string>>{
             {"a/../b", "Room_1"}, {"ab", "R/../x"}, {"a%2Fb", "Room_1"}, {"", "Room_1"}}) {
        EXPECT_TRUE(admit_failure(waiting, stream, room, default_client_factory())) << stream;
        // The pair with the bad room has a usable stream id, "ab". Its hang-up would really be
        // sent and upset the request count below, so it is skipped.
        if (!is_safe_id(stream))
            EXPECT_EQ(hang_up_one_text(waiting, stream, default_client_factory()), "not sent: an id that can't be sent");
    }
    EXPECT_EQ(guest_list_state("k/../x"), RoomAnswer::Unreachable);
    // The unchanged count shows that the ids were refused before anything went out, not by the
    // service.
    EXPECT_EQ(fake.targets().size(), before);

    auto channel = std::make_shared<Channel<AdmitResult>>();
    fake.answer(forward, {200, "true"});
    spawn_admit_guest(waiting, "ab", "Room_1", "Ann", Sender<AdmitResult>(channel));
    // The admit runs in the background; the deadline turns a lost result into a failed test
    // instead of an endless wait.
    auto result = channel->recv_until(std::chrono::steady_clock::now() + 10s);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->name, "Ann");
    EXPECT_FALSE(result->failure);
}

// The poller's reports until `count` have come (or the limit has passed).
std::vector<GuestListMsg> reports(Channel<GuestListMsg>& channel, std::size_t count,
                                  std::chrono::milliseconds limit = 15s) {
    std::vector<GuestListMsg> got;
    // One deadline covers all the messages together. When it passes, the shorter list is returned,
    // so callers check the size before indexing.
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (got.size() < count)
        if (auto message = channel.recv_until(deadline)) got.push_back(std::move(*message));
        else break;
    return got;
}

std::string error_text(const GuestListMsg& message) {
    const auto* error = std::get_if<guest_list_msg::Error>(&message);
    // This text equals none of the expected errors, so a list or statistics message simply doesn't
    // match in the loops that search for one.
    if (!error) return "(no error)";
    return error->error.kind == GuestListError::Kind::NoDirector ? "NoDirector" : error->error.text;
}

TEST(GuestService, PollerReportsListsStatsAndErrors) {
    auto& fake = service();
    const auto key = fresh_key();
    const std::string list = "/" + key + "/getGuestList/null/null", stats = "/" + key + "/requestStats/null/null";
    fake.answer(list, {200, R"({"x": {"streamID": "s1", "label": "Ann"}})"});
    fake.answer(stats, {200, R"({"rpcs": {"p": {"streamID": "s1", "Resolution": "1280 x 720"}}})"});
    auto shared = std::make_shared<PollerShared>();
    // The fields are filled before the poller starts and so need no lock; later changes are made
    // under it.
    shared->api_id = key;
    shared->active = true;
    auto channel = std::make_shared<Channel<GuestListMsg>>();
    spawn_guest_list_poller(shared, Sender<GuestListMsg>(channel), {50ms, default_client_factory()});

    auto got = reports(*channel, 2);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(std::get<guest_list_msg::List>(got[0]).entries, (std::vector<ApiGuestEntry>{{"s1", "Ann"}}));
    EXPECT_EQ(std::get<guest_list_msg::Stats>(got[1]).sizes, (std::vector<GuestResolution>{{"s1", 1280, 720}}));

    // Each answer in turn, and what the poller makes of it.
    const std::vector<std::pair<FakeGuestService::Answer, std::string>> cases = {
        {{200, " failed "}, "NoDirector"},
        {{503, ""}, "guests.korvane.app returned HTTP 503 Service Unavailable"},
        {{200, "failed."}, "unexpected response format from guests.korvane.app"},
    };
    for (const auto& [answer, text] : cases) {
        fake.answer(list, answer);
        bool seen = false;
        // The poller keeps running while answers change, so reports of the previous answer may
        // still be queued. Up to ten are read past before the new one counts as missing.
        for (int i = 0; i < 10 && !seen; ++i) {
            auto next = reports(*channel, 1);
            ASSERT_FALSE(next.empty());
            seen = error_text(next[0]) == text;
        }
        EXPECT_TRUE(seen) << text;
    }

    // An empty list asks for no statistics; a room with no API id is not asked.
    fake.answer(list, {200, "{}"});
    while (true) {
        auto next = reports(*channel, 1);
        ASSERT_FALSE(next.empty());
        if (std::holds_alternative<guest_list_msg::List>(next[0])) break;
    }
    // The pause falls while a request is out: that cycle still reports, and it is the last.
    fake.hold(list);
    // Waiting for the held request makes sure the pause lands in the middle of a cycle and not
    // between two.
    ASSERT_TRUE(fake.wait_until_held(list));
    {
        std::lock_guard guard(shared->lock);
        shared->active = false;
    }
    // The answer is changed to 503 before the release, so the report of the held cycle can be told
    // from the empty lists queued earlier.
    fake.answer(list, {503, ""});
    fake.let_go(list);
    while (true) {
        auto next = reports(*channel, 1);
        ASSERT_FALSE(next.empty()) << "the cycle under way never reported";
        if (error_text(next[0]) == "guests.korvane.app returned HTTP 503 Service Unavailable") break;
    }
    // The counts are taken after the last report, when no request is left under way, so any rise
    // during the 300ms of silence would come from a new cycle.
    const auto stats_asked = count_of(fake.targets(), "/api" + stats);
    const auto lists_asked = count_of(fake.targets(), "/api" + list);
    EXPECT_FALSE(channel->recv_until(std::chrono::steady_clock::now() + 300ms));
    EXPECT_EQ(count_of(fake.targets(), "/api" + stats), stats_asked);
    EXPECT_EQ(count_of(fake.targets(), "/api" + list), lists_asked);
    {
        std::lock_guard guard(shared->lock);
        shared->active = true;
    }
    EXPECT_EQ(reports(*channel, 1).size(), 1u);  // resumed
    channel.reset();                            // and it ends at its next report
}

TEST(GuestService, ThreeFailedSendsSwitchThePollerToIpv4Once) {
    auto& fake = service();
    const auto key = fresh_key();
    fake.answer("/" + key + "/getGuestList/null/null", {200, "{}", 400ms});
    std::vector<bool> asked;
    std::mutex asked_lock;
    // The first client gives up sooner than the service answers; the IPv4 client waits.
    const ClientFactory clients = [&](bool ipv4_only) {
        std::lock_guard guard(asked_lock);
        asked.push_back(ipv4_only);
        // The fake answers after 400ms: the first client stops at 100ms and fails, while the IPv4
        // client has the full request_limit.
        return http_client::Client::create(ipv4_only ? request_limit : 100ms, ipv4_only);
    };
    auto shared = std::make_shared<PollerShared>();
    shared->api_id = key;
    shared->active = true;
    auto channel = std::make_shared<Channel<GuestListMsg>>();
    spawn_guest_list_poller(shared, Sender<GuestListMsg>(channel), {20ms, clients});

    auto got = reports(*channel, 4);
    ASSERT_EQ(got.size(), 4u);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(error_text(got[i]).starts_with("request failed: ")) << error_text(got[i]);
    EXPECT_TRUE(std::holds_alternative<guest_list_msg::List>(got[3]));
    std::lock_guard guard(asked_lock);
    // Two entries for four requests: one client serves all three failed sends, and the IPv4 client
    // is made once, after the third.
    EXPECT_EQ(asked, (std::vector<bool>{false, true}));
    channel.reset();
}

TEST(GuestService, APollerWithAnUnusableApiIdSendsNothing) {
    auto& fake = service();
    auto shared = std::make_shared<PollerShared>();
    shared->api_id = "k/../getGuestList";
    shared->active = true;
    auto channel = std::make_shared<Channel<GuestListMsg>>();
    spawn_guest_list_poller(shared, Sender<GuestListMsg>(channel), {20ms, default_client_factory()});
    // Not even an error is reported for an id that can't be sent.
    EXPECT_FALSE(channel->recv_until(std::chrono::steady_clock::now() + 200ms));
    // Keys from fresh_key have a number right after the k, so requests of other tests can't match
    // either prefix, with the slash plain or percent-encoded.
    for (const auto& target : fake.targets()) EXPECT_FALSE(target.starts_with("/api/k/") || target.starts_with("/api/k%2F"));
    {
        std::lock_guard guard(shared->lock);
        shared->api_id = fresh_key();  // moved to a usable room: it ends at its first report
    }
    // No answer was set for the new key; any report will do, as it shows that the poller reads the
    // id anew.
    EXPECT_EQ(reports(*channel, 1).size(), 1u);
    channel.reset();
}

}  // namespace
