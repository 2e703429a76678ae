#pragma once
// A show file read with its document straight from the text: no generic value is built between
// the two, which for a large show is most of the cost of opening it.
#include "show_format/show_format.h"
#include "show_records/project_file.h"

#include <filesystem>
#include <optional>
#include <string_view>

namespace show_format {

struct ShowFileRead {
    ShowFormat record;                          // without `content`
    std::optional<show::ProjectFile> document;  // the file's `content`, when it has one
    std::size_t texts_cut = 0;                  // names and texts longer than a show takes, cut
};

// None when this road refuses the text (or the record stands in the array form): `from_json`
// and the document's `from_value` then read it, and their messages say why. What this road
// accepts, those read alike.
std::optional<ShowFileRead> read_with_document(std::string_view text);

// The file read as `load` reads it, with its document: straight from the text where that road
// reads it, else through the generic value (its error then `load`'s, or the document's).
korvane::Result<ShowFileRead> load_with_document(const std::filesystem::path& file);

}  // namespace show_format
