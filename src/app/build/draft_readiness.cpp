/*
 * Judges a draft from its source_ref, with the image or audio mode deciding where a reference
 * alone does not, and keeps no state between calls.
 */
#include "app/build/draft_readiness.h"

namespace app {

bool draft_ready_on_its_own(const Shot& draft) {
    using K = show::SourceType;
    const auto& ref = draft.source_ref;
    switch (draft.source_type) {
    case K::Video:
    case K::LowerThird: return !ref.empty();
    case K::Image: return !ref.empty() && draft.image_mode != show::ImageMode::SolidColor;
    case K::Audio: return !ref.empty() && draft.audio_capture_mode == show::AudioCaptureMode::File;
    case K::Title:
    // Blank words count as none: a lone space or line break is not ready.
    case K::ScrollText: return ref.find_first_not_of(" \t\r\n\f\v") != std::string::npos;
    default: return false;
    }
}

bool draft_turns_ready(bool was_ready, bool ready_now) { return ready_now && !was_ready; }

}  // namespace app
