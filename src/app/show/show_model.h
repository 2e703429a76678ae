#pragma once
// The show in memory: the rows (layers) with their shots, the layout groups, the Preview and
// Program staging of each row, and the state of editing a show that may be on air. Everything
// here runs on the main thread; OBS work goes to a ShotObsPort and never waits.
//
// The operations keep the names under which the rest of the application asks for them (the
// application object forwards to them). The staging and TAKE code owns some neighbouring work
// (pushing the scenes, monitoring, detaching rows from groups, staging): the model asks for it
// through ShowServices, whose defaults do nothing.
#include "app/show/rundown.h"
#include "app/not_available.h"
#include "show_records/live/guest_layouts.h"
#include "show_records/live/layers.h"
#include "show_records/live/layout_group.h"
#include "app/show/obs_port.h"
#include "app/show/shot_pictures.h"
#include "media/media_kind.h"
#include "private_obs/input_kind_candidates.h"
#include "show_records/geometry.h"
#include "show_records/layout_shot.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace app {

// A row's entry in one scene's staging: the shot it shows, or none.
using StagingSlot = std::optional<ShotId>;

// One entry per row, index-aligned with the rows.
struct Staging {
    std::vector<StagingSlot> rows;
    bool holds(const ShotId& id) const;
};

// The Build editor's selection: one shot (kind 1) at a row and index, or nothing.
struct BuildSelection {
    std::uint8_t kind = 0;
    std::size_t row = 0;
    std::size_t shot = 0;
    bool operator==(const BuildSelection&) const = default;
    bool is_shot() const { return kind == 1; }
    static BuildSelection of_shot(std::size_t row, std::size_t shot) { return {1, row, shot}; }
};

// A shot drafted in the Build panel before it is created.
struct ShotDraft {
    Shot shot;
    std::size_t row = 0;
    std::optional<CreateOption> create_option;
    bool kind_chosen = false;
    bool share_camera = false;              // share a camera shot already in the row
    std::optional<ShotId> replaces;         // the shot the new one replaces
    std::optional<std::int32_t> custom_order;  // the custom order it takes over
};

// An item picked in the Library for a box, placed by the operator's next click on a row or box.
struct PendingPick {
    std::string path;
    media::MediaKind kind = media::MediaKind::Video;
};

// Where a chosen or dropped file goes: the draft, one shot (row and index), or nowhere.
struct FileTarget {
    enum class Kind : std::uint8_t { None, Draft, Shot };
    Kind kind = Kind::None;
    std::size_t row = 0;
    std::size_t shot = 0;
    static FileTarget draft() { return {Kind::Draft, 0, 0}; }
    static FileTarget shot_at(std::size_t row, std::size_t shot) { return {Kind::Shot, row, shot}; }
};

struct NamedDevice {
    std::string name;
    std::string id;
    bool operator==(const NamedDevice&) const = default;
};

// The loose form of a device's name that a camera, its microphone and a saved name are matched
// by: trimmed and lower case; a name ending in "(…)" keeps only what the brackets hold (the
// maker's own name in "USB Audio (Logitech BRIO)"); then one trailing " camera", " microphone" or
// " mic" goes, so that "Studio Camera" and "Studio Microphone" share the key "studio".
std::string device_key(std::string_view name);
// The first device whose name has the same device_key, else the first whose identifier has a
// ":"-separated part equal to the name or its key; none for a blank name.
const NamedDevice* find_device_by_name(const std::vector<NamedDevice>& devices, std::string_view name);

// A row's stacking band (0 back .. 6 front) of the rows' OBS items.
enum class StackBand : std::uint8_t {
    Background = 0,
    CustomBehindPeople = 1,
    People = 2,
    CustomInFrontOfPeople = 3,
    Titles = 4,
    CustomInFrontOfTitles = 5,
    OwnRows = 6
};

// The part of a layout a row plays, and whether it is that part's name-band row.
struct RowPart {
    show::LayoutPart part;
    bool name_band = false;
    bool operator==(const RowPart&) const = default;
};

// Where the neighbouring subsystems hook in. The staging defaults do nothing; a default that
// stands in for a subsystem this build lacks says so once in the log and answers "no" or nothing
// (an operator's action also gets a status line), never a pretended success.
class ShowServices {
public:
    virtual ~ShowServices() = default;
    virtual void set_status(const std::string& text, bool error) { (void)text, (void)error; }
    // Staging and TAKE.
    virtual void detach_row_from_layout_groups(std::size_t row) { (void)row; }
    virtual void push_staging_to_obs() {}
    virtual void sync_audio_monitoring() {}
    virtual void stage_shot(std::size_t row, std::size_t index) { (void)row, (void)index; }
    virtual void stage_layout_group(const ShotId& group) { (void)group; }
    virtual void note_released_shots(const std::set<ShotId>& held_before) { (void)held_before; }
    // A shot taken out of its row (its place then), before OBS lets go of it.
    virtual void shot_removed(std::size_t row, std::size_t index, const Shot& shot) { (void)row, (void)index, (void)shot; }
    // The undo step of an automatic group save (kept only while a cue is open): the group as it
    // was, the shots the save released and what the step undoes.
    virtual void set_cue_undo(const LayoutGroup& before, const std::vector<ShotId>& released, const std::string& what) {
        (void)before, (void)released, (void)what;
        note_not_available("Cue undo");
    }
    // Cameras shown through the companion plugin's shared view (PTZ).
    virtual bool shot_uses_shared_view(const Shot& shot) {
        (void)shot;
        note_not_available("The PTZ shared view");
        return false;
    }
    // A guest's solo-view link: the text names a remote guest.
    virtual bool is_solo_link(const std::string& text) {
        (void)text;
        note_not_available("Remote guests' solo links");
        return false;
    }
    // Generated pictures for the copy sent to OBS.
    virtual std::optional<std::string> shot_mask_image(const Shot& shot) {
        (void)shot;
        note_not_available("Mask pictures");
        return std::nullopt;
    }
    virtual std::optional<std::pair<std::string, std::string>> shot_mask_line_image(const Shot& shot) {
        (void)shot;
        note_not_available("Mask line pictures");
        return std::nullopt;
    }
    virtual std::optional<std::string> scroll_page_for(const Shot& shot) {
        (void)shot;
        note_not_available("Scrolling text pages");
        return std::nullopt;
    }
    // Why web pages and scrolling words can't be shown at all (no browser source, and Korvane's
    // own page windows lack what they need); none while they can, or it isn't known yet.
    virtual std::optional<std::string> pages_refusal() { return std::nullopt; }
    virtual void render_lower_third(const Shot& shot, Shot& ready) {
        (void)shot, (void)ready;
        note_not_available("Lower-third pictures");
    }
    // The name under which the current cue already uses each camera source, the given shot
    // (the place being changed) not counted.
    virtual std::map<std::string, std::string> camera_shots_by_device(const ShotId& leaving_out) {
        (void)leaving_out;
        note_not_available("Cues");
        return {};
    }
    // No longer called: the model re-places following name bands itself
    // (ShowModel::sync_following_name_bands).
    virtual void sync_following_name_bands(const Shot& person) { (void)person; }
    // Guest layouts: a row taken out of Preview (only while OBS is connected; whether anything
    // changed), both scenes' stacking sent again, the rows panel showing every row, and the
    // layout recorded as the show's.
    virtual bool unstage_preview_row(std::size_t row) { (void)row; return false; }
    virtual void restack_scenes() {}
    // The OBS inputs earlier staging left to remove later are removed now (the list emptied).
    virtual void remove_retired_inputs() {}
    // A row taken out of Preview while it holds a shot on Program: the next TAKE leaves it dark.
    virtual void leave_dark_at_take(std::size_t row) { (void)row; }
    virtual void show_all_rows() { note_not_available("The rows panel"); }
    // A layout just made the show's (ShowModel::record_show_layout): the Build desk gives it a
    // layout group unless one is already on its way.
    virtual void set_show_layout(std::size_t layout) { (void)layout; }
    // Box content: the show's lower-third picture, and the end of a pick of content for a box.
    virtual std::filesystem::path lower_third_picture_path() {
        note_not_available("The show's lower-third picture");
        return {};
    }
    virtual void box_pick_done() { note_not_available("Picking box content"); }
    // Whether the shot is in a saved pre-edit copy of a layout group (its bands stay put).
    virtual bool in_pre_edit_group_copies(const ShotId& shot) { (void)shot; return false; }
    // Whether the group's picks are on Program (the staging code knows).
    virtual bool layout_group_on_program(const ShotId& group) { (void)group; return false; }
    // Files for shots: a text file's words go to the Text tab; a media file's display name from
    // the media indexes (the readable file stem without them).
    virtual void load_words_into_text_tab(const std::string& path) {
        (void)path;
        refuse_action("The Text tab");
    }
    virtual std::string media_display_name(const std::string& path);
    // The one-shot request to go back to the Live guest looks tab, handled (and cleared);
    // whether the live guests are up.
    virtual bool follow_return_to_looks() {
        note_not_available("Live guest looks");
        return false;
    }
    // The Library and box content.
    virtual void sync_library_selection(const std::optional<std::string>& path) {
        (void)path;
        note_not_available("The Library");
    }
    virtual void assign_box_content(std::size_t row, std::size_t shot, const std::string& path) {
        (void)row, (void)shot, (void)path;
        refuse_action("Box content");
    }
    virtual void set_shot_media(std::size_t row, std::size_t shot, const std::string& path) {
        (void)row, (void)shot, (void)path;
        refuse_action("Changing a shot's media");
    }
    virtual void add_sound_or_badge_slot(std::size_t row) {
        (void)row;
        refuse_action("Sound and badge slots");
    }

protected:
    // An operator's action that needs a missing subsystem: the log once, the status line each time.
    void refuse_action(std::string_view what) {
        note_not_available(what);
        set_status(not_available_text(what), true);
    }
};

class ShowModel {
    // The show's content: changed only by the operations below, each of which moves the revision.
    std::vector<Layer> layers_;
    std::vector<LayoutGroup> layout_groups_;
    std::vector<Rundown> rundowns_;
    // Drawn from one count for all models, so equal revisions mean the same model unchanged.
    std::uint64_t revision_ = next_revision();
    static std::uint64_t next_revision();

public:
    ShowModel(ShotObsPort& obs, ShowServices& services);
    // The read-only views below refer to this object's own storage: a copy would read another's.
    ShowModel(const ShowModel&) = delete;
    ShowModel& operator=(const ShowModel&) = delete;

    // ---- the show's content, read-only: the rows with their shots, the groups, the cues --
    // Views under the names every reader uses; a write goes through an operation of the model,
    // so revision() knows of every change.
    const std::vector<Layer>& layers = layers_;
    const std::vector<LayoutGroup>& layout_groups = layout_groups_;
    const std::vector<Rundown>& rundowns = rundowns_;
    // Moves on every change of the rows, shots, groups or cues (never on a read or a no-op):
    // whoever keeps something made from the content knows from it when to look again.
    std::uint64_t revision() const { return revision_; }

    // ---- staging: the shot each row shows in Preview and on Program ---------------------
    const Staging& preview() const { return preview_; }
    const Staging& program() const { return program_; }
    // The row shows the shot (none: nothing) in Preview, on Program; a row the staging doesn't
    // reach is left alone.
    void put_in_preview(std::size_t row, StagingSlot shot);
    void put_on_program(std::size_t row, StagingSlot shot);
    // Preview, Program staged anew as a whole, one entry per row.
    void restage_preview(std::vector<StagingSlot> rows) { preview_.rows = std::move(rows); }
    void restage_program(std::vector<StagingSlot> rows) { program_.rows = std::move(rows); }
    // The rundown shown (its index).
    std::size_t active_rundown() const { return active_rundown_; }
    void show_rundown(std::size_t index) { active_rundown_ = index; }
    // The first of the six name-band rows, when the show has them.
    const std::optional<std::size_t>& structure_start() const { return structure_start_; }
    void place_structure_at(std::optional<std::size_t> first_row) { structure_start_ = first_row; }
    // Per group, the rows whose part is on standby.
    const std::map<ShotId, std::set<std::size_t>>& parked_rows() const { return parked_rows_; }
    void park_row(const ShotId& group, std::size_t row) { parked_rows_[group].insert(row); }
    // The row's part is back from standby (the group keeps its entry, even when empty).
    void unpark_row(const ShotId& group, std::size_t row);
    // None of the group's parts is on standby any more.
    void unpark_group(const ShotId& group) { parked_rows_.erase(group); }

    // ---- state (public: the application and the staging code read and change it) -------
    // The Build editor's selection: one shot, or nothing.
    const BuildSelection& selection() const { return selection_; }
    void select_shot(std::size_t row, std::size_t shot) { selection_ = BuildSelection::of_shot(row, shot); }
    void clear_selection() { selection_ = {}; }
    // A selection kept aside (a shot, or nothing) made the selection again.
    void restore_selection(const BuildSelection& kept) { selection_ = kept; }
    // The layout group the Build editor works on, pinned until another is pinned or the pin goes.
    const std::optional<ShotId>& pinned_group() const { return pinned_group_; }
    void pin_group(const ShotId& group) { pinned_group_ = group; }
    void unpin_group() { pinned_group_.reset(); }
    // The pin goes back to a group pinned earlier (none: nothing is pinned).
    void restore_pin(std::optional<ShotId> group) { pinned_group_ = std::move(group); }
    // While a group or cue is staged row by row: the rows' own staging leaves the pinned group be.
    bool staging_in_progress() const { return staging_in_progress_; }
    void set_staging_in_progress(bool staging) { staging_in_progress_ = staging; }
    // The setting of the same name.
    bool new_parts_in_portrait() const { return new_parts_in_portrait_; }
    void set_new_parts_in_portrait(bool portrait) { new_parts_in_portrait_ = portrait; }

    // Editing shots that may be on air: the copy that stands in for each live shot edited, the
    // shot whose properties are open as it was before the edit, and the look Program keeps for
    // a shot until the next TAKE.
    const std::map<ShotId, ShotId>& on_air_copies() const { return on_air_copies_; }
    const std::optional<Shot>& edit_snapshot() const { return edit_snapshot_; }
    const std::optional<ShotId>& edit_snapshot_of() const { return edit_snapshot_of_; }
    const std::map<ShotId, show::Placement>& held_program_looks() const { return held_program_looks_; }
    // The shot's properties opened: its state before the edit.
    void keep_edit_snapshot(const Shot& shot);
    void drop_edit_snapshot();
    // A copy took over a live shot for an edit: the live one leaves the show once off the air.
    void supersede_on_air(const ShotId& live, const ShotId& copy);
    // After a TAKE a copy stands in only while its live shot is on Program and it is not.
    void prune_on_air_copies();
    void hold_program_look(const ShotId& id, const show::Placement& look) { held_program_looks_[id] = look; }
    void drop_held_program_look(const ShotId& id) { held_program_looks_.erase(id); }

    // What waits for OBS to report a shot (or every shot of a group) made: staging it, staging
    // it again, the staging its slot change asks for, sending it again.
    const std::set<ShotId>& stage_when_created() const { return stage_when_created_; }
    // A shot of the show waits for OBS before Preview shows it: an on-air shot's copy in the
    // shot's place, or a part's new shot in its group.
    bool preview_shot_waits() const;
    const std::set<ShotId>& restage_when_created() const { return restage_when_created_; }
    const std::set<ShotId>& slot_changes_when_created() const { return slot_changes_when_created_; }
    const std::set<ShotId>& refresh_when_created() const { return refresh_when_created_; }
    const std::optional<ShotId>& group_to_stage_when_created() const { return group_to_stage_when_created_; }
    const std::optional<ShotId>& group_to_restage_when_created() const { return group_to_restage_when_created_; }
    void stage_once_created(const ShotId& id) { stage_when_created_.insert(id); }
    void restage_once_created(const ShotId& id) { restage_when_created_.insert(id); }
    void change_slot_once_created(const ShotId& id) { slot_changes_when_created_.insert(id); }
    void refresh_once_created(const ShotId& id) { refresh_when_created_.insert(id); }
    void stage_group_once_created(const ShotId& group) { group_to_stage_when_created_ = group; }
    void restage_group_once_created(const ShotId& group) { group_to_restage_when_created_ = group; }
    // Each takes the shot's wait away; whether it waited.
    bool take_stage_when_created(const ShotId& id) { return stage_when_created_.erase(id) > 0; }
    bool take_restage_when_created(const ShotId& id) { return restage_when_created_.erase(id) > 0; }
    bool take_slot_change_when_created(const ShotId& id) { return slot_changes_when_created_.erase(id) > 0; }
    bool take_refresh_when_created(const ShotId& id) { return refresh_when_created_.erase(id) > 0; }
    void clear_group_to_stage_when_created() { group_to_stage_when_created_.reset(); }
    std::optional<ShotId> take_group_to_restage_when_created() { return std::exchange(group_to_restage_when_created_, std::nullopt); }
    // A shot OBS refused: nothing waits for it to be made any more.
    void stop_waiting_for(const ShotId& id);

    // Shots let go of (by a group, or superseded by a copy): each leaves the show once it is off
    // the air, unless something holds it again.
    const std::set<ShotId>& released_shots() const { return released_shots_; }
    // Shots made by putting a camera, feed or guest into a slot: a group that lets one go lets
    // it leave the show even from a guest or plain row.
    const std::set<ShotId>& slot_made_shots() const { return slot_made_shots_; }
    const std::set<ShotId>& superseded_shots() const { return superseded_shots_; }
    void release_shots(const std::vector<ShotId>& ids) { released_shots_.insert(ids.begin(), ids.end()); }
    void mark_slot_made(const ShotId& id) { slot_made_shots_.insert(id); }
    // A released shot stays in the show after all.
    void keep_released_shot(const ShotId& id) { released_shots_.erase(id); }
    // A released shot no longer in the show.
    void forget_released_shot(const ShotId& id);
    // A released shot about to be removed: nothing of the on-air bookkeeping names it any more.
    void forget_removed_shot(const ShotId& id);
    // The shot the Text tab edits (row and index), when it edits one.
    const std::optional<std::pair<std::size_t, std::size_t>>& text_tab_target() const { return text_tab_target_; }
    void point_text_tab_at(std::size_t row, std::size_t shot) { text_tab_target_ = std::pair{row, shot}; }
    void clear_text_tab_target() { text_tab_target_.reset(); }
    // Changes sent to OBS for shots on air and not answered yet, by when they were sent.
    const std::map<ShotId, std::chrono::steady_clock::time_point>& pending_shot_updates() const {
        return pending_shot_updates_;
    }
    void note_update_sent(const ShotId& id, std::chrono::steady_clock::time_point at) { pending_shot_updates_[id] = at; }
    // OBS answered the shot's change: whether one was waiting.
    bool take_update_answer(const ShotId& id) { return pending_shot_updates_.erase(id) > 0; }
    // Changes sent at or before `cutoff` are given up on.
    void give_up_updates_sent_by(std::chrono::steady_clock::time_point cutoff);
    // What OBS told of the shots' sources: each one's size, and the latest still of each input.
    const std::map<ShotId, std::pair<std::uint32_t, std::uint32_t>>& known_source_sizes() const {
        return known_source_sizes_;
    }
    void note_source_size(const ShotId& id, std::pair<std::uint32_t, std::uint32_t> size) { known_source_sizes_[id] = size; }
    const InputStills& input_stills() const { return input_stills_; }
    void take_still(const std::string& input, obs::StillPicture picture) { input_stills_.set(input, std::move(picture)); }
    void drop_still(const std::string& input) { input_stills_.remove(input); }

    // Levels and monitoring: the two buses' levels, the AUDIO rows' background level (linear)
    // and whether the monitor speaker plays Preview instead of Program.
    float program_level_db() const { return program_level_db_; }
    float preview_level_db() const { return preview_level_db_; }
    float background_level() const { return background_level_; }
    bool monitoring_off() const { return monitoring_off_; }
    void set_program_level_db(float db) { program_level_db_ = db; }
    void set_preview_level_db(float db) { preview_level_db_ = db; }
    void set_background_level(float level) { background_level_ = level; }
    void set_monitoring_off(bool off) { monitoring_off_ = off; }

    // New shots: the one drafted in the Build panel, if any.
    const std::optional<ShotDraft>& shot_draft() const { return shot_draft_; }
    // A new draft, in place of any earlier one.
    void start_draft(ShotDraft draft) { shot_draft_ = std::move(draft); }
    void drop_draft() { shot_draft_.reset(); }
    // The draft (or only its shot) replaced by an edited copy; without a draft, nothing.
    void update_draft(ShotDraft draft) {
        if (shot_draft_) shot_draft_ = std::move(draft);
    }
    void update_draft_shot(Shot shot) {
        if (shot_draft_) shot_draft_->shot = std::move(shot);
    }
    // The operator chose the kind of shot the draft makes.
    void choose_draft_kind(show::SourceType kind) {
        if (!shot_draft_) return;
        shot_draft_->shot.source_type = kind;
        shot_draft_->kind_chosen = true;
    }
    // The devices OBS listed (none until it answers), the microphone remembered for each camera
    // source (none pairs the camera with no microphone) and the cameras waiting for theirs.
    const std::map<std::string, std::optional<std::string>>& camera_microphones() const { return camera_microphones_; }
    const std::optional<std::vector<NamedDevice>>& audio_inputs() const { return audio_inputs_; }
    const std::optional<std::vector<NamedDevice>>& camera_devices() const { return camera_devices_; }
    const std::optional<std::vector<NamedDevice>>& ndi_sources() const { return ndi_sources_; }
    const std::vector<std::pair<ShotId, std::string>>& pending_mic_pairings() const { return pending_mic_pairings_; }
    void load_camera_microphones(std::map<std::string, std::optional<std::string>> remembered) {
        camera_microphones_ = std::move(remembered);
    }
    void remember_camera_microphone(const std::string& camera, const std::optional<std::string>& microphone) {
        camera_microphones_[camera] = microphone;
    }
    // A Library item waiting to be placed by the operator's next click on a row or box.
    const std::optional<PendingPick>& pending_pick() const { return pending_pick_; }
    void pick_for_placing(PendingPick pick) { pending_pick_ = std::move(pick); }
    void drop_pending_pick() { pending_pick_.reset(); }
    // While a click puts the pending pick into a box: filling the box ends the pick.
    bool box_pick_pending() const { return box_pick_pending_; }
    // Whether a box pick was pending: it ends here.
    bool take_box_pick_pending() { return std::exchange(box_pick_pending_, false); }
    // Show's Build tab gave way to the tab of a newly selected shot's kind: once a source is
    // chosen for it, the side panel goes back (once).
    bool return_to_looks() const { return return_to_looks_; }
    void return_to_looks_once_chosen() { return_to_looks_ = true; }
    bool take_return_to_looks() { return std::exchange(return_to_looks_, false); }
    void drop_return_to_looks() { return_to_looks_ = false; }
    // Shots whose source size was asked of OBS.
    const std::set<ShotId>& asked_source_sizes() const { return asked_source_sizes_; }
    // Whether to ask OBS for the shot's source size now: not known and not asked yet (it counts
    // as asked from here on).
    bool ask_source_size_once(const ShotId& id);

    // Whether the show was changed since the program started, and when it last was.
    bool show_changed() const { return show_changed_; }
    std::chrono::steady_clock::time_point show_changed_at() const { return show_changed_at_; }
    void mark_changed();

    // What the operator has made since the program started, counted by the command that makes
    // it (the guided tour waits for these); opening a show, an undo or the tour's Back count
    // nothing, as they make nothing new.
    struct Additions {
        std::uint64_t groups = 0;  // layout groups made
        std::uint64_t parts = 0;   // parts filled: a new shot, a source put in a slot, a file in a box
        std::uint64_t titles = 0;  // title shots added
    };
    const Additions& added() const { return added_; }
    // One shot the operator put into a part: a part filled, and a title added when it is one.
    void count_part_filled(const Shot& shot);
    void count_group_made() { ++added_.groups; }
    // A part filled by what its own shot now shows (a picture put into its box).
    void count_part_refilled() { ++added_.parts; }
    void count_title_added() { ++added_.titles; }

    // ---- changing the content (each moves the revision, unless it changes nothing) ------
    // A shot or a row replaced by an edited copy; a position that names nothing is left alone.
    void update_shot(std::size_t row, std::size_t index, Shot shot);
    // The same by the shot's id (no shot with it: nothing).
    void update_shot(Shot shot);
    void update_layer(std::size_t row, Layer layer);
    // Every row replaced by an edited copy of the rows, as many as there are: the staging stays.
    void update_layers(std::vector<Layer> rows);
    // The rows past the first `count` go, with their staging entries; nothing else changes.
    void truncate_layers(std::size_t count);
    // Each row's place among the sound channels, index-aligned with the rows.
    void set_audio_ranks(const std::vector<std::uint64_t>& ranks);
    // A shot added at the end of a row (which must exist); its index.
    std::size_t add_shot(std::size_t row, Shot shot);
    // A group replaced by an edited copy of the same id (none with that id: nothing).
    void update_group(LayoutGroup group);
    void add_group(LayoutGroup group);
    void remove_group(const ShotId& id);
    void set_layout_groups(std::vector<LayoutGroup> groups);
    // A rundown (its cues) replaced by an edited copy; added; removed.
    void update_rundown(std::size_t index, Rundown rundown);
    void add_rundown(Rundown rundown);
    void remove_rundown(std::size_t index);
    void set_rundowns(std::vector<Rundown> rundowns);

    // ---- lookups ------------------------------------------------------------------------
    std::optional<std::pair<std::size_t, std::size_t>> find_shot(const ShotId& id) const;
    const Shot* shot_by_id(const ShotId& id) const;
    // The first shot of the row with the id; a frame asks this of every row's staged shots.
    std::optional<std::size_t> shot_index_in_row(std::size_t row, const ShotId& id) const;
    const Shot* shot_in_row(std::size_t row, const ShotId& id) const;
    bool is_on_air(const ShotId& id) const { return program_.holds(id); }
    bool is_in_preview(const ShotId& id) const { return preview_.holds(id); }
    const LayoutGroup* group_by_id(const ShotId& id) const;
    // The id of the shot at a position (none when the position names nothing).
    std::optional<ShotId> shot_id_at(std::size_t row, std::size_t shot) const;
    // The shots staged in Program (else Preview), in row order, that OBS has not placed in the
    // scene of `side` yet, leaving out those in `skip`.
    std::vector<ShotId> staged_shots_except(bool program, const std::set<ShotId>& skip, SceneSide side) const;
    // Every shot id of the show, for drawing ids whose short form is free.
    std::vector<ShotId> all_shot_ids() const;
    // Sends the shot's sources to OBS again in both show scenes; a shot OBS has not made yet is
    // sent once it reports it made.
    void refresh_shot_in_obs(const ShotId& id);
    // The name the first name band that follows the shot gives it, else its own name.
    std::string linked_shot_names(const Shot& shot) const;
    // The rectangles of the placements of the shots at (row, index), in order, at the canvas size.
    std::vector<show::NormRect> selection_rects(const std::vector<std::pair<std::size_t, std::size_t>>& parts,
                                                float width, float height) const;

    // ---- rows (layer structure) -----------------------------------------------------------
    static std::vector<Layer> default_layers();
    // Replaces the rows with the given ones and makes stagings match (every entry empty).
    void set_layers(std::vector<Layer> rows);
    void push_layer();
    // A row added at the end as given, with its staging entries.
    void add_layer(Layer row);
    // The first plain, empty row (no role, no OBS group, no shots, not the audio or badge row);
    // with none, a new row is added at the end.
    std::size_t first_plain_layer();
    void add_audio_layer();
    void add_badge_layer();
    std::size_t add_custom_part_layer(std::uint32_t number);
    void ensure_custom_layers(std::optional<ShotId> focused_group = std::nullopt);
    std::vector<std::size_t> custom_part_layers(std::uint32_t number) const;
    std::vector<std::size_t> badge_rows() const;
    // 0 plain, 1 audio, 2 badge, 3 a row with a role or a group.
    std::uint8_t row_kind(std::size_t row) const;
    void delete_layer(std::size_t row);
    void empty_layer(std::size_t row);
    std::optional<RowPart> layer_layout_part(std::size_t row) const;
    std::optional<std::string> layer_tag(std::size_t row) const;
    std::optional<std::size_t> staged_shot_index(std::size_t row) const;

    // ---- shots: names, copies, removal, moves -------------------------------------------
    std::string unique_shot_name(std::string_view base) const;
    Shot copy_shot(const Shot& shot) const;
    std::optional<std::size_t> duplicate_shot(std::size_t row, std::size_t index);
    std::vector<std::string> remove_shot(std::size_t row, std::size_t index);
    void remove_shot_from_obs(const Shot& shot);
    // Every shot of these rows, as one run of removals.
    void remove_shots_from_obs(const std::vector<Layer>& rows);
    // Every OBS input the show's shots use: main and background inputs, and the two view inputs
    // of a camera shown through the shared view. Sweeps of leftover shot inputs keep these.
    std::vector<std::string> inputs_in_obs() const;
    void move_shot_to_layer(std::size_t from_row, std::size_t index, std::size_t to_row, std::size_t position);
    std::vector<std::pair<std::size_t, std::size_t>> shots_sharing_input(const Shot& shot) const;
    void sync_shared_input_shots(const Shot& shot);
    // The first backing picture of the name band of the given person.
    std::optional<std::pair<std::size_t, std::size_t>> backing_shot_of(const ShotId& person) const;
    // Shares the input of another shot with the same kind and source (cameras and guests).
    bool share_input_with_same_source(Shot& shot);

    // ---- layout groups ------------------------------------------------------------------
    std::string unique_group_name(std::string_view base) const;
    std::uint32_t selected_group_row(std::optional<ShotId> focused_group = std::nullopt) const;
    std::optional<ShotId> selected_group(std::optional<ShotId> focused_group = std::nullopt) const;
    std::optional<std::size_t> group_part_shot_index(std::optional<ShotId> group, std::size_t row) const;
    bool pinned_group_fills_row(std::size_t row) const;
    void set_group_part_shot(std::size_t row, const ShotId& shot);
    void make_layer_a_group(std::size_t row);
    void duplicate_layout_group(const ShotId& group, std::size_t row);
    bool part_on_standby(std::size_t row) const;
    // The first custom row of the selected group's number whose part holds no shot.
    std::optional<std::size_t> first_unfilled_row_layer(std::optional<ShotId> focused_group = std::nullopt) const;
    // A copy of the pinned group when it may be reset or cleared (the refusals go to the status line).
    std::optional<LayoutGroup> pinned_group_for_change();
    // Asks OBS once per shot for the source sizes of the shots the Build and monitor pictures show.
    void push_group_transforms(std::optional<ShotId> focused_group = std::nullopt);

    // ---- the OBS-ready form and held Program looks --------------------------------------
    // `position`: its place in its row, when the caller walks the rows (else it is looked up).
    Shot shot_for_obs(const Shot& shot, std::optional<std::size_t> position = std::nullopt) const;
    // The linear OBS volume a shot of the given own volume has now: Program's bus level (and the
    // background level on audio rows) on air, else Preview's bus level when staged there.
    float staged_shot_level(const ShotId& id, float volume) const;
    std::vector<SceneSide> sides_for_shot_update(const Shot& shot, bool drop_held);
    void push_on_air_placement(const Shot& shot, const show::Placement& held);
    // The status line's "… not sent to OBS: …" when OBS can't draw the shot's words; none when it can.
    std::optional<std::string> words_not_sent(const Shot& shot) const;

    // ---- edits of shots that may be on air ----------------------------------------------
    bool route_on_air_edit(const Shot& edited);
    void commit_shot_edit(const Shot& edited);
    void push_shot(const Shot& shot);
    void apply_shot_change(const Shot& shot, bool sync);
    bool guard_camera_change_on_air(const ShotId& id);
    // The part of the canvas where the shot's picture shows (its box, narrowed to its mask).
    show::NormRect shot_visible_rect(const Shot& shot) const;

    // ---- new shots and sources ----------------------------------------------------------
    void commit_draft_shot();
    // Whether the slot changed, and the new shot's id.
    std::pair<bool, std::optional<ShotId>> set_slot_source(std::size_t row, std::size_t index,
                                                          show::SourceType kind, const std::string& source,
                                                          const std::string& display_name);
    void pair_camera_microphone(Shot& shot, const std::string& camera_name);
    // A device list OBS reported: the cameras or the microphones (other roles are not the
    // model's), the device names of the shots that use them, and the waiting microphone pairings.
    void take_device_list(obs::InputRole role, std::vector<NamedDevice> devices);
    // Copies a camera shot's microphone to the shots of the same camera input and sends the shot.
    void share_camera_mic(const Shot& camera);
    // Puts a chosen or dropped file into the target; returns whether the live guests are up.
    bool attach_file_to_shot(FileTarget target, const std::string& path);
    // Places the pending Library pick into a shot box (target kind 1) or the row's sound or badge slot.
    void place_pending_pick(std::size_t row, std::uint8_t target_kind, std::size_t index);

    // ---- guest layouts and person name bands -------------------------------------------
    // The show's layout, the layouts used lately, the boxes of the last one applied, and the
    // Apply Layout window's state.
    const GuestLayoutState& guest_layout() const { return guest_layout_; }
    // The side along which new PiP layouts line up their guests' boxes.
    void set_pip_orientation(show::PipOrientation side) { guest_layout_.pip_orientation = side; }
    // The show has no layout of its own (its layout is none of the built-in ones).
    void forget_show_layout() { guest_layout_.current.reset(); }
    // The automatic name now recorded for a name-band row's overlay.
    void rename_overlay_row(std::size_t band_row, const std::string& name);
    // The Apply Layout window: opened (for the PiP side), opened to ask which guests the layout
    // shows (those ticked first), the guests ticked since, the question dropped (the layout and
    // the ticks), and the window closed.
    void open_apply_layout() { guest_layout_.apply_layout_open = true; }
    void ask_guests_for_layout(std::size_t index, std::vector<std::uint32_t> ticked);
    void tick_layout_guests(std::vector<std::uint32_t> ticked) { guest_layout_.picked_guests = std::move(ticked); }
    void drop_layout_question();
    void close_apply_layout();
    // While a show opens its layout is re-applied and nothing goes to OBS.
    bool opening_show() const { return opening_show_; }
    // Whether a layout group or cue was staged since the start.
    bool group_or_cue_staged() const { return group_or_cue_staged_; }
    void note_group_or_cue_staged() { group_or_cue_staged_ = true; }
    // Following band -> the picture source last sent.
    const std::map<ShotId, std::string>& band_sources() const { return band_sources_; }
    void note_band_source(const ShotId& band, std::string source) { band_sources_[band] = std::move(source); }

    void ensure_layer_count(std::size_t count);
    // The person row of a role (and whether it was just made); none for a guest number
    // outside 1..4.
    std::optional<std::pair<std::size_t, bool>> find_or_add_role_layer(const show::LayerRole& role);
    // The name-band row of a person row, made when missing; none for a guest number outside 1..4.
    std::optional<std::size_t> ensure_name_band_row(const show::LayerRole& role, std::size_t person_row);
    // The name-band row of a role, when the structure has it.
    std::optional<std::size_t> name_band_row_of(const show::LayerRole& role) const;
    // For a row of the structure's six (Host, Guest 1 to 4, Screen Share), the row of the person
    // layer it stands for and that layer's default placement; none outside the structure or when
    // the show has no such person layer.
    std::optional<std::size_t> structure_person_row(std::size_t row) const;
    std::optional<show::Placement> structure_layer_placement(std::size_t row) const;
    void apply_guest_layout(const GuestLayout& layout, std::optional<std::vector<std::uint32_t>> guests = std::nullopt);
    void apply_guest_layout_by_index(std::size_t index);
    // The table's layout applied and made the show's layout, with no questions asked.
    void apply_chosen_guest_layout(std::size_t index, std::optional<std::vector<std::uint32_t>> guests = std::nullopt);
    std::optional<std::size_t> guest_layout_for_count() const;
    // The layout becomes the show's and the most recently used one; the services then give it
    // its layout group.
    void record_show_layout(std::size_t index);
    // An opened show's own layout made current again: its rows and boxes as the layout lays them
    // out, while every row keeps the role, priority and default place and every shot the place
    // the show was saved with.
    void restore_guest_layout(std::size_t index);
    void place_person_name_bands(std::size_t row, const show::Placement& box, bool force);
    void sync_following_name_bands(const Shot& person);
    // Where a band sits under the person its band_of names; none when there is no such person.
    std::optional<show::Placement> name_band_placement(const Shot& band) const;
    // Re-places a band under its person; the new placement only when it moved.
    std::optional<show::Placement> follow_band(Shot& band) const;
    // A band's text size once it sits `at`: never more than 80 % of the band's height on the
    // canvas (at least 8), held within 8 and 400.
    std::uint32_t band_text_size(std::uint32_t size, const show::Placement& at) const;
    // After a show opens: where its name-band rows begin, each group's name band naming the
    // part's shot again, and the bands that follow a person placed under them.
    void settle_name_bands_after_open();

    // Everything that named `from` (group parts and bands, cue picks, following bands) names `to`.
    void point_at(const ShotId& from, const ShotId& to);
    // Only the name bands that follow `from`; only the group parts that show it.
    void point_bands_at(const ShotId& from, const ShotId& to);
    void point_group_parts_at(const ShotId& from, const ShotId& to);

    ShotObsPort& obs() { return *obs_; }
    const ShotObsPort& obs() const { return *obs_; }
    ShowServices& services() { return *services_; }

private:
    // The content for the model's own operations to change: asking for it counts as a change.
    std::vector<Layer>& edit_layers() { revision_ = next_revision(); return layers_; }
    std::vector<LayoutGroup>& edit_groups() { revision_ = next_revision(); return layout_groups_; }
    std::vector<Rundown>& edit_rundowns() { revision_ = next_revision(); return rundowns_; }
    Shot* edit_shot_by_id(const ShotId& id);
    LayoutGroup* edit_group_by_id(const ShotId& id);

    void status(const std::string& text, bool error = false) { services_->set_status(text, error); }
    void append_staging_row();
    void erase_staging_row(std::size_t row);
    ShotId new_shot_id() const;

    ShotObsPort* obs_;
    ShowServices* services_;

    Staging preview_;
    Staging program_;
    std::size_t active_rundown_ = 0;
    std::optional<std::size_t> structure_start_;
    std::map<ShotId, std::set<std::size_t>> parked_rows_;

    std::set<ShotId> stage_when_created_;
    std::set<ShotId> restage_when_created_;
    std::set<ShotId> slot_changes_when_created_;
    std::set<ShotId> refresh_when_created_;
    std::optional<ShotId> group_to_stage_when_created_;
    std::optional<ShotId> group_to_restage_when_created_;

    std::map<ShotId, ShotId> on_air_copies_;
    std::optional<Shot> edit_snapshot_;
    std::optional<ShotId> edit_snapshot_of_;
    std::map<ShotId, show::Placement> held_program_looks_;
    std::set<ShotId> released_shots_;
    std::set<ShotId> slot_made_shots_;
    std::set<ShotId> superseded_shots_;
    std::optional<std::pair<std::size_t, std::size_t>> text_tab_target_;
    std::map<ShotId, std::chrono::steady_clock::time_point> pending_shot_updates_;
    std::set<ShotId> asked_source_sizes_;
    std::map<ShotId, std::string> band_sources_;

    float program_level_db_ = 0.0f;
    float preview_level_db_ = 0.0f;
    float background_level_ = 1.0f;
    bool monitoring_off_ = false;

    BuildSelection selection_;
    std::optional<ShotId> pinned_group_;
    std::optional<ShotDraft> shot_draft_;
    GuestLayoutState guest_layout_;
    bool opening_show_ = false;
    bool group_or_cue_staged_ = false;

    std::optional<PendingPick> pending_pick_;
    bool box_pick_pending_ = false;
    bool return_to_looks_ = false;
    Additions added_;
    bool staging_in_progress_ = false;
    bool new_parts_in_portrait_ = true;
    std::map<ShotId, std::pair<std::uint32_t, std::uint32_t>> known_source_sizes_;
    InputStills input_stills_;
    bool show_changed_ = false;
    std::chrono::steady_clock::time_point show_changed_at_{};
    std::map<std::string, std::optional<std::string>> camera_microphones_;  // camera source -> mic id
    std::optional<std::vector<NamedDevice>> audio_inputs_;
    std::optional<std::vector<NamedDevice>> camera_devices_;  // name and source
    std::optional<std::vector<NamedDevice>> ndi_sources_;     // name and source, as OBS lists them
    std::vector<std::pair<ShotId, std::string>> pending_mic_pairings_;

    // Where each shot is (its first place), kept for the revision it was made at so look-ups
    // don't scan the rows. A place is checked against the rows before it is trusted, and a miss
    // is scanned for, so an index left behind by a change can cost time but never give a wrong
    // answer.
    mutable std::unordered_map<ShotId, std::pair<std::size_t, std::size_t>> shot_places_;
    mutable std::uint64_t shot_places_revision_ = 0;
    const std::pair<std::size_t, std::size_t>* indexed_place(const ShotId& id) const;
};

// ---- pure helpers ---------------------------------------------------------------------------

// The band of a row, or of one of its shots (only "Show Custom" rows look at the shot).
StackBand layer_stack_band(const Layer& row, const Shot* shot);

// The two lines shown for a shot in a layout box or tile.
struct BoxCaption {
    std::string title;
    std::string detail;
    bool placeholder = false;
    bool operator==(const BoxCaption&) const = default;
};
BoxCaption box_caption(const Shot& shot, std::string_view base, std::optional<std::string_view> band_text);
// The first name band that follows the person (its backing picture is no band), and where it is.
const Shot* following_band(const ShowModel& model, const ShotId& person, std::pair<std::size_t, std::size_t>* at = nullptr);
// A band's words: its own text, else its name.
std::string band_words(const Shot& band);
// The box caption of a layout part's shot, with the words of the name band that follows it.
BoxCaption part_caption(const ShowModel& model, const Shot& shot, std::string_view base);

// Unique names: `base` when `taken` says it is free, else the first free "{stem} {n}", where a
// base ending in a space and a decimal number (an optional "+", fitting 32 bits) counts on from
// that number. Counting stops at the 32-bit limit and starts the stem again at 2.
std::string unique_name(std::string_view base, const std::function<bool(std::string_view)>& taken);

namespace layout_shot {
std::set<ShotId> shot_ids_in_use(const std::vector<LayoutGroup>& groups);
std::map<ShotId, std::vector<std::size_t>> groups_holding_shots(const std::vector<LayoutGroup>& groups);
std::vector<std::pair<std::size_t, std::size_t>> unused_shots(const std::vector<Layer>& rows,
                                                              const std::vector<LayoutGroup>& groups);
void remove_from_order(std::vector<show::LayoutPart>& order, const show::LayoutPart& part);
// Every part holding the id as its shot or banner lets go; the names of the groups changed.
std::vector<std::string> release_shot(std::vector<LayoutGroup>& groups, const ShotId& id);
// Copies each template part's arrangement into the group's part of that identity (appended
// empty when missing); the parts' shots and bands stay, other parts are untouched.
void apply_template(const show::LayoutTemplate& layout, LayoutGroup& group);
// Removes custom part `number` (1 = Custom) from every group; higher numbers move down one.
void remove_custom_part(std::vector<LayoutGroup>& groups, std::uint32_t number);
// The custom part number of a part: 1 for Custom, n for CustomN n, none for other parts.
std::optional<std::uint32_t> custom_number(const show::LayoutPart& part);
}  // namespace layout_shot

}  // namespace app
