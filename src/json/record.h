#pragma once
// Records with named fields, described once by a table of fields; one engine reads and writes
// them all. A record's table lists, in declaration order, each field's JSON key, its member, what
// a missing key gives (required / a default of its own / none for an optional / the record
// default's value) and when the writers leave it out. See json.h for how to declare one.
#include "json/codec.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace json {

// Specialise for each record type T:
//   static constexpr std::string_view name = "Crop";          // as error texts name it
//   static auto fields() { return json::fields(json::field("left", &Crop::left), ...); }
// and optionally:
//   static T record_default();            // the record is defaulted as a whole
//   static constexpr bool struct_variant = true;   // a field variant: name is "Enum::Variant"
template <class T>
struct Record;

template <class T>
concept RecordType = requires { Record<T>::fields(); };

enum class Missing { required, own_default, none };

template <class T>
struct is_optional : std::false_type {};
template <class T>
struct is_optional<std::optional<T>> : std::true_type {};

template <class R, class M>
struct Field {
    using record_type = R;
    using member_type = M;

    std::string_view key;
    M R::*member;
    Missing missing = Missing::required;
    M fallback{};
    bool (*skip)(const M&) = nullptr;
    bool never_written = false;
    std::string_view older_key{};

    // Also read from an older key (written under `key` only; both in one object are a
    // duplicate field).
    Field also_read_as(std::string_view older) const {
        Field copy = *this;
        copy.older_key = older;
        return copy;
    }

    // Left out of the written record while `rule` holds for the value.
    Field skip_if(bool (*rule)(const M&)) const {
        Field copy = *this;
        copy.skip = rule;
        return copy;
    }
    // Read but never written.
    Field read_only() const {
        Field copy = *this;
        copy.never_written = true;
        return copy;
    }
};

// A field without a default of its own: required, or none when it is a std::optional (or the
// record default's value when the record is defaulted as a whole).
template <class R, class M>
Field<R, M> field(std::string_view key, M R::*member) {
    return Field<R, M>{key, member, is_optional<M>::value ? Missing::none : Missing::required};
}

// A field with a default of its own, taken when its key or position is missing.
template <class R, class M, class D>
Field<R, M> field(std::string_view key, M R::*member, D&& fallback) {
    return Field<R, M>{key, member, Missing::own_default, M(std::forward<D>(fallback))};
}

template <class... F>
auto fields(F... f) {
    return std::make_tuple(std::move(f)...);
}

// Common skip rules.
template <class M>
bool is_empty(const M& value) { return value.empty(); }
template <class M>
bool is_none(const std::optional<M>& value) { return !value.has_value(); }
inline bool is_false(const bool& value) { return !value; }
template <class M>
bool is_zero(const M& value) { return value == M{}; }

// The position of the field whose key is `key`, or none (defined below).
template <RecordType T>
std::optional<std::size_t> field_position(std::string_view key);
// The same for the keys of one object read in turn: `next` (0 for the object's first key) is
// where in the key table the search begins, so keys that come in byte order, as the writers put
// them, are found at once.
template <RecordType T>
std::optional<std::size_t> field_position(std::string_view key, std::size_t& next);

namespace detail {

template <class T>
const auto& fields_of() {
    static const auto table = Record<T>::fields();
    return table;
}

template <class T>
constexpr std::size_t field_count = std::tuple_size_v<std::decay_t<decltype(Record<T>::fields())>>;

template <class T>
concept WholeDefault = requires { Record<T>::record_default(); };

// How many leading fields the array form holds: all of them, unless the record says fewer, so
// fields added after the array form was fixed are read from the object form only.
template <class T>
constexpr std::size_t sequence_count = [] {
    if constexpr (requires { Record<T>::sequence_fields; }) return std::size_t{Record<T>::sequence_fields};
    else return field_count<T>;
}();

template <class T>
const T& record_default_of() {
    static const T value = [] {
        if constexpr (WholeDefault<T>) return Record<T>::record_default();
        else return T{};
    }();
    return value;
}

template <class T>
constexpr bool is_struct_variant() {
    if constexpr (requires { Record<T>::struct_variant; }) return Record<T>::struct_variant;
    else return false;
}

// "struct Crop" or "struct variant Placement::Corner".
template <class T>
const std::string& expecting_of() {
    static const std::string text =
        std::string(is_struct_variant<T>() ? "struct variant " : "struct ") + std::string(Record<T>::name);
    return text;
}

// "struct Crop with 4 elements".
template <class T>
const std::string& length_expecting_of() {
    static const std::string text = expecting_of<T>() + " with " + std::to_string(sequence_count<T>) +
                                    (sequence_count<T> == 1 ? " element" : " elements");
    return text;
}

template <class T, class F>
void for_each_field(F&& f) {
    std::apply([&](const auto&... field) {
        std::size_t i = 0;
        (f(field, i++), ...);
    }, fields_of<T>());
}

// Calls f(field) for the field at `index`; answers f's answer.
template <class T, class F>
bool with_field(std::size_t index, F&& f) {
    return [&]<std::size_t... I>(std::index_sequence<I...>) {
        bool result = false;
        (void)((index == I ? (result = f(std::get<I>(fields_of<T>())), true) : false) || ...);
        return result;
    }(std::make_index_sequence<field_count<T>>{});
}

// Gives a field whose key or position is missing its value: true, or false when it is required.
template <class T, class F>
bool fill_missing(T& out, const F& field, bool sequence_form) {
    if (field.missing == Missing::own_default) {
        out.*(field.member) = field.fallback;
        return true;
    }
    if constexpr (WholeDefault<T>) {
        out.*(field.member) = record_default_of<T>().*(field.member);
        return true;
    }
    if (field.missing == Missing::none && !sequence_form) {
        out.*(field.member) = typename F::member_type{};
        return true;
    }
    return false;
}

// After the object: the fields not seen take their defaults; the first required one missing
// (in declaration order) is the error.
template <class T, class Fail>
bool finish_object(T& out, const std::array<bool, field_count<T>>& seen, Fail&& fail) {
    bool ok = true;
    for_each_field<T>([&](const auto& field, std::size_t i) {
        if (!ok || seen[i]) return;
        if (!fill_missing(out, field, false)) ok = fail(missing_field(field.key));
    });
    return ok;
}

template <class T>
bool read_object_text(TextReader& r, T& out) {
    std::array<bool, field_count<T>> seen{};
    bool first = true;
    bool more = false;
    std::string_view key;
    std::size_t next_key = 0;
    while (r.next_key(first, more, key)) {
        if (!more) {
            return finish_object(out, seen, [&](std::string message) { return r.fail_unplaced(std::move(message)); });
        }
        auto position = json::field_position<T>(key, next_key);
        if (!position) {
            if (!r.object_colon() || !r.ignore_value()) return false;
            continue;
        }
        std::size_t index = *position;
        bool ok = with_field<T>(index, [&](const auto& field) {
            if (seen[index]) return r.fail_unplaced(duplicate_field(field.key));
            if (!r.object_colon()) return false;
            using M = typename std::decay_t<decltype(field)>::member_type;
            return Codec<M>::read(r, out.*(field.member));
        });
        if (!ok) return false;
        seen[index] = true;
    }
    return false;
}

template <class T>
bool read_sequence_text(TextReader& r, T& out) {
    bool first = true;
    bool more = true;
    bool ok = true;
    for_each_field<T>([&](const auto& field, std::size_t i) {
        if (!ok) return;
        if (i >= sequence_count<T>) {
            ok = fill_missing(out, field, false);
            return;
        }
        if (more && !(ok = r.next_element(first, more))) return;
        if (more) {
            using M = typename std::decay_t<decltype(field)>::member_type;
            ok = Codec<M>::read(r, out.*(field.member));
        } else if (!fill_missing(out, field, true)) {
            ok = r.fail_unplaced(invalid_length(i, length_expecting_of<T>()));
        }
    });
    return ok;
}

template <class T>
bool read_record_text(TextReader& r, T& out) {
    bool is_array = false;
    if (!r.open_record(expecting_of<T>(), is_array)) return false;
    bool ok = is_array ? read_sequence_text(r, out) : read_object_text(r, out);
    return r.close_record(is_array, ok);
}

template <class T>
bool read_object_value(ValueReader& r, const nlohmann::json& v, T& out) {
    std::array<bool, field_count<T>> seen{};
    for (const auto& entry : v.get_ref<const nlohmann::json::object_t&>()) {
        const nlohmann::json& member = entry.second;
        auto position = json::field_position<T>(entry.first);
        if (!position) continue;
        std::size_t index = *position;
        bool ok = with_field<T>(index, [&](const auto& field) {
            if (seen[index]) return r.fail(duplicate_field(field.key));
            using M = typename std::decay_t<decltype(field)>::member_type;
            return Codec<M>::read(r, member, out.*(field.member));
        });
        if (!ok) return false;
        seen[index] = true;
    }
    return finish_object(out, seen, [&](std::string message) { return r.fail(std::move(message)); });
}

template <class T>
bool read_sequence_value(ValueReader& r, const nlohmann::json& v, T& out) {
    bool ok = true;
    for_each_field<T>([&](const auto& field, std::size_t i) {
        if (!ok) return;
        if (i >= sequence_count<T>) {
            ok = fill_missing(out, field, false);
        } else if (i < v.size()) {
            using M = typename std::decay_t<decltype(field)>::member_type;
            ok = Codec<M>::read(r, v[i], out.*(field.member));
        } else if (!fill_missing(out, field, true)) {
            ok = r.fail(invalid_length(i, length_expecting_of<T>()));
        }
    });
    if (ok && v.size() > sequence_count<T>) return r.fail(invalid_length(v.size(), "fewer elements in array"));
    return ok;
}

template <class T>
bool read_record_value(ValueReader& r, const nlohmann::json& v, T& out) {
    if (v.is_object()) return read_object_value(r, v, out);
    if (v.is_array()) return read_sequence_value(r, v, out);
    return r.invalid_type(v, expecting_of<T>());
}

// Writes field I of `value`, with its key, unless the field is left out.
template <class T, std::size_t I>
void write_field(Writer& w, const T& value) {
    const auto& field = std::get<I>(fields_of<T>());
    if (field.never_written) return;
    const auto& member = value.*(field.member);
    if (field.skip && field.skip(member)) return;
    w.key(field.key);
    using M = typename std::decay_t<decltype(field)>::member_type;
    Codec<M>::write(w, member);
}

// The positions of T's fields in the byte order of their keys (equal keys in declaration order).
template <class T>
const std::array<std::size_t, field_count<T>>& key_order_of() {
    static const auto order = [] {
        std::array<std::size_t, field_count<T>> order{};
        std::array<std::string_view, field_count<T>> keys{};
        for_each_field<T>([&](const auto& field, std::size_t i) {
            keys[i] = field.key;
            order[i] = i;
        });
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
        return order;
    }();
    return order;
}

// Whether no two of T's fields share a key.
template <class T>
bool keys_distinct_of() {
    static const bool distinct = [] {
        const auto& order = key_order_of<T>();
        std::array<std::string_view, field_count<T>> keys{};
        for_each_field<T>([&](const auto& field, std::size_t i) { keys[i] = field.key; });
        for (std::size_t i = 1; i < order.size(); ++i)
            if (keys[order[i - 1]] == keys[order[i]]) return false;
        return true;
    }();
    return distinct;
}

template <class T>
void write_record(Writer& w, const T& value) {
    if (w.sorts_keys()) {
        // In the order the writer puts the keys in, so that it has nothing to move.
        if (keys_distinct_of<T>()) w.begin_object_in_key_order();
        else w.begin_object();
        static constexpr auto writers = []<std::size_t... I>(std::index_sequence<I...>) {
            return std::array<void (*)(Writer&, const T&), field_count<T>>{&write_field<T, I>...};
        }(std::make_index_sequence<field_count<T>>{});
        for (std::size_t i : key_order_of<T>()) writers[i](w, value);
    } else {
        w.begin_object();
        [&]<std::size_t... I>(std::index_sequence<I...>) {
            (write_field<T, I>(w, value), ...);
        }(std::make_index_sequence<field_count<T>>{});
    }
    w.end_object();
}

// T's keys and older keys in byte order, each with its field's position; a key that two fields
// answer to belongs to the first of them.
template <class T>
const std::vector<std::pair<std::string_view, std::size_t>>& key_table_of() {
    static const auto table = [] {
        std::vector<std::pair<std::string_view, std::size_t>> table;
        for_each_field<T>([&](const auto& field, std::size_t i) {
            table.emplace_back(field.key, i);
            if (!field.older_key.empty()) table.emplace_back(field.older_key, i);
        });
        std::stable_sort(table.begin(), table.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        table.erase(std::unique(table.begin(), table.end(), [](const auto& a, const auto& b) { return a.first == b.first; }),
                    table.end());
        return table;
    }();
    return table;
}

}  // namespace detail

// Keys are compared byte for byte; a key that names no field gives none.
template <RecordType T>
std::optional<std::size_t> field_position(std::string_view key) {
    const auto& table = detail::key_table_of<T>();
    auto it = std::lower_bound(table.begin(), table.end(), key,
                               [](const auto& entry, std::string_view wanted) { return entry.first < wanted; });
    if (it == table.end() || it->first != key) return std::nullopt;
    return it->second;
}

template <RecordType T>
std::optional<std::size_t> field_position(std::string_view key, std::size_t& next) {
    const auto& table = detail::key_table_of<T>();
    const auto less = [](const auto& entry, std::string_view wanted) { return entry.first < wanted; };
    // The keys after `next` first: a key left out by the writer is only a step or two further.
    auto from = table.begin() + static_cast<std::ptrdiff_t>(std::min(next, table.size()));
    for (auto it = from; it != table.end() && it - from < 4; ++it) {
        if (it->first == key) {
            next = static_cast<std::size_t>(it - table.begin()) + 1;
            return it->second;
        }
        if (key < it->first) break;
    }
    auto it = std::lower_bound(table.begin(), table.end(), key, less);
    if (it == table.end() || it->first != key) return std::nullopt;
    next = static_cast<std::size_t>(it - table.begin()) + 1;
    return it->second;
}

template <RecordType T>
struct Codec<T> {
    static void write(Writer& w, const T& value) { detail::write_record(w, value); }
    static bool read(TextReader& r, T& out) { return detail::read_record_text(r, out); }
    static bool read(ValueReader& r, const nlohmann::json& v, T& out) { return detail::read_record_value(r, v, out); }
};

}  // namespace json
