#pragma once
// One stream destination as the settings keep it. A show names its destinations by identifier
// only; stream keys live apart from the record, under names made from the identifier.
#include "base/uuid.h"
#include "json/json.h"
#include "show_records/uuid_codec.h"

#include <array>

#include <cstdint>
#include <optional>
#include <string>

namespace show {

enum class StreamPlatform : std::uint8_t { YouTube, Twitch, Facebook, Kick, Custom };
// The older one-shape-per-site form; read, never written.
enum class StreamShape : std::uint8_t { Landscape, Portrait };
enum class TestMode : std::uint8_t { Preview, BandwidthTest, ForReal };

struct Destination {
    korvane::Uuid id;
    std::string name;
    StreamPlatform platform = StreamPlatform::Custom;
    std::string server;
    bool landscape = false;
    bool portrait = false;
    std::optional<StreamShape> shape;  // older key: read and kept, never written
    std::optional<bool> enabled;       // older key: read and kept, never written
    std::optional<TestMode> test_mode;
    std::optional<std::string> page_url;
    std::optional<std::uint32_t> portrait_delay_s;
    std::optional<std::uint32_t> max_kbps;
    std::optional<std::string> stream_extra;
    bool operator==(const Destination&) const = default;
};

}  // namespace show

namespace destinations {
// The name a destination's stream key is stored under: the identifier, plus ":portrait" for
// the portrait key.
std::string key_name(const korvane::Uuid& id, bool portrait);
}  // namespace destinations

// ---- JSON forms -------------------------------------------------------------------------------

template <>
struct json::Enum<show::StreamPlatform> {
    static constexpr std::array<std::string_view, 5> names{"YouTube", "Twitch", "Facebook", "Kick", "Custom"};
};

template <>
struct json::Enum<show::StreamShape> {
    static constexpr std::array<std::string_view, 2> names{"Landscape", "Portrait"};
};

template <>
struct json::Enum<show::TestMode> {
    static constexpr std::array<std::string_view, 3> names{"Preview", "BandwidthTest", "ForReal"};
};

// Eleven keys written, always all of them; "shape" and "enabled" are read and never written.
template <>
struct json::Record<show::Destination> {
    static constexpr std::string_view name = "Destination";
    static auto fields() {
        using D = show::Destination;
        return json::fields(json::field("id", &D::id), json::field("name", &D::name),
                            json::field("platform", &D::platform), json::field("server", &D::server),
                            json::field("landscape", &D::landscape, false), json::field("portrait", &D::portrait, false),
                            json::field("shape", &D::shape, std::nullopt).read_only(),
                            json::field("enabled", &D::enabled, std::nullopt).read_only(),
                            json::field("test_mode", &D::test_mode, std::nullopt),
                            json::field("page_url", &D::page_url, std::nullopt),
                            json::field("portrait_delay_s", &D::portrait_delay_s, std::nullopt),
                            json::field("max_kbps", &D::max_kbps, std::nullopt),
                            json::field("stream_extra", &D::stream_extra, std::nullopt));
    }
};
