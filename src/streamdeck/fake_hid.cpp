/*
 * Plays a Stream Deck in memory: the backend and the device it opens hold the same shared
 * FakeDeck, which a test drives from outside. Key reports queue up until the device's read takes
 * them, oldest first, and written reports pile up until take_written collects them. FakeDeck's
 * mutex guards that state, so the test and the device loop may run on different threads.
 */
#include "streamdeck/fake_hid.h"

#include <thread>

namespace streamdeck {

namespace {

class FakeDevice final : public HidDevice {
public:
    explicit FakeDevice(std::shared_ptr<FakeDeck> deck) : deck_(std::move(deck)) {}
    korvane::Result<void> write(const std::vector<std::uint8_t>& report) override {
        std::lock_guard held(deck_->lock);
        if (!deck_->plugged) return std::unexpected(std::string("device gone"));
        deck_->written.push_back(report);
        return {};
    }
    // Polls the queue about every 2 ms until a report, an unplug or the deadline ends the wait; a
    // timeout of 0 still looks once. The lock is dropped before the sleep so that another thread
    // can queue a report or unplug meanwhile.
    HidRead read(int timeout_ms) override {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
        while (true) {
            {
                std::lock_guard held(deck_->lock);
                // Checked before the queue, so reports still waiting at the unplug are not
                // delivered.
                if (!deck_->plugged) return {HidRead::Kind::Error, {}, "device gone"};
                if (!deck_->input.empty()) {
                    auto report = std::move(deck_->input.front());
                    deck_->input.pop_front();
                    return {HidRead::Kind::Report, std::move(report), {}};
                }
            }
            if (std::chrono::steady_clock::now() >= until) return {};
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

private:
    std::shared_ptr<FakeDeck> deck_;
};

class FakeBackend final : public HidBackend {
public:
    explicit FakeBackend(std::shared_ptr<FakeDeck> deck) : deck_(std::move(deck)) {}
    korvane::Result<void> init() override {
        std::lock_guard held(deck_->lock);
        ++deck_->init_calls;
        if (deck_->init_error) return std::unexpected(*deck_->init_error);
        return {};
    }
    std::vector<HidDeckInfo> list_decks() override {
        std::lock_guard held(deck_->lock);
        if (!deck_->plugged) return {};
        return {{deck_->model.product, "FAKE0001", "fake"}};
    }
    korvane::Result<std::unique_ptr<HidDevice>> open(const HidDeckInfo&) override {
        std::lock_guard held(deck_->lock);
        // Counted before the error check, so failed attempts count too.
        ++deck_->opens;
        if (deck_->open_error) return std::unexpected(*deck_->open_error);
        return std::unique_ptr<HidDevice>(std::make_unique<FakeDevice>(deck_));
    }

private:
    std::shared_ptr<FakeDeck> deck_;
};

}  // namespace

// Key 2 of a 6-key deck queues 0,0,1,0,0,0 and then six zeros; a key beyond the deck queues two
// all-released reports. The locking is left to send_states, since the mutex is not recursive.
void FakeDeck::press(std::uint8_t key) {
    std::vector<std::uint8_t> states(model.keys, 0);
    if (key < states.size()) states[key] = 1;
    send_states(states);
    send_states(std::vector<std::uint8_t>(model.keys, 0));
}

void FakeDeck::send_states(const std::vector<std::uint8_t>& states) {
    std::lock_guard held(lock);
    input.push_back(key_state_report(model, states));
}

void FakeDeck::unplug() {
    std::lock_guard held(lock);
    plugged = false;
}

// Leaves the record empty, so the next call gives just the reports written after this one.
std::vector<std::vector<std::uint8_t>> FakeDeck::take_written() {
    std::lock_guard held(lock);
    return std::exchange(written, {});
}

std::unique_ptr<HidBackend> fake_hid_backend(std::shared_ptr<FakeDeck> deck) {
    return std::make_unique<FakeBackend>(std::move(deck));
}

// Prefers a second-generation model, falls back to the first other match, and gives null when no
// model has that many keys.
std::shared_ptr<FakeDeck> fake_deck_with_keys(std::uint8_t keys) {
    for (const auto& model : deck_models())
        if (model.keys == keys && model.second_generation) {
            auto deck = std::make_shared<FakeDeck>();
            deck->model = model;
            return deck;
        }
    for (const auto& model : deck_models())
        if (model.keys == keys) {
            auto deck = std::make_shared<FakeDeck>();
            deck->model = model;
            return deck;
        }
    return nullptr;
}

}  // namespace streamdeck
