#pragma once
// The guest room and Live guests in the window: who the guest service lists and who waits, the
// director pages and their windows, admitting, placing, kicking and renaming guests, the live
// stage of each guest with the host, the invite window, the Guests tab and the run-of-show panel.
// What only the rest of the window knows (Build, the tour, the textures, OBS's reports) it asks
// of GuestHooks; staging and the cues are their desks'.
//
//     app::GuestDesk guests(context, show, staging, cues, show_files, library, feeds, room, staging_obs,
//                           std::move(guest_hooks));
//     guests.guest_room_upkeep();  // every frame
//     guests.guests_tab();
#include "app/app_state.h"
#include "app/desk_hooks/guest_port.h"
#include "app/desk_hooks/guest_room_state.h"
#include "app/desk_hooks/live_guests.h"
#include "app/show/kept_for_revision.h"
#include "show_records/live/shot_id.h"
#include "app/ui/guest_face.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace banner {
struct RgbaPicture;
}
namespace guests {
struct StageKey;
}
namespace guests_table {
struct GuestTableAction;
}
namespace obs {
struct StillPicture;
namespace ui_event {
struct RoomSeatCheck;
}
}
namespace settings {
struct LiveStage;
}
namespace show {
struct NormRect;
}
namespace vdo_ninja {
struct ApiGuestEntry;
struct GuestResolution;
}

namespace app {

class CuePort;
class DeskContext;
class ShowModel;
class FeedsPort;
class LibraryPort;
class ShowFilePort;
class StagingPort;
class StagingObsPort;
class TextureCache;
class TextureHost;
struct FrameCounters;
struct Onboarding;
enum class PreviewShape : std::uint8_t;
struct GuestCardRequests;
struct GuestListWatches;
struct GuestRoomLife;
struct GuestShowEntry;
struct SoundListGuests;
struct InputStill;
struct InviteChoice;
struct InviteDesk;
struct InviteOutlets;
struct SeatCheck;
struct StageBandMask;
struct StageEditorFrame;
struct StageEditorRequests;
struct StillTexture;
struct TileSources;
enum class PageState : std::uint8_t;

class GuestHooks {
public:
    virtual ~GuestHooks() = default;
    // The next frame comes at most this long from now.
    virtual void request_repaint_after(std::chrono::milliseconds delay) = 0;
    // The keyring has answered for the settings' credentials (the director keys among them).
    virtual bool credentials_read() const = 0;
    // The window's mode and side panel: Build entered or left, the side tab shown.
    virtual void set_build_mode(bool build) = 0;
    virtual SideTab side_tab() const = 0;
    virtual void show_side_tab(SideTab tab) = 0;
    // Whether Build's cue panel still shows the guest chosen last (BuildDesk::guest_face_holds).
    virtual bool guest_face_holds(const std::optional<std::string>& chosen) = 0;
    // The preview shape Build shows and its choice, the monitors' portrait parts window shown or
    // not, and the PiP picture closed.
    virtual PreviewShape preview_shape() const = 0;
    virtual void show_preview_shape(PreviewShape shape) = 0;
    virtual bool portrait_parts_open() const = 0;
    virtual void set_portrait_parts_open(bool open) = 0;
    virtual void close_pip_picture() = 0;
    // The show's guided tour: a step running now, Build's screens shown to it, the places of the
    // window's parts it points at.
    virtual bool tour_step() const = 0;
    virtual bool tour_screens() const = 0;
    virtual void note_anchor(const std::string& name) = 0;
    // Going live: the portrait stream runs, the tall tiles' sources, OBS's frame counters.
    virtual bool portrait_streaming() const = 0;
    virtual TileSources portrait_sources() const = 0;
    virtual FrameCounters frame_counters() const = 0;
    // OBS's device lists asked for again.
    virtual void refresh_obs_lists() = 0;
    // The first-run notes about the web pages; none before they are made.
    virtual const Onboarding* onboarding() const = 0;
    // The window's textures: the host made at first use, or none while it isn't.
    virtual TextureHost& texture_host() = 0;
    virtual TextureHost* made_texture_host() = 0;
    // The picture files' thumbnails (made at first use).
    virtual TextureCache& textures() = 0;
};

class GuestDesk final : public GuestPort {
public:
    GuestDesk(DeskContext& context, ShowModel& show, StagingPort& staging, CuePort& cues, ShowFilePort& show_files,
              LibraryPort& library, FeedsPort& feeds, StagingObsPort& staging_obs,
              std::unique_ptr<GuestHooks> hooks);
    ~GuestDesk() override;

    // The room's state and the look-ups' view of it; the guest lists' pollers and the room's
    // life while they are made.
    const GuestRoomState& guest_room() const override { return guest_room_; }
    const GuestPages& guest_pages() const { return guest_pages_; }
    GuestView guest_view() const;
    // What the show's sound list asks of the guest room (the Audio tab's strips, the columns).
    SoundListGuests sound_list_guests() const override;
    const GuestListWatches* guest_lists() const { return guest_lists_.get(); }
    const GuestRoomLife* room_life_made() const { return room_life_.get(); }
    // The room's pages for the menu bar's indicator (guests/guest_lists.cpp).
    GuestRoomHeard guest_room_heard() const override;
    // The settings' credentials were read: a room that waited for its keys starts.
    void room_credentials_read();
    struct GuestShotState {
        bool in_preview = false;
        bool on_program = false;
        bool operator==(const GuestShotState&) const = default;
    };
    bool guest_room_running() const;
    // Whether closing the window asks first for the guests' sake: OBS is connected, and a room
    // page answered in the last 10 s or the room's pages were put into OBS.
    bool guest_room_blocks_close();
    // A page of the running room answered in the last 10 s: its guests can be hung up through it.
    bool room_page_answering() const;
    // The guest room's name for invitations: the show's name, else the room base name.
    std::optional<std::string> room_display_name() const;
    void assign_guest_to_shot(const ShotId& shot, const std::string& stream_id) override;
    GuestShotState guest_shot_state(const std::string& stream_id) const;
    void restage_current_live_guest();
    void sync_guest_sources();
    void empty_guest_boxes(const std::string& stream_id);
    void cut_shot_pictures(std::vector<ShotId> shots);
    // A guest's picture shape, from the sizes the guest lists report (guests/guest_picture_fit.cpp):
    // a change refits the browser sources, crops and looks of that guest's shots.
    void note_guest_orientations(const std::vector<vdo_ninja::GuestResolution>& sizes);
    void fit_guest_picture(const std::string& stream_id, bool portrait);
    void refit_queued_guests();
    // A TAKE overtook the guest's refitted look: the frame refits them again.
    void queue_guest_refit(const std::string& stream_id) { guest_room_.refit_queue.insert(stream_id); }
    void unselect_guest() override { guest_room_.selected_guest.reset(); }
    // The guest room's life (guests/room_*.cpp): its name, keys and pages; admitting, placing,
    // kicking and renaming guests; the live stage of each guest with the host.
    void new_show_room();
    void reset_guest_room();
    void start_guest_room();
    // The room runs from now: its pages went into OBS, or a director window opened on it (again:
    // its pages settle from now).
    void note_room_running();
    // The room stopped; `hung_up`: the guests its stop hung up (empty when its pages weren't
    // answering), the ones the exit asks to hang up again.
    void note_room_stopped(std::vector<std::string> hung_up);
    void ask_new_show();  // "🎬 New Show": at once, or after "Start a new show?"
    void set_room_base(const std::string& show_name);  // Guest setup's "Show name:"
    void request_stop_guest_room();
    // A guest invited by name: listed with a new id and seated in the first free place.
    void invite_guest(const std::string& typed);
    // In Show (but for a tour on its own screens) an invite opens its link in the invite window.
    bool invite_opens_window() const;
    std::vector<GuestPlace> guest_shot_choices() const;
    // A black guest shot re-linked to a guest in the room, or deleted.
    void relink_black_shot(const ShotId& shot, const std::string& stream_id);
    // The invite link and QR code window (guests/invite_window.cpp): opened on a guest's own link or
    // the room's public one (the waiting room's), drawn by the frame, its choice carried out there.
    // The invite window's state while an invite was ever opened (none before), and the desktop
    // outlets it hands links and pictures to (korvane-dev swaps them for recorders).
    const InviteDesk* invite_window_state() const { return invite_desk_.get(); }
    void use_invite_outlets(InviteOutlets outlets);
    std::optional<std::string> waiting_room_link() const;
    void open_public_invite();
    void open_guest_invite(const std::string& stream_id);
    void invite_window();
    void close_invite_window();
    std::optional<banner::RgbaPicture> invite_qr_image(const std::string& link);
    // "Join card.png" in the show's media folder; none (with a status line) when it can't be made.
    std::optional<std::filesystem::path> save_join_card(const std::string& link);
    // The join card on the top layer, staged in Preview; false when it couldn't be.
    bool put_join_card_on_screen(const std::string& link);
    void delete_black_shot(const ShotId& shot);
    // A black guest shot the operator chose to ignore: left out of the room panel until Korvane quits.
    void ignore_black_shot(const ShotId& shot);
    // The Guests tab with every section drawn one after the other, for headless runs that have
    // no side panel (korvane-dev guests).
    void guests_tab_unfolded();
    // A director page as answering or not, from its guest list's last good answer.
    PageState director_page_state(const char* page) const;
    // Live guests mode and featuring one guest (guests/live_guests_mode.cpp).
    void set_live_guests_mode(bool on);
    bool live_guests_mode_on() const override;
    void spotlight_guest(const std::string& stream_id);
    // A change of the live stage's look: saved, and applied in Show, once nothing is held down.
    void apply_looks_change(bool changed, bool rebuild, bool held, bool window_form);
    // The featured guest put up again after their stage changed, while in Preview or on air.
    void refresh_spotlight_guest();
    // A seated player's click (guests/spotlight_seats.cpp): the first gives them the Spotlight
    // cue's seat, the next puts that cue in Preview, one while it is up brings their table back
    // into Preview. Nothing goes on air by itself; a show without a Spotlight cue ignores it.
    void toggle_spotlight(const std::string& stream_id);
    // The cue that seats the guest, never the Spotlight cue: the one in Preview, else on air,
    // else the table they last left, else the first in the rundown in view.
    std::optional<ShotId> seat_cue(const std::string& stream_id, const ShotId& spotlight_cue);
    void spotlight_row();
    // The run-of-show panel under the monitors and its faces (guests/run_of_show_panel.cpp,
    // live_guests_row.cpp): the header, the Spotlight seats (true when they took the cue strip's
    // place), the Live guests row with the host column; the tiles' pages, stills and listening.
    void run_of_show_panel();
    bool spotlight_face();
    void spotlight_seats_row(const ShotId& cue, const ShotId& seat);
    void live_guests_row();
    void host_camera_chooser(float width);
    void toggle_live_tile_listen(std::size_t position);
    void live_tiles_upkeep();
    void take_live_tile_still(std::uint64_t tile, const obs::StillPicture& picture);
    // The recorder's names of tile n's picture and its 🎧 (from 0).
    static std::string live_tile_label(std::size_t position);
    static std::string live_tile_listen_label(std::size_t position);
    // The stop (guests/room_stop.cpp): hang-ups through the pages, then the pages go.
    void stop_guest_room();
    void remove_director_pages();
    std::vector<std::string> room_guests_staged() const;
    std::vector<std::string> room_and_waiting_guest_ids() const;
    // For the exit's hang-ups: the API ids of the rooms' director pages that are set, the guests
    // the rooms' latest lists hold (the show room's, then the waiting room's), and the OBS inputs
    // of the shots that show a remote guest.
    std::vector<std::string> room_api_ids() const;
    std::vector<std::string> guests_in_rooms() const;
    // The guests the exit hangs up: those a stop in this run hung up, else, while a room page
    // answers, everyone in the rooms' lists; nobody otherwise.
    std::vector<std::string> guests_to_hang_up_at_exit() const;
    std::vector<std::string> guest_inputs();
    std::vector<ShotId> guest_name_band_shots(const std::string& stream_id) const;
    void close_director_browsers();
    void admit_guest(const std::string& stream_id);
    void place_in_live_guests(const std::string& stream_id);
    void take_guest_out_of_live_guests(const std::string& stream_id);
    // These groups of the Live guests layer out of Preview now, off Program at the next TAKE.
    void take_live_guests_groups_down(const std::vector<ShotId>& live_groups);
    void out_of_lineup(const std::string& stream_id);
    void kick_guest(const std::string& stream_id);
    void hang_up_guest(const std::string& stream_id);
    void forget_guest(const std::string& stream_id);
    void rename_guest(const std::string& stream_id, const std::string& name);
    void show_guest_group(const std::string& stream_id);
    std::size_t live_guests_layer();
    std::optional<ShotId> put_guest_on_stage(const std::string& stream_id);
    void rebuild_guest_stages();
    void set_live_host_pip(bool on);
    void guest_name_banners();
    std::string stage_label(const guests::StageKey& key) const;
    std::string name_band_image(const std::string& label, const show::NormRect& rect);
    // Where the room's guests show in the show; the Live guests groups re-evaluated after the
    // guest list changed; the room pages' seat checks and browser windows (guests/room_pages.cpp).
    std::vector<GuestShowEntry> guest_show_entries() const;
    void recheck_layout_group(const ShotId& group);
    void recheck_live_guests_groups();
    void groups_to_recheck_upkeep();
    void handle_room_seat_result(const std::string& page, const SeatCheck& check);
    // What OBS found of a room page's seat: the guest pass's answer noted, the seat's result handled.
    void take_room_seat_check(const obs::ui_event::RoomSeatCheck& check);
    void director_browsers_upkeep();
    void draw_guest_is_in();
    // The guest lists (guests/guest_lists.cpp): the pollers of both rooms started while the room
    // runs, and what they report taken in each frame; the side panel's Guests tab.
    void guest_list_upkeep();
    void drain_room_guest_list();
    void drain_waiting_guest_list();
    // A room's latest list as its poller reported it: who is present (seats, walk-ins, the saved
    // guest list follow), or who waits.
    void take_room_guest_list(const std::vector<vdo_ninja::ApiGuestEntry>& latest);
    void take_waiting_guest_list(const std::vector<vdo_ninja::ApiGuestEntry>& latest);
    void guests_tab() override;
    // The Guests tab's sections (guests/room_panel.cpp) and the room's upkeep after a stop.
    void guest_room_panel();
    void guests_list();
    void guest_setup_section();
    void guest_advanced_section();
    void director_pages_row();
    void set_room_key(bool waiting, const std::string& key);
    // A director page in a window of its own (guests/room_windows.cpp).
    void open_director_window(const std::string& page);
    void hide_director_window(const std::string& page);
    void send_director_pages_to_obs(const std::vector<std::string>& names);
    void director_windows_upkeep();
    void room_stop_upkeep();
    // The guests' picture sizes twice a second and their bitrate ladder every frame
    // (guests/guest_feed_upkeep.cpp).
    void guest_boxes_upkeep();
    void guest_ladder_upkeep();
    void ask_kicked_again();
    void draw_stop_room_confirm();
    void guest_room_upkeep();  // admit results, hang-up replies, the saved lineup, the room's dialogs
    void act_on_guest_choice(const guests_table::GuestTableAction& action);
    // The selected guest's card under the guests table, and its requests carried out
    // (guests/guests_window.cpp).
    void guest_card();
    void carry_out_guest_card(const std::string& stream_id, const GuestCardRequests& requests);
    // The room panel's invite row and issue rows, and the admitted guests' join checks
    // (guests/room_issues.cpp).
    void invite_row();
    void room_issue_rows();
    // Guests moved off plain VDO.Ninja onto Korvane Guests: the room panel says so until dismissed.
    void note_guests_moved();
    void black_shot_rows();
    void join_checks_upkeep();
    // Stills of the room's people as textures (guests/guest_stills.cpp): the properties panel's
    // green room, the looks' host and guest; what OBS sent taken in by the event pump.
    void put_still(std::optional<StillTexture>& slot, const char* name, const obs::StillPicture& picture);
    void drop_still(std::optional<StillTexture>& slot);
    // True when the choice closes the invite window (the join card went on screen).
    bool carry_out_invite_choice(const std::string& link, const std::optional<std::string>& guest_name,
                                 bool public_link, const InviteChoice& choice);
    void take_invite_save_answer();
    ui::GuestFacePicture green_room_picture(const std::string& link);
    void green_room_upkeep();
    void take_green_room_still(const obs::StillPicture& picture);
    void take_guest_still(const std::string& source, const obs::StillPicture& picture);
    void keep_input_still(InputStill& still, const std::optional<std::string>& input);
    // The selected guest's face in the cue Build panel, and what its action area asked for.
    std::optional<ui::GuestFaceInputs> selected_guest_face() override;
    void carry_out_guest_face(const std::string& stream_id, const ui::GuestFaceReports& reports) override;
    // The Live guest looks editor (guests/live_looks_tab.cpp): the side tab, and the window in
    // Build with the 9:16 companion picture beside the stage.
    void live_guest_looks_tab(bool companion) override;
    void live_guest_looks_window();
    void open_live_guest_looks_window() override;
    // The live stage editor inside the tab (guests/live_stage_editor.cpp): the canvas preview,
    // the 9:16 preview and the controls, with the frame's requests applied at its end.
    void live_stage_editor(const StageEditorFrame& frame, bool& stage_changed, bool& box_person_changed);
    bool live_stage_preview(const StageEditorFrame& frame, float width, float height);
    bool live_stage_picture(const StageEditorFrame& frame, float width, float height, bool portrait);
    bool stage_portrait_preview(const StageEditorFrame& frame, float width, float height);
    void live_stage_controls(const StageEditorFrame& frame, ::settings::LiveStage& stage,
                             StageEditorRequests& requests, std::optional<std::string>& guest_name,
                             bool& changed);
    // The pointer on a stage preview drawn at (x, y) of w × h, the last item being its
    // interaction area; true in the frame a drag of a part ends (guests/stage_pointer_link.cpp).
    bool draw_stage_preview(float x, float y, float w, float h, bool portrait);
    // One name band in the live stage's look at w × h points, as a texture.
    std::optional<StillTexture> render_stage_name_images(const std::string& name, std::uint32_t width,
                                                              std::uint32_t height,
                                                              const std::optional<StageBandMask>& mask);
    void update_guest_box_labels(const ShotId& place, const std::string& old_name,
                                 const std::optional<std::string>& old_label, const std::string& guest_label);

    // What the App hands every desk, as the desk's operations read it.
    const settings::AppSettings& settings() const;
    const ShowModel& show() const;

private:
    // The room's life between frames, made at first use.
    GuestRoomLife& room_life();
    // The live show model, as the desk's own operations change it.
    ShowModel& show();
    // The invite window's state, made when an invite is first opened.
    InviteDesk& invite_desk();
    // Leaving Live guests: these groups' rows out of Preview now and dark after the next TAKE,
    // their Preview entries gone and the pin with them.
    void take_down_live_guests_groups(const std::vector<ShotId>& live_groups);
    // Leaving Live guests: a guest's shot selected in Build is let go.
    void drop_live_guest_selection();

    DeskContext& context_;
    ShowModel& show_;
    StagingPort& staging_;
    CuePort& cues_;
    ShowFilePort& show_files_;
    LibraryPort& library_;
    FeedsPort& feeds_;
    StagingObsPort& staging_obs_;
    std::unique_ptr<GuestHooks> hooks_;
    GuestRoomState guest_room_;
    GuestPages guest_pages_;
    KeptForRevision<std::vector<GuestPageShot>> guest_page_shots_;  // by the show's revision
    KeptForRevision<bool> show_has_guest_streams_;  // the ladder's question each frame, by the show's revision
    std::shared_ptr<GuestListWatches> guest_lists_;
    std::shared_ptr<GuestRoomLife> room_life_;  // made at first use
    std::shared_ptr<InviteDesk> invite_desk_;   // made when an invite is first opened
    bool room_waits_for_credentials_ = false;  // the guest room starts once its keys are read
};

}  // namespace app
