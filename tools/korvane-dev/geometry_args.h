#pragma once
// Arguments of the picture geometry commands (geom, ui): numbers, sizes, crops and placements.
// A word where a number belongs throws std::invalid_argument, which korvane-dev answers with the
// command's usage.
#include "show_records/geometry.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace geometry_args {

float number(const std::string& text);
std::uint32_t pixels(const std::string& text);
// "1920x1080".
std::pair<std::uint32_t, std::uint32_t> size(const std::string& text);
// `count` numbers separated by commas: "0,480,0,270".
std::vector<float> numbers(const std::string& text, std::size_t count);

// "Fullscreen", "LowerThird", "Corner:BottomRight:0.25[:20,20]" or "Custom:X,Y,W,H"; none for
// another word.
std::optional<show::Placement> placement(const std::string& text);
std::string placement_text(const show::Placement& placement);

// The value after `--name` among the arguments from `from` on, once each; the rest are errors.
struct Options {
    std::vector<std::pair<std::string, std::string>> values;
    std::vector<std::string> flags;
    std::optional<std::string> value(const std::string& name) const;
    std::vector<std::string> all(const std::string& name) const;
    bool flag(const std::string& name) const;
};
// None when an argument is not one of `valued` or `flags`, or a value is missing.
std::optional<Options> options(const std::vector<std::string>& args, std::size_t from,
                               const std::vector<std::string>& valued, const std::vector<std::string>& flags);

}  // namespace geometry_args
