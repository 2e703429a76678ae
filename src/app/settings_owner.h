#pragma once
// What a desk may change of the App's settings, as operations of the App that owns them; a desk
// reads the settings through the const view. Each says whether it writes the file at once or
// leaves that to the next save_settings().
#include "destinations/merge_shapes.h"
#include "settings/app_settings.h"
#include "settings/folder_setting.h"
#include "settings/guest_room_changes.h"
#include "settings/pending_settings.h"
#include "vdo_ninja/guest_api.h"
#include "web_services/telemetry.h"

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace app {

// The Settings window's switches that take effect at once.
enum class SettingsSwitch { ShowHelp, HidePrivateInfo, CountInstall, CheckUpdatesAtLaunch };

class SettingsOwner {
public:
    virtual ~SettingsOwner() = default;

    virtual const settings::AppSettings& settings() const = 0;
    // Writes the settings as they stand.
    virtual void save_settings() = 0;

    // The guest room, saved at once.
    virtual void open_guest_room(const settings::GuestRoomOpening& opening) = 0;
    virtual void set_guest_room_base(const std::string& show_name) = 0;  // empty: none
    virtual void set_room_key(bool waiting, const std::string& key) = 0;
    virtual void invite_guest(guests::Guest guest, const std::optional<std::string>& seat) = 0;
    virtual void rename_guest(const std::string& stream_id, const std::string& name) = 0;
    virtual void keep_live_lineup(std::vector<std::string> lineup) = 0;
    // Saved at once when they changed anything.
    virtual void take_room_guest_list(const std::vector<vdo_ninja::ApiGuestEntry>& latest,
                                      const std::map<std::string, std::string>& names,
                                      const std::set<std::string>& kept_out) = 0;
    virtual void walk_ins_gone(const std::set<std::string>& left) = 0;
    virtual void forget_guest(const std::string& stream_id) = 0;
    virtual void list_admitted_guest(guests::Guest guest) = 0;

    // The live stage: the host's feed and who is in the box saved at once, the editor's changes
    // with the next save.
    virtual void set_live_host_feed(const settings::HostFeed& feed) = 0;
    virtual void set_live_host_pip(bool on) = 0;
    virtual void set_live_stage(settings::LiveStage stage) = 0;
    virtual void set_live_stage_set(settings::LiveStageSet set) = 0;
    virtual void keep_stage_in_shown_look() = 0;
    virtual void stage_into_shown_look() = 0;

    // The destinations and their stream keys: added ones, the last show's choice, where the keys
    // are and the director's browser saved at once; the rest with the next save.
    virtual void add_destination(show::Destination destination) = 0;
    virtual void set_last_destinations(std::vector<korvane::Uuid> chosen) = 0;
    virtual void set_stream_keys_in_keychain(bool in_keychain) = 0;
    virtual void set_stream_key_in_obs(bool in_obs) = 0;
    virtual void set_director_browser(const std::optional<std::string>& path) = 0;  // none: automatic
    virtual void keep_destination(show::Destination destination) = 0;
    virtual std::vector<destinations::KeyRename> merge_destination_shapes() = 0;
    virtual void drop_destination(const korvane::Uuid& id) = 0;
    virtual void note_destination_removal(const korvane::Uuid& id) = 0;
    // Saved at once when there were any.
    virtual void forget_removals_of_gone_destinations() = 0;

    // The viewer's output and volume, the camera microphones, the operator's own OBS profile
    // and scene collection to restore, the rundown sheets made, the phone apps' area and the
    // show last open: saved at once (the volume only when `save`, as a drag ends).
    virtual void set_viewer_output(const std::optional<std::string>& name) = 0;
    virtual void set_viewer_volume(float db, bool save) = 0;
    virtual void set_camera_mic(const std::string& camera, const std::optional<std::string>& microphone) = 0;
    virtual void remember_user_obs_setup(const std::optional<std::string>& profile,
                                         const std::optional<std::string>& collection) = 0;
    virtual void remember_rundown_sheet(std::string key, std::string path) = 0;
    virtual void set_phone_app_areas(bool shown) = 0;
    virtual void forget_last_show() = 0;

    // Whether new parts go into the tall picture too, saved at once.
    virtual void set_new_parts_in_portrait(bool on) = 0;

    // The monitoring output: none (OBS's own), or a speaker with the id OBS knows it by (none:
    // the id kept), saved at once.
    virtual void follow_obs_monitor_output() = 0;
    virtual void set_monitor_output(const std::string& speaker, const std::optional<std::string>& id) = 0;

    // The pings owed to the maker's service, noted as sent before they are queued so that a lost
    // one never repeats: whether one is due, saved at once when it is.
    virtual bool claim_first_run_ping(const std::string& device) = 0;
    virtual bool claim_setup_stage_ping(telemetry::SetupMilestone stage, const std::string& device) = 0;

    // A place the operator confirmed ("Use new location"), saved at once.
    virtual void take_folder_change(const PendingFolderChange& change) = 0;

    // The show open: remembered as the last and first among the recent ones, saved at once; its
    // path alone (while a save builds the document under its new path) and its cast with the
    // next save.
    virtual void remember_show(const std::string& path) = 0;
    virtual void set_last_show_path(std::optional<std::string> path) = 0;
    virtual void take_show_cast(std::vector<guests::Guest> cast) = 0;
    // The show's guest room, taken over on this computer or left to another's, and the
    // operator's answer for a room of another computer's: with the next save. The room's
    // password comes from the keyring later, and is taken only while the room is still this one.
    virtual void adopt_guest_room(const std::string& room, const std::optional<std::string>& base,
                                  const std::optional<std::string>& machine) = 0;
    virtual void take_guest_room_password(const std::string& room, const std::optional<std::string>& password) = 0;
    virtual void leave_guest_room() = 0;
    virtual void remember_room_choice(const std::string& room, bool use_it_here) = 0;

    // The Settings window's: the values it held back until "Save", its switches and the MIDI
    // control (on or off, and its device: none to detect it), each saved at once.
    virtual void save_pending_settings(const settings::PendingSettings& pending) = 0;
    virtual void set_settings_switch(SettingsSwitch which, bool on) = 0;
    virtual void set_midi_control(bool enabled, const std::optional<std::string>& device) = 0;

    // The pre-show checks' and the first run's, each saved at once: the meters' fall, one file per
    // camera, the portrait stream's bitrate, the local network asked about, and the folders
    // made at the first run for the shows' archive and the media.
    virtual void set_meter_decay(settings::MeterDecay decay) = 0;
    virtual void set_separate_files(bool separate) = 0;
    virtual void set_portrait_kbps(std::uint32_t kbps) = 0;
    virtual void note_local_network_asked() = 0;
    virtual void set_archive_folder(const std::string& folder) = 0;
    virtual void set_media_folder(const std::string& folder) = 0;

    // A window's place and size on the screen, with the next save.
    virtual void keep_window_geometry(const std::string& window_id, const settings::WindowGeometry& geometry) = 0;

    // The Stream Deck's pages for a key count (none: the standard ones), saved at once.
    virtual void store_deck_pages(std::uint8_t keys, std::optional<streamdeck::DeckPages> pages) = 0;
};

}  // namespace app
