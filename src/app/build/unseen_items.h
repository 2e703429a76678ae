#pragma once
// Items of a strip that lie wholly out of the window's sight (a row's tiles, the row chips) are
// passed over by their size alone, so a frame draws only what is in sight, however long the
// strip. They are drawn whole while anything may reach an item wherever it is: a drag (whose drop
// places are tested without clipping), an item held by the pointer in this window, or an open menu.
// A recorder records what is drawn and changes nothing: an item passed over is not recorded.
#include <imgui.h>

#include <cstddef>

namespace app::ui {

// Whether the current window may pass over its items out of sight this frame.
bool may_pass_unseen_items(bool dragging);

// Items out of sight one after another on a line, `spacing` apart, passed over together: the
// cursor is moved over the whole run once, as the items one by one would have moved it, so a long
// strip costs ImGui's item upkeep once per run, not once per item.
class UnseenRun {
public:
    UnseenRun(float spacing, bool framed_baseline) : spacing_(spacing), framed_baseline_(framed_baseline) {}
    // When the item that would take `size` after the run so far is wholly out of sight, it joins
    // the run and true is answered.
    bool pass(ImVec2 size);
    // Whether the next item of the run would start past the right edge of sight: on a strip of one
    // line every item after it is out of sight too.
    bool past_right_edge() const;
    // Joins `count` more items of `size` to the run without asking each whether it is in sight.
    void pass_many(std::size_t count, ImVec2 size);
    // Moves the cursor over the run so far, to where its last item ends; true when there was one
    // (the caller then spaces the next item as after any item).
    bool close();
    bool empty() const { return items_ == 0; }

private:
    float spacing_;
    bool framed_baseline_;
    int items_ = 0;
    ImVec2 size_{0, 0};
};

}  // namespace app::ui
