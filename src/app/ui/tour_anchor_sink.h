#pragma once
// Tour anchors from panels drawn without the App: the App hands its recording to the frame it
// draws, and a panel notes the item it just drew under an anchor id. Outside an App's frame the
// notes go nowhere.
#include "app/ui/tour_anchors.h"

#include <functional>
#include <string>

namespace app::ui {

struct AnchorSink {
    std::function<void(const std::string& id, AnchorRect rect)> plain;
    // For items inside a scrolled or clipped region, the current window's.
    std::function<void(const std::string& id, AnchorRect rect)> clipped;
};

// While it lives, this thread's notes go to `sink`; the one before comes back after it.
class AnchorSinkScope {
public:
    explicit AnchorSinkScope(const AnchorSink& sink);
    ~AnchorSinkScope();
    AnchorSinkScope(const AnchorSinkScope&) = delete;
    AnchorSinkScope& operator=(const AnchorSinkScope&) = delete;

private:
    const AnchorSink* before_;
};

// The item just drawn, under `id`.
void note_anchor(const std::string& id);
void note_anchor_clipped(const std::string& id);

}  // namespace app::ui
