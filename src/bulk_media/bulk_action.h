#pragma once
// What the Bulk Media window asks the application to do; queued while it draws and carried out
// by the frame after the window, in order.
#include "media_viewer/viewer_action.h"

#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace bulk_media_window {

namespace bulk_action {
struct Player {
    media_viewer::ViewerAction request;
};
struct AddFiles {};
struct Rename {
    std::filesystem::path path;
    std::string name;
};
struct SetPurpose {
    std::filesystem::path path;
    std::optional<std::string> purpose;
};
struct CopyToShow {
    std::vector<std::string> paths;
};
struct RevealInFinder {
    std::filesystem::path path;
};
struct MoveToTrash {
    std::filesystem::path path;
};
struct OpenShowsFolder {};
}  // namespace bulk_action

using BulkAction = std::variant<bulk_action::Player, bulk_action::AddFiles, bulk_action::Rename, bulk_action::SetPurpose,
                                bulk_action::CopyToShow, bulk_action::RevealInFinder, bulk_action::MoveToTrash,
                                bulk_action::OpenShowsFolder>;

}  // namespace bulk_media_window
