#pragma once
// How long the texts of a show, a travel pack or the settings may be. Such a file may come from
// another hand: a longer text is cut where the file is read, with a note, and the file opens.
// Names show in lists and become part of OBS's source names, so they are kept much shorter
// than the words of a title or a song.
#include "json/json.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace show {

struct ProjectFile;

// A name: of a show, a row, a shot, a PTZ view, a slide show, a cue, a rundown or a layout.
inline constexpr std::size_t longest_name = 256;
// Any other text: the words of a title, a lower third or a song, a cue's notes, a path …
inline constexpr std::size_t longest_text = 1 << 20;

// The shots of a show: each is a source in OBS and rows in every panel, so a file of many more
// (one from another hand) is refused at open rather than taking the machine's memory; the
// limit leaves room for the largest shows the window is measured with (5000 shots).
inline constexpr std::size_t most_shots = 10000;

// A reader's limit for the texts of such a file.
inline json::TextLimit file_text_limit() { return json::TextLimit{longest_text}; }

// Cut to at most `longest` bytes, at the start of a character; true when it was longer.
bool cut_text(std::string& text, std::size_t longest);
// The document's names cut to `longest_name`; how many were longer.
std::size_t cut_long_names(ProjectFile& document);

// Why a document of more than `most_shots` shots can't be opened, such as "it holds 60000
// shots, and a show holds at most 10000"; none when it can.
std::optional<std::string> too_many_shots(const ProjectFile& document);

// "Texts in {where} that were too long were cut: names to 256 bytes, other texts to 1 MB." —
// `where` such as "this show". (A text may be cut twice over, so no count is given.)
std::string texts_cut_note(std::string_view where);

}  // namespace show
