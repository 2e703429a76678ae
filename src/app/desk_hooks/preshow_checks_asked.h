#pragma once
// What the operator asked of the Pre-show window's checks box, which the onboarding desk draws
// inside the main windows desk's Pre-show window.

namespace app {

struct PreshowChecksAsked {
    bool flip_expanded = false;
    bool level_sound = false;
};

}  // namespace app
