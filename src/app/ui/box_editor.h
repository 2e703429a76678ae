#pragma once
// The box editor: the picture of the current layout group at the canvas's shape, one box per
// item, the selected box moved by its body and sized by its corners (Place mode). In the PiP
// tab it sizes its own picture area and adds its rows under it; over the Preview monitor
// (overlay) it draws only boxes, outlines, labels and handles into the given rectangle.
#include "app/ui/box_editor_model.h"

#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace app::ui {

using SourceSizes = std::map<ShotId, std::pair<std::uint32_t, std::uint32_t>>;

struct BoxEditorCall {
    std::optional<ScreenRect> overlay;  // the picture rectangle over the monitor
    bool nothing_behind = false;         // an overlay with no picture under it: the boxes draw their own
    float available_height = 0;          // what the caller had before the call
    SourceSizes source_sizes;
    std::vector<ShotId> multi;  // the shots whose boxes move together
    BoxEditorRequests requests;  // set by the editor; clear on entry
    std::optional<std::pair<std::size_t, std::size_t>> banner;  // "🏷 Banner": the band shot's row and place
};

// Where this frame drew the picture and each item's visible rectangle (for replayed pointers).
struct BoxEditorView {
    ScreenRect area;
    std::vector<ScreenRect> visible;
};

BoxEditorView box_editor(PipPicture& picture, BoxEditorCall& call);

// Where a drag of "body" or a corner ("lt", "rt", "lb", "rb") of the selected box starts; none
// for another name or with nothing selected.
std::optional<std::pair<float, float>> box_drag_point(const BoxEditorView& view, const PipPicture& picture,
                                                      std::string_view target);

}  // namespace app::ui
