#pragma once
// The rules around a rundown sheet that need no window: the file name a show and rundown give,
// the key the last sheet's path is kept under, what the two menu items say, the progress line
// and the texts a finished sheet reports.
#include "app/cues/cue_desk.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace app {

// A show or rundown name made fit for a file name: path separators, the characters file
// systems refuse and control characters become spaces, and runs of white space one space, so a
// name can never reach outside the folder it is saved in.
std::string file_name_safe(std::string_view text);
// "{show} - {rundown}.pdf", "{one}.pdf", or "Rundown.pdf" when neither name is left.
std::string rundown_sheet_file_name(const ShowTitle& title);
// The show title and the rundown's name, both trimmed, joined by U+001F.
std::string rundown_sheet_key(const ShowTitle& title);
// The first path kept under the key, byte for byte.
std::optional<std::filesystem::path> rundown_sheet_path_for(
    const std::vector<std::pair<std::string, std::string>>& sheets, const std::string& key);

// A menu item's state: whether it can be clicked and the text its hover shows.
struct SheetItemState {
    bool enabled = false;
    std::string hover;
    bool operator==(const SheetItemState&) const = default;
};
// "Make rundown sheet (PDF)…": the rundown needs cues, and nothing may be streamed or recorded.
SheetItemState make_sheet_item(bool rundown_has_cues, bool streamed_or_recorded);
// "Open rundown sheet": from the path kept for the rundown and whether a file is there.
SheetItemState open_sheet_item(const std::optional<std::filesystem::path>& kept, bool file_exists);

// The progress window's line and bar; the cue number never passes the total.
std::string sheet_progress_line(bool writing, std::size_t done, std::size_t total);
float sheet_progress_fraction(bool writing, std::size_t done, std::size_t total);

// What a written sheet reports: `missing` cues without a still, `any_pictures` whether any
// picture pair was taken at all.
std::string sheet_saved_text(const std::string& file_name, std::size_t missing, bool any_pictures);
// The second line when characters were left off because no font on this computer has them.
std::string sheet_dropped_text(std::size_t dropped);

}  // namespace app
