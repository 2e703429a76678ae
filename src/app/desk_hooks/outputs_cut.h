#pragma once
// The stream and the recording that OBS took with it when it ended while on air: what the
// operator is told at once, again once OBS is back, and in the on-air banner until both are
// started again.
#include <optional>
#include <string>

namespace app {

struct OutputsCut {
    bool stream = false;     // the stream was going out when the connection was lost
    bool recording = false;  // and the recording
    bool obs_gone = false;   // OBS's process had ended by then: both certainly stopped
    bool obs_crashed = false;  // the connection's next start of OBS found its crash
    // The connection after the loss has read OBS's outputs (the cut is no longer a guess).
    bool checked = false;
    bool known() const { return obs_gone || checked; }
    bool any() const { return stream || recording; }
};

// "the stream and the recording", "the stream" or "the recording".
std::string cut_outputs_named(const OutputsCut& cut);
// At the loss of an OBS whose process has ended.
std::string outputs_cut_at_loss_text(const OutputsCut& cut);
// Once OBS is back: what to press to go on.
std::string outputs_cut_after_reconnect_text(const OutputsCut& cut);
// The banner's piece and its hover text, while anything cut is still off and known to be.
struct CutBannerText {
    std::string text;
    std::string hover;
};
std::optional<CutBannerText> outputs_cut_banner(const OutputsCut& cut);

}  // namespace app
