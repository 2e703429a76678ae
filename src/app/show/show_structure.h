#pragma once
// The open show at a glance: its name, its guest layout, its layers with what is on air and in
// Preview (a person's layer with its overlay row), and the outputs that run. The Preflight window
// and its chip print it as lines; the Show Structure window draws it as a chart.
#include "app/show/show_model.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct StructureLayer {
    bool has_overlay = false;  // a person's layer of the applied layout whose overlay row exists
    std::size_t overlay_row = 0;
    std::string name;
    std::string detail;  // "empty", the one shot's name or "{} shots"
    std::string overlay_detail;
    std::vector<std::string> shots;
    std::optional<std::string> on_program;
    std::optional<std::string> in_preview;
    std::uint32_t role = 3;  // 0 host, 1 guest, 2 screen share, 3 none
    std::uint32_t guest_number = 0;
    std::size_t row = 0;  // the layer's index among the show's layers
};

struct ShowStructure {
    std::string show_line;    // "No show open" without one
    std::string layout_line;  // "no guest layout applied" without one
    std::string content_line = "Content";
    std::string content_detail = "media, trims, layers";
    std::vector<StructureLayer> layers;
    std::vector<std::string> outputs;  // at most four; "No outputs" when none runs; empty for a saved show
    std::optional<std::string> note;
    bool is_loaded = true;
};

struct ShowStructureInputs {
    std::optional<std::string> show_name;
    std::optional<std::size_t> guest_layout;  // index among the built-in layouts
    bool streaming = false;
    bool recording = false;
    std::vector<std::string> other_outputs;  // running, besides the stream and the recording
};

ShowStructure show_structure(const ShowStructureInputs& inputs, const ShowModel& show);

// "empty", the one shot's name, or "{} shots".
std::string shots_detail(const std::vector<std::string>& shots);
// A layer's role as the chart colours it: 0 host, 1 guest (with its number), 2 screen share, 3 none.
void set_structure_role(StructureLayer& layer, const std::optional<show::LayerRole>& role);

// The summary as lines of text, for a tooltip or a card.
std::vector<std::string> show_structure_lines(const ShowStructure& structure);

}  // namespace app
