#pragma once
// The two image services as a real HTTP server on 127.0.0.1: it records each request (path,
// authorization, body) and answers with what the test set: a status, a body and its content
// type, held back while the test holds it.
#include "http_serving.h"
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace test_support {

struct Seen {
    std::string path;
    std::string authorization;
    std::string body;
};

class FakeImageService {
public:
    FakeImageService() {
        server_.Post(".*", [this](const httplib::Request& request, httplib::Response& response) {
            {
                std::lock_guard lock(mutex_);
                seen_.push_back({request.path, request.get_header_value("Authorization"), request.body});
            }
            while (hold) std::this_thread::sleep_for(std::chrono::milliseconds(5));
            std::lock_guard lock(mutex_);
            response.status = status_;
            if (!body_.empty() || !type_.empty()) response.set_content(body_, type_.c_str());
        });
        server_.set_keep_alive_max_count(1);
        port_ = server_.bind_to_any_port("127.0.0.1");
        if (port_ <= 0) throw std::runtime_error("the fake image service could not bind");
        thread_ = test_support::serve_in_background(server_);
    }
    ~FakeImageService() {
        hold = false;
        server_.stop();
        thread_.join();
    }

    std::string origin() const { return "http://127.0.0.1:" + std::to_string(port_); }

    void answer(int status, std::string body, std::string type) {
        std::lock_guard lock(mutex_);
        status_ = status;
        body_ = std::move(body);
        type_ = std::move(type);
    }
    std::vector<Seen> seen() {
        std::lock_guard lock(mutex_);
        return seen_;
    }
    // While set, each request waits for its answer.
    std::atomic<bool> hold = false;

    void forget() {
        std::lock_guard lock(mutex_);
        seen_.clear();
    }

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    int status_ = 200;
    std::string body_;
    std::string type_;
    std::vector<Seen> seen_;
};

}  // namespace test_support
