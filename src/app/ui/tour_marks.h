#pragma once
// Where panels note the rectangles a guided tour may light, reachable from every desk through
// its DeskContext: a panel of any folder notes what it drew under a stable id without knowing the
// tour.
#include "app/ui/tour_anchors.h"

#include <string>

namespace app {

class TourMarks {
public:
    virtual ~TourMarks() = default;
    // The last drawn item's rectangle, or `rect`, under `name` for this frame.
    virtual void note_anchor(const std::string& name) = 0;
    virtual void note_anchor(const std::string& name, AnchorRect rect) = 0;
    // The same for an item inside the current scrolled region, which scrolls to show the current
    // step's area the first time it is drawn.
    virtual void note_anchor_clipped(const std::string& name, AnchorRect rect, bool keep_first = false) = 0;
};

}  // namespace app
