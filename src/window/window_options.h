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
// No window is wider or taller than the largest drawing surface graphics drivers offer; beyond
// it (and far beyond, where the size no longer fits an int) window creation fails.
inline constexpr float maximum_dimension = 16384;

// "1280x720", " 1280 X 720 ", "1920.5x1080"; Unicode white space (a no-break space too) around
// the numbers is trimmed. Anything unusable (no x, words, a second x, zero, negative, NaN,
// infinite or larger than maximum_dimension) gives the default size; nothing is logged.
Size initial_size(std::optional<std::string_view> value);
Size initial_size_from_env();

}  // namespace window_options
