#pragma once
// The guest service as a real HTTP server on 127.0.0.1, playing a room's director page: each
// request path under "/api/" answers what the test set for it (status, body, delay); a path
// with nothing set answers 404. Every request's raw target is kept, in order. A path can be held:
// its requests then wait, unanswered, until it is let go, so a test can act while one is out.
//
// With `serve_director_pages()` it also serves the director page itself, as the real service
// does: a browser that loads a director link ("/?room=…&director=…&api=KEY") gets a page that
// checks in every second, and while it does, the API answers for KEY as a director page does (an
// empty guest list, hang-ups); without such a page, "failed". A hang-up of everyone sends the page
// to its end page, and it no longer answers. What the test set still comes first.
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

    // "http://127.0.0.1:PORT": what KORVANE_GUESTS_SITE or the setting guest_service_origin is set to.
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

    // Serves director pages from now on, and answers for the keys of those a browser shows.
    void serve_director_pages();
    // The director pages a browser shows now (each checked in within 3 seconds): the room each
    // directs, by its API key.
    std::map<std::string, std::string> shown_pages();
    // The User-Agent of the last check-in of each key's page.
    std::map<std::string, std::string> page_browsers();

private:
    // The director page's answer to an API request for `key`; false when it has none (404).
    bool answer_as_page(const std::string& path, Answer& out);
    bool shown(const std::string& key) const;  // with mutex_ held

    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::map<std::string, Answer> answers_;
    std::vector<std::string> targets_;
    std::set<std::string> held_;
    std::multiset<std::string> waiting_;  // the paths of the requests being held

    bool pages_ = false;
    // The director pages that checked in, by the instance id each copy of a page gives itself.
    struct Page {
        std::string key;
        std::string room;
        std::chrono::steady_clock::time_point checked_in;
        std::string user_agent;
        bool leaving = false;  // hung up: its next check-in sends it to its end page
    };
    std::map<std::string, Page> pages_seen_;
    // One field of each page shown, by its API key.
    std::map<std::string, std::string> of_shown_pages(std::string Page::*field);
};

}  // namespace test_support
