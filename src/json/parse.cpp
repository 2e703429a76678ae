/*
 * Reads one whole text into a generic value, reporting the first failure as text.
 */
#include "json/json.h"

namespace json {

korvane::Result<nlohmann::json> parse(std::string_view text) {
    TextReader reader(text);
    nlohmann::json value;
    if (!reader.parse_any(value) || !reader.end()) return korvane::fail(reader.error().text());
    return value;
}

}  // namespace json
