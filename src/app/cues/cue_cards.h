#pragma once
// The rundown panel's model: the cue cards of the rundown in view as the strip shows them, the
// one request a frame of the strip or the rundown menu may make, and how each is carried out
// on the cue desk. Drawing is app/cues/rundown_panel.h's.
#include "app/cues/cue_desk.h"
#include "app/ui/cue_properties_row.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace app {

struct CueCardPick {
    std::string name;
    bool on_air = false;  // on Program now: it stays up at the next TAKE
};

struct CueCard {
    std::string name;
    std::string summary;
    ShotId id;
    std::size_t missing = 0;  // picks naming what no longer exists, and those dropped at opening
    bool on_air = false;
    bool in_preview = false;
    // In Preview, and Preview no longer shows what the cue picks; or open in Build, and it took
    // what Preview holds.
    bool edited = false;
    bool done = false;    // before the cue on Program
    bool live_guests = false;
    std::vector<CueCardPick> picks;
    std::vector<std::string> to_connect;  // picked boxes still waiting for their camera or guest
};

// A piece of a card's second line in its colour.
struct CardLineSegment {
    std::string text;
    std::uint8_t r = 0, g = 0, b = 0;
    bool operator==(const CardLineSegment&) const = default;
};
// The second line: the gone count, then the room's guests, "black" or the pick names, those on
// air already greyed (they stay up at the TAKE).
std::vector<CardLineSegment> card_second_line(const CueCard& card);

// What the panel keeps between frames: renames under way and the card last scrolled into view.
struct RundownPanelState {
    std::optional<std::string> rundown_rename;
    bool rundown_rename_focus = false;
    std::optional<std::pair<ShotId, std::string>> cue_rename;
    bool cue_rename_focus = false;
    std::optional<ShotId> strip_scrolled_to;
    std::optional<CueRowBuffers> cue_row;  // the CUE row open under the strip
};

enum class CueRequestKind { Open, CopyPreviewInto, Rename, MoveEarlier, MoveLater, Delete, NewCue };
struct CueRequest {
    CueRequestKind kind = CueRequestKind::Open;
    ShotId cue;  // none for NewCue
};

// What the rundown menu asked for in one frame.
struct RundownMenuRequests {
    bool back_to_cue_1 = false;
    std::optional<std::size_t> show_rundown;
    bool new_rundown = false;
    bool rename = false;
    bool delete_confirmed = false;
};

// Build rules: Build mode, or a guided tour that stages its own screens.
bool build_rules(const CueHooks& hooks);

std::vector<CueCard> cue_cards(const CueDesk& cues);
void apply_cue_request(CueDesk& cues, ShowModel& model, RundownPanelState& panel, const CueRequest& request);
// A finished card rename: the trimmed text becomes the cue's name unless it is empty.
void apply_cue_rename(CueDesk& cues, ShowModel& model, RundownPanelState& panel, const ShotId& cue,
                      const std::string& text);
void apply_rundown_requests(CueDesk& cues, ShowModel& model, RundownPanelState& panel,
                            const RundownMenuRequests& requests);
// A finished rundown rename: the trimmed text becomes the name of the rundown in view unless empty.
void commit_rundown_rename(ShowModel& model, RundownPanelState& panel, bool cancelled);

}  // namespace app
