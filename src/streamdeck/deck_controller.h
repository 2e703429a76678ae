#pragma once
// The Stream Deck controller: one device thread opens the first deck attached, writes the key
// faces the App hands it and reports key presses. It never retries on its own: after an error
// or an unplugged deck the operator connects again (Tools › 🎛 Connect Stream Deck).
//
//     streamdeck::StreamDeckController deck(streamdeck::hidapi_backend);
//     deck.start();
//     while (auto e = deck.try_event()) ...   // every frame
//     deck.send_faces(faces);
#include "base/channel.h"
#include "streamdeck/hid_backend.h"
#include "streamdeck/key_face.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <variant>
#include <vector>

namespace streamdeck {

namespace deck_event {
struct Connected {
    std::uint8_t keys = 0;
};
struct Error {
    std::string message;
};
struct Disconnected {};
struct KeyPressed {
    std::uint8_t key = 0;
};
}  // namespace deck_event
using DeckEvent = std::variant<deck_event::Connected, deck_event::Error, deck_event::Disconnected, deck_event::KeyPressed>;
using FaceList = std::vector<KeyFace>;

inline constexpr int deck_read_limit_ms = 150;

// The thread body: runs until `running` is cleared or a read fails.
void device_loop(HidBackend& backend, const std::atomic<bool>& running, Channel<DeckEvent>& events,
                 Channel<FaceList>& faces);

class StreamDeckController {
public:
    using BackendMaker = std::function<std::unique_ptr<HidBackend>()>;
    explicit StreamDeckController(BackendMaker make_backend);
    ~StreamDeckController();
    StreamDeckController(const StreamDeckController&) = delete;
    StreamDeckController& operator=(const StreamDeckController&) = delete;

    // Stops a running thread first, then starts a new one with a faces channel of its own.
    void start();
    // Returns once the thread has ended: about one read limit at most.
    void stop();
    bool running() const { return running_ && running_->load() && thread_.joinable(); }
    std::optional<DeckEvent> try_event() { return events_->try_recv(); }
    std::optional<DeckEvent> next_event(std::chrono::steady_clock::time_point deadline) {
        return events_->recv_until(deadline);
    }
    // Dropped while no thread runs.
    void send_faces(FaceList faces);

private:
    BackendMaker make_backend_;
    std::shared_ptr<Channel<DeckEvent>> events_ = std::make_shared<Channel<DeckEvent>>();
    std::shared_ptr<Channel<FaceList>> faces_;
    std::shared_ptr<std::atomic<bool>> running_;
    std::thread thread_;
};

// The error texts of the thread, as the status line shows them inside "Stream Deck: {}".
inline constexpr const char* no_deck_found =
    "No Stream Deck found. Is it plugged in? Another program that has it open must let it go first.";

}  // namespace streamdeck
