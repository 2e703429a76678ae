#pragma once
// The dark look: the Catppuccin Mocha palette on ImGui's dark style, and the solid scroll bars.
namespace theme {

// Applies the palette and the style values to the current ImGui context.
void apply_dark_theme();

}  // namespace theme
