/*
 * Turns a draft's source type, and for captures and audio its mode, into the sentence telling the
 * operator what to pick or type first; it never checks whether that content is already set, so
 * callers decide when the hint applies.
 */
#include "app/build/draft_content_hint.h"

namespace app::ui {

std::string draft_content_hint(const Shot& draft) {
    using K = show::SourceType;
    switch (draft.source_type) {
    case K::Camera: return "Pick this shot's camera first — in the 🎥 Feeds tab.";
    case K::NdiSource: return "Pick this shot's NDI source first — in the 🎥 Feeds tab.";
    case K::ScreenCapture:
        return draft.capture_mode == show::CaptureMode::Window
                   ? "Pick the window to capture first — Window:, or OBS's picker."
                   : "Pick the display to capture first — Display:, or OBS's picker.";
    case K::Title:
    case K::ScrollText: return "Type this shot's words first — 🅰 Edit text….";
    case K::SlideShow: return "Pick the slide show's pictures first — in the Library.";
    case K::BrowserSource: return "Type the page's address first — Page URL:.";
    case K::Audio:
        // Audio in File mode leaves the switch for the closing hint, because its content is a
        // file, not a device.
        if (draft.audio_capture_mode != show::AudioCaptureMode::File) return "Pick the sound device first.";
        break;
    default: break;
    }
    // Also reached by types without a case, such as Image and LowerThird.
    return "Pick this shot's content first — Browse…, or a click in the Library.";
}

}  // namespace app::ui
