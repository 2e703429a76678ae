#pragma once
// What other desks ask of the Stream Deck desk: whether a deck is connected and its keys.
#include <cstdint>

namespace app {

class DeckPort {
public:
    virtual ~DeckPort() = default;
    virtual bool deck_connected() const = 0;
    // The connected deck's keys (15, 32, …).
    virtual std::uint8_t deck_keys() const = 0;
};

}  // namespace app
