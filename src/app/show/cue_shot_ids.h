#pragma once
// The shots a cue shows: its shot picks and the shots of its layout groups' parts, in pick order
// and part order, each with its place among the layers.
#include "app/show/rundown.h"
#include "show_records/source_kinds.h"

#include <cstddef>
#include <string>
#include <vector>

namespace app {

class ShowModel;

struct CueShotEntry {
    std::string name;
    std::size_t row = 0;
    std::size_t place = 0;
    show::SourceType kind = show::SourceType::Video;  // the box's wanted kind, else the shot's
    bool waiting = false;                             // a box still waiting for its camera or guest
};

// Picks naming what no longer exists give nothing.
std::vector<CueShotEntry> cue_shot_ids(const ShowModel& model, const Cue& cue);

}  // namespace app
