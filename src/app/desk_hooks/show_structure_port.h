#pragma once
// What the main windows ask of the Show Structure desk: its window opened and drawn.
#include <filesystem>
#include <optional>

namespace app {

class ShowStructurePort {
public:
    virtual ~ShowStructurePort() = default;
    // Opened for the loaded show (none) or a saved show's file.
    virtual void open_window(std::optional<std::filesystem::path> saved_show) = 0;
    // The window, while it is open.
    virtual void draw_structure_window() = 0;
};

}  // namespace app
