#pragma once
// The "⚠ Not filled yet" prompt that a TAKE with empty placeholder parts opens (the TAKE button
// and key are in ui/take_button.h). Drawn with the shared widgets, so tests can press them by label.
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

}  // namespace app
