/*
 * Plays the guest service with one catch-all GET handler. It records the request, waits if the
 * path is held, then picks an answer: what the test set, else what a director page would say, else
 * 404. Server threads and the test share the maps and sets under one mutex, and a condition
 * variable signals both held requests and their release. Director pages exist here only through
 * their check-ins, which decide whether API calls for their key succeed.
 */
#include "http_serving.h"
#include "support/fake_guest_service.h"

#include <stdexcept>

namespace test_support {
namespace {

using Clock = std::chrono::steady_clock;

// A director page is gone once it has not checked in for this long.
constexpr auto page_gone_after = std::chrono::seconds(3);

// The page a browser gets for a director link: it reads its key from its own address and checks
// in every second under an instance id of its own; told to leave, it goes to its end page.
constexpr const char* director_page = R"(<!doctype html>
<html><head><meta charset="utf-8"><title>Director</title></head>
<body style="margin:0;background:#1e2a3a;color:#e0e6f0;font:28px sans-serif">
<p style="margin:40px" id="what">Director</p>
<script>
const query = new URLSearchParams(location.search);
const key = query.get("api");
const room = query.get("director") || query.get("room") || "";
const instance = Math.random().toString(36).slice(2) + Date.now().toString(36);
document.getElementById("what").textContent = "Director of " + room;
async function checkIn() {
  try {
    const reply = await fetch("/__director/" + encodeURIComponent(key) + "/" + instance + "?room=" +
                              encodeURIComponent(room), {cache: "no-store"});
    if ((await reply.text()).trim() === "leave") {
      location.href = query.get("endpage") || "about:blank";
      return;
    }
  } catch (e) {}
  setTimeout(checkIn, 1000);
}
checkIn();
</script></body></html>
)";

// Keeps empty parts: "/k1/hangup/null" gives "", "k1", "hangup", "null", and a trailing slash adds
// a last "". The loop runs while start <= size so that an empty path still gives one part.
std::vector<std::string> path_parts(const std::string& path) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= path.size()) {
        const auto end = path.find('/', start);
        parts.push_back(path.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return parts;
}

}  // namespace

FakeGuestService::FakeGuestService() {
    // The server may run this on several threads at once, so shared state is touched only inside
    // the locked block.
    server_.Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
        Answer answer{404, "", {}};
        std::string type = "text/plain";
        {
            std::unique_lock lock(mutex_);
            // Recorded before any hold, so wait_for also counts a request that is still waiting
            // for its answer.
            targets_.push_back(request.target);
            const std::string prefix = "/api";
            // "/api/k1/getGuestList/null/null" becomes "/k1/getGuestList/null/null", the form in
            // which answers and holds are keyed. The raw target keeps any query string, which is
            // then part of the key. Anything outside "/api" leaves the path empty and goes on to
            // the page branches.
            const auto path = request.target.starts_with(prefix) ? request.target.substr(prefix.size()) : std::string();
            if (held_.contains(path)) {
                // The iterator marks this one request: with two waiting on the same path, erasing
                // by value would drop both entries.
                const auto waiting = waiting_.insert(path);
                changed_.notify_all();
                // Waiting releases the mutex, so the test can still set answers; the lookup comes
                // afterwards and uses what is set by then. The predicate sends the request back to
                // sleep when a different path was let go.
                changed_.wait(lock, [&] { return !held_.contains(path); });
                waiting_.erase(waiting);
            }
            if (!path.empty()) {
                if (auto it = answers_.find(path); it != answers_.end())
                    answer = it->second;
                else if (pages_)
                    answer_as_page(path, answer);
            } else if (pages_ && request.path.starts_with("/__director/")) {
                const auto parts = path_parts(request.path);  // "", "__director", key, instance
                if (parts.size() == 4 && !parts[2].empty() && !parts[3].empty()) {
                    // The first check-in of an instance creates its entry; later ones refresh it
                    // and keep its leaving mark.
                    auto& page = pages_seen_[parts[3]];
                    page.key = parts[2];
                    page.room = request.get_param_value("room");
                    page.checked_in = Clock::now();
                    page.user_agent = request.get_header_value("User-Agent");
                    answer = {200, page.leaving ? "leave" : "here", {}};
                    // Must come after the answer is built, because `page` refers to the entry
                    // being erased. The instance gets "leave" once and is then forgotten.
                    if (page.leaving) pages_seen_.erase(parts[3]);
                }
            } else if (pages_ && request.path == "/" && request.has_param("api")) {
                answer = {200, director_page, {}};
                type = "text/html";
            } else if (pages_ && request.path == "/robots.txt") {
                answer = {200, "User-agent: *\nDisallow: /\n", {}};
            }
        }
        // Slept with the mutex released, so a slow answer holds up neither other requests nor the
        // test's own calls.
        std::this_thread::sleep_for(answer.delay);
        response.status = answer.status;
        response.set_header("Cache-Control", "no-store");
        response.set_content(answer.body, type);
    });
    server_.set_keep_alive_max_count(1);  // so stopping never waits for an idle connection
    // The system picks a free port, so servers in parallel tests don't collide; site() reports the
    // one chosen.
    port_ = server_.bind_to_any_port("127.0.0.1");
    if (port_ <= 0) throw std::runtime_error("the fake guest service could not bind");
    thread_ = test_support::serve_in_background(server_);
}

// Held requests are released first: a handler still waiting on its path would never return, and
// shutting the server down could not finish.
FakeGuestService::~FakeGuestService() {
    {
        std::lock_guard lock(mutex_);
        held_.clear();
    }
    changed_.notify_all();
    server_.stop();
    thread_.join();
}

std::string FakeGuestService::site() const { return "http://127.0.0.1:" + std::to_string(port_); }

void FakeGuestService::answer(const std::string& path, Answer answer) {
    std::lock_guard lock(mutex_);
    // Replaces an earlier answer; a request that has already copied the old one, perhaps during
    // its delay, still sends that.
    answers_[path] = std::move(answer);
}

std::vector<std::string> FakeGuestService::targets() {
    std::lock_guard lock(mutex_);
    return targets_;
}

// Counts all requests since the start, page check-ins included. On timeout the list is shorter
// than `count`, so the caller has to check its size. It polls because a plain arrival doesn't
// notify changed_.
std::vector<std::string> FakeGuestService::wait_for(std::size_t count, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (targets().size() < count && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return targets();
}

void FakeGuestService::hold(const std::string& path) {
    std::lock_guard lock(mutex_);
    held_.insert(path);
}

void FakeGuestService::let_go(const std::string& path) {
    {
        std::lock_guard lock(mutex_);
        held_.erase(path);
    }
    // Wakes all waiters, since requests for different paths and wait_until_held share this
    // variable; waking just one could pick a thread whose condition is still false.
    changed_.notify_all();
}

bool FakeGuestService::wait_until_held(const std::string& path, std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, limit, [&] { return waiting_.contains(path); });
}

void FakeGuestService::serve_director_pages() {
    std::lock_guard lock(mutex_);
    pages_ = true;
}

// Doesn't lock, as its callers already hold the non-recursive mutex. A last check-in 2.9 s ago
// still counts, one 3 s ago doesn't; with one check-in a second, a single late one is tolerated.
// One fresh instance is enough for its key.
bool FakeGuestService::shown(const std::string& key) const {
    const auto now = Clock::now();
    for (const auto& [instance, page] : pages_seen_)
        if (page.key == key && !page.leaving && now - page.checked_in < page_gone_after) return true;
    return false;
}

std::map<std::string, std::string> FakeGuestService::shown_pages() { return of_shown_pages(&Page::room); }

std::map<std::string, std::string> FakeGuestService::page_browsers() { return of_shown_pages(&Page::user_agent); }

// The pointer to member picks the value to report, so the room and browser lists share one lock
// and one filter.
std::map<std::string, std::string> FakeGuestService::of_shown_pages(std::string Page::*field) {
    std::lock_guard lock(mutex_);
    std::map<std::string, std::string> out;
    for (const auto& [instance, page] : pages_seen_)
        if (shown(page.key)) out[page.key] = page.*field;
    return out;
}

// Runs with mutex_ held. "/k1" has too few parts and returns false, which leaves the caller's 404
// in place; "/k1/getGuestList" is long enough.
bool FakeGuestService::answer_as_page(const std::string& path, Answer& out) {
    const auto parts = path_parts(path);  // "", key, action, a, b
    if (parts.size() < 3 || parts[1].empty()) return false;
    const std::string& key = parts[1];
    const std::string& action = parts[2];
    const std::string first = parts.size() > 3 ? parts[3] : std::string();
    // Also covers a page told to leave: from the hang-up on, its key gets "failed", sent with
    // status 200.
    if (!shown(key)) {
        out = {200, "failed", {}};
        return true;
    }
    if (action == "getGuestList" || action == "requestStats") {
        out = {200, "{}", {}};
    } else if (action == "hangup" && first == "null") {
        // Everyone, the director too: the page leaves at its next check-in and answers no more.
        for (auto& [instance, page] : pages_seen_)
            if (page.key == key) page.leaving = true;
        // The pages are only marked here; each entry goes when its page next checks in and is told
        // to leave.
        out = {200, "true", {}};
    } else {
        out = {200, "null", {}};  // no such guest on the page
    }
    return true;
}

}  // namespace test_support
