/*
 * Converts command-line words into numbers, sizes and placements, and splits an argument list into
 * flags and named values. The converters build on each other: sizes go through pixels(), lists
 * through number(), and placements through both number() and numbers(). Failure takes two forms
 * that callers must keep apart: a malformed number or list throws, while an unknown placement word
 * or option gives nullopt.
 */
#include "geometry_args.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace geometry_args {

float number(const std::string& text) {
    std::size_t used = 0;
    const float value = std::stof(text, &used);
    // std::stof stops quietly at the first character it can't use, so "12px" would pass as 12
    // without this check.
    if (used != text.size()) throw std::invalid_argument(text);
    return value;
}

std::uint32_t pixels(const std::string& text) {
    // std::stoull accepts a minus sign and wraps the value around, so signs are refused before it
    // runs.
    if (text.empty() || text[0] == '-' || text[0] == '+') throw std::invalid_argument(text);
    std::size_t used = 0;
    const unsigned long long value = std::stoull(text, &used);
    if (used != text.size()) throw std::invalid_argument(text);
    // Without this the cast would cut the value down: 4294967296 would become 0.
    if (value > 0xffffffffull) throw std::out_of_range(text);
    return static_cast<std::uint32_t>(value);
}

// Splits at the first lower-case "x". In "1920x1080x2" the second half is "1080x2", which pixels()
// refuses.
std::pair<std::uint32_t, std::uint32_t> size(const std::string& text) {
    const auto x = text.find('x');
    if (x == std::string::npos) throw std::invalid_argument(text);
    return {pixels(text.substr(0, x)), pixels(text.substr(x + 1))};
}

// For "0,480,0,270" the pieces start at 0, 2, 6 and 8. A trailing comma leaves an empty last
// piece, which number() refuses, and the count is checked once all pieces are read.
std::vector<float> numbers(const std::string& text, std::size_t count) {
    std::vector<float> out;
    std::size_t at = 0;
    for (;;) {
        const auto comma = text.find(',', at);
        out.push_back(number(text.substr(at, comma == std::string::npos ? std::string::npos : comma - at)));
        if (comma == std::string::npos) break;
        at = comma + 1;
    }
    if (out.size() != count) throw std::invalid_argument(text);
    return out;
}

std::optional<show::Placement> placement(const std::string& text) {
    if (text == "Fullscreen") return show::Placement::Fullscreen{};
    if (text == "LowerThird") return show::Placement::LowerThird{};
    const auto colon = text.find(':');
    // Without a colon `colon` is npos and substr takes the whole text. "Custom" alone then has an
    // empty rest, so numbers() throws.
    const std::string kind = text.substr(0, colon);
    const std::string rest = colon == std::string::npos ? "" : text.substr(colon + 1);
    if (kind == "Custom") {
        const auto v = numbers(rest, 4);
        return show::Placement::Custom{v[0], v[1], v[2], v[3]};
    }
    if (kind != "Corner") return std::nullopt;
    // "Corner:BottomRight:0.25:20,20" leaves "BottomRight:0.25:20,20" here; the tail is
    // "0.25:20,20", giving size 0.25 and inset 20, 20. Without the last part the inset keeps its
    // default.
    const auto second = rest.find(':');
    const std::string corner_name = rest.substr(0, second);
    const auto& names = json::Enum<show::Corner>::names;
    const auto found = std::find(names.begin(), names.end(), corner_name);
    if (found == names.end()) return std::nullopt;
    show::Placement::Corner corner;
    // The position in the names table becomes the enum value, so names must stand in enumerator
    // order; placement_text indexes the table the same way.
    corner.corner = static_cast<show::Corner>(found - names.begin());
    if (second == std::string::npos) return std::nullopt;
    const std::string tail = rest.substr(second + 1);
    const auto third = tail.find(':');
    corner.size_pct = number(tail.substr(0, third));
    if (third != std::string::npos) {
        const auto inset = numbers(tail.substr(third + 1), 2);
        corner.inset = {inset[0], inset[1]};
    }
    return corner;
}

// Writes the form placement() reads, with sizes and positions rounded to four decimals. A new
// alternative in the variant won't compile until Text has an overload for it.
std::string placement_text(const show::Placement& placement) {
    struct Text {
        std::string operator()(const show::Placement::Fullscreen&) const { return "Fullscreen"; }
        std::string operator()(const show::Placement::LowerThird&) const { return "LowerThird"; }
        std::string operator()(const show::Placement::Corner& c) const {
            return fmt::format("Corner:{}:{:.4f}:{},{}", json::Enum<show::Corner>::names[static_cast<int>(c.corner)],
                               c.size_pct, c.inset[0], c.inset[1]);
        }
        std::string operator()(const show::Placement::Custom& c) const {
            return fmt::format("Custom:{:.4f},{:.4f},{:.4f},{:.4f}", c.x_pct, c.y_pct, c.w_pct, c.h_pct);
        }
    };
    return std::visit(Text{}, placement.value);
}

// The first occurrence wins when an option is repeated; all() returns every one in the order
// given.
std::optional<std::string> Options::value(const std::string& name) const {
    for (const auto& [key, v] : values)
        if (key == name) return v;
    return std::nullopt;
}

std::vector<std::string> Options::all(const std::string& name) const {
    std::vector<std::string> out;
    for (const auto& [key, v] : values)
        if (key == name) out.push_back(v);
    return out;
}

bool Options::flag(const std::string& name) const { return std::ranges::find(flags, name) != flags.end(); }

std::optional<Options> options(const std::vector<std::string>& args, std::size_t from,
                               const std::vector<std::string>& valued, const std::vector<std::string>& flags) {
    Options out;
    for (std::size_t i = from; i < args.size(); ++i) {
        if (std::ranges::find(flags, args[i]) != flags.end()) {
            out.flags.push_back(args[i]);
        } else if (std::ranges::find(valued, args[i]) != valued.end() && i + 1 < args.size()) {
            // The next word is taken as the value whatever it looks like, so "--speed -3" works
            // and "--words --loop" makes "--loop" the file name.
            out.values.emplace_back(args[i], args[i + 1]);
            ++i;
        } else {
            return std::nullopt;
        }
    }
    return out;
}

}  // namespace geometry_args
