/*
 * Lets json read and write identifiers, with one reader for raw text and one for already parsed
 * values. Both report a wrong type with the same expected wording and leave `out` untouched on
 * failure.
 */
#pragma once
// The JSON form of an identifier: a string in any spelling Uuid::parse reads, written in the
// 36-character lowercase form.
#include "base/uuid.h"
#include "json/json.h"

template <>
struct json::Codec<korvane::Uuid> {
    static constexpr std::string_view expected = "a formatted UUID string";

    static void write(Writer& w, const korvane::Uuid& id) { w.string(id.to_string()); }

    static bool read(TextReader& r, korvane::Uuid& out) {
        int c = r.peek_ws();
        // A negative peek means the input ended before a value began.
        if (c < 0) return r.fail_at_peek(syntax::eof_value);
        if (c != '"') return r.peek_invalid_type(expected);
        // The opening quote is consumed here; parse_str takes the rest of the string.
        r.eat();
        std::string_view text;
        if (!r.parse_str(text)) return false;
        auto id = korvane::Uuid::parse(text);
        if (!id) {
            // Uuid::parse knows nothing of the place in the text, so the error is recorded without
            // one and the position is filled in next.
            r.fail_unplaced(id.error());
            r.fix_position();
            return false;
        }
        out = *id;
        return true;
    }

    static bool read(ValueReader& r, const nlohmann::json& v, korvane::Uuid& out) {
        if (!v.is_string()) return r.invalid_type(v, expected);
        auto id = korvane::Uuid::parse(v.get_ref<const std::string&>());
        if (!id) return r.fail(id.error());
        out = *id;
        return true;
    }
};
