/*
 * Builds the operator's texts about a cut stream or recording from the flags of an OutputsCut,
 * keeping no state. The notice at the loss, the one after the reconnect and the banner's hover
 * text share the same small phrase helpers, so what stopped is named alike in each.
 */
#include "app/desk_hooks/outputs_cut.h"

#include <fmt/format.h>

#include <cctype>

namespace app {

namespace {

// The cast matters: toupper is undefined for a negative char, which a UTF-8 byte can be.
std::string capitalised(std::string text) {
    if (!text.empty()) text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    return text;
}

std::string what_ended(const OutputsCut& cut) { return cut.obs_crashed ? "OBS crashed" : "OBS quit"; }

// With neither flag set this falls through to the recording's words, as cut_outputs_named does, so
// any() should hold before either is called.
std::string starts_to_press(const OutputsCut& cut) {
    if (cut.stream && cut.recording)
        return "click Start Stream and Start Record to go on (the recording goes into a new file; the one cut short "
               "is kept)";
    if (cut.stream) return "click Start Stream to go on";
    return "click Start Record to go on (it goes into a new file; the one cut short is kept)";
}

}  // namespace

std::string cut_outputs_named(const OutputsCut& cut) {
    if (cut.stream && cut.recording) return "the stream and the recording";
    return cut.stream ? "the stream" : "the recording";
}

std::string outputs_cut_at_loss_text(const OutputsCut& cut) {
    return fmt::format("⚠ OBS stopped while on air: {} stopped with it. Korvane is starting OBS again…",
                       cut_outputs_named(cut));
}

std::string outputs_cut_after_reconnect_text(const OutputsCut& cut) {
    return fmt::format("⚠ {} stopped when {}. OBS is back: {}.", capitalised(cut_outputs_named(cut)), what_ended(cut),
                       starts_to_press(cut));
}

std::optional<CutBannerText> outputs_cut_banner(const OutputsCut& cut) {
    // Until obs_gone or checked is set the cut is a guess, and the banner shows nothing.
    if (!cut.any() || !cut.known()) return std::nullopt;
    const char* named = cut.stream && cut.recording ? "STREAM AND RECORDING" : cut.stream ? "STREAM" : "RECORDING";
    return CutBannerText{fmt::format("⚠ {} STOPPED — {}", named, what_ended(cut)),
                         fmt::format("OBS ended while on air and {} ended with it. {}.", cut_outputs_named(cut),
                                     capitalised(starts_to_press(cut)))};
}

}  // namespace app
