#pragma once
// The Preflight chip beside the Start screen's heading: the machine's Quick Status summed up as
// "{} thing{} to fix", "{} warning{}" or "Preflight OK", with its painted icon.
#include "app/ui/painted.h"

#include <string>
#include <vector>

namespace app {

struct ChipFace {
    std::string text;
    unsigned color = 0;  // 0xRRGGBB
    IconKind icon = IconKind::Check;
    const char* hover = "";
};

// Failures first, then warnings, else ready.
ChipFace preflight_chip_face(int failed, int warnings);
// Draws the chip; sets `clicked` when it was clicked. Its hover adds `show_lines`, the open
// show's structure.
void preflight_chip(int failed, int warnings, bool& clicked, const std::vector<std::string>& show_lines = {});

}  // namespace app
