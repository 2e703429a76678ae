#pragma once
// Reading and writing OBS data objects (request data, replies, event payloads) with fixed
// conventions: a null object, a missing key or an absent host function degrade to a neutral
// result; texts are cut at a NUL byte when written and made valid UTF-8 when read.
#include <obs-data.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// (`obsdata`, since libobs already owns the name `obs_data`.)
namespace obsdata {

// The text cut at its first NUL byte.
std::string cstr(std::string_view text);
// The bytes with every invalid UTF-8 sequence replaced by U+FFFD.
std::string lossy_utf8(std::string_view bytes);

// Absent when obs_data_get_string is absent; the empty text for a null object or missing key.
std::optional<std::string> get_string(obs_data_t* object, std::string_view key);
void set_string(obs_data_t* object, std::string_view key, std::string_view text);
void set_int(obs_data_t* object, std::string_view key, std::int64_t value);
void set_bool(obs_data_t* object, std::string_view key, bool value);
void set_double(obs_data_t* object, std::string_view key, double value);
// Absent unless the sender set the key (a default does not count).
std::optional<std::int64_t> get_optional_int(obs_data_t* object, std::string_view key);
std::optional<bool> get_optional_bool(obs_data_t* object, std::string_view key);

// Writes `pairs` under `key` as an array of {"name": first, <second_key>: second}. False
// (nothing done) when a data-object function is absent.
bool set_pair_array(obs_data_t* object, std::string_view key, std::string_view second_key,
                    const std::vector<std::pair<std::string, std::string>>& pairs);
// Calls `each` with every object of the array under `key` (no call when the key is missing).
// False (nothing done) when an array function is absent.
bool for_each_object(obs_data_t* object, std::string_view key, const std::function<void(obs_data_t*)>& each);
void release(obs_data_t* object);

// One entry of the "audio_levels" event.
struct SourceLevel {
    std::string name;
    float peak_db = -100.0f;
    bool on_program = false;
    std::vector<float> channel_peaks;
};

// The event's data object {"levels": [...]}, owned by the caller; null when a data-object
// function is absent.
obs_data_t* build_levels_payload(const std::vector<SourceLevel>& levels);

}  // namespace obsdata

namespace obsdata {
// A failed request's reply: "ok" false and the reason in "error".
void reply_error(obs_data_t* reply, std::string_view error);
}  // namespace obsdata
