#pragma once
// The Build editor's operations behind the rows panel and the cue Build panel: the frame's
// rows-panel requests carried out in their fixed order, ADD and placeholders, the part order.
// It works on the show model and the staging desk and keeps Build's own state (the
// multi-selection, the group chooser, the pending layer delete, the row timers); the developer
// tool and the tests drive these as the panels do. Where the window runs, the desk also draws
// the Build area, the rows panel's body and the cue Build panel, and changes the mode.
#include "app/app_state.h"
#include "app/build/rows_requests.h"
#include "app/build/side_requests.h"
#include "app/desk_hooks/rows_in_play.h"
#include "app/ui/tour_anchors.h"
#include "app/show/show_model.h"
#include "app/show/show_devices.h"
#include "app/desk_hooks/build_port.h"
#include "app/desk_hooks/staging_port.h"

#include <chrono>
#include <functional>
#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace settings {
struct AppSettings;
struct SavedLayout;
}

namespace app {

class AudioPort;
class CuePort;
class DeskContext;
class FeedsPort;
class GuestPort;
class LibraryPort;
class MainWindowsPort;
class ObsConnectionPort;
class OnboardingPort;
class PtzPort;
class ShowFilePort;
class TitlePort;
struct BuildArea;
struct BuildRect;
struct RowsHeaderRequests;
enum class LayoutSource : std::uint8_t;
struct ScreenRect;
enum class PipTabView : std::uint8_t;
enum class PreviewShape : std::uint8_t;
namespace ui {
struct PropertiesBodies;
struct SourceChooserReports;
struct TabFacts;
}

// What Build asks of the rest of the application.
class BuildHooks {
public:
    virtual ~BuildHooks() = default;
    virtual void set_status(const std::string& text) { (void)text; }
    virtual AppMode mode() const { return AppMode::Build; }
    virtual SideTab side_tab() const { return SideTab::Library; }
    virtual void set_side_tab(SideTab tab) { (void)tab; }
    // The side panel shows the selected shot's Properties (where a new part is finished).
    virtual void show_properties() {}
    // The state in which the side panel offers the Guests tab in Build (the live guests' own).
    virtual bool live_guests_build_state() const { return false; }
    // A guided tour runs on screens of its own (its show doesn't keep the current ones).
    virtual bool tour_screens() const { return false; }
    // OBS's camera and NDI lists asked for again.
    virtual void refresh_obs_lists() {}
    // The layout templates of the settings, made of a group or taken out of them, each saved
    // with the next save of the settings.
    virtual void save_layout_template(const show::LayoutTemplate& layout_template) { (void)layout_template; }
    virtual void remove_layout_template(std::size_t index) { (void)index; }
    virtual void save_show() {}
    // A place in the rows panel a guided tour may point at, as drawn this frame; `clipped` for
    // one inside the scrolled rows (only its visible part counts).
    virtual void note_anchor(const std::string& name, AnchorRect rect, bool clipped) const {
        (void)name, (void)rect, (void)clipped;
    }
    // OBS's own dialogs and lists for an input; the lists come back as reports.
    virtual void open_input_properties(const std::string& input) { (void)input; }
    virtual void open_input_filters(const std::string& input) { (void)input; }
    // A web page input loads its page again (a guest's feed stuck blank).
    virtual void reload_page(const std::string& input) { (void)input; }
    virtual void probe_window_capture() {}
    virtual void list_displays() {}
    virtual void refresh_device_list(obs::InputRole role) { (void)role; }
    // The microphone that goes with a camera (its source reference), kept in the settings.
    virtual void remember_camera_mic(const std::string& camera, const std::optional<std::string>& microphone) {
        (void)camera, (void)microphone;
    }
    // A copy of the file in the show's media folder (the status line says how it went); none
    // when nothing was copied.
    virtual std::optional<std::string> copy_into_media_folder(const std::string& path) {
        (void)path;
        return std::nullopt;
    }
    virtual void check_shot_microphone(const Shot& shot) { (void)shot; }
    virtual void set_mono(const std::string& input, bool on) { (void)input, (void)on; }
    // The settings, to read (none where this run keeps none). The operator's own layouts and the
    // layout set shown change through their holder, written at once: a layout kept (replacing
    // the one of its name) with Mine shown, or deleted, is false when the file could not be
    // written, and the settings are as they were then.
    virtual const settings::AppSettings* app_settings() const { return nullptr; }
    virtual bool keep_my_layout(const settings::SavedLayout& layout) {
        (void)layout;
        return false;
    }
    virtual bool delete_my_layout(std::size_t index) {
        (void)index;
        return false;
    }
    virtual void show_layout_set(show::LayoutSet set) { (void)set; }
    // The GUI texture of the latest still the App holds of an OBS input, or none. Nothing is
    // asked of OBS for it: an input without a kept still stays without a picture.
    virtual void* still_texture(const std::string& input) const {
        (void)input;
        return nullptr;
    }

    // The window's own, for the panels Build draws there. The side tab shown in front of the
    // selected shot's properties; the window's mode changed (set_build_mode decides when).
    virtual void open_side_tab(SideTab tab) { set_side_tab(tab); }
    virtual void set_mode(AppMode mode) { (void)mode; }
    // The picture editors the side panel keeps: the 9:16 monitor open, and opened or put back;
    // the preview shape shown; the PiP picture open, and closed; the PiP tab shown on a view.
    virtual bool portrait_monitor_open() const { return false; }
    virtual void set_portrait_monitor_open(bool open) { (void)open; }
    virtual void show_preview_shape(PreviewShape shape) { (void)shape; }
    virtual bool pip_picture_open() const { return false; }
    virtual void close_pip_picture() {}
    virtual void open_pip_view(PipTabView view) { (void)view; }
    // The Look tab's box editor: its strip's height while the open picture edits the shot's box
    // (none otherwise), the strip drawn there, and the row's part of the selected group put into
    // the 9:16 picture or taken out of it.
    virtual std::optional<float> box_strip_height(const ShotId& shot) const {
        (void)shot;
        return std::nullopt;
    }
    virtual void draw_box_strip(const ShotId& shot, const ScreenRect& rect) { (void)shot, (void)rect; }
    virtual void set_selected_part_in_portrait(bool in_portrait) { (void)in_portrait; }
    virtual bool portrait_room() const { return false; }
    // The PiP picture opened on a shot (none: the draft); false when there is nothing to open.
    virtual bool build_picture_items(std::optional<RowShot> shot) {
        (void)shot;
        return false;
    }
    virtual bool has_unsaved_changes() const { return false; }
    virtual void request_repaint_after(std::chrono::milliseconds delay) { (void)delay; }
};

// The desks Build's window panels work with, where the window runs.
struct BuildNeighbours {
    DeskContext& context;
    CuePort& cues;
    TitlePort& titles;
    LibraryPort& library;
    GuestPort& guests;
    OnboardingPort& onboarding;
    ShowFilePort& show_files;
    MainWindowsPort& main_windows;
    ObsConnectionPort& obs_connection;
    FeedsPort& feeds;
    PtzPort& ptz;
};

struct GroupChooserState {
    bool open = false;
    std::size_t row = 0;
    // "▶ A shot" is offered only when the row itself was asked for; a box of a group that lands
    // on a plain row wants a group, not a lone shot.
    bool lone_shot = true;
};

// Build's own state between frames.
// What the new layout group pop-up's group starts from: a copy of a group of the layout, every
// part empty, or nothing chosen yet.
struct NewGroupSource {
    enum class Kind : std::uint8_t { None, Copy, Empty };
    Kind kind = Kind::None;
    ShotId copy;  // the group to copy, with Copy
    static NewGroupSource of_copy(const ShotId& id) { return {Kind::Copy, id}; }
    static NewGroupSource empty() { return {Kind::Empty, {}}; }
    bool operator==(const NewGroupSource&) const = default;
};

// The new layout group pop-up while it is open: the layout (an index of 12 or more closes it),
// the row picked, if any, and the source.
struct NewGroupPopup {
    std::size_t layout = 0;
    std::optional<std::size_t> row;
    NewGroupSource source;
};

struct BuildState {
    std::vector<ShotId> multi_selection;
    std::optional<ShotId> previous_pinned;
    std::optional<ShotId> third_group;  // cleared with the pinned ones
    std::set<ShotId> marked_groups;
    std::set<ShotId> marked_groups_b;
    std::optional<std::size_t> pending_layer_delete;  // the "Delete Layer?" dialog is open for it
    GroupChooserState group_chooser;
    std::optional<std::string> rows_filter;
    bool show_all_layers = false;
    bool compact_rows = false;
    bool live_audio_sources_open = false;
    bool build_floats = false;
    bool build_in_show = false;
    std::optional<std::pair<ShotId, std::string>> group_rename;
    std::uint64_t group_stagings = 0;
    std::uint64_t group_saves = 0;
    // Each row's timer start; emptied to restart the row's timing.
    std::map<std::size_t, std::optional<StagingClock::time_point>> row_timers;
    // What is being dragged: a layout group, or a shot (row, index); dropped in a frame with a release.
    std::optional<ShotId> dragged_group;
    std::optional<std::pair<std::size_t, std::size_t>> dragged_shot;
    bool pointer_released = false;
    // The rows header's: the Layout row hidden, the rows the row chips opened, the Show
    // Structure window, and the layout picked in the layout picker with its mode (1: not used
    // yet, 2: groups made with it exist).
    bool layout_row_hidden = false;
    OpenRows open_rows;
    bool structure_open = false;
    std::optional<std::pair<std::size_t, int>> layout_choice;
    // The row the group chooser was opened for, when the layout came from it.
    std::optional<std::size_t> layout_choice_row;
    // The pop-up that makes a new group of a picked layout the show already has groups of: a
    // copy of one of them or an empty one, on the row chosen.
    std::optional<NewGroupPopup> new_group;
    // A picked layout's new group, waiting for the layout to be applied ("📐 Apply Layout…"
    // asks for its guests first): the guest layout and the row asked for.
    std::optional<std::pair<std::size_t, std::optional<std::size_t>>> layout_pick_target;
    // OBS was asked for its windows or displays for a shot's capture picker and has not answered.
    bool window_list_pending = false;
    bool show_all_windows = false;  // the system's own windows offered for window capture
    bool display_list_pending = false;
    // The window or display the capture picker shows for the selected screen capture, until the
    // next change of its capture mode.
    std::optional<std::string> capture_target_text;
    // The "▦ Save as layout" editor: the group it is open for and the name being typed.
    std::optional<std::pair<ShotId, std::string>> save_layout_editor;
    // The box last given a kind, whose tile says where to finish it.
    std::optional<std::pair<ShotId, show::SourceType>> last_box_kind;
    // The box of a layout just made whose list of kinds opens by itself on its tile.
    std::optional<ShotId> box_awaiting_content;
    // The layout chooser's tab where no settings keep it.
    show::LayoutSet chooser_set = show::LayoutSet::General;
};

// Whether the group is built in Preview and whether it is on air.
struct GroupStagingFacts {
    bool in_preview = false;
    bool on_program = false;
};

class BuildDesk : public BuildPort {
public:
    BuildDesk(ShowModel& model, StagingPort& desk, BuildHooks& hooks, AudioPort* audio = nullptr);
    // The window's: the Build area's panels draw with the neighbours.
    BuildDesk(ShowModel& model, const BuildNeighbours& neighbours, StagingPort& desk, AudioPort& audio,
              BuildHooks& hooks);
    ~BuildDesk() override;

    // Build's own state between frames; changed through the operations below.
    const BuildState& state() const { return state_; }
    // The Build area's state between frames: the cue Build panel's, the dialogs it opened, the
    // side panel's requests of the frame.
    const BuildArea& area() const { return *area_; }
    const BuildHooks& hooks() const { return *hooks_; }
    const ShowModel& model() const { return *model_; }
    const StagingPort& desk() const { return *desk_; }
    // The sound desk, where one runs (its input levels feed the parts' readouts).
    const AudioPort* audio_desk() const { return audio_; }

    // What other desks read and ask of Build (desk_hooks/build_port.h).
    const std::vector<ShotId>& multi_selection() const override { return state_.multi_selection; }
    bool group_chooser_open() const override { return state_.group_chooser.open; }
    std::uint64_t group_stagings() const override { return state_.group_stagings; }
    std::uint64_t group_saves() const override { return state_.group_saves; }
    bool floats() const override { return state_.build_floats; }
    bool show_all_windows() const override { return state_.show_all_windows; }
    unsigned words_field() const override;
    bool window_list_asked() const override;
    bool display_list_asked() const override;
    const std::optional<std::string>& capture_app() const override;
    void select_clicked_shot(std::size_t row, std::size_t index) override;
    void ask_edit_commit(std::size_t row, std::size_t shot, bool live, bool push_staging) override;
    korvane::Result<bool> run_build_step(const std::string& name, const nlohmann::json& value, bool shift) override;
    std::vector<std::string> build_step_lines() const override;

    // The rows panel's second phase: this frame's requests, in their fixed order.
    void carry_out(RowsPanelRequests& requests);
    // The side panel's requests of this frame, in their fixed order (after the rows panel's).
    void carry_out_side(SidePanelRequests& requests, const SideAppSteps& app_steps = {});
    // The header strip's two requests (float or dock, save), carried out right after the header.
    void carry_out_strip(RowsPanelRequests& requests);
    // Build floating in its own window goes back into the side panel's Build tab, seen at once:
    // what "Dock" and the window's close button both do.
    void dock_into_build_tab();

    // ADD of a kind in Build; the side-panel tab it leaves showing.
    SideTab add_part_of_kind(show::SourceType kind) override;
    void add_placeholder_shot(std::size_t row, show::SourceType kind, std::optional<Shot> box) override;
    void set_box_wants(std::size_t row, std::size_t shot, show::SourceType kind);
    void draft_for_box(std::size_t row, const Shot& box, show::SourceType kind);
    // A backing behind a title: a band of its own with that background, part of the pinned group,
    // just behind the title. A title that has one already gets no second one.
    void add_title_backing(std::size_t row, std::size_t shot, show::BannerBg background);
    // The backing look chosen in a title's Properties: its backing takes it (no background
    // hides it), or a title without one gets one of that background.
    void set_title_backing(std::size_t row, std::size_t shot, const show::BannerLook& look);
    // The side-panel tab for a kind, set (and returned).
    SideTab set_tab_for_kind(show::SourceType kind);
    // The side panel turned to a kind's tab; leaving Show's Build tab asks to come back to it
    // once a source is chosen.
    void turn_side_tab_for_kind(SideTab tab);

    // The part order of the selected group.
    std::vector<show::LayoutPart> selection_part_order() const;
    // (can move toward the front, can move toward the back) for the part a row plays.
    std::pair<bool, bool> part_order_moves(std::size_t row) const;
    void move_part_in_order(std::size_t row, bool toward_front);

    GroupStagingFacts group_staging(const LayoutGroup& group) const;
    // The row is restarted in its timing.
    void restart_row_timer(std::size_t row) { state_.row_timers[row].reset(); }
    void restart_all_row_timers();

    // ---- Build's own state, changed by the panels and windows around it --------------------
    // The "🔊 Live Audio Sources" window, which the rows panel opens.
    void open_live_audio_sources() { state_.live_audio_sources_open = true; }
    void close_live_audio_sources() { state_.live_audio_sources_open = false; }
    // OBS answered the capture picker's ask for its windows, or for its displays.
    void window_list_arrived() { state_.window_list_pending = false; }
    void display_list_arrived() { state_.display_list_pending = false; }
    // The shots picked beside the selected one are let go.
    void clear_multi_selection() override { state_.multi_selection.clear(); }
    // The rows view shows the rows of one row group only, or (none) every row.
    void filter_rows(std::optional<std::string> group) { state_.rows_filter = std::move(group); }
    void show_all_rows() { state_.rows_filter.reset(); }
    // The layers a row stands for listed as ordinary rows too.
    void show_all_layers(bool on) { state_.show_all_layers = on; }
    // Build floating in its own window goes back into the side panel (which shows what it
    // chooses); dock_into_build_tab also turns the side panel to the Build tab.
    void stop_floating() override { state_.build_floats = false; }
    // The rows chips' clicks, on the rows they open (rows_list_rules.h); true where the side
    // panel leaves its Build tab.
    bool click_all_rows(const RowChipFacts& facts);
    bool click_row_chip(const RowChipFacts& facts, std::size_t row);
    void hide_row_chip(std::size_t row);
    // A row hidden in the header is no longer among the rows the chips opened.
    void close_open_row(std::size_t row);
    // The rows header's "Parts": the Layout row hidden or shown.
    void hide_layout_row(bool hidden) { state_.layout_row_hidden = hidden; }
    // Whether this frame let go of the pointer: what is being dragged is dropped.
    void note_pointer_released(bool released) { state_.pointer_released = released; }
    // The group chooser opened for a row ("▶ A shot" offered only with `lone_shot`), or closed.
    void open_group_chooser(std::size_t row, bool lone_shot) { state_.group_chooser = {true, row, lone_shot}; }
    void close_group_chooser() override { state_.group_chooser.open = false; }
    // A guest layout picked in the header or the group chooser (with the row it was opened
    // for). Taken in the next frame: the layout pick pop-up opens, offering a copy of each group
    // of it and an empty one, already chosen when there is nothing to copy.
    void pick_layout(std::size_t layout, std::optional<std::size_t> row = std::nullopt);
    void take_layout_choice();
    // The new layout group pop-up: opened on a layout, its row and source picked, and closed
    // (what it held handed back).
    void open_new_group_popup(const NewGroupPopup& popup) { state_.new_group = popup; }
    void pick_new_group_row(std::size_t row);
    void pick_new_group_source(const NewGroupSource& source);
    std::optional<NewGroupPopup> close_new_group_popup() { return std::exchange(state_.new_group, std::nullopt); }
    // A picked layout's new group waits for the layout to be applied; handed back once it is.
    void await_layout_pick(std::size_t layout, std::optional<std::size_t> row) { state_.layout_pick_target = {{layout, row}}; }
    std::optional<std::pair<std::size_t, std::optional<std::size_t>>> take_layout_pick() {
        return std::exchange(state_.layout_pick_target, std::nullopt);
    }
    // The Show Structure window asked for by the header; answered once.
    void open_structure() { state_.structure_open = true; }
    // "Rename layout shot": opened on a group, its name typed, and closed (what was typed handed
    // back).
    void type_group_rename(const std::string& name);
    std::optional<std::pair<ShotId, std::string>> close_group_rename() { return std::exchange(state_.group_rename, std::nullopt); }
    // "▦ Save as layout": opened on a group with its name, the name typed, and closed (what was
    // typed handed back).
    void open_save_layout_editor(const ShotId& group);
    void type_save_layout_name(const std::string& name);
    std::optional<std::pair<ShotId, std::string>> close_save_layout_editor() {
        return std::exchange(state_.save_layout_editor, std::nullopt);
    }
    // The box of a layout just made whose list of kinds opens by itself on its tile.
    void await_box_content(const std::optional<ShotId>& box) { state_.box_awaiting_content = box; }
    // The layout chooser's tab: the settings' where they keep it (saved at once), else Build's.
    show::LayoutSet layout_set_shown() const;
    void show_layout_set(show::LayoutSet set);
    // The "⚠ Delete Layer?" dialog: the row it asks about, turned down, or the row deleted.
    void cancel_layer_delete() { state_.pending_layer_delete.reset(); }
    void confirm_layer_delete();

    // ---- The Build area's state, changed by the window and the desks around it -------------
    // The central panel's report of this frame: no docked place for the rows panel (out of
    // Build), or its place with the right margin left to the side panel.
    void forget_dock();
    void note_dock(const BuildRect& dock, float right_margin);
    // The lower third's words field is looked for again by this frame's Properties.
    void forget_words_field() override;
    // "🏷 Banner": a lower third's backing and font rows open in its Source tab.
    void open_banner_editor() override;
    // The cue Build panel's copy of the selected shot taken again after another desk changed it.
    void refresh_panel_copy(const Shot& shot);
    // The Library's pick is used up.
    void drop_library_pick();
    // OBS's system sound devices arrived, for an Audio draft that takes the system's sound.
    void take_system_audio_devices(std::vector<NamedDevice> devices);
    // The capture lists of the shot draft: true the first time each is asked since the draft
    // opened (OBS is asked once per opening); forgotten when no draft is open.
    bool ask_window_list_once() override;
    bool ask_display_list_once() override;
    void forget_capture_lists_asked() override;
    // The application chosen in "Application:" has no window now.
    void forget_capture_app() override;
    // Whether the guest chosen last (`chosen`) still shows in the cue Build panel: not once
    // another item is selected in Build, or a box's list of kinds opened or closed, since it was
    // chosen (the guest is then forgotten here too).
    bool guest_face_holds(const std::optional<std::string>& chosen);

    // The settings' layout templates (none where this build keeps none), and the settings the
    // operator's own layouts live in (none where this run keeps none).
    const std::vector<show::LayoutTemplate>* layout_templates() const;
    const settings::AppSettings* app_settings() const { return hooks_->app_settings(); }
    // "▦ Save as layout" (saved_layouts.cpp): the group's boxes saved as a layout of the
    // operator's own named `typed` (trimmed), nothing for a blank name or a group without boxes;
    // and one of those deleted. The settings are saved at once; a failed save leaves the list
    // unchanged.
    void save_group_as_layout(const ShotId& group, const std::string& typed);
    void delete_saved_layout(std::size_t index);
    // The layout group staged into Preview.
    void stage_layout_group(const ShotId& group) { desk_->stage_layout_group(group); }

    // ---- Layouts as groups (rows_header_carry_out.cpp, saved_layouts.cpp) --------------------
    // Carries out the rows header's requests but "make it 16:9", which the App does.
    void carry_out_header(const RowsHeaderRequests& requests);
    // A new group of a picked guest layout, on the row asked for. "📐 Apply Layout…" opens to tick
    // guests only when the layout has guest boxes and the show has guest rows with a shot;
    // otherwise it applies at once. Once applied (at once, or by Apply), the group is made on the
    // row asked for when that is an empty plain row, else the first such row, else a new row. The
    // show's current layout makes its group at once.
    void make_picked_layout_group(std::size_t layout, std::optional<std::size_t> row);
    // "Make group" on the row shown as picked (none: there is no candidate row): a copy of the
    // group chosen (there, else on the first free row), or an empty group of the layout as a pick
    // makes one. A group to copy that is gone meanwhile gives an empty group, and the status says so.
    void make_group_from_popup(const NewGroupPopup& popup, std::optional<std::size_t> target);
    // The picked layout's group, once the layout is the show's (after "📐 Apply Layout…"'s Apply);
    // nothing while that window is still open or when the layout was not applied.
    void finish_layout_pick();
    // A layout just made the show's: unless it is the one a pick is making a group of, the rows
    // get a layout group of it (on the first empty plain row, else a new one) when the show has none.
    void restructure_for_show_layout(std::size_t layout);
    // Makes (or, with a group whose parts are all empty, refills) a row group from the layout of
    // that source and index; an index past the end does nothing. `row`: the row asked for (a row
    // past the end is a new row); otherwise the first free plain row.
    void apply_layout_choice(LayoutSource source, std::size_t index, std::optional<std::size_t> row,
                             std::optional<ShotId> group = std::nullopt);
    void new_group_from_layout(const settings::SavedLayout& layout, bool reuse, std::optional<ShotId> group,
                               std::optional<std::size_t> row);
    // A row group with no parts on the row (a plain row only), pinned for ADD to fill.
    void make_empty_group(std::size_t row);
    // "Rename layout shot" confirmed: the group takes the trimmed name; a blank one changes nothing.
    void rename_group(const ShotId& group, const std::string& typed);
    // The cue picture chooser's (cue_picture_chooser.cpp): "👥 Live guests", the show's Live
    // guests row (made when it has none) made a group's row; "+ New group", an empty group on the
    // first empty plain row, or a new one.
    void make_live_guests_row_a_group();
    void make_empty_group_on_free_row();
    // The group chooser's "📐 Apply Layout…" opened.
    void open_apply_layout() { model_->open_apply_layout(); }
    // A layout of the recent ones made the show's.
    void apply_guest_layout(std::size_t layout) { model_->apply_guest_layout_by_index(layout); }
    // The show's first badge row, or sound row (the rows list's "+ Add …" under the rows).
    void add_overlay_row(bool badge);
    // The side panel leaves its Build tab for the Library.
    void leave_build_tab() { hooks_->set_side_tab(SideTab::Library); }

    // Build's word on the status line.
    void status(const std::string& text) { hooks_->set_status(text); }

    // Every use of a show's device takes `chosen` (rows::assign_device): its shot's OBS inputs are
    // made again with it; a shot on Program is refused and left as it was. Says "{} now uses {}."
    // when every use changed.
    void use_device_for(const hardware::ShowDevice& device, const NamedDevice& chosen);

    // The window's Build (build_area_frame.cpp and beside it); these need the neighbours.
    // Every change of mode goes through here, with the clean-ups of each direction (build_mode.cpp).
    void set_build_mode(bool build);
    // What the Build editor holds open is dropped (the new shot, the PiP picture).
    void drop_open_build_edits();
    // Window captures find their windows in the last list again; OBS is asked for its window and
    // display lists when the show's captures waiting on them change.
    void rematch_capture_windows();
    void capture_upkeep();
    // A new sound or badge on a row (or a new shot on any other row), opened as the pending new shot.
    void add_sound_or_badge_slot(std::size_t row);
    // The rows panel, the group chooser and the "Delete Layer?" confirmation.
    void draw_build_area();
    // The rows panel's body at the cursor, with its header's requests carried out; in Build it
    // fills the docked window, in Show the side panel's Build tab.
    void rows_panel_body() override;
    // The cue being built: its name, length, background audio and notes, under the rows.
    void cue_properties_card();
    // The cue Build panel in the side panel, in Build.
    void draw_cue_build_panel() override;
    // The Source tab of Properties: the PTZ section of a camera shot, and the rows to come
    // (properties_source_frame.cpp).
    void properties_source_body(Shot& shot) override;
    void compact_text_tab(std::size_t row, std::size_t index);
    // The Source tab's rows of the selected shot, raising side panel requests.
    void shot_source_body(Shot& shot);
    // The draft's own editors (draft_editors.cpp): a title's words typed in its chooser, and
    // its slides in the Slides tab; both close when the draft goes.
    bool draft_words_open() const;
    // Cue parts: no guided-tour step is current, or the tour runs on the current screens.
    bool cue_parts_mode() const;
    void draft_words_editor();
    bool draft_words_being_typed() const;
    void carry_out_draft_editors(const ui::SourceChooserReports& reports);
    void draft_editors_upkeep();
    void close_slides_editor();
    // Build's side panel requests (side_requests_frame.cpp): the record made empty before the
    // side areas and carried out after them.
    void begin_side_requests();
    void carry_out_side_requests();
    // What the side areas ask of Build this frame, carried out with the rest of the record.
    void ask_edit_commit(const SidePanelRequests::EditCommit& commit);
    void ask_picture_items(const RowShot& shot) override;
    void ask_shot_volume(const RowShot& shot, float gain);
    void ask_selection_tool(const ArrangeAction& action);
    void ask_microphone_action(const MicrophoneAction& action);
    void ask_device_list_refresh(std::uint8_t list);
    void ask_live_audio_sources();
    void ask_camera_mic_change(const SidePanelRequests::MicChange& change);
    void ask_camera_mic_remember(const RowShot& shot);

    // The selected shot's Look, Play, Audio and Output tabs (properties_tabs_link.cpp), with what
    // they read of the window and their requests carried out after each tab drew; a Look body
    // already given is drawn under the tab's own rows.
    void properties_tab_bodies(ui::PropertiesBodies& bodies) override;
    // A clicked row's shot made the Build selection (the PiP tab's tall picture, the monitors;
    // row_selection.cpp): the shot the row has staged, or the one the Build's group gives the
    // row, staged into Preview when needed. `box` is the place a pending Library pick goes instead.
    void select_staged_shot_in_row(std::size_t row) override;
    void select_shot_in_row(std::size_t row, std::size_t box = 0) override;

private:
    // The window's neighbours (the window's desk only).
    DeskContext& context() const;
    CuePort& cues() const;
    // The cue being built holds a layout group whose boxes OBS is still making.
    void cue_holds_waiting_group(const ShotId& group);
    TitlePort& title_desk() const;
    LibraryPort& library_desk() const;
    GuestPort& guest_desk() const;
    OnboardingPort& onboarding_desk() const;
    ShowFilePort& show_file_desk() const;
    MainWindowsPort& main_windows_desk() const;
    ObsConnectionPort& obs_connection_desk() const;
    FeedsPort& feeds_desk() const;
    PtzPort& ptz_desk() const;
    AudioPort& sound_desk() const { return *audio_; }

    ui::TabFacts properties_tab_facts(const Shot& shot) const;
    void hide_row(std::size_t row, bool hidden);
    // The shot at (row, index) becomes the selection; the side tab follows a new kind of shot.
    void select_row_shot(std::size_t row, std::size_t index);
    bool valid_shot(std::size_t row, std::size_t shot) const;
    void select_shot(std::size_t row, std::size_t shot);
    void toggle_in_selection(std::size_t row, std::size_t shot);
    void drop_row_from_group(std::size_t row);
    void take_row_off_air(std::size_t row);
    void forget_group(const ShotId& id);
    void add_to_row(std::size_t row);
    void grow_layer(std::size_t row);
    void group_action(const GroupAction& action);
    void delete_group(const ShotId& id);
    void reset_layout();
    void clear_group();
    void move_group_to_row(const ShotId& id, std::size_t row);
    void delete_layer(std::size_t row);
    void rename_layer(std::size_t row, const std::string& name);
    void badge_switch(std::size_t row, std::size_t shot);
    void set_auto_advance(std::size_t row, bool on);
    void drop_dragged(const std::pair<std::size_t, std::size_t>& target);
    // A draft started on the row (a picture row's new shot; the sound and badge rows' own way).
    bool start_draft(std::size_t row);
    void plain_row_request(std::size_t row);
    std::optional<std::size_t> name_band_row_of_person(std::size_t row) const;
    // The side panel's requests that change one shot.
    void kind_chosen(show::SourceType kind);
    void copy_into_media_folder(const DraftOrShot& target);
    void place_draft_by_hand();
    void microphone_action(const MicrophoneAction& action);
    void reset_portrait(const ShotId& id);
    void picture_or_colour(std::size_t row, std::size_t shot, bool solid);
    // A paired microphone chosen or dropped in Properties: the shot's inputs made again with it.
    void change_camera_mic(const SidePanelRequests::MicChange& change);
    void commit_edit(const SidePanelRequests::EditCommit& edit);
    void switch_capture_mode(std::size_t row, std::size_t shot, show::CaptureMode mode);
    void remove_shot_with_report(std::size_t row, std::size_t shot);
    // Takes the shot out of Preview when it stands there; false (and the refusal said) when it is
    // on Program: rebuilding its OBS source would show on air.
    bool clear_for_rebuild(std::size_t row, std::size_t shot, const char* refusal);
    // The shot's OBS inputs made again under the same names, after `change` changed the shot.
    void rebuild_in_obs(std::size_t row, std::size_t shot, const std::function<void(Shot&)>& change);

    BuildState state_;
    ShowModel* model_;
    StagingPort* desk_;
    BuildHooks* hooks_;
    AudioPort* audio_;
    std::optional<BuildNeighbours> window_;
    std::unique_ptr<BuildArea> area_;
};

}  // namespace app
