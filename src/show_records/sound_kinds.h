#pragma once
// Which shots carry sound: one rule for the App's sound lists and the sound steps in OBS.
#include "show_records/source_kinds.h"

namespace show {

// Video, Audio, NDI and browser shots; cameras only with a paired microphone.
constexpr bool carries_sound(SourceType type, bool paired_mic) {
    switch (type) {
        case SourceType::Video:
        case SourceType::Audio:
        case SourceType::NdiSource:
        case SourceType::BrowserSource: return true;
        case SourceType::Camera: return paired_mic;
        default: return false;
    }
}

}  // namespace show
