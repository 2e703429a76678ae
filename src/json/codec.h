/*
 * Picks the JSON form of a C++ type at compile time, one `Codec` specialisation per type or family
 * of types. Container codecs call the codec of what they hold, so a nested type is worked out
 * layer by layer. The text road and the generic-value road both bring numbers to a `Number` and
 * through `store_number`, which gives them the same range rules. A failure is reported to the
 * reader and travels up as false, and the target may by then be partly filled. On the text road
 * the calls consume input, so opening, elements and closing must keep their order.
 */
#pragma once
// Codecs: how one C++ type is written and read on both roads. Each `Codec<T>` offers
//   static void write(Writer&, const T&);
//   static bool read(TextReader&, T&);                               // direct text
//   static bool read(ValueReader&, const nlohmann::json&, T&);       // generic value
// This file has the built-in ones: bool, integers, floats, std::string, std::optional,
// std::vector, std::array (fixed length), std::pair, std::map<std::string, T> and
// nlohmann::json (any value). Records and enumerations get theirs from record.h / enums.h.
#include "json/text_reader.h"
#include "json/value_reader.h"
#include "json/writer.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace json {

// Only declared here, so using a type without a codec stops the build. `Enable` lets one
// specialisation cover a whole group of types by a condition, as the one for numbers does.
template <class T, class Enable = void>
struct Codec;

namespace detail {

// The short name of a number type in messages.
template <class T>
constexpr std::string_view number_name() {
    // The types are compared exactly, and whatever matches none of them takes the last branch,
    // which is how `std::int64_t` gets its name.
    if constexpr (std::is_same_v<T, float>) return "f32";
    else if constexpr (std::is_same_v<T, double>) return "f64";
    else if constexpr (std::is_same_v<T, std::uint8_t>) return "u8";
    else if constexpr (std::is_same_v<T, std::uint16_t>) return "u16";
    else if constexpr (std::is_same_v<T, std::uint32_t>) return "u32";
    else if constexpr (std::is_same_v<T, std::uint64_t>) return "u64";
    else if constexpr (std::is_same_v<T, std::int8_t>) return "i8";
    else if constexpr (std::is_same_v<T, std::int16_t>) return "i16";
    else if constexpr (std::is_same_v<T, std::int32_t>) return "i32";
    else return "i64";
}

// A 64-bit float rounded to the nearest 32-bit one; beyond the 32-bit range an infinity of the
// same sign (a plain cast would be undefined there).
inline float narrow_to_f32(double value) {
    // Taken out first because a NaN compares false with everything and would slip past the range
    // test below.
    if (std::isnan(value)) return std::numeric_limits<float>::quiet_NaN();
    // Halfway between FLT_MAX and 2^128 rounds up (to even), so from there on it is infinite.
    if (std::fabs(value) >= 0x1.ffffffp127) {
        // For example -1e39, beyond the 32-bit range of about 3.4e38, gives minus infinity.
        return std::signbit(value) ? -std::numeric_limits<float>::infinity() : std::numeric_limits<float>::infinity();
    }
    return static_cast<float>(value);
}

// A float as it may be written: the readers refuse the null that JSON has for an infinity or a
// NaN, so an infinity becomes the type's largest finite value of its sign and a NaN becomes 0.
template <class T>
T writable_float(T value) {
    if (std::isnan(value)) return T(0);
    // `lowest()` and not `min()`, which for floating types is the smallest positive normal value.
    if (std::isinf(value)) return std::signbit(value) ? std::numeric_limits<T>::lowest() : std::numeric_limits<T>::max();
    return value;
}

// A number stored into a field of type T: an empty message, or why it does not fit.
template <class T>
std::string store_number(const Number& number, T& out) {
    // A floating field takes all three kinds of number and refuses none: an integer is converted,
    // and a number too large for a `float` is stored as an infinity.
    if constexpr (std::is_floating_point_v<T>) {
        double value = number.kind == Number::Kind::unsigned_integer ? static_cast<double>(number.u)
                       : number.kind == Number::Kind::signed_integer ? static_cast<double>(number.i)
                                                                     : number.f;
        if constexpr (std::is_same_v<T, float>) {
            // Integers go straight to `float`, because going through `double` would round twice.
            // Take 2^60 + 2^36 + 1: floats there are 2^37 apart, so it lies just above halfway and
            // rounds up to 2^60 + 2^37. As a `double` it would first lose the 1, become an exact
            // tie and round down to 2^60.
            if (number.kind == Number::Kind::unsigned_integer) out = static_cast<float>(number.u);
            else if (number.kind == Number::Kind::signed_integer) out = static_cast<float>(number.i);
            else out = narrow_to_f32(value);
        } else {
            out = value;
        }
        return {};
    } else {
        switch (number.kind) {
            // An integer field refuses the floating kind even when the value is whole, as in 3.0.
            case Number::Kind::floating: return invalid_type(number.found(), number_name<T>());
            case Number::Kind::unsigned_integer:
                // The limit is widened to 64 unsigned bits so that both sides compare as unsigned.
                // For `std::uint8_t`, 255 fits and 256 is refused; for `std::int8_t` the last that
                // fits is 127.
                if (number.u > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) {
                    return invalid_value(number.found(), number_name<T>());
                }
                out = static_cast<T>(number.u);
                return {};
            case Number::Kind::signed_integer:
                // `number_of` uses the signed kind just for negative numbers, so an unsigned field
                // refuses it without looking at the value.
                if constexpr (std::is_unsigned_v<T>) {
                    return invalid_value(number.found(), number_name<T>());
                } else {
                    // The lower limit is enough, since a negative number cannot pass the upper
                    // one. For `std::int8_t`, -128 fits and -129 is refused.
                    if (number.i < static_cast<std::int64_t>(std::numeric_limits<T>::min())) {
                        return invalid_value(number.found(), number_name<T>());
                    }
                    out = static_cast<T>(number.i);
                    return {};
                }
        }
        return {};
    }
}

// A generic value's number as the text reader would have found it.
inline bool number_of(const nlohmann::json& value, Number& out) {
    using Type = nlohmann::json::value_t;
    switch (value.type()) {
        case Type::number_unsigned:
            out.kind = Number::Kind::unsigned_integer;
            out.u = value.get<std::uint64_t>();
            return true;
        case Type::number_integer: {
            auto i = value.get<std::int64_t>();
            // nlohmann::json keeps a number built from a signed C++ integer as a signed one even
            // when it is not negative, while its parser stores such numbers as unsigned. Bringing
            // both to the unsigned kind lets a 5 fit a `std::uint8_t` field whichever way it was
            // made.
            if (i >= 0) {
                out.kind = Number::Kind::unsigned_integer;
                out.u = static_cast<std::uint64_t>(i);
            } else {
                out.kind = Number::Kind::signed_integer;
                out.i = i;
            }
            return true;
        }
        case Type::number_float:
            out.kind = Number::Kind::floating;
            out.f = value.get<double>();
            return true;
        // Not a number: `out` is left as it was and the caller reports the type.
        default: return false;
    }
}

inline std::string length_name(std::string_view what, std::size_t n) {
    return std::string(what) + std::to_string(n);
}

}  // namespace detail

// ---- bool -----------------------------------------------------------------------------------

template <>
struct Codec<bool> {
    static void write(Writer& w, bool v) { w.boolean(v); }
    static bool read(TextReader& r, bool& out) { return r.read_bool(out); }
    static bool read(ValueReader& r, const nlohmann::json& v, bool& out) {
        // Nothing is converted: 0, 1 and "true" are all refused.
        if (!v.is_boolean()) return r.invalid_type(v, "a boolean");
        out = v.get<bool>();
        return true;
    }
};

// ---- numbers --------------------------------------------------------------------------------

template <class T>
struct Codec<T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>> {
    // Infinities and NaN are replaced before writing so that the result can be read back; a
    // `float` infinity goes out as the largest finite `float`. Narrower integers widen to 64 bits
    // without loss.
    static void write(Writer& w, T v) {
        if constexpr (std::is_same_v<T, float>) w.f32(detail::writable_float(v));
        else if constexpr (std::is_same_v<T, double>) w.f64(detail::writable_float(v));
        else if constexpr (std::is_unsigned_v<T>) w.u64(v);
        else w.i64(v);
    }
    static bool read(TextReader& r, T& out) {
        Number number;
        if (!r.read_number(number, detail::number_name<T>())) return false;
        // `store_number` assigns only once the number is known to fit, so a refused one leaves
        // `out` with its old value.
        std::string problem = detail::store_number(number, out);
        if (problem.empty()) return true;
        return r.fail_here(problem);
    }
    static bool read(ValueReader& r, const nlohmann::json& v, T& out) {
        Number number;
        if (!detail::number_of(v, number)) return r.invalid_type(v, detail::number_name<T>());
        std::string problem = detail::store_number(number, out);
        return problem.empty() || r.fail(std::move(problem));
    }
};

// ---- text -----------------------------------------------------------------------------------

template <>
struct Codec<std::string> {
    static void write(Writer& w, const std::string& v) { w.string(v); }
    static bool read(TextReader& r, std::string& out) { return r.read_string(out); }
    static bool read(ValueReader& r, const nlohmann::json& v, std::string& out) {
        if (!v.is_string()) return r.invalid_type(v, "a string");
        out = v.get_ref<const std::string&>();
        return true;
    }
};

// ---- any value ------------------------------------------------------------------------------

template <>
struct Codec<nlohmann::json> {
    static void write(Writer& w, const nlohmann::json& v) { w.value(v); }
    static bool read(TextReader& r, nlohmann::json& out) { return r.parse_any(out); }
    static bool read(ValueReader&, const nlohmann::json& v, nlohmann::json& out) {
        // Copies the whole subtree; no value is refused here.
        out = v;
        return true;
    }
};

// ---- optional: null is none -----------------------------------------------------------------

template <class T>
struct Codec<std::optional<T>> {
    // An optional that holds a value which itself writes as null, such as an empty inner optional,
    // gives the same text as an empty one and reads back as empty.
    static void write(Writer& w, const std::optional<T>& v) {
        if (v) Codec<T>::write(w, *v);
        else w.null();
    }
    static bool read(TextReader& r, std::optional<T>& out) {
        // One character decides, as null is the only JSON value that starts with "n". That letter
        // is consumed first, which is why only "ull" remains to be matched.
        if (r.peek_ws() == 'n') {
            r.eat();
            out.reset();
            return r.parse_ident("ull");
        }
        // The codec fills an existing object, so a default `T` is made first. If the read then
        // fails, the optional stays engaged with whatever was read.
        out.emplace();
        return Codec<T>::read(r, *out);
    }
    static bool read(ValueReader& r, const nlohmann::json& v, std::optional<T>& out) {
        if (v.is_null()) {
            out.reset();
            return true;
        }
        out.emplace();
        return Codec<T>::read(r, v, *out);
    }
};

// ---- lists ----------------------------------------------------------------------------------

template <class T>
struct Codec<std::vector<T>> {
    static void write(Writer& w, const std::vector<T>& v) {
        w.begin_array();
        for (const auto& item : v) Codec<T>::write(w, item);
        w.end_array();
    }
    static bool read(TextReader& r, std::vector<T>& out) {
        if (!r.open_seq("a sequence")) return false;
        // Cleared only after the opening succeeded, so input that is not a list leaves the old
        // contents alone.
        out.clear();
        bool first = true;
        bool more = false;
        bool ok = true;
        // `ok` tells a failure from the plain end of the list, which is `ok` true with `more`
        // false. For [1,2] the loop runs twice and the third call reports no more.
        while ((ok = r.next_element(first, more)) && more) {
            out.emplace_back();
            if (!(ok = Codec<T>::read(r, out.back()))) break;
        }
        // Reached after success and failure alike; `ok` tells the closing step which of the two it
        // was.
        return r.close_seq(ok);
    }
    static bool read(ValueReader& r, const nlohmann::json& v, std::vector<T>& out) {
        if (!v.is_array()) return r.invalid_type(v, "a sequence");
        out.clear();
        out.reserve(v.size());
        for (const auto& element : v) {
            out.emplace_back();
            // On failure the elements read so far stay in the list, together with the one that
            // failed.
            if (!Codec<T>::read(r, element, out.back())) return false;
        }
        return true;
    }
};

// ---- fixed-length arrays and tuples ---------------------------------------------------------

namespace detail {

// Reads exactly `count` elements with `read_element(i)`; fewer is an invalid length against
// `expected`, more is left to the caller's closing (text) or counted (value).
template <class ReadElement>
bool read_fixed_text(TextReader& r, std::size_t count, const std::string& expected, ReadElement&& read_element) {
    if (!r.open_seq(expected)) return false;
    bool first = true;
    bool more = false;
    bool ok = true;
    // The loop stops after `count` elements without asking for another. With `count` 2, [1,2,3]
    // leaves the third element for `close_seq` to meet, while [1] finds no more at `i` = 1 and is
    // reported as length 1.
    for (std::size_t i = 0; i < count && ok; ++i) {
        if (!(ok = r.next_element(first, more))) break;
        if (!more) {
            ok = r.fail_unplaced(invalid_length(i, expected));
            break;
        }
        ok = read_element(i);
    }
    return r.close_seq(ok);
}

template <class ReadElement>
bool read_fixed_value(ValueReader& r, const nlohmann::json& v, std::size_t count, const std::string& expected,
                      ReadElement&& read_element) {
    if (!v.is_array()) return r.invalid_type(v, expected);
    for (std::size_t i = 0; i < count; ++i) {
        // Checked inside the loop and not up front, so elements are judged in order as on the text
        // road: with two integers expected, ["x"] is refused for its first element and not for its
        // length.
        if (i >= v.size()) return r.fail(invalid_length(i, expected));
        if (!read_element(i, v[i])) return false;
    }
    // A surplus is looked for only after all wanted elements have been read.
    if (v.size() > count) return r.fail(invalid_length(v.size(), "fewer elements in array"));
    return true;
}

}  // namespace detail

template <class T, std::size_t N>
struct Codec<std::array<T, N>> {
    // Built at the first call and kept, once for each array type; both read roads put the same
    // words into their messages.
    static const std::string& expected() {
        static const std::string text = "an array of length " + std::to_string(N);
        return text;
    }
    static void write(Writer& w, const std::array<T, N>& v) {
        w.begin_array();
        for (const auto& item : v) Codec<T>::write(w, item);
        w.end_array();
    }
    static bool read(TextReader& r, std::array<T, N>& out) {
        // Elements go straight into their slots, so after a failure the earlier slots already hold
        // new values.
        return detail::read_fixed_text(r, N, expected(), [&](std::size_t i) { return Codec<T>::read(r, out[i]); });
    }
    static bool read(ValueReader& r, const nlohmann::json& v, std::array<T, N>& out) {
        return detail::read_fixed_value(r, v, N, expected(), [&](std::size_t i, const nlohmann::json& element) {
            return Codec<T>::read(r, element, out[i]);
        });
    }
};

template <class A, class B>
struct Codec<std::pair<A, B>> {
    static const std::string& expected() {
        static const std::string text = "a tuple of size 2";
        return text;
    }
    // Written as an array of two, in the order the readers below expect.
    static void write(Writer& w, const std::pair<A, B>& v) {
        w.begin_array();
        Codec<A>::write(w, v.first);
        Codec<B>::write(w, v.second);
        w.end_array();
    }
    static bool read(TextReader& r, std::pair<A, B>& out) {
        return detail::read_fixed_text(r, 2, expected(), [&](std::size_t i) {
            // The count of 2 passed above limits `i` to 0 and 1, so the second branch can only
            // mean `second`.
            return i == 0 ? Codec<A>::read(r, out.first) : Codec<B>::read(r, out.second);
        });
    }
    static bool read(ValueReader& r, const nlohmann::json& v, std::pair<A, B>& out) {
        return detail::read_fixed_value(r, v, 2, expected(), [&](std::size_t i, const nlohmann::json& element) {
            return i == 0 ? Codec<A>::read(r, element, out.first) : Codec<B>::read(r, element, out.second);
        });
    }
};

// ---- maps with text keys (a repeated key keeps its last value) ------------------------------

template <class T>
struct Codec<std::map<std::string, T>> {
    static void write(Writer& w, const std::map<std::string, T>& v) {
        w.begin_object();
        // A `std::map` runs in key order, so equal maps give their members in the same order,
        // whatever order they were filled in.
        for (const auto& [name, item] : v) {
            w.key(name);
            Codec<T>::write(w, item);
        }
        w.end_object();
    }
    static bool read(TextReader& r, std::map<std::string, T>& out) {
        if (!r.open_map("a map")) return false;
        out.clear();
        bool first = true;
        bool more = false;
        bool ok = true;
        std::string_view key;
        while ((ok = r.next_key(first, more, key)) && more) {
            // `key` is only a view, so the name is copied before the reader moves on to the value.
            std::string name(key);
            if (!(ok = r.object_colon())) break;
            // Read into a local and stored only on success, so a member that fails does not enter
            // the map.
            T item{};
            if (!(ok = Codec<T>::read(r, item))) break;
            // Replaces an earlier entry of the same name: {"a":1,"a":2} leaves 2, where a plain
            // `emplace` would keep 1.
            out.insert_or_assign(std::move(name), std::move(item));
        }
        return r.close_map(ok);
    }
    static bool read(ValueReader& r, const nlohmann::json& v, std::map<std::string, T>& out) {
        if (!v.is_object()) return r.invalid_type(v, "a map");
        out.clear();
        for (const auto& [name, member] : v.get_ref<const nlohmann::json::object_t&>()) {
            T item{};
            if (!Codec<T>::read(r, member, item)) return false;
            // `emplace` is enough here, because the generic object already holds each name once.
            out.emplace(name, std::move(item));
        }
        return true;
    }
};

}  // namespace json
