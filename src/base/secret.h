#pragma once
// A credential carried through code that may print or log what passes by: it prints as "***",
// and its text is read only where it is used.
#include <fmt/format.h>

#include <ostream>
#include <string>
#include <string_view>
#include <utility>

namespace korvane {

class Secret {
public:
    Secret() = default;
    Secret(std::string value) : value_(std::move(value)) {}  // NOLINT: taken where it was read
    Secret(const char* value) : value_(value) {}             // NOLINT
    const std::string& reveal() const { return value_; }
    bool operator==(const Secret&) const = default;
    friend std::ostream& operator<<(std::ostream& out, const Secret&) { return out << "***"; }

private:
    std::string value_;
};

}  // namespace korvane

template <>
struct fmt::formatter<korvane::Secret> : fmt::formatter<std::string_view> {
    auto format(const korvane::Secret&, fmt::format_context& ctx) const {
        return fmt::formatter<std::string_view>::format("***", ctx);
    }
};
