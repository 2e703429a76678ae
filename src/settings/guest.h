#pragma once
// One guest of the guest room as the settings keep it: the stream id their link sends under
// and the label (name) they are shown with.
#include "json/json.h"

#include <string>

namespace guests {

struct Guest {
    std::string stream_id;
    std::string label;
    bool operator==(const Guest&) const = default;
};

}  // namespace guests

template <>
struct json::Record<guests::Guest> {
    static constexpr std::string_view name = "Guest";
    static auto fields() {
        using G = guests::Guest;
        return json::fields(json::field("stream_id", &G::stream_id), json::field("label", &G::label));
    }
};
