#pragma once
// A value or the message text that says why there is none. Expected failures travel this way;
// exceptions never cross a module boundary.
#include <expected>
#include <string>

namespace korvane {

template <class T>
using Result = std::expected<T, std::string>;

inline std::unexpected<std::string> fail(std::string message) {
    return std::unexpected<std::string>(std::move(message));
}

}  // namespace korvane
