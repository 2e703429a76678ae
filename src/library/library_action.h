#pragma once
// One request of a media panel, applied in order by the App after the panel has drawn.
#include "library/viewer_request.h"
#include "media/media_kind.h"

#include <filesystem>
#include <string>
#include <variant>

namespace library_table {

namespace action {
struct UseInShot {
    std::filesystem::path path;
    media::MediaKind kind;
};
struct Use {
    std::filesystem::path path;
};
struct Edit {
    std::filesystem::path path;
    media::MediaKind kind;
};
struct AddAsPart {
    std::filesystem::path path;
    media::MediaKind kind;
};
struct ToggleSlide {
    std::filesystem::path path;
};
struct Rename {
    std::filesystem::path path;
    std::string name;
};
struct MoveToTrash {
    std::filesystem::path path;
};
struct ShowInFinder {
    std::filesystem::path path;
};
// A gesture on the media viewer's transport.
struct Viewer {
    media_viewer::ViewerAction act;
};
}  // namespace action

using LibraryAction = std::variant<action::UseInShot, action::Use, action::Edit, action::AddAsPart,
                                   action::ToggleSlide, action::Rename, action::MoveToTrash, action::ShowInFinder,
                                   action::Viewer>;

}  // namespace library_table
