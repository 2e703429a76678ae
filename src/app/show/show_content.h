#pragma once
// The live show's content and its file form. Saving builds a fresh document from the live show;
// opening turns a document back into live rows, shots, layout groups and rundowns, resolving
// every position and giving groups, rundowns and cues new identifiers. Neither ever fails: what
// names nothing is left out on save and dropped on open.
#include "app/show/rundown.h"
#include "show_records/live/layers.h"
#include "show_records/live/layout_group.h"
#include "base/uuid.h"
#include "show_records/project_file.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct ShowContent {
    std::vector<Layer> layers;
    std::optional<std::string> layout;  // the guest layout's name
    std::vector<LayoutGroup> layout_groups;
    std::vector<korvane::Uuid> destinations;  // chosen for this show, possibly none
    std::optional<show::Rgb> portrait_background;
    std::vector<Rundown> rundowns;
    std::vector<show::Step> tour;
    bool tour_current_screens = false;
};

// A document turned into a live show, with what could not be carried over.
struct OpenedShow {
    ShowContent content;
    std::size_t dropped_picks = 0;   // cue picks whose position named nothing, over all cues
    std::size_t refused_media = 0;   // media references refused for leaving their folder
    std::size_t refused_guest_rows = 0;  // guest rows numbered outside 1..4, opened as plain rows
};

// What a document is built from, read where it lies: the live show's own rows, groups and
// rundowns are not copied first.
struct ShowContentRefs {
    const std::vector<Layer>& layers;
    const std::optional<std::string>& layout;
    const std::vector<LayoutGroup>& layout_groups;
    const std::vector<korvane::Uuid>& destinations;
    const std::optional<show::Rgb>& portrait_background;
    const std::vector<Rundown>& rundowns;
    const std::vector<show::Step>& tour;
    bool tour_current_screens = false;
};

// The document to save. `media_base` is the show's media folder: media under it are stored
// relative to it.
show::ProjectFile build_project_file(const ShowContentRefs& show, const std::optional<std::filesystem::path>& media_base);
show::ProjectFile build_project_file(const ShowContent& show, const std::optional<std::filesystem::path>& media_base);

// The live show of a document. Rundowns come from "cue_lists"; a document with none there but
// cues in its older "cues" list gets them as one rundown "Rundown 1".
OpenedShow open_project_file(const show::ProjectFile& file, const std::optional<std::filesystem::path>& media_base);

}  // namespace app
