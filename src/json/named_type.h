#pragma once
// A record type reachable by its name, for tools that read a record of a type named at run
// time: read it from text the way the program reads it (direct text, or parsed into a value
// first) and write it back in one of the three forms. Each module lists its types with
// `json::named_type<T>("Name")`.
#include "json/json.h"

#include <string>
#include <string_view>
#include <vector>

namespace json {

enum class Road { text, value };
enum class WriteForm { compact, pretty, value };

struct NamedType {
    std::string_view name;
    korvane::Result<std::string> (*read_and_write)(std::string_view text, Road road, WriteForm form);
};

template <class T>
korvane::Result<std::string> read_and_write(std::string_view text, Road road, WriteForm form) {
    korvane::Result<T> record;
    if (road == Road::text) {
        record = from_text<T>(text);
    } else {
        auto value = parse(text);
        if (!value) return korvane::fail(value.error());
        record = from_value<T>(*value);
    }
    if (!record) return korvane::fail(record.error());
    switch (form) {
        case WriteForm::compact: return to_compact(*record);
        case WriteForm::pretty: return to_pretty(*record);
        case WriteForm::value: return print_compact(to_value(*record));
    }
    return to_compact(*record);
}

template <class T>
NamedType named_type(std::string_view name) {
    return {name, &read_and_write<T>};
}

// The first type of `types` called `name`, or none.
inline const NamedType* find_named_type(const std::vector<NamedType>& types, std::string_view name) {
    for (const auto& type : types) {
        if (type.name == name) return &type;
    }
    return nullptr;
}

}  // namespace json
