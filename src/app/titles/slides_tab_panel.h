#pragma once
// The Slides tab's drawing: the closing buttons (Done, or Apply and Cancel), the header, the
// times and the change between slides, and the slide area (the list with its moves, times and
// removals beside the preview at its place in the pass, with its transport). It edits the working copy and the
// preview's place; the rest is handed back.
#include "app/ui/picture_prepare.h"
#include "app/ui/slide_editor.h"

#include <functional>
#include <optional>
#include <string>

namespace app::ui {

struct SlidesTabFacts {
    bool live = false;
    bool changed = false;
    float canvas_w = 1920;
    float canvas_h = 1080;
    // A slide's picture for the preview, and its poster for the list; none while it loads.
    std::function<std::optional<PictureTexture>(const std::string&)> picture;
    std::function<std::optional<PictureTexture>(const std::string&)> poster;
    std::function<std::string(const std::string&)> shown_path;  // a slide's path as its hover shows it
};

struct SlidesTabAsk {
    bool done = false;
    bool apply = false;
    bool cancel = false;
    SlideActions actions;
};

void slides_tab_panel(SlideEditor& editor, const SlidesTabFacts& facts, SlidesTabAsk& ask);

}  // namespace app::ui
