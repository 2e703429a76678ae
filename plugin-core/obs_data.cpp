/*
 * Wraps the libobs data-object calls, which are looked up at run time and may be absent, behind
 * helpers that take string views. Text going in is cut at its first NUL, and strings read through
 * get_string are repaired to valid UTF-8. The array builders look up all their functions before
 * creating anything, so a missing one leaves nothing half built. Objects and arrays are reference
 * counted, and each helper gives back what it created, except for the payload returned to the
 * caller.
 */
#include "obs_data.h"

#include "host_fns.h"

namespace obsdata {

// Makes a terminated copy, which a string_view does not guarantee. "ab", a NUL and "cd" give "ab";
// without a NUL the whole text is kept.
std::string cstr(std::string_view text) { return std::string(text.substr(0, text.find('\0'))); }

// Decodes one sequence at a time and copies it unchanged if it is valid. Stray continuation bytes
// and bytes such as 0xFF match no lead pattern, keep length 0 and become one replacement each.
std::string lossy_utf8(std::string_view bytes) {
    static constexpr char replacement[] = "\xEF\xBF\xBD";
    std::string out;
    out.reserve(bytes.size());
    size_t i = 0;
    while (i < bytes.size()) {
        auto byte = static_cast<unsigned char>(bytes[i]);
        size_t length = 0;
        std::uint32_t min = 0;
        if (byte < 0x80) {
            out.push_back(static_cast<char>(byte));
            ++i;
            continue;
        } else if ((byte & 0xE0) == 0xC0) {
            // `min` is the smallest code point that needs this length. It exposes overlong forms:
            // C0 80 decodes to 0, which is below 0x80, and is rejected.
            length = 2, min = 0x80;
        } else if ((byte & 0xF0) == 0xE0) {
            length = 3, min = 0x800;
        } else if ((byte & 0xF8) == 0xF0) {
            length = 4, min = 0x10000;
        }
        // Take the longest well-formed prefix; a broken sequence becomes one U+FFFD.
        std::uint32_t code = length ? byte & (0x7F >> length) : 0;
        size_t taken = 1;
        bool valid = length != 0;
        for (; valid && taken < length; ++taken) {
            if (i + taken >= bytes.size()) {
                valid = false;
                break;
            }
            auto next = static_cast<unsigned char>(bytes[i + taken]);
            // The offending byte is not counted in `taken`, so it is read again as a new start: E2
            // 41 gives one replacement followed by "A".
            if ((next & 0xC0) != 0x80) {
                valid = false;
                break;
            }
            // Each continuation byte adds six bits. E2 82 AC goes from 0x2 to 0x82 to 0x20AC, the
            // euro sign.
            code = (code << 6) | (next & 0x3F);
        }
        // Surrogates are refused although their bytes are well formed: ED A0 80 decodes to 0xD800
        // and becomes a single replacement.
        if (valid && (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))) valid = false;
        if (valid) {
            out.append(bytes.substr(i, length));
            i += length;
        } else {
            out.append(replacement);
            // `taken` is at least 1, so the loop moves forward on broken input too.
            i += taken;
        }
    }
    return out;
}

// An empty optional means that the libobs getter is absent. A null object or null value gives an
// empty string instead, so callers cannot tell those from stored empty text.
std::optional<std::string> get_string(obs_data_t* object, std::string_view key) {
    auto get = host::obs_data_get_string.get();
    if (!get) return std::nullopt;
    if (!object) return std::string();
    std::string c_key = cstr(key);
    const char* value = get(object, c_key.c_str());
    if (!value) return std::string();
    return lossy_utf8(value);
}

void set_string(obs_data_t* object, std::string_view key, std::string_view text) {
    auto set = host::obs_data_set_string.get();
    if (!set || !object) return;
    std::string c_key = cstr(key), c_text = cstr(text);
    set(object, c_key.c_str(), c_text.c_str());
}

namespace {
// Calls a libobs setter with the key cut at a NUL; nothing for a null object or absent setter.
template <class Cell, class Value>
void set_value(Cell& setter, obs_data_t* object, std::string_view key, Value value) {
    auto set = setter.get();
    if (!set || !object) return;
    std::string c_key = cstr(key);
    set(object, c_key.c_str(), value);
}
}  // namespace

void set_int(obs_data_t* object, std::string_view key, std::int64_t value) {
    set_value(host::obs_data_set_int, object, key, value);
}
void set_bool(obs_data_t* object, std::string_view key, bool value) {
    set_value(host::obs_data_set_bool, object, key, value);
}
void set_double(obs_data_t* object, std::string_view key, double value) {
    set_value(host::obs_data_set_double, object, key, value);
}

std::optional<std::int64_t> get_optional_int(obs_data_t* object, std::string_view key) {
    auto get = host::obs_data_get_int.get();
    auto has = host::obs_data_has_user_value.get();
    if (!get || !has || !object) return std::nullopt;
    std::string c_key = cstr(key);
    // The getter returns 0 for a missing key, so this check is what separates "not set" from a
    // stored 0. A mere default does not count as set.
    if (!has(object, c_key.c_str())) return std::nullopt;
    return get(object, c_key.c_str());
}

std::optional<bool> get_optional_bool(obs_data_t* object, std::string_view key) {
    auto get = host::obs_data_get_bool.get();
    auto has = host::obs_data_has_user_value.get();
    if (!get || !has || !object) return std::nullopt;
    std::string c_key = cstr(key);
    // As with integers, a missing key would otherwise read as false.
    if (!has(object, c_key.c_str())) return std::nullopt;
    return get(object, c_key.c_str());
}

// Stores an array of objects, one per pair. With second key "id", the pair "Mic" and "x1" becomes
// {"name": "Mic", "id": "x1"}. An empty list stores an empty array.
bool set_pair_array(obs_data_t* object, std::string_view key, std::string_view second_key,
                    const std::vector<std::pair<std::string, std::string>>& pairs) {
    auto create = host::obs_data_create.get();
    auto release_object = host::obs_data_release.get();
    auto set_text = host::obs_data_set_string.get();
    auto set_array = host::obs_data_set_array.get();
    auto array_create = host::obs_data_array_create.get();
    auto array_release = host::obs_data_array_release.get();
    auto push_back = host::obs_data_array_push_back.get();
    if (!create || !release_object || !set_text || !set_array || !array_create || !array_release || !push_back)
        return false;
    std::string c_second = cstr(second_key), c_key = cstr(key);
    obs_data_array_t* array = array_create();
    for (const auto& [first, second] : pairs) {
        obs_data_t* item = create();
        set_text(item, "name", cstr(first).c_str());
        set_text(item, c_second.c_str(), cstr(second).c_str());
        push_back(array, item);
        // The array took its own reference in push_back, so ours is given back here; otherwise the
        // item would leak.
        release_object(item);
    }
    set_array(object, c_key.c_str(), array);
    array_release(array);
    return true;
}

// False means that a libobs function is absent. A null object or missing array is true with no
// visits.
bool for_each_object(obs_data_t* object, std::string_view key, const std::function<void(obs_data_t*)>& each) {
    auto get_array = host::obs_data_get_array.get();
    auto count = host::obs_data_array_count.get();
    auto item_at = host::obs_data_array_item.get();
    auto array_release = host::obs_data_array_release.get();
    auto release_object = host::obs_data_release.get();
    if (!get_array || !count || !item_at || !array_release || !release_object) return false;
    if (!object) return true;
    obs_data_array_t* array = get_array(object, cstr(key).c_str());
    if (!array) return true;
    // The count is read once, so items appended by `each` are not visited.
    for (std::size_t i = 0, n = count(array); i < n; ++i) {
        obs_data_t* item = item_at(array, i);
        if (!item) continue;
        each(item);
        // The reference ends here, so `each` may use the item only during its call.
        release_object(item);
    }
    array_release(array);
    return true;
}

void release(obs_data_t* object) {
    auto release_object = host::obs_data_release.get();
    // Null is accepted, so the emit loop can pass on the null that build_levels_payload returns
    // when a function is absent.
    if (release_object && object) release_object(object);
}

// The caller owns the result and must pass it to `release`. One source looks like {"name": "Mic",
// "peak_db": -6, "on_program": true, "channel_peaks": [{"db": -6}, {"db": -9}]} inside "levels".
// No readings give an empty "levels" array, which serves as the heartbeat.
obs_data_t* build_levels_payload(const std::vector<SourceLevel>& levels) {
    auto create = host::obs_data_create.get();
    auto release_object = host::obs_data_release.get();
    auto set_text = host::obs_data_set_string.get();
    auto set_number = host::obs_data_set_double.get();
    auto set_flag = host::obs_data_set_bool.get();
    auto set_array = host::obs_data_set_array.get();
    auto array_create = host::obs_data_array_create.get();
    auto array_release = host::obs_data_array_release.get();
    auto push_back = host::obs_data_array_push_back.get();
    if (!create || !release_object || !set_text || !set_number || !set_flag || !set_array || !array_create ||
        !array_release || !push_back)
        return nullptr;
    obs_data_t* top = create();
    obs_data_array_t* list = array_create();
    for (const auto& level : levels) {
        obs_data_t* item = create();
        set_text(item, "name", cstr(level.name).c_str());
        set_number(item, "peak_db", static_cast<double>(level.peak_db));
        set_flag(item, "on_program", level.on_program);
        // Without channel values the key is left out, not sent as an empty array.
        if (!level.channel_peaks.empty()) {
            obs_data_array_t* channels = array_create();
            for (float db : level.channel_peaks) {
                // The values are wrapped in objects because libobs data arrays hold objects, not
                // bare numbers.
                obs_data_t* channel = create();
                set_number(channel, "db", static_cast<double>(db));
                push_back(channels, channel);
                release_object(channel);
            }
            set_array(item, "channel_peaks", channels);
            array_release(channels);
        }
        push_back(list, item);
        release_object(item);
    }
    set_array(top, "levels", list);
    array_release(list);
    return top;
}

}  // namespace obsdata

namespace obsdata {
// Mirrors the success replies, which set "ok" to true, so a client can test that one key and read
// "error" when it is false.
void reply_error(obs_data_t* reply, std::string_view error) {
    set_bool(reply, "ok", false);
    set_string(reply, "error", error);
}
}  // namespace obsdata
