#pragma once
// What a saved show file holds, read without opening it: its guest layout, whether content was
// saved, and the rows it would bring, for the Pre-show window's selected-show panel.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct ShowPreviewRow {
    std::string label;
    bool overlays = false;  // the first row grouped as "Overlays"
};

struct ShowPreview {
    std::string title;
    std::string layout_line;
    std::string content_line;
    std::string content_detail;
    std::vector<ShowPreviewRow> rows;
    std::optional<std::string> note;
};

ShowPreview show_preview(const std::filesystem::path& file);

}  // namespace app
