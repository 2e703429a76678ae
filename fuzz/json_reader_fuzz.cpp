// Runs the JSON reader on arbitrary bytes: parsing into a generic value, reading records of
// every field kind straight from text and from the parsed value, and writing them back. Any
// crash or sanitizer report is a fault; errors are expected and ignored.
#include "json/codec.h"
#include "json/enums.h"
#include "json/record.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace {

enum class Side { Left, Right, Other };

// Serves twice, as a record of its own through json::Record<Box> and as the struct alternative of
// Shape, so one set of fields is reached by both routes.
struct Box {
    float x = 0;
    std::array<float, 2> inset{20, 20};
    bool operator==(const Box&) const = default;
};

// One alternative of each form a variant can take here: Plain carries nothing, Number wraps a
// single value and Box brings its named fields.
struct Shape {
    struct Plain {};
    struct Number {
        std::uint32_t n = 0;
    };
    std::variant<Plain, Number, Box> value;
};

struct Fuzzed {
    std::string name;
    std::optional<Side> side;
    std::vector<Shape> shapes;
    std::array<std::uint8_t, 3> color{1, 2, 3};
    std::int64_t offset = 0;
    double big = 0;
    nlohmann::json any;
};

}  // namespace

// Names stand in the order of the enumerators, and catch_all is the index of the last one: 2 is
// both "other" and Side::Other. A new enumerator needs its name at the same position.
template <>
struct json::Enum<Side> {
    static constexpr std::array<std::string_view, 3> names{"Left", "Right", "other"};
    static constexpr std::size_t catch_all = 2;
};

template <>
struct json::Record<Box> {
    static constexpr std::string_view name = "Shape::Box";
    static constexpr bool struct_variant = true;
    // The default comes from the member initializers, so x is 0 and inset is 20, 20 rather than
    // zeros.
    static Box record_default() { return {}; }
    static auto fields() { return json::fields(json::field("x", &Box::x), json::field("inset", &Box::inset)); }
};

template <>
struct json::Variants<Shape> {
    static constexpr std::string_view name = "Shape";
    // Listed in the order of the std::variant's own alternatives: Plain, Number, Box.
    static auto alternatives() {
        return std::make_tuple(json::unit("Plain"), json::newtype("Number", &Shape::Number::n), json::struct_variant("Box"));
    }
};

template <>
struct json::Record<Fuzzed> {
    static constexpr std::string_view name = "Fuzzed";
    // name and side are given no default, unlike the fields after them, so input lacking a field
    // meets both cases.
    static auto fields() {
        return json::fields(json::field("name", &Fuzzed::name), json::field("side", &Fuzzed::side),
                            json::field("shapes", &Fuzzed::shapes, std::vector<Shape>{}),
                            json::field("color", &Fuzzed::color, std::array<std::uint8_t, 3>{1, 2, 3}),
                            json::field("offset", &Fuzzed::offset, 0), json::field("big", &Fuzzed::big, 0.0),
                            json::field("any", &Fuzzed::any, nullptr));
    }
};

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A view over the fuzzer's own bytes, with no copy and no terminating zero; the length alone
    // bounds the reader.
    std::string_view text(reinterpret_cast<const char*>(data), size);

    json::TextReader value_reader(text);
    nlohmann::json value;
    // end() must hold too, so a valid value followed by other bytes, such as "1 x", does not go on
    // to the writers.
    if (value_reader.parse_any(value) && value_reader.end()) {
        std::string printed;
        // The parity of the length sets the writer's flag, so both settings run without spending
        // an input byte: 10 bytes give true, 11 give false.
        json::TextWriter writer(printed, size % 2 == 0);
        writer.value(value);
        json::ValueReader from_value;
        Fuzzed record;
        if (json::Codec<Fuzzed>::read(from_value, value, record)) {
            json::ValueWriter back;
            json::Codec<Fuzzed>::write(back, record);
        }
    }

    // The first reader has already moved through the text, so the direct path starts with a fresh
    // one. It runs whatever the generic parse came to.
    json::TextReader record_reader(text);
    Fuzzed record;
    // Success writes the record back. A failed read or trailing bytes has the error's text built
    // instead, so the message code is exercised as well.
    if (json::Codec<Fuzzed>::read(record_reader, record) && record_reader.end()) {
        std::string written;
        json::TextWriter writer(written, true);
        json::Codec<Fuzzed>::write(writer, record);
    } else {
        (void)record_reader.error().text();
    }
    return 0;
}
