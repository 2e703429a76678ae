/*
 * Turns a destination's status into a short label, an explanation and a tone. The kind alone picks
 * the case and nothing is kept between calls.
 */
#include "app/desk_hooks/going_live.h"

namespace app {

Badge badge(const DestinationStatus& status) {
    switch (status.kind) {
        case DestinationStatusKind::NoServer: return {"⚠ no server", "Add its server in its Setup.", StatusTone::Warning};
        case DestinationStatusKind::NoKey: return {"⚠ no key", "Add this shape's key in its Setup.", StatusTone::Warning};
        case DestinationStatusKind::Ready: return {"ready", "Set up. Start Stream sends to it.", StatusTone::Neutral};
        case DestinationStatusKind::Waiting:
            return {"waiting", "Starts once the stream it joins is running.", StatusTone::Neutral};
        case DestinationStatusKind::Connecting:
            return {"connecting…", "Started; the site hasn't taken it yet.", StatusTone::Neutral};
        case DestinationStatusKind::Connected:
            return {"● connected",
                    "The site is taking the stream. Whether it shows it is the site's to say: look at its page.",
                    StatusTone::Good};
        case DestinationStatusKind::Reconnecting:
            return {"⚠ reconnecting…", "The site dropped it; trying again.", StatusTone::Warning};
        // The explanation is the status's own text, since the reason differs from case to case;
        // the other kinds have fixed wording.
        case DestinationStatusKind::NotSending: return {"⚠ not sending", status.text, StatusTone::Warning};
    }
    // Reached only by a value outside the listed kinds, and gives an empty badge. With no default
    // label, compilers can warn when a new kind isn't handled.
    return {};
}

}  // namespace app
