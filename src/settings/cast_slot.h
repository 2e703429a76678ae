#pragma once
// One regular of a show: a person who takes part in every broadcast of it, with the guest
// place they take and the stream id that keeps their guest link the same from show to show.
// A show file's `cast` lists them; opening the show makes them the guest room's guests.
#include "json/json.h"
#include "settings/guest.h"

#include <cstdint>
#include <string>
#include <vector>

namespace settings {

struct CastSlot {
    std::string label;
    std::uint32_t guest = 0;  // guest places are numbered from 1
    std::string stream_id;
    bool operator==(const CastSlot&) const = default;
};

// The room's guest list for a show's cast: one guest per regular, in cast order.
std::vector<guests::Guest> guests_from_cast(const std::vector<CastSlot>& cast);

}  // namespace settings

template <>
struct json::Record<settings::CastSlot> {
    static constexpr std::string_view name = "CastSlot";
    static auto fields() {
        using C = settings::CastSlot;
        return json::fields(json::field("label", &C::label), json::field("guest", &C::guest),
                            json::field("stream_id", &C::stream_id));
    }
};
