/*
 * Sends commands to a page's browser over one end of a socket pair and reads the answers from that
 * same end. page_command takes the lock, attaches when no session is held, and passes the command
 * to call, which writes it and reads until a message with the command's own id comes in. call and
 * attach take no lock themselves and rely on page_command's. browser_started belongs after the
 * browser has its end: the copy it closes here would otherwise keep a dead browser from showing as
 * a closed connection.
 */
#include "page_host/devtools.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace page_host {
namespace {

using json = nlohmann::json;
using Clock = std::chrono::steady_clock;

constexpr auto answer_wait = std::chrono::seconds(8);
// A message bigger than this is no answer of the browser's to us: the pipe is given up.
constexpr std::size_t largest_message = 64 * 1024 * 1024;

// Never negative, because poll takes a negative timeout as "wait for ever": a deadline 5 ms past
// gives 0, not -5.
int milliseconds_left(Clock::time_point until) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

// The first letters are left out so that "Session" and "session", "Target" and "target" all match.
// None of call's own error texts holds either piece, so a timeout or a browser gone is not tried
// again.
bool lost_session(const std::string& why) {
    return why.find("ession") != std::string::npos || why.find("arget") != std::string::npos;
}

}  // namespace

// When the pair cannot be made both ends stay -1, and page_command then fails at once.
DevTools::DevTools() {
    int ends[2];
    // A socket pair rather than two pipes: a browser gone reads as an error, never as SIGPIPE.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) return;
    ours_ = ends[0];
    theirs_ = ends[1];
}

DevTools::~DevTools() {
    if (ours_ >= 0) ::close(ours_);
    if (theirs_ >= 0) ::close(theirs_);
}

void DevTools::browser_started(std::chrono::milliseconds start_wait) {
    std::lock_guard lock(mutex_);
    starting_until_ = Clock::now() + start_wait;
    if (theirs_ >= 0) ::close(theirs_);
    // Keeps the destructor from closing the number a second time, when it may belong to another
    // file. ready() is false from here on.
    theirs_ = -1;
}

korvane::Result<json> DevTools::call(const std::string& method, const json& params, const std::string& session,
                                     Clock::time_point until, bool* unanswered) {
    const int id = next_id_++;
    json message = {{"id", id}, {"method", method}, {"params", params}};
    // Without a session the command is for the browser itself, which is how attach finds the page.
    if (!session.empty()) message["sessionId"] = session;
    std::string text = message.dump();
    text.push_back('\0');
    for (std::size_t sent = 0; sent < text.size();) {
        pollfd room{ours_, POLLOUT, 0};
        if (::poll(&room, 1, milliseconds_left(until)) <= 0) return korvane::fail("the page's browser did not answer in time");
        auto n = ::send(ours_, text.data() + sent, text.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
        // Room seen by poll can be gone again by the time of the send; going round keeps to the
        // deadline.
        if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
        if (n <= 0) return korvane::fail("the page's browser has gone");
        sent += static_cast<std::size_t>(n);
    }
    while (true) {
        // Every whole message that came in: events and older answers are passed over.
        for (auto end = received_.find('\0'); end != std::string::npos; end = received_.find('\0')) {
            auto answer = json::parse(received_.substr(0, end), nullptr, false);
            received_.erase(0, end + 1);
            // Events carry no id and read as -1, while ids start at 1. Waiting for 7, an event and
            // a late answer to 6 are both dropped, and whatever follows 7 stays in received_ for
            // the next call.
            if (!answer.is_object() || answer.value("id", -1) != id) continue;
            if (answer.contains("error") && answer["error"].is_object())
                return korvane::fail("the page's browser: " + answer["error"].value("message", std::string("refused")));
            return answer.value("result", json::object());
        }
        // Whole messages are already taken out, so the limit is on a single unfinished one, not on
        // a burst of small ones.
        if (received_.size() > largest_message) {
            received_.clear();
            return korvane::fail("the page's browser sent more than it should");
        }
        pollfd ready{ours_, POLLIN, 0};
        if (::poll(&ready, 1, milliseconds_left(until)) <= 0) {
            if (unanswered) *unanswered = true;
            return korvane::fail("the page's browser did not answer in time");
        }
        char chunk[16384];
        auto n = ::recv(ours_, chunk, sizeof chunk, MSG_DONTWAIT);
        if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
        if (n <= 0) return korvane::fail("the page's browser has gone");
        received_.append(chunk, static_cast<std::size_t>(n));
    }
}

korvane::Result<void> DevTools::attach(Clock::time_point until) {
    auto targets = call("Target.getTargets", json::object(), "", until);
    if (!targets) return korvane::fail(targets.error());
    std::string page;
    for (const auto& target : targets->value("targetInfos", json::array()))
        if (target.value("type", std::string()) == "page") page = target.value("targetId", std::string());
    if (page.empty()) return korvane::fail("the page's browser shows no page");
    // With flatten the page's messages travel on this same pipe, marked by the sessionId that call
    // adds.
    auto attached = call("Target.attachToTarget", {{"targetId", page}, {"flatten", true}}, "", until);
    if (!attached) return korvane::fail(attached.error());
    session_ = attached->value("sessionId", std::string());
    // A page's see-through parts (a body with no background) are painted the key colour, as
    // long as this session lasts: through every navigation of the page.
    json key = {{"color", {{"r", key_red}, {"g", key_green}, {"b", key_blue}, {"a", 1}}}};
    auto keyed = call("Emulation.setDefaultBackgroundColorOverride", key, session_, until);
    if (!keyed) return korvane::fail(keyed.error());
    return {};
}

korvane::Result<json> DevTools::page_command(const std::string& method, const json& params, Unanswered unanswered) {
    std::lock_guard lock(mutex_);
    if (ours_ < 0) return korvane::fail("no way to reach the page's browser");
    const auto until = Clock::now() + answer_wait;
    for (int attempt = 0; attempt < 2; ++attempt) {
        // The later deadline counts: with a start wait of 30 seconds, an attach begun 2 seconds in
        // has until second 30, not second 10.
        if (session_.empty())
            if (auto attached = attach(std::max(until, starting_until_)); !attached)
                return korvane::fail(attached.error());
        bool late = false;
        auto answer = call(method, params, session_, until, &late);
        // Its answer, when it comes, is passed over by the next command's wait.
        if (late && unanswered == Unanswered::still_going) return json::object();
        // The page's session can end (its target replaced): attached again, once.
        if (!answer && attempt == 0 && lost_session(answer.error())) {
            // An empty session makes the next round attach afresh. A second loss is returned as
            // the error it is.
            session_.clear();
            continue;
        }
        return answer;
    }
    return korvane::fail("the page's browser lost its page");
}

korvane::Result<void> run_in_page(DevTools& devtools, const std::string& script) {
    auto ran = devtools.page_command("Runtime.evaluate", {{"expression", script}});
    if (!ran) return korvane::fail(ran.error());
    // A script that throws still gets a normal answer, with the exception inside it, so both have
    // to be checked. A promise the script leaves behind is not waited for.
    if (ran->contains("exceptionDetails")) return korvane::fail("the page's script failed");
    return {};
}

korvane::Result<bool> page_says_true(DevTools& devtools, const std::string& script) {
    auto ran = devtools.page_command("Runtime.evaluate", {{"expression", script}, {"returnByValue", true}});
    if (!ran) return korvane::fail(ran.error());
    if (ran->contains("exceptionDetails")) return korvane::fail("the page's script failed");
    const auto& result = ran->value("result", json::object());
    // Only a real true counts: 1 or "yes" gives false, and so does undefined, which comes without
    // a value and is read as null.
    return result.value("value", json()) == json(true);
}

// Success means that the browser was given the address, not that the page has loaded.
korvane::Result<void> navigate_page(DevTools& devtools, const std::string& address) {
    // Answered only once the page's server answers, which may take long: the browser has the address.
    auto went = devtools.page_command("Page.navigate", {{"url", address}}, DevTools::Unanswered::still_going);
    if (!went) return korvane::fail(went.error());
    return {};
}

korvane::Result<void> reload_page(DevTools& devtools) {
    auto reloaded = devtools.page_command("Page.reload", {{"ignoreCache", true}});
    if (!reloaded) return korvane::fail(reloaded.error());
    return {};
}

// The detail is encoded twice: {"on":true} becomes the string literal "{\"on\":true}", which
// JSON.parse turns back into an object in the page. It must be valid JSON, since an empty or
// broken text makes the script throw.
std::string page_event_script(const std::string& name, const std::string& detail_json) {
    // Both go in as JSON texts, so nothing in them can end the script early.
    return "window.dispatchEvent(new CustomEvent(" + json(name).dump() + ",{detail:JSON.parse(" +
           json(detail_json).dump() + ")}))";
}

}  // namespace page_host
