#pragma once
// Korvane's JSON discipline: every show record and settings record is read and written here,
// with exact error texts (" at line L column C" when read from text), defaults, skip rules and
// number forms. Two roads: direct text (read straight from text / written straight to compact
// or indented text) and the generic value (nlohmann::json; objects come out with sorted keys and
// 32-bit floats widened to 64 bits).
//
// Declaring a record (a plain struct with public fields, `T{}` its default):
//
//   struct Crop { std::uint32_t left = 0, right = 0, top = 0, bottom = 0;
//                 bool operator==(const Crop&) const = default; };
//   template <> struct json::Record<Crop> {
//       static constexpr std::string_view name = "Crop";    // "struct Crop" in messages
//       static auto fields() {
//           return json::fields(json::field("left", &Crop::left), json::field("right", &Crop::right),
//                               json::field("top", &Crop::top), json::field("bottom", &Crop::bottom));
//       }
//   };
//
// Fields, in declaration order (= written key order = positions of the array form):
//   json::field("key", &T::m)                required (a std::optional member: none when missing)
//   json::field("key", &T::m, value)         missing key/position takes `value`
//   .skip_if(rule)                           left out when written while rule(member) holds
//                                            (json::is_empty<M>, json::is_none<M>, json::is_false,
//                                            json::is_zero<M>, or any captureless lambda)
//   .read_only()                             read, never written
//   .also_read_as("old_key")                 an older key read as this field
// A record defaulted as a whole adds `static Crop record_default();` — every missing field then
// takes that record's value. A field variant's record adds `static constexpr bool
// struct_variant = true;` and names itself "Enum::Variant".
// Enumerations: see enums.h (json::Enum for plain ones, json::Variants for ones with data).
// Any other type: specialise json::Codec<T> (see codec.h for the three functions).
//
// Using them:
//   json::from_text<Crop>(text)      -> korvane::Result<Crop>   whole text, "trailing characters" after it
//   json::from_text<Crop>(text, limit)  the same, over-long texts cut (json::TextLimit counts them)
//   json::from_value<Crop>(value)    -> korvane::Result<Crop>
//   json::to_compact(crop), json::to_pretty(crop) -> std::string; json::to_value(crop) -> nlohmann::json
//   json::parse(text) -> korvane::Result<nlohmann::json>  (our messages; a repeated key keeps its last value)
//   json::print_compact(value), json::print_pretty(value)
// Inside your own codec or reader: json::write(writer, x), json::read(text_reader, x),
// json::read(value_reader, value, x).
//
// Do not write `using json = nlohmann::json;` at global scope: `json` is this namespace.
#include "base/result.h"
#include "json/codec.h"
#include "json/enums.h"
#include "json/json_error.h"
#include "json/record.h"
#include "json/text_reader.h"
#include "json/value_reader.h"
#include "json/writer.h"

#include <string>
#include <string_view>

namespace json {

template <class T>
void write(Writer& w, const T& value) {
    Codec<T>::write(w, value);
}

template <class T>
bool read(TextReader& r, T& out) {
    return Codec<T>::read(r, out);
}

template <class T>
bool read(ValueReader& r, const nlohmann::json& value, T& out) {
    return Codec<T>::read(r, value, out);
}

template <class T>
korvane::Result<T> from_text(std::string_view text) {
    TextReader reader(text);
    T out{};
    if (!Codec<T>::read(reader, out) || !reader.end()) return korvane::fail(reader.error().text());
    return out;
}

// A file another hand may have written: every string value longer than `longest` bytes is read
// cut to that length (at the start of a character), and `cut` counts them.
struct TextLimit {
    std::size_t longest = SIZE_MAX;
    std::size_t cut = 0;
};

template <class T>
korvane::Result<T> from_text(std::string_view text, TextLimit& limit) {
    TextReader reader(text);
    reader.cut_texts_over(limit.longest);
    T out{};
    const bool read = Codec<T>::read(reader, out) && reader.end();
    limit.cut += reader.texts_cut();
    if (!read) return korvane::fail(reader.error().text());
    return out;
}

template <class T>
korvane::Result<T> from_value(const nlohmann::json& value) {
    ValueReader reader;
    T out{};
    if (!Codec<T>::read(reader, value, out)) return korvane::fail(reader.error().text());
    return out;
}

template <class T>
std::string to_compact(const T& value) {
    std::string out;
    TextWriter writer(out, false);
    Codec<T>::write(writer, value);
    return out;
}

template <class T>
std::string to_pretty(const T& value) {
    std::string out;
    TextWriter writer(out, true);
    Codec<T>::write(writer, value);
    return out;
}

template <class T>
nlohmann::json to_value(const T& value) {
    ValueWriter writer;
    Codec<T>::write(writer, value);
    return writer.take();
}

// A readable one-line form naming the type and every field with its value; it differs
// whenever a field differs (used to notice changes, never read back).
template <class T>
std::string describe(std::string_view type_name, const T& value) {
    return std::string(type_name) + " " + to_compact(value);
}

korvane::Result<nlohmann::json> parse(std::string_view text);

}  // namespace json
