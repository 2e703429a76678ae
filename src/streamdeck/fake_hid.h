#pragma once
// A Stream Deck that exists only in memory, for tests and korvane-dev: it records every output
// report and hands the device loop the key reports it is given; unplugging it makes the next
// read fail, as a deck pulled from its port does.
#include "streamdeck/deck_models.h"
#include "streamdeck/hid_backend.h"

#include <deque>
#include <memory>
#include <mutex>

namespace streamdeck {

struct FakeDeck {
    DeckModel model;
    std::mutex lock;
    std::deque<std::vector<std::uint8_t>> input;
    std::vector<std::vector<std::uint8_t>> written;
    bool plugged = true;
    int opens = 0;
    int init_calls = 0;
    std::optional<std::string> init_error;
    std::optional<std::string> open_error;

    // A press and release of one key, as two key-state reports.
    void press(std::uint8_t key);
    void send_states(const std::vector<std::uint8_t>& states);
    void unplug();
    std::vector<std::vector<std::uint8_t>> take_written();
};

// The backend that lists the fake deck while it is plugged in.
std::unique_ptr<HidBackend> fake_hid_backend(std::shared_ptr<FakeDeck> deck);

// A fake deck of a model with that many keys (6, 8, 15 or 32).
std::shared_ptr<FakeDeck> fake_deck_with_keys(std::uint8_t keys);

}  // namespace streamdeck
