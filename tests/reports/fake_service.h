#pragma once
// The maker's web service as a real HTTP server on 127.0.0.1: it records every request and
// answers with the status and body the test sets (optionally after a delay).
#include "support/http_serving.h"
#include <httplib.h>

#include <chrono>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

struct ReceivedRequest {
    std::string path;
    std::string content_type;
    std::string body;
};

class FakeService {
public:
    FakeService() {
        server_.Post(".*", [this](const httplib::Request& request, httplib::Response& response) {
            std::chrono::milliseconds delay;
            {
                std::lock_guard lock(mutex_);
                received_.push_back({request.path, request.get_header_value("Content-Type"), request.body});
                response.status = status_;
                response.set_content(body_, "application/json");
                delay = delay_;
            }
            std::this_thread::sleep_for(delay);
        });
        server_.set_keep_alive_max_count(1);  // so stopping never waits for an idle connection
        port_ = server_.bind_to_any_port("127.0.0.1");
        if (port_ <= 0) throw std::runtime_error("the fake service could not bind");
        thread_ = test_support::serve_in_background(server_);
    }
    ~FakeService() {
        server_.stop();
        thread_.join();
    }

    std::string origin() const { return "http://127.0.0.1:" + std::to_string(port_); }

    void answer(int status, std::string body, std::chrono::milliseconds delay = {}) {
        std::lock_guard lock(mutex_);
        status_ = status;
        body_ = std::move(body);
        delay_ = delay;
    }

    std::vector<ReceivedRequest> received() {
        std::lock_guard lock(mutex_);
        return received_;
    }

    // Waits until `count` requests have come in (or the time is up) and answers them.
    std::vector<ReceivedRequest> wait_for(std::size_t count, std::chrono::seconds limit = std::chrono::seconds(15)) {
        auto deadline = std::chrono::steady_clock::now() + limit;
        while (received().size() < count && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return received();
    }

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    int status_ = 200;
    std::string body_ = "{}";
    std::chrono::milliseconds delay_{};
    std::vector<ReceivedRequest> received_;
};
