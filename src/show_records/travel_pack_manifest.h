#pragma once
// "pack.json" inside a travel pack: which pack format, which show, what made it, and which of
// the show's media could not be packed.
#include "base/result.h"
#include "json/json.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace show {

struct Manifest {
    std::uint32_t format = 1;
    std::string show;
    std::string created_by;
    std::vector<std::string> missing;
    bool operator==(const Manifest&) const = default;

    // The newest pack format this build writes and opens.
    static constexpr std::uint32_t current_format = 1;
    // The manifest of a pack about to be unpacked, or the message the import ends with: "That
    // file isn't a Korvane travel pack." for anything unreadable, "This pack was made by a newer
    // Korvane ({created_by}). Update Korvane to open it." for a newer format. Texts longer than a
    // pack takes are cut (text_limits.h), counted in `texts_cut` when given.
    static korvane::Result<Manifest> check_for_import(std::string_view pack_json, std::size_t* texts_cut = nullptr);
};

}  // namespace show

template <>
struct json::Record<show::Manifest> {
    static constexpr std::string_view name = "Manifest";
    static auto fields() {
        using M = show::Manifest;
        return json::fields(json::field("format", &M::format), json::field("show", &M::show),
                            json::field("created_by", &M::created_by),
                            json::field("missing", &M::missing, std::vector<std::string>{}));
    }
};
