#pragma once
// A relay on 127.0.0.1 between an obs-websocket client and OBS that passes every byte on as it
// comes and notes when each request (op 6, batch op 8) went by towards OBS, whether it makes the
// cut, and when its reply (op 7 / 9) came back. A reply is noted once its bytes were handed on to
// the client, so whatever OBS answers after it reaches the client after it. It can hold OBS's
// bytes back a while, as a machine short of processor time answers late.
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/write.hpp>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace test_support {


class RequestRelay {
public:
    using clock_type = std::chrono::steady_clock;
    struct Exchange {
        std::string id;
        std::string type;                              // its requestType; "RequestBatch" for a batch
        nlohmann::json request;                        // the message's "d"
        bool cuts = false;  // it holds TriggerStudioModeTransition or the companion plugin's stage_and_cut
        clock_type::time_point sent;                   // the request went by towards OBS
        std::optional<clock_type::time_point> replied;  // its reply came back
    };

    explicit RequestRelay(int obs_port) : obs_port_(obs_port) {
        acceptor_.open(tcp::v4());
        acceptor_.set_option(tcp::acceptor::reuse_address(true));
        acceptor_.bind({boost::asio::ip::make_address("127.0.0.1"), 0});
        acceptor_.listen();
        accept();
        thread_ = std::thread([this] { io_.run(); });
    }
    ~RequestRelay() {
        io_.stop();
        thread_.join();
    }

    int port() const { return acceptor_.local_endpoint().port(); }

    // Runs `hook` on the relay's thread just before the next request that makes the cut goes on
    // to OBS (with whatever else came in the same read): what happens in OBS then comes between
    // the client's last look and its cut.
    void before_next_cut(std::function<void()> hook) {
        std::lock_guard lock(mutex_);
        before_cut_ = std::move(hook);
    }

    // Each read of OBS's bytes (its replies and events) is handed on `delay` after it came, one
    // after another: every answer is that much later.
    void delay_replies(std::chrono::milliseconds delay) {
        std::lock_guard lock(mutex_);
        reply_delay_ = delay;
    }

    // Whether a request of `type` ("RequestBatch" for a batch) has had its reply, within the limit.
    bool wait_for_reply(const std::string& type, std::chrono::milliseconds limit) const {
        std::unique_lock lock(mutex_);
        return replied_.wait_for(lock, limit, [&] {
            return std::any_of(exchanges_.begin(), exchanges_.end(),
                               [&](const Exchange& e) { return e.type == type && e.replied; });
        });
    }

    // Whether every request that went by at or after `from` has had its reply, within the limit
    // (a client may read a reply before the relay has noted it).
    bool wait_for_replies_since(clock_type::time_point from, std::chrono::milliseconds limit) const {
        std::unique_lock lock(mutex_);
        return replied_.wait_for(lock, limit, [&] {
            return std::all_of(exchanges_.begin(), exchanges_.end(),
                               [&](const Exchange& e) { return e.sent < from || e.replied; });
        });
    }

    // The exchanges whose request went by at or after `from`, in the order they went by.
    std::vector<Exchange> since(clock_type::time_point from) const {
        std::lock_guard lock(mutex_);
        std::vector<Exchange> out;
        for (const auto& e : exchanges_)
            if (e.sent >= from) out.push_back(e);
        return out;
    }

private:
    using tcp = boost::asio::ip::tcp;

    // Whole WebSocket messages out of one direction's bytes, after the HTTP upgrade.
    struct Frames {
        std::string buffer;
        std::string message;  // a fragmented message so far
        bool upgraded = false;

        template <class OnText>
        void feed(const char* data, std::size_t size, OnText&& on_text) {
            buffer.append(data, size);
            if (!upgraded) {
                auto end = buffer.find("\r\n\r\n");
                if (end == std::string::npos) return;
                buffer.erase(0, end + 4);
                upgraded = true;
            }
            for (;;) {
                if (buffer.size() < 2) return;
                auto b0 = static_cast<unsigned char>(buffer[0]), b1 = static_cast<unsigned char>(buffer[1]);
                std::size_t at = 2;
                std::uint64_t length = b1 & 0x7F;
                if (length == 126 || length == 127) {
                    const std::size_t bytes = length == 126 ? 2 : 8;
                    if (buffer.size() < at + bytes) return;
                    length = 0;
                    for (std::size_t i = 0; i < bytes; ++i) length = length << 8 | static_cast<unsigned char>(buffer[at + i]);
                    at += bytes;
                }
                const bool masked = b1 & 0x80;
                const std::size_t mask_at = at;
                if (masked) at += 4;
                if (buffer.size() < at + length) return;
                std::string payload = buffer.substr(at, length);
                if (masked)
                    for (std::size_t i = 0; i < payload.size(); ++i) payload[i] ^= buffer[mask_at + i % 4];
                buffer.erase(0, at + length);
                const int opcode = b0 & 0x0F;
                if (opcode == 1 || opcode == 0) {
                    message += payload;
                    if (b0 & 0x80) on_text(std::exchange(message, {}));
                }
            }
        }
    };

    struct Pair : std::enable_shared_from_this<Pair> {
        RequestRelay& relay;
        tcp::socket client, obs;
        std::array<char, 65536> up{}, down{};
        Frames to_obs, to_client;
        Pair(RequestRelay& r, tcp::socket c) : relay(r), client(std::move(c)), obs(r.io_) {}

        void start() {
            obs.connect({boost::asio::ip::make_address("127.0.0.1"), static_cast<unsigned short>(relay.obs_port_)});
            obs.set_option(tcp::no_delay(true));
            client.set_option(tcp::no_delay(true));
            pump(client, obs, up, to_obs, true);
            pump(obs, client, down, to_client, false);
        }

        void pump(tcp::socket& from, tcp::socket& to, std::array<char, 65536>& buffer, Frames& frames, bool towards_obs) {
            from.async_read_some(boost::asio::buffer(buffer), [self = shared_from_this(), &from, &to, &buffer, &frames,
                                                               towards_obs](auto error, std::size_t n) {
                if (error) {
                    boost::system::error_code ignored;
                    to.shutdown(tcp::socket::shutdown_both, ignored);
                    return;
                }
                // Whole messages noted as they go by; whether one of them makes the cut.
                const auto feed = [self, &buffer, &frames, towards_obs, n] {
                    const auto at = clock_type::now();
                    bool cuts = false;
                    frames.feed(buffer.data(), n, [&](const std::string& text) {
                        self->relay.note(text, at, towards_obs);
                        cuts = cuts || makes_cut(text);
                    });
                    return cuts;
                };
                // A request is read before it goes on, so the hook comes before its cut; a reply
                // only once the client has it.
                if (towards_obs && feed()) self->relay.run_cut_hook();
                const auto hand_on = [self, &from, &to, &buffer, &frames, towards_obs, n, feed] {
                    boost::system::error_code write_error;
                    boost::asio::write(to, boost::asio::buffer(buffer.data(), n), write_error);
                    if (write_error) return;
                    if (!towards_obs) feed();
                    self->pump(from, to, buffer, frames, towards_obs);
                };
                const auto delay = towards_obs ? std::chrono::milliseconds(0) : self->relay.reply_delay();
                if (delay.count() == 0) return hand_on();
                auto timer = std::make_shared<boost::asio::steady_timer>(self->relay.io_, delay);
                timer->async_wait([timer, hand_on](auto) { hand_on(); });
            });
        }
    };

    void accept() {
        acceptor_.async_accept([this](auto error, tcp::socket socket) {
            if (error) return;
            std::make_shared<Pair>(*this, std::move(socket))->start();
            accept();
        });
    }

    std::chrono::milliseconds reply_delay() const {
        std::lock_guard lock(mutex_);
        return reply_delay_;
    }

    void run_cut_hook() {
        std::function<void()> hook;
        {
            std::lock_guard lock(mutex_);
            hook = std::exchange(before_cut_, {});
        }
        if (hook) hook();
    }

    static bool makes_cut(const std::string& text) {
        return text.find("TriggerStudioModeTransition") != std::string::npos ||
               text.find("\"stage_and_cut\"") != std::string::npos;
    }

    void note(const std::string& text, clock_type::time_point at, bool towards_obs) {
        auto message = nlohmann::json::parse(text, nullptr, false);
        if (!message.is_object() || !message.contains("op") || !message.contains("d")) return;
        const int op = message["op"].get<int>();
        const auto& d = message["d"];
        if (!d.is_object() || !d.contains("requestId")) return;
        const std::string id = d["requestId"].get<std::string>();
        std::lock_guard lock(mutex_);
        if (towards_obs && (op == 6 || op == 8)) {
            const std::string type = op == 8 ? std::string("RequestBatch") : d.value("requestType", std::string());
            exchanges_.push_back({id, type, d, makes_cut(text), at, std::nullopt});
        } else if (!towards_obs && (op == 7 || op == 9)) {
            for (auto it = exchanges_.rbegin(); it != exchanges_.rend(); ++it)
                if (it->id == id && !it->replied) {
                    it->replied = at;
                    break;
                }
            replied_.notify_all();
        }
    }

    int obs_port_;
    boost::asio::io_context io_;
    tcp::acceptor acceptor_{io_};
    std::thread thread_;
    mutable std::mutex mutex_;
    mutable std::condition_variable replied_;
    std::vector<Exchange> exchanges_;
    std::function<void()> before_cut_;
    std::chrono::milliseconds reply_delay_{0};
};

}  // namespace test_support
