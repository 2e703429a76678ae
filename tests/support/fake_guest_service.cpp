#include "support/fake_guest_service.h"

#include <stdexcept>

namespace test_support {

FakeGuestService::FakeGuestService() {
    server_.Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
        Answer answer{404, "", {}};
        {
            std::lock_guard lock(mutex_);
            targets_.push_back(request.target);
            const std::string prefix = "/api";
            if (request.target.starts_with(prefix))
                if (auto it = answers_.find(request.target.substr(prefix.size())); it != answers_.end())
                    answer = it->second;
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

}  // namespace test_support
