#pragma once
// What the file view of a Library file picked for a shot or the draft is given and answers: the
// target it works for, the text file's words as read, the Library events it raised and the
// place of its actions. The Library desk draws the view; Build's cue panel asks it for one.
#include "base/result.h"
#include "library/library_action.h"

#include <imgui.h>

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace app::ui {

using LibraryEvents = std::vector<library_table::LibraryAction>;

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

}  // namespace app::ui
