#pragma once
// The main window's fixed options and its initial size from KORVANE_WINDOW_SIZE.
#include <optional>
#include <string_view>

namespace window_options {

inline constexpr std::string_view title = "Korvane " KORVANE_VERSION;
inline constexpr std::string_view app_name = "Korvane";

struct Size {
    float width = 0;
    float height = 0;
    bool operator==(const Size&) const = default;
};

inline constexpr Size default_size{1500, 900};
inline constexpr Size minimum_size{1040, 600};

// "1280x720", " 1280 X 720 ", "1920.5x1080". Anything unusable (no x, words, a second x,
// zero, negative, NaN or infinite values) gives the default size; nothing is logged.
Size initial_size(std::optional<std::string_view> value);
Size initial_size_from_env();

}  // namespace window_options
