#pragma once
// The Library list drawn from the tab's state: the usage row, the table with its sortable headers
// and one row per file of the view. What the user did comes back as actions and tab changes.
#include "app/ui/picture_prepare.h"
#include "library/library_action.h"
#include "library/library_tab_state.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace library_table {

struct TableInputs {
    std::optional<CanvasSize> canvas;
    std::optional<media::MediaKind> kind_restriction;
    bool slide_show_edited = false;
    // The file's poster texture, when it is ready (asking starts making it).
    std::function<std::optional<app::PictureTexture>(const std::filesystem::path&, media::MediaKind)> poster;
};

std::vector<LibraryAction> show(LibraryTab& tab, const TableInputs& inputs);

}  // namespace library_table
