#pragma once
// What the Pre-show window's page asked for in one frame; the frame carries it out after the
// window, in a fixed order.
#include <cstddef>
#include <filesystem>
#include <optional>

namespace app {

struct PreshowRequests {
    std::optional<std::size_t> select_show;
    std::optional<std::size_t> edit_show;
    bool show_structure = false;
    bool open_selected = false;
    std::optional<std::size_t> delete_show;
    bool new_show = false;
    std::optional<std::filesystem::path> open_path;
    bool carry_on = false;
    bool level_sound = false;
};

}  // namespace app
