/*
 * Maps the shot enumerations to fixed words for display and for OBS, to a stacking band and to the
 * mask rule. Each function depends on its arguments alone, and the views it returns point at
 * string literals, so they stay valid for the whole run.
 */
#include "show_records/source_kinds.h"

namespace show {

std::string_view kind_badge(SourceType type, bool solid_color) {
    switch (type) {
        case SourceType::Video: return "VIDEO";
        case SourceType::Image: return solid_color ? "COLOR" : "IMAGE";
        case SourceType::Audio: return "AUDIO";
        case SourceType::Camera: return "CAMERA";
        case SourceType::ScreenCapture: return "SCREEN CAPTURE";
        case SourceType::NdiSource: return "NDI";
        case SourceType::Title: return "TITLE";
        case SourceType::ScrollText: return "SCROLLING TEXT";
        case SourceType::SlideShow: return "SLIDE SHOW";
        case SourceType::LowerThird: return "LOWER THIRD";
        case SourceType::BrowserSource: return "WEB PAGE";
    }
    // Reached only by a value outside the enumeration. With no default case above, a compiler can
    // warn when a new kind lacks a badge.
    return "";
}

std::string_view label(AudioCaptureMode mode) {
    switch (mode) {
        case AudioCaptureMode::File: return "📂 File";
        case AudioCaptureMode::MicInput: return "🎙 Microphone";
        case AudioCaptureMode::SystemAudio: return "🔊 System Audio";
    }
    return "";
}

std::string_view label(AudioMonitor monitor) {
    switch (monitor) {
        case AudioMonitor::Off: return "Off (not monitored locally)";
        case AudioMonitor::MonitorOnly: return "Monitor Only (mutes stream/record!)";
        case AudioMonitor::MonitorAndOutput: return "Monitor + Output";
    }
    return "";
}

// These are identifiers OBS matches by exact spelling, not display text; the words for people come
// from label().
std::string_view obs_monitoring_type(AudioMonitor monitor) {
    switch (monitor) {
        case AudioMonitor::Off: return "OBS_MONITORING_TYPE_NONE";
        case AudioMonitor::MonitorOnly: return "OBS_MONITORING_TYPE_MONITOR_ONLY";
        case AudioMonitor::MonitorAndOutput: return "OBS_MONITORING_TYPE_MONITOR_AND_OUTPUT";
    }
    return "";
}

// Values 0, 1 and 2 give bands 1, 3 and 5, so the enumerators' order is the stacking order.
int band(CustomStack stack) { return 2 * static_cast<int>(stack) + 1; }

bool takes_mask(SourceType type, ImageMode image_mode) {
    switch (type) {
        case SourceType::Video:
        case SourceType::Camera:
        case SourceType::NdiSource:
        case SourceType::ScrollText:
        case SourceType::BrowserSource: return true;
        case SourceType::Image: return image_mode == ImageMode::File;
        // A kind not listed above gets no mask until it is added here.
        default: return false;
    }
}

}  // namespace show
