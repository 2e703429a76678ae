/*
 * Builds a structure from a saved file in two steps: the text lines come from the show's preview,
 * then the file is loaded again for its rows and shots. A failure in the second step returns what
 * the preview gave, with no layers.
 */
#include "app/show/saved_show_structure.h"

#include "show_records/live/row_groups.h"
#include "app/show/show_preview.h"
#include "show_format/show_format.h"
#include "show_records/project_file.h"

#include <fmt/format.h>

#include <string_view>

namespace app {

namespace {

// The content line the preview gives a file it could not read.
constexpr std::string_view unreadable_content = "unknown";

}  // namespace

// Having no layers is not enough, as a readable show may have none; the content line tells the two
// apart. It must stay the same word that show_preview writes for an unreadable file.
bool unreadable_show_file(const ShowStructure& structure) {
    return !structure.is_loaded && structure.layers.empty() && structure.content_line == unreadable_content;
}

ShowStructure saved_show_structure(const std::filesystem::path& file) {
    const ShowPreview preview = show_preview(file);
    ShowStructure structure;
    structure.is_loaded = false;
    structure.show_line = preview.title;
    structure.layout_line = preview.layout_line;
    structure.content_line = preview.content_line;
    structure.content_detail = preview.content_detail;
    structure.note = preview.note;
    auto record = show_format::load(file);
    if (!record || !record->content) return structure;
    auto content = show::ProjectFile::from_value(*record->content);
    if (!content) return structure;
    for (std::size_t row = 0; row < content->layers.size(); ++row) {
        const auto& layer = content->layers[row];
        // A saved show's overlay rows are drawn as the layers they are: no band is applied.
        StructureLayer entry;
        entry.row = row;
        // Only an absent name gets the numbered fallback, so row 0 becomes "Row 1"; a name that is
        // present but empty is kept. Shots differ: an empty shot name becomes "Shot".
        entry.name = layer.name.value_or(fmt::format("Row {}", row + 1));
        for (const auto& shot : layer.shots) entry.shots.push_back(shot.name.empty() ? std::string("Shot") : shot.name);
        // Made from the names just collected, so it has to follow the loop that fills them.
        entry.detail = shots_detail(entry.shots);
        set_structure_role(entry, layer.role);
        structure.layers.push_back(std::move(entry));
    }
    return structure;
}

}  // namespace app
