// The App's operations on its settings for the desks: the change made in settings/, then the
// file written when the operation says so.
#include "app/app.h"
#include "base/build_info.h"
#include "settings/destination_changes.h"
#include "settings/folder_setting.h"
#include "settings/guest_room_changes.h"
#include "destinations/merge_shapes.h"
#include "settings/stage_looks.h"
#include "settings/window_geometry.h"
#include "vdo_ninja/room_guest_list.h"
#include "web_services/telemetry.h"

#include <utility>

void App::open_guest_room(const settings::GuestRoomOpening& opening) {
    // The qualifier is needed: the free function shares its name with this method, and inside the
    // class an unqualified call would find the method. The change comes before the save, so that
    // the file written holds it; the other saving operations keep that order.
    settings::open_guest_room(settings_, opening);
    save_settings();
}

void App::set_guest_room_base(const std::string& show_name) {
    // An empty name clears the optional instead of storing "", so "no base" has a single form in
    // the settings.
    if (show_name.empty()) settings_.vdo_ninja_room_base.reset();
    else settings_.vdo_ninja_room_base = show_name;
    save_settings();
}

void App::set_room_key(bool waiting, const std::string& key) {
    settings::set_room_key(settings_, waiting, key);
    save_settings();
}

void App::invite_guest(guests::Guest guest, const std::optional<std::string>& seat) {
    settings::invite_guest(settings_, std::move(guest), seat);
    save_settings();
}

void App::rename_guest(const std::string& stream_id, const std::string& name) {
    settings::rename_guest(settings_, stream_id, name);
    save_settings();
}

void App::keep_live_lineup(std::vector<std::string> lineup) {
    settings::keep_live_lineup(settings_, std::move(lineup));
    save_settings();
}

void App::take_room_guest_list(const std::vector<vdo_ninja::ApiGuestEntry>& latest,
                               const std::map<std::string, std::string>& names, const std::set<std::string>& kept_out) {
    // The result says whether the settings changed, so a list that brings nothing new costs no
    // file write. The three operations that follow work the same way.
    if (vdo_ninja::take_room_guest_list(settings_, latest, names, kept_out)) save_settings();
}

void App::walk_ins_gone(const std::set<std::string>& left) {
    if (settings::walk_ins_gone(settings_, left)) save_settings();
}

void App::forget_guest(const std::string& stream_id) {
    if (settings::forget_guest(settings_, stream_id)) save_settings();
}

void App::list_admitted_guest(guests::Guest guest) {
    if (settings::list_admitted_guest(settings_, std::move(guest))) save_settings();
}

void App::set_live_host_feed(const settings::HostFeed& feed) {
    settings_.live_host_feed = feed;
    save_settings();
}

// The flag set here is also what keep_stage_in_shown_look() hands on with the stage.
void App::set_live_host_pip(bool on) {
    settings_.live_host_pip = on;
    save_settings();
}

// This changes memory only. Since save_settings() writes the settings as they stand, a later call
// of any saving operation, such as set_live_host_pip(), carries this stage into the file too.
void App::set_live_stage(settings::LiveStage stage) { settings_.live_stage = std::move(stage); }

void App::set_live_stage_set(settings::LiveStageSet set) { settings::put_live_stage_set(settings_, std::move(set)); }

// Works from the stage and the host flag as they are now, so a new stage must be set before this
// call to be the one kept.
void App::keep_stage_in_shown_look() {
    settings::keep_stage_in_look(settings_.live_stage_looks, settings_.live_stage_look, settings_.live_stage,
                                 settings_.live_host_pip);
}

void App::stage_into_shown_look() { settings::stage_into_shown_look(settings_); }

void App::add_destination(show::Destination destination) {
    // Appended without comparing ids, so the same destination added twice gives two entries.
    settings_.destinations.push_back(std::move(destination));
    save_settings();
}

void App::set_last_destinations(std::vector<korvane::Uuid> chosen) {
    // The whole choice is replaced, not added to; an empty vector clears it.
    settings_.last_destinations = std::move(chosen);
    save_settings();
}

void App::set_stream_keys_in_keychain(bool in_keychain) {
    settings_.stream_keys_in_keychain = in_keychain;
    save_settings();
}

void App::set_stream_key_in_obs(bool in_obs) {
    settings_.stream_key_in_obs = in_obs;
    save_settings();
}

void App::set_director_browser(const std::optional<std::string>& path) {
    settings_.director_browser = path;
    save_settings();
}

void App::keep_destination(show::Destination destination) { settings::keep_destination(settings_, std::move(destination)); }

// The merge is given the settings alone and nothing is saved here; the key renames go back to the
// caller to act on.
std::vector<destinations::KeyRename> App::merge_destination_shapes() { return destinations::merge_shapes_in(settings_); }

void App::drop_destination(const korvane::Uuid& id) { settings::drop_destination(settings_, id); }

void App::note_destination_removal(const korvane::Uuid& id) { settings::note_destination_removal(settings_, id); }

void App::forget_removals_of_gone_destinations() {
    if (settings::forget_removals_of_gone_destinations(settings_)) save_settings();
}

void App::set_viewer_output(const std::optional<std::string>& name) {
    settings_.viewer_output_name = name;
    save_settings();
}

void App::set_viewer_volume(float db, bool save) {
    // The value is taken on every call, so readers of the settings follow a drag at once. Calls
    // with -12, -10 and -8, only the last with save true, write the file once, with -8.
    settings_.viewer_volume_db = db;
    if (save) save_settings();
}

void App::set_camera_mic(const std::string& camera, const std::optional<std::string>& microphone) {
    // Adds the camera or overwrites its entry. With no microphone the camera keeps an entry that
    // holds none; it is not erased from the map.
    settings_.camera_mics[camera] = microphone;
    save_settings();
}

void App::remember_user_obs_setup(const std::optional<std::string>& profile,
                                  const std::optional<std::string>& collection) {
    // A missing value leaves the stored one alone: given a profile and no collection, only the
    // profile changes.
    if (profile) settings_.obs_user_profile = profile;
    if (collection) settings_.obs_user_scene_collection = collection;
    save_settings();
}

void App::remember_rundown_sheet(std::string key, std::string path) {
    settings_.remember_rundown_sheet(std::move(key), std::move(path));
    save_settings();
}

void App::set_phone_app_areas(bool shown) {
    settings_.phone_app_areas = shown;
    save_settings();
}

void App::forget_last_show() {
    settings_.last_show_path.reset();
    save_settings();
}

void App::set_new_parts_in_portrait(bool on) {
    settings_.new_parts_in_portrait = on;
    save_settings();
}

void App::follow_obs_monitor_output() {
    // Id and speaker are cleared together, so that no id stays behind without the speaker it
    // belongs to.
    settings_.monitor_output_id.reset();
    settings_.monitor_speaker_device.reset();
    save_settings();
}

void App::set_monitor_output(const std::string& speaker, const std::optional<std::string>& id) {
    settings_.monitor_speaker_device = speaker;
    if (id) settings_.monitor_output_id = id;
    save_settings();
}

bool App::claim_first_run_ping(const std::string& device) {
    // When nothing is due, this returns before the save. When true comes back the claim is already
    // written, so the caller must queue the ping only after this call.
    if (!telemetry::claim_first_run(true, settings_.install_ping_sent_for, settings_.install_ping_sent_version, device,
                                    build_info::version))
        return false;
    save_settings();
    return true;
}

bool App::claim_setup_stage_ping(telemetry::SetupMilestone stage, const std::string& device) {
    if (!telemetry::claim_setup_stage(true, settings_.setup_stages_sent, stage, device)) return false;
    save_settings();
    return true;
}

void App::take_folder_change(const app::PendingFolderChange& change) {
    app::take_folder_change(settings_, change);
    save_settings();
}

void App::remember_show(const std::string& path) {
    settings_.remember_show(path);
    save_settings();
}

void App::set_last_show_path(std::optional<std::string> path) { settings_.last_show_path = std::move(path); }

void App::take_show_cast(std::vector<guests::Guest> cast) { settings_.vdo_ninja_guests = std::move(cast); }

// With room "a" stored as made on one computer, adopting "a" again keeps that computer, while
// adopting "b" takes the one passed in. With no room stored the comparison also counts as
// different, so the machine is taken.
void App::adopt_guest_room(const std::string& room, const std::optional<std::string>& base,
                           const std::optional<std::string>& machine) {
    // A room already this one keeps the computer it was made on.
    if (settings_.vdo_ninja_room != room) settings_.vdo_ninja_room_machine = machine;
    // Must come after the comparison above, which needs the old room; set earlier, the two would
    // be equal and the machine never updated.
    settings_.vdo_ninja_room = room;
    settings_.vdo_ninja_room_base = base;
    // Dropped even when the room is unchanged, so take_guest_room_password() has to come after
    // this call, not before it.
    settings_.vdo_ninja_room_password.reset();
}

void App::take_guest_room_password(const std::string& room, const std::optional<std::string>& password) {
    // If "b" was adopted while the password of "a" was still being read, the late answer is
    // ignored. The same holds after leave_guest_room(), as an empty optional equals no room name.
    // For the current room, an answer of none clears the password.
    if (settings_.vdo_ninja_room == room) settings_.vdo_ninja_room_password = password;
}

void App::leave_guest_room() {
    settings_.vdo_ninja_room.reset();
    settings_.vdo_ninja_room_machine.reset();
    settings_.vdo_ninja_room_password.reset();
}

// A later answer for the same room replaces the earlier one.
void App::remember_room_choice(const std::string& room, bool use_it_here) { settings_.room_choices[room] = use_it_here; }

void App::store_deck_pages(std::uint8_t keys, std::optional<streamdeck::DeckPages> pages) {
    settings_.store_deck_pages(keys, std::move(pages));
    save_settings();
}

void App::keep_window_geometry(const std::string& window_id, const settings::WindowGeometry& geometry) {
    settings::geometry_entry(settings_.window_geometry, window_id) = geometry;
}

void App::save_pending_settings(const settings::PendingSettings& pending) {
    // The pending values are const here, so the caller still holds them after the commit.
    pending.commit(settings_);
    save_settings();
}

void App::set_settings_switch(app::SettingsSwitch which, bool on) {
    // There is no default, so a compiler that warns about unhandled enumerators can point here
    // when a switch is added. Without its own case, a new one would save the file with nothing
    // changed.
    switch (which) {
        case app::SettingsSwitch::ShowHelp: settings_.show_tooltips = on; break;
        case app::SettingsSwitch::HidePrivateInfo: settings_.mask_private_info = on; break;
        case app::SettingsSwitch::CountInstall: settings_.send_install_ping = on; break;
        case app::SettingsSwitch::CheckUpdatesAtLaunch: settings_.check_updates_at_launch = on; break;
    }
    save_settings();
}

void App::set_midi_control(bool enabled, const std::optional<std::string>& device) {
    settings_.midi_enabled = enabled;
    // Unlike the id in set_monitor_output(), a missing device replaces the stored one. The device
    // is stored even when the control is being turned off.
    settings_.midi_device_name = device;
    save_settings();
}

void App::set_meter_decay(settings::MeterDecay decay) {
    settings_.meter_decay_rate = decay;
    save_settings();
}

void App::set_separate_files(bool separate) {
    settings_.separate_files = separate;
    save_settings();
}

void App::set_portrait_kbps(std::uint32_t kbps) {
    settings_.portrait_kbps = kbps;
    save_settings();
}

void App::note_local_network_asked() {
    // Only ever set here, never cleared, so repeated calls leave the same value.
    settings_.local_network_asked = true;
    save_settings();
}

void App::set_archive_folder(const std::string& folder) {
    // The archive folder is stored as bulk_media_folder, a separate setting from the media_folder
    // written below.
    settings_.bulk_media_folder = folder;
    save_settings();
}

void App::set_media_folder(const std::string& folder) {
    settings_.media_folder = folder;
    save_settings();
}
