#pragma once
// What one Stream Deck key does. Three actions carry a one-byte argument: Show (a transport key
// code 0-5), Context (the first, second or third transport key that applies, 0-2) and Guest (a
// place in the live lineup, 0-3). Written as the name ("Take") or, with the argument, as a
// one-member object ({"Show": 3}).
#include "json/json.h"

#include <cstdint>
#include <tuple>
#include <variant>
#include <vector>

namespace streamdeck {

struct DeckAction {
    struct Nothing { bool operator==(const Nothing&) const = default; };
    struct Cue { bool operator==(const Cue&) const = default; };
    struct Show {
        std::uint8_t key = 0;
        bool operator==(const Show&) const = default;
    };
    struct Context {
        std::uint8_t slot = 0;
        bool operator==(const Context&) const = default;
    };
    struct Take { bool operator==(const Take&) const = default; };
    struct CuesBack { bool operator==(const CuesBack&) const = default; };
    struct CuesOn { bool operator==(const CuesOn&) const = default; };
    struct Page { bool operator==(const Page&) const = default; };
    struct Stream { bool operator==(const Stream&) const = default; };
    struct Record { bool operator==(const Record&) const = default; };
    struct Replay { bool operator==(const Replay&) const = default; };
    struct LiveGuests { bool operator==(const LiveGuests&) const = default; };
    struct Guest {
        std::uint8_t place = 0;
        bool operator==(const Guest&) const = default;
    };
    struct Admit { bool operator==(const Admit&) const = default; };

    std::variant<Nothing, Cue, Show, Context, Take, CuesBack, CuesOn, Page, Stream, Record, Replay, LiveGuests, Guest,
                 Admit>
        value;
    bool operator==(const DeckAction&) const = default;
};

// A Stream Deck design: pages of key actions, one action per key.
using DeckPages = std::vector<std::vector<DeckAction>>;

}  // namespace streamdeck

template <>
struct json::Variants<streamdeck::DeckAction> {
    static constexpr std::string_view name = "DeckAction";
    static auto alternatives() {
        using A = streamdeck::DeckAction;
        return std::make_tuple(json::unit("Nothing"), json::unit("Cue"), json::newtype("Show", &A::Show::key),
                               json::newtype("Context", &A::Context::slot), json::unit("Take"),
                               json::unit("CuesBack"), json::unit("CuesOn"), json::unit("Page"), json::unit("Stream"),
                               json::unit("Record"), json::unit("Replay"), json::unit("LiveGuests"),
                               json::newtype("Guest", &A::Guest::place), json::unit("Admit"));
    }
};
