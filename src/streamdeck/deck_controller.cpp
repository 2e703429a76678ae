/*
 * Runs one Stream Deck on its own thread, which exchanges events and key faces with the caller
 * through two channels. device_loop opens the deck, then alternates between writing waiting faces
 * and a time-limited read that turns key changes into events. Each start makes a new running flag
 * and faces channel, while the events channel outlives restarts.
 */
#include "streamdeck/deck_controller.h"

#include "streamdeck/deck_models.h"
#include "streamdeck/key_image.h"

#include <fmt/format.h>

namespace streamdeck {

void device_loop(HidBackend& backend, const std::atomic<bool>& running, Channel<DeckEvent>& events,
                 Channel<FaceList>& faces) {
    if (auto ready = backend.init(); !ready) {
        events.send(deck_event::Error{fmt::format("couldn't initialize HID: {}", ready.error())});
        return;
    }
    const auto decks = backend.list_decks();
    if (decks.empty()) {
        events.send(deck_event::Error{no_deck_found});
        return;
    }
    const auto& first = decks.front();
    const auto model = model_for_product(first.product);
    auto opened = model ? backend.open(first)
                        : korvane::Result<std::unique_ptr<HidDevice>>(std::unexpected(std::string("unknown model")));
    if (!opened) {
        events.send(deck_event::Error{fmt::format("connect failed: {}", opened.error())});
        return;
    }
    auto device = std::move(*opened);
    events.send(deck_event::Connected{model->keys});
    // All keys start as up, so one already held at connection counts as pressed in the first
    // report that shows it.
    std::vector<std::uint8_t> previous(model->keys, 0);
    while (running.load()) {
        while (auto list = faces.try_recv()) {
            // A failed write is left for the next list to try again.
            for (const auto& face : *list) {
                if (face.key >= model->keys) continue;
                const auto encoded = encoded_key_image(*model, key_picture(face));
                for (const auto& report : key_image_reports(*model, face.key, encoded))
                    if (!device->write(report)) break;
            }
        }
        // While the deck is idle, this wait sets how long a new face list or a cleared running
        // flag can go unnoticed.
        const auto read = device->read(deck_read_limit_ms);
        if (read.kind == HidRead::Kind::Error) break;
        if (read.kind == HidRead::Kind::Nothing) continue;
        const auto states = key_states(*model, read.report);
        if (!states) continue;
        // Only a change from 0 to non-zero is sent; holding or releasing a key sends nothing.
        for (std::size_t k = 0; k < states->size() && k < previous.size(); ++k)
            if (previous[k] == 0 && (*states)[k] != 0) events.send(deck_event::KeyPressed{static_cast<std::uint8_t>(k)});
        previous = *states;
    }
    events.send(deck_event::Disconnected{});
}

StreamDeckController::StreamDeckController(BackendMaker make_backend) : make_backend_(std::move(make_backend)) {}

StreamDeckController::~StreamDeckController() { stop(); }

void StreamDeckController::start() {
    // Assigning to a joinable thread_ would terminate the program, so the old thread is joined
    // first, even when its loop has already returned.
    stop();
    running_ = std::make_shared<std::atomic<bool>>(true);
    faces_ = std::make_shared<Channel<FaceList>>();
    thread_ = std::thread([backend = make_backend_(), running = running_, events = events_, faces = faces_] {
        device_loop(*backend, *running, *events, *faces);
        // Ended on its own (an error, an unplugged deck): no longer running.
        running->store(false);
    });
}

void StreamDeckController::stop() {
    if (running_) running_->exchange(false);
    if (thread_.joinable()) thread_.join();
    faces_.reset();
}

void StreamDeckController::send_faces(FaceList faces) {
    // faces_ is null before the first start and after stop.
    if (faces_) faces_->send(std::move(faces));
}

}  // namespace streamdeck
