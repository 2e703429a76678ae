/*
 * Matches JSON names against a table of variant names and takes the position in that table as the
 * variant. `read_enum_text` and `read_enum_value` serve both kinds of enumeration: they find the
 * index and hand it to a callback, which sets the value and reads any content. For enumerations
 * with data, `with_alternative` turns the run-time index into a compile-time one, so that the code
 * for an alternative knows its type. The order of a table is therefore binding: entry i has to
 * describe enumerator i or alternative i.
 */
#pragma once
// Enumerations. A variant without data is written as its name ("Program"); a variant with data
// as a one-member object whose key is its name ({"Guest": 2}, {"Corner": {…}}). Readers also take
// a variant without data as {"Name": null}; names are compared byte for byte; an unknown name
// is refused with "unknown variant `x`, expected …" (or read as the catch-all variant).
//
// Plain enumerations (`enum class`, values 0, 1, 2, … in declaration order) specialise `Enum`:
//   template <> struct json::Enum<Corner> {
//       static constexpr std::array<std::string_view, 4> names{"TopLeft", "TopRight", ...};
//   };
// Enumerations with data are a struct holding `std::variant<A, B, …> value`; they specialise
// `Variants`, one entry per alternative, in the variant's order:
//   template <> struct json::Variants<LayerRole> {
//       static constexpr std::string_view name = "LayerRole";
//       static auto alternatives() {
//           return std::make_tuple(json::unit("Host"), json::newtype("Guest", &LayerRole::Guest::number),
//                                  json::unit("ScreenShare"));
//       }
//   };
// json::struct_variant("Corner") marks an alternative read and written as a record (it needs a
// `json::Record` with `struct_variant = true`); json::catch_all("unknown") a unit alternative
// that every unrecognised name reads as.
#include "json/record.h"

#include <array>
#include <string_view>
#include <tuple>
#include <variant>

namespace json {

// Filled in by specialisation only. Besides `names` it may have a `catch_all` enumerator, which
// unknown names then read as.
template <class E>
struct Enum;

// Needs both a real enum type and a table of names, so an enum without a table does not match the
// codec below.
template <class E>
concept EnumType = std::is_enum_v<E> && requires { Enum<E>::names; };

template <class T>
struct Variants;

// Met as soon as `alternatives()` can be called for the type; this is what selects the codec for
// enumerations with data.
template <class T>
concept VariantType = requires { Variants<T>::alternatives(); };

// Every descriptor below carries its kind as a static constant, so the codec can choose with `if
// constexpr` and compile only the branch that suits the alternative's type.
enum class VariantKind { unit, newtype, fields, catch_all };

struct UnitAlternative {
    std::string_view name;
    static constexpr VariantKind kind = VariantKind::unit;
};
struct CatchAllAlternative {
    std::string_view name;
    static constexpr VariantKind kind = VariantKind::catch_all;
};
struct FieldsAlternative {
    std::string_view name;
    static constexpr VariantKind kind = VariantKind::fields;
};
// The member pointer leads to the one field that stands for the whole alternative in JSON. For
// `&LayerRole::Guest::number`, `A` is `Guest` and `M` the type of `number`.
template <class A, class M>
struct NewtypeAlternative {
    std::string_view name;
    M A::*member;
    static constexpr VariantKind kind = VariantKind::newtype;
};

// The descriptors keep a view of the name, so the text must outlive the tables, as a string
// literal does.
inline UnitAlternative unit(std::string_view name) { return {name}; }
inline CatchAllAlternative catch_all(std::string_view name) { return {name}; }
inline FieldsAlternative struct_variant(std::string_view name) { return {name}; }
template <class A, class M>
NewtypeAlternative<A, M> newtype(std::string_view name, M A::*member) {
    return {name, member};
}

namespace detail {

// Reading an enumeration from text, shared by both kinds of enumeration. `on_variant(i, braced)`
// reads variant i: braced, its content after the colon; bare, as a plain name.
inline bool read_variant_name(TextReader& r, const std::string_view* names, std::size_t count, int catch_all,
                       std::size_t& index) {
    int c = r.peek_ws();
    // A negative character means the text has ended.
    if (c < 0) return r.fail_at_peek(syntax::eof_value);
    if (c != '"') return r.peek_invalid_type("variant identifier");
    r.eat();
    std::string_view name;
    if (!r.parse_str(name)) return false;
    for (std::size_t i = 0; i < count; ++i) {
        if (names[i] == name) {
            index = i;
            return true;
        }
    }
    // Tried only after the whole table, so a listed name wins over the catch-all; a negative
    // `catch_all` means there is none.
    if (catch_all >= 0) {
        index = static_cast<std::size_t>(catch_all);
        return true;
    }
    r.fail_unplaced(unknown_variant(name, names, count));
    r.fix_position();
    return false;
}

template <class OnVariant>
bool read_enum_text(TextReader& r, const std::string_view* names, std::size_t count, int catch_all,
                    OnVariant&& on_variant) {
    int c = r.peek_ws();
    std::size_t index = 0;
    if (c == '{') {
        if (!r.enter()) return false;
        r.eat();
        // The chain stops at the first failure, and `index` is set before the callback uses it.
        // For {"Guest": 2} the name gives the index, the colon is consumed and the callback reads
        // the 2.
        bool ok = read_variant_name(r, names, count, catch_all, index) && r.object_colon() &&
                  on_variant(index, true);
        // Comes before the test of `ok` so that every successful `enter` is matched, also when the
        // content failed.
        r.leave();
        if (!ok) return false;
        c = r.peek_ws();
        // Nothing but the closing brace may follow the content, so a second member is refused at
        // its comma.
        if (c == '}') {
            r.eat();
            return true;
        }
        return r.fail_here(c < 0 ? syntax::eof_object : syntax::expected_value);
    }
    if (c == '"') return read_variant_name(r, names, count, catch_all, index) && on_variant(index, false);
    return r.fail_at_peek(c < 0 ? syntax::eof_value : syntax::expected_value);
}

// From a generic value: a string names the variant; an object of one member names it by its
// key and carries the member's value as content (null when there is none).
template <class OnVariant>
bool read_enum_value(ValueReader& r, const nlohmann::json& v, const std::string_view* names, std::size_t count,
                     int catch_all, OnVariant&& on_variant) {
    const std::string* name = nullptr;
    // Stays a null pointer for a bare string, which keeps "Guest" apart from {"Guest": null},
    // where it points to a JSON null.
    const nlohmann::json* content = nullptr;
    if (v.is_string()) {
        name = &v.get_ref<const std::string&>();
    } else if (v.is_object()) {
        // An empty object is refused as well, so taking the first member below is valid.
        if (v.size() != 1) return r.fail(invalid_value(found::map, "map with a single key"));
        const auto& member = *v.get_ref<const nlohmann::json::object_t&>().begin();
        name = &member.first;
        content = &member.second;
    } else {
        return r.invalid_type(v, "string or map");
    }
    for (std::size_t i = 0; i < count; ++i) {
        if (names[i] == *name) return on_variant(i, content);
    }
    // The content goes along, so an unknown name is not a free pass: with a catch-all, "New" and
    // {"New": null} are read, but {"New": 5} is refused by the unit check.
    if (catch_all >= 0) return on_variant(static_cast<std::size_t>(catch_all), content);
    return r.fail(unknown_variant(*name, names, count));
}

inline bool read_unit_content(ValueReader& r, const nlohmann::json* content) {
    if (content == nullptr || content->is_null()) return true;
    return r.invalid_type(*content, "unit");
}

}  // namespace detail

// ---- plain enumerations ---------------------------------------------------------------------

template <EnumType E>
constexpr std::string_view variant_name(E value) {
    // The enumerator's number is the index, so it must lie below the size of the table.
    return Enum<E>::names[static_cast<std::size_t>(value)];
}

template <EnumType E>
struct Codec<E> {
    // The member is optional in `Enum<E>`; without it -1 makes the readers refuse unknown names.
    static constexpr int catch_all() {
        if constexpr (requires { Enum<E>::catch_all; }) return static_cast<int>(Enum<E>::catch_all);
        else return -1;
    }
    static void write(Writer& w, E value) { w.string(variant_name(value)); }
    static bool read(TextReader& r, E& out) {
        const auto& names = Enum<E>::names;
        return detail::read_enum_text(r, names.data(), names.size(), catch_all(), [&](std::size_t i, bool braced) {
            // Set before the content is read, so `out` has changed even if the content is then
            // refused.
            out = static_cast<E>(i);
            // A bare name has no content to read; a braced one must still have its null consumed.
            return !braced || r.read_unit();
        });
    }
    static bool read(ValueReader& r, const nlohmann::json& v, E& out) {
        const auto& names = Enum<E>::names;
        return detail::read_enum_value(r, v, names.data(), names.size(), catch_all(),
                                       [&](std::size_t i, const nlohmann::json* content) {
                                           out = static_cast<E>(i);
                                           return detail::read_unit_content(r, content);
                                       });
    }
};

// ---- enumerations with data -----------------------------------------------------------------

namespace detail {

// Built once per type at the first call. The return type is `auto` because the tuple's type
// differs from one enumeration to the next.
template <class T>
const auto& alternatives_of() {
    static const auto table = Variants<T>::alternatives();
    return table;
}

// Taken from the tuple's type alone, without calling `alternatives()`, so it can serve as an array
// size.
template <class T>
constexpr std::size_t alternative_count = std::tuple_size_v<std::decay_t<decltype(Variants<T>::alternatives())>>;

// The shared readers take a pointer and a count, which a tuple cannot offer, so the names are
// copied out into an array in the same order.
template <class T>
const std::array<std::string_view, alternative_count<T>>& variant_names_of() {
    static const auto names = std::apply(
        [](const auto&... alternative) { return std::array<std::string_view, alternative_count<T>>{alternative.name...}; },
        alternatives_of<T>());
    return names;
}

template <class T>
constexpr int catch_all_of() {
    int found = -1;
    // Looks only at the `kind` of the descriptor types, so the answer is known at compile time.
    // With several catch-alls the last one would win, and with none -1 remains.
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        ((std::tuple_element_t<I, std::decay_t<decltype(Variants<T>::alternatives())>>::kind == VariantKind::catch_all
              ? (found = static_cast<int>(I))
              : 0),
         ...);
    }(std::make_index_sequence<alternative_count<T>>{});
    return found;
}

// Calls f(alternative descriptor, std::integral_constant<index>) for alternative `index`.
template <class T, class F>
bool with_alternative(std::size_t index, F&& f) {
    // Tries the indices in turn until one equals `index`. The `, true` ends the search at the
    // match whatever `f` returned, and `result` carries that answer out separately. With `index` 1
    // of three, 0 fails the test, 1 runs `f` and 2 is not looked at. An index beyond the table
    // runs nothing and gives false.
    return [&]<std::size_t... I>(std::index_sequence<I...>) {
        bool result = false;
        (void)((index == I ? (result = f(std::get<I>(alternatives_of<T>()), std::integral_constant<std::size_t, I>{}), true)
                           : false) ||
               ...);
        return result;
    }(std::make_index_sequence<alternative_count<T>>{});
}

}  // namespace detail

template <VariantType T>
struct Codec<T> {
    using Value = decltype(T::value);

    static void write(Writer& w, const T& value) {
        std::size_t index = value.value.index();
        detail::with_alternative<T>(index, [&](const auto& alternative, auto I) {
            const auto& data = std::get<decltype(I)::value>(value.value);
            using Alt = std::decay_t<decltype(alternative)>;
            // A catch-all goes out under its own listed name; the unknown name it was read from is
            // not kept.
            if constexpr (Alt::kind == VariantKind::unit || Alt::kind == VariantKind::catch_all) {
                w.string(alternative.name);
            } else {
                w.begin_object();
                w.key(alternative.name);
                // A record alternative is written whole by its own codec, a newtype one only
                // through its single member.
                if constexpr (Alt::kind == VariantKind::fields) {
                    Codec<std::decay_t<decltype(data)>>::write(w, data);
                } else {
                    using M = std::decay_t<decltype(data.*(alternative.member))>;
                    Codec<M>::write(w, data.*(alternative.member));
                }
                w.end_object();
            }
            // `with_alternative` expects a bool; writing has no failure to report.
            return true;
        });
    }

    static bool read(TextReader& r, T& out) {
        const auto& names = detail::variant_names_of<T>();
        return detail::read_enum_text(r, names.data(), names.size(), detail::catch_all_of<T>(),
                                      [&](std::size_t i, bool braced) {
            return detail::with_alternative<T>(i, [&](const auto& alternative, auto I) {
                using Alt = std::decay_t<decltype(alternative)>;
                // Replaces whatever `out` held by a fresh default alternative, so no old field
                // survives, and a failed read leaves this new one in place.
                auto& data = out.value.template emplace<decltype(I)::value>();
                if constexpr (Alt::kind == VariantKind::unit || Alt::kind == VariantKind::catch_all) {
                    return !braced || r.read_unit();
                } else if constexpr (Alt::kind == VariantKind::newtype) {
                    // A bare "Guest" names the variant but brings no value for its member.
                    if (!braced) return r.fail_unplaced(invalid_type(found::unit_variant, "newtype variant"));
                    using M = std::decay_t<decltype(data.*(alternative.member))>;
                    return Codec<M>::read(r, data.*(alternative.member));
                } else {
                    if (!braced) return r.fail_unplaced(invalid_type(found::unit_variant, "struct variant"));
                    return Codec<std::decay_t<decltype(data)>>::read(r, data);
                }
            });
        });
    }

    static bool read(ValueReader& r, const nlohmann::json& v, T& out) {
        const auto& names = detail::variant_names_of<T>();
        return detail::read_enum_value(r, v, names.data(), names.size(), detail::catch_all_of<T>(),
                                       [&](std::size_t i, const nlohmann::json* content) {
            return detail::with_alternative<T>(i, [&](const auto& alternative, auto I) {
                using Alt = std::decay_t<decltype(alternative)>;
                auto& data = out.value.template emplace<decltype(I)::value>();
                if constexpr (Alt::kind == VariantKind::unit || Alt::kind == VariantKind::catch_all) {
                    return detail::read_unit_content(r, content);
                } else if constexpr (Alt::kind == VariantKind::newtype) {
                    // Only a bare name is refused here. A JSON null is passed on to the member's
                    // codec, so {"Guest": null} would be accepted if the member were an optional.
                    if (!content) return r.fail(invalid_type(found::unit_variant, "newtype variant"));
                    using M = std::decay_t<decltype(data.*(alternative.member))>;
                    return Codec<M>::read(r, *content, data.*(alternative.member));
                } else {
                    if (!content) return r.fail(invalid_type(found::unit_variant, "struct variant"));
                    // Checked here so that the message speaks of a struct variant;
                    // `read_object_value` then gets an object for certain.
                    if (!content->is_object()) return r.invalid_type(*content, "struct variant");
                    return detail::read_object_value(r, *content, data);
                }
            });
        });
    }
};

}  // namespace json
