#pragma once
// The open show at a glance, for the Preflight window and the Preflight chip's hover: its name, its
// guest layout, its rows with what is on air and in Preview, and the outputs that run.
#include "app/show/show_model.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct ShowStructureRow {
    std::size_t layer = 0;
    std::string name;
    std::string shots;  // "{} shots", "empty" or the one shot's name
    std::optional<std::string> program_shot;
    std::optional<std::string> preview_shot;
};

struct ShowStructure {
    std::string show_name;     // "No show open" without one
    std::string guest_layout;  // "no guest layout applied" without one
    std::string content_heading = "Content";
    std::string content_caption = "media, trims, layers";
    std::vector<ShowStructureRow> rows;
    std::vector<std::string> outputs;  // at most four; "No outputs" when none runs
    std::optional<std::string> layout_note;
    bool complete = true;
};

struct ShowStructureInputs {
    std::optional<std::string> show_name;
    std::optional<std::size_t> guest_layout;  // index among the built-in layouts
    bool streaming = false;
    bool recording = false;
    std::vector<std::string> other_outputs;  // running, besides the stream and the recording
};

ShowStructure show_structure(const ShowStructureInputs& inputs, const ShowModel& show);

// The summary as lines of text, for a tooltip or a card.
std::vector<std::string> show_structure_lines(const ShowStructure& structure);

}  // namespace app
