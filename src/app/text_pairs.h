#pragma once
// Lists of (key, value) texts kept in order, such as the kept rundown sheets and the waiting room's
// (stream id, name) list. A key may come twice (a guest who joined from a second device): the
// first entry is the one that counts.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace app {

inline std::optional<std::string> value_for_key(const std::vector<std::pair<std::string, std::string>>& pairs,
                                                std::string_view key) {
    for (const auto& [k, value] : pairs)
        if (k == key) return value;
    return std::nullopt;
}

}  // namespace app
