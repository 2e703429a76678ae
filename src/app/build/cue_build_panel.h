#pragma once
// The cue Build panel: the side panel of Build. Each frame it shows one of its faces (a guest's
// properties, a picked Library file, the draft being prepared, the selected shot's Properties,
// or nothing selected) and reports what the operator asked; the caller acts on the reports.
#include "app/build/build_desk.h"
#include "app/ui/edit_commits.h"
#include "app/desk_hooks/file_view_facts.h"
#include "library/library_tab_state.h"
#include "app/ui/guest_face.h"
#include "app/ui/properties_panel.h"
#include "app/ui/source_chooser.h"

#include <imgui.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace app {
class MediaHost;
}

namespace app::ui {

enum class CueBuildFace : std::uint8_t { Guest, FileView, Draft, Shot, Empty };

// What the panel keeps in the App between frames.
struct CueBuildPanelState {
    PropertiesChoice properties;
    SourceChooserState chooser;
    std::optional<Shot> snapshot;  // the selected shot as it was when it became the selection
    bool edited = false;
    float file_action_height = 180;  // the file view's actions area, as last drawn
    std::optional<std::filesystem::path> pending_removal;  // the file whose Trash question is open
    std::optional<FileTextPreview> text_preview;            // the picked text file's words
    std::string guest_name_edit;
    std::optional<std::string> guest_name_of;  // whose name the edit holds
    // When the shot face's edits are committed; the lower third's words field as drawn this
    // frame (0: none), which commits while it has the focus.
    EditCommitState commits;
    std::optional<ShotId> commits_for;
    unsigned words_field = 0;
};

// What a Library pick was made for: the shot selected then (none: nothing was selected), and
// whether a draft was being prepared.
struct FileViewTarget {
    std::optional<std::pair<std::size_t, std::size_t>> shot;
    bool for_draft = false;
};

struct CueBuildInputs {
    bool build_mode = true;
    bool cue_parts_mode = true;  // no guided tour, or its current screens
    bool private_obs_mode = true;
    SourceChooserInputs chooser;
    std::optional<GuestFaceInputs> guest;       // the selected guest, when there is one
    const library_table::LibraryTab* library = nullptr;
    std::optional<FileViewTarget> file_view;    // the Library's pick, when one was made
    // The pick's file view, drawn on the Library's own state (its focus, a name being typed, the
    // seek slider): the target, the actions' height, the Trash question's file, the events.
    std::function<FileViewOutcome(const FileFor&, float, std::optional<std::filesystem::path>&, LibraryEvents&, MediaHost*,
                                  std::optional<FileTextPreview>*)>
        draw_file_view;
    MediaHost* media = nullptr;                 // the picked file's picture, when given
    // For a box that waits for a camera or a guest.
    const std::optional<std::vector<NamedDevice>>* cameras = nullptr;
    std::vector<std::pair<std::string, std::string>> admitted_guests;  // name, stream id
    Clock::time_point now{};  // the App's clock: tests step it
    // Why a video or sound file (path, whether it is a sound file) cannot be trimmed; none when it
    // can or nothing is known of it yet. Without it every file counts as trimmable.
    std::function<std::optional<std::string>(const std::string&, bool)> trim_reason;
};

struct CueBuildReports {
    CueBuildFace face = CueBuildFace::Empty;
    // The draft face's requests and its create button's place.
    bool create = false;
    bool open_crop = false;
    bool open_trim = false;
    bool discard = false;
    std::optional<std::pair<ImVec2, ImVec2>> create_rect;
    // The media file the trim editor would open: its path, and whether it is a sound file.
    std::optional<std::pair<std::string, bool>> trim_target;
    std::optional<std::string> open_properties;  // the shot face's Device or Font tile: OBS's dialog of this input
    SourceChooserReports chooser;
    bool open_pip = false;
    // The file view's Library events, in order.
    LibraryEvents library_events;
    bool redraw = false;  // the file view's actions changed height: draw again at once
    // The file view shows a video or sound file no measuring pass has reached yet.
    std::optional<std::filesystem::path> details_wanted;
    GuestFaceReports guest;
    PropertiesRequests properties;  // the shot face's Properties requests for the caller
    std::optional<EditCommit> commit;  // the shot face's edits are to be committed now
    std::optional<ShotEditPair> band_edit;  // with it, a name band's before and after
    std::optional<std::chrono::milliseconds> repaint_after;
};

// Whether the file view's target still fits: a pick made with nothing selected needs nothing
// selected now, one for a shot needs exactly that shot, and a draft's pick needs a draft.
bool file_view_fits(const FileViewTarget& target, const BuildSelection& selection, bool draft);

// The panel for this frame, editing Build's show. The shot face's own copy and part moves are
// carried out here, after the body; `bodies` draws the Properties tab bodies.
void cue_build_panel(CueBuildPanelState& state, BuildDesk& build, ShowModel& model, const CueBuildInputs& inputs,
                     CueBuildReports& reports, const PropertiesBodies& bodies = {});

// The name the content chooser opened from the panel shows for what it fills: the draft's ("the
// new part" while unnamed), else the selected shot's; none with no shot selected.
std::optional<std::string> chooser_target_name(const ShowModel& model);

// Whether the group with that id holds the shot as a part's shot or name band.
bool group_holds_shot(const std::vector<LayoutGroup>& groups, const ShotId& shot, const ShotId& group);

// "Stack" with "▲" (one place toward TOP, the front) and "▼" (toward BOTTOM) for a part of a
// layout group: true for up, false for down, none without a click.
std::optional<bool> part_order_buttons(bool up, bool down);

// What the shot face's tool strip goes by.
struct ShotToolFacts {
    bool crops_on_picture = false;  // in a cue's Build the crop is made on the monitor picture
    bool trim_available = true;     // a clip whose length is known
    std::string trim_reason;        // why not, while it is not
};
// The shot face's tool strip: "✂ Crop", "🎵 Trim", "🎛 Device" and "🔤 Font", each tile
// available, muted or unavailable with its reason.
void shot_tool_strip(const Shot& shot, float slot_width, const ShotToolFacts& facts, CueBuildReports& reports);

// The draft face's tool row: "✂ Crop", "🎵 Trim", an empty slot and "Cancel".
void draft_tool_row(float slot_width, bool can_crop, bool has_media, bool trim_available, const std::string& reason,
                    CueBuildReports& reports);

}  // namespace app::ui
