#pragma once
// The TAKE road from the window: the "⏺ TAKE" button of the show control column, the TAKE key,
// and the "⚠ Not filled yet" prompt that a TAKE with empty placeholder parts opens. Drawn with
// the shared widgets, so tests can press them by label.
#include "app/staging/staging_desk.h"

#include <string>
#include <vector>

namespace app {

// The prompt's lines, one per unfilled part: the text and its hover text.
struct PromptLine {
    std::string text;
    std::string hover;
};
std::vector<PromptLine> unfilled_prompt_body(const std::vector<UnfilledPart>& parts);

// Draws the prompt while a TAKE waits for confirmation and acts on its buttons.
void draw_unfilled_prompt(StagingDesk& desk);
// Draws the "⏺ TAKE" button; a click asks for a TAKE.
void draw_take_button(StagingPort& desk);
// The TAKE key (Space, while no text field has the keyboard): asks for a TAKE.
void take_key(StagingPort& desk);

}  // namespace app
