#pragma once
// The cue Build panel's file view: a Library file picked for the selected shot or the draft,
// with its kind, its name (renamed in place), its picture and what can be done with it. What the
// operator asks comes back as Library events, applied by the caller in order after drawing.
#include "base/result.h"
#include "library/library_action.h"
#include "library/library_tab_state.h"

#include <imgui.h>

#include <filesystem>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace app {
class MediaHost;
}

namespace app::ui {

using LibraryEvents = std::vector<library_table::LibraryAction>;

// The file view's name row: "✕" (back to the shot) and the name field of the item's pending rename.
void file_view_name_row(LibraryEvents& events, library_table::LibraryTab& tab, const library_table::LibraryItem& item);

// The picture's height for the room: the height left over the actions area, held to width × 9/16,
// to 220 and to 0.
float file_view_picture_height(float width, float height_left, float action_height, float spacing);

// A text file's words as last read for the view, read again when the file or its time changes.
struct FileTextPreview {
    std::filesystem::path path;
    std::filesystem::file_time_type written;
    korvane::Result<std::string> words;
};

struct FileViewOutcome {
    float action_height = 0;  // the actions area as drawn this frame
    std::optional<std::pair<ImVec2, ImVec2>> use_as_is;  // the "Replace" control's rectangle
};

// What the picked file would go to: the shot's name (none: the panel names no target), whether
// that shot is a part of a layout group, and whether a picture may be cropped from here.
struct FileFor {
    std::optional<std::string> name;
    bool part_of_group = false;
    bool crops_here = true;
    // The target is a slide show: a picture goes among its slides (already there as the slide
    // of this 1-based place).
    bool slide_show = false;
    std::optional<std::size_t> slide_position;
};

// The file's buttons for its target: "Use these words" for a text file; a picture for a slide
// show "✚ Add to slideshow" (or, once in, "✔ Slide {}: take it out"); else "Replace {}" (a part of
// a group) or "Use as is"; "+ Add as a new part" beside a part, and "Crop…" or "Trim…".
void file_action_row(const library_table::LibraryItem& item, const FileFor& target, float width,
                     LibraryEvents& events, FileViewOutcome& out);

// The whole view for the picked file; `target` is what it works for. Draws nothing
// when the picked file is not among the listed items. `pending_removal` names the file whose
// Trash question is open ("🗑" sets it); the question shows only while that file is picked.
// `media` gives a picture file's picture (none: the kind's sign only); with `text_preview` a
// text file shows its words in the picture's place.
FileViewOutcome file_view(library_table::LibraryTab& tab, const FileFor& target, float action_height,
                          std::optional<std::filesystem::path>& pending_removal, LibraryEvents& events,
                          MediaHost* media = nullptr, std::optional<FileTextPreview>* text_preview = nullptr);

}  // namespace app::ui
