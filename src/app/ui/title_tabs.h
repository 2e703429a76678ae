#pragma once
// What the App keeps for the Text, Slides and Style tabs between frames.
#include "app/ui/slide_editor.h"
#include "app/ui/style_draft.h"
#include "app/ui/text_tab.h"

#include <optional>

namespace app {

struct TitleTabs {
    TextTab text;
    SlideEditor slides;
    std::optional<LowerThirdDraft> style;
};

}  // namespace app
