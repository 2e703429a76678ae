#pragma once
// The guest service as a real HTTP server on 127.0.0.1, playing a room's director page: each
// request path under "/api/" answers what the test set for it (status, body, delay); a path
// with nothing set answers 404. Every request's raw target is kept, in order. A path can be held:
// its requests then wait, unanswered, until it is let go, so a test can act while one is out.
#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace test_support {

class FakeGuestService {
public:
    struct Answer {
        int status = 200;
        std::string body;
        std::chrono::milliseconds delay{};
    };

    FakeGuestService();
    ~FakeGuestService();
    FakeGuestService(const FakeGuestService&) = delete;
    FakeGuestService& operator=(const FakeGuestService&) = delete;

    // "http://127.0.0.1:PORT": what KORVANE_GUESTS_SITE is set to.
    std::string site() const;
    // The answer of one path after "/api" ("/k1/getGuestList/null/null"), until set again.
    void answer(const std::string& path, Answer answer);
    // The raw targets received ("/api/k1/getGuestList/null/null"), oldest first.
    std::vector<std::string> targets();
    // Waits until `count` requests have come in or the limit has passed.
    std::vector<std::string> wait_for(std::size_t count, std::chrono::milliseconds limit = std::chrono::seconds(20));

    // From now on the path's requests wait until let go; each then answers what is set for the
    // path at that moment.
    void hold(const std::string& path);
    void let_go(const std::string& path);
    // Whether a request of a held path came and is waiting, within the limit.
    bool wait_until_held(const std::string& path, std::chrono::milliseconds limit = std::chrono::seconds(20));

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::map<std::string, Answer> answers_;
    std::vector<std::string> targets_;
    std::set<std::string> held_;
    std::multiset<std::string> waiting_;  // the paths of the requests being held
};

}  // namespace test_support
