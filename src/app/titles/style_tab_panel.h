#pragma once
// The Style tab's drawing: the lower third's band previewed on a light and a dark picture at
// once, then its Background, Opacity, Corners, Words and font rows over the draft, and Apply and
// Cancel. It edits the draft; the rest is handed back.
#include "app/ui/picture_prepare.h"
#include "app/ui/style_draft.h"

#include <optional>
#include <string>

namespace app::ui {

struct StyleTabFacts {
    float canvas_w = 1920;
    float canvas_h = 1080;
    show::Placement placement;
    std::string picture;                   // the backing the tab shows (may be empty)
    std::optional<PictureTexture> texture;  // its picture, once loaded
};

struct StyleTabAsk {
    bool choose = false;
    bool apply = false;
    bool cancel = false;
};

void style_tab_panel(LowerThirdDraft& draft, const StyleTabFacts& facts, StyleTabAsk& ask);

}  // namespace app::ui
