#pragma once
// The file view the Library desk draws in the cue Build panel: a Library file picked for the
// selected shot or the draft, with its kind, its name (renamed in place), its picture and what
// can be done with it. What the operator asks comes back as Library events, applied by the caller
// in order after drawing.
#include "app/desk_hooks/file_view_facts.h"
#include "library/library_tab_state.h"

#include <filesystem>
#include <optional>

namespace app {
class MediaHost;
}

namespace app::ui {

// The file view's name row: "✕" (back to the shot) and the name field of the item's pending rename.
void file_view_name_row(LibraryEvents& events, library_table::LibraryTab& tab, const library_table::LibraryItem& item);

// The picture's height for the room: the height left over the actions area, held to width × 9/16,
// to 220 and to 0.
float file_view_picture_height(float width, float height_left, float action_height, float spacing);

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
