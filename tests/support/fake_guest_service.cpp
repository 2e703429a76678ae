#include "support/fake_guest_service.h"

#include <stdexcept>

namespace test_support {

FakeGuestService::FakeGuestService() {
    server_.Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
        Answer answer{404, "", {}};
        {
            std::unique_lock lock(mutex_);
            targets_.push_back(request.target);
            const std::string prefix = "/api";
            const auto path = request.target.starts_with(prefix) ? request.target.substr(prefix.size()) : std::string();
            if (held_.contains(path)) {
                const auto waiting = waiting_.insert(path);
                changed_.notify_all();
                changed_.wait(lock, [&] { return !held_.contains(path); });
                waiting_.erase(waiting);
            }
            if (auto it = answers_.find(path); !path.empty() && it != answers_.end()) answer = it->second;
        }
        std::this_thread::sleep_for(answer.delay);
        response.status = answer.status;
        response.set_content(answer.body, "text/plain");
    });
    server_.set_keep_alive_max_count(1);  // so stopping never waits for an idle connection
    port_ = server_.bind_to_any_port("127.0.0.1");
    if (port_ <= 0) throw std::runtime_error("the fake guest service could not bind");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    for (int i = 0; i < 500 && !server_.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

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
    answers_[path] = std::move(answer);
}

std::vector<std::string> FakeGuestService::targets() {
    std::lock_guard lock(mutex_);
    return targets_;
}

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
    changed_.notify_all();
}

bool FakeGuestService::wait_until_held(const std::string& path, std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, limit, [&] { return waiting_.contains(path); });
}

}  // namespace test_support
