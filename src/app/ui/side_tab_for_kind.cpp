/*
 * Chooses a side tab from a shot's kind and the tab now open, with pure functions that keep no
 * state.
 */
#include "app/ui/side_tab_for_kind.h"

namespace app {

SideTab side_tab_for_kind(show::SourceType kind, const SideTabPlace& place) {
    using K = show::SourceType;
    switch (kind) {
    case K::Camera:
    case K::NdiSource: return SideTab::Feeds;
    case K::ScreenCapture: return place.current;
    case K::Title:
    case K::ScrollText:
        return place.current == SideTab::Looks && place.mode == AppMode::Show ? place.current : SideTab::Library;
    case K::BrowserSource: return place.guests_tab ? SideTab::Guests : SideTab::Library;
    default: return SideTab::Library;
    }
}

bool same_kind_turns_tab(show::SourceType kind, SideTab current) {
    const bool camera_like = kind == show::SourceType::Camera || kind == show::SourceType::NdiSource;
    // A camera on Library gives true != false and turns; on Feeds it stays. A title on Feeds gives
    // false != true and turns.
    return camera_like != (current == SideTab::Feeds);
}

}  // namespace app
