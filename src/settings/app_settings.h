#pragma once
// AppSettings: everything Korvane keeps for this machine and this user from one run to the next.
// The App owns the one value of the run; panels change its fields on the main thread and call
// `save()` right after each change. "settings.json" holds it as indented JSON with all 84 keys
// in declaration order (settings_file.h reads and writes it).
//
// The member initialisers are the per-key defaults (what a key missing from a file reads as);
// `record_default()` is the value with no file at all, which differs in two fields.
#include "base/result.h"
#include "base/uuid.h"
#include "json/json.h"
#include "settings/guest.h"
#include "settings/guest_service.h"
#include "settings/meter_decay.h"
#include "settings/saved_layout.h"
#include "settings/stage_looks.h"
#include "settings/window_geometry.h"
#include "show_records/destination.h"
#include "show_records/layout_shot.h"
#include "show_records/uuid_codec.h"
#include "streamdeck/deck_action.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace settings {

// The host's camera on the Live guests stage: its source reference, its display name and
// whether it is an NDI source. Written as a three-element array.
struct HostFeed {
    std::string source_ref;
    std::string display_name;
    bool is_ndi = false;
    bool operator==(const HostFeed&) const = default;
};

// How fast the last recording with separate camera files filled the disk.
struct RecordingRate {
    std::uint64_t bytes_per_hour = 0;
    std::uint32_t files = 0;
    bool operator==(const RecordingRate&) const = default;
};

using OptionalText = std::optional<std::string>;

class SettingsFile;

struct AppSettings {
    OptionalText obs_path;                           // 0: no default (must be present in the array form)
    OptionalText media_folder;                       // 1: no default
    bool use_media_library_for_recordings = false;   // 2: whole-record default true
    OptionalText hf_api_token;                       // 3: credential, no default
    OptionalText ai_model_override;
    OptionalText bulk_media_folder;
    OptionalText obs_user_profile;
    OptionalText obs_user_scene_collection;
    bool obs_projectors_always_on_top = false;
    std::map<std::string, streamdeck::DeckPages> streamdeck_pages;  // by key count in decimal
    OptionalText device_id;                          // 10
    OptionalText last_show_path;
    std::map<std::string, WindowGeometry> window_geometry;
    OptionalText ffmpeg_path;
    bool show_tooltips = true;
    bool mask_private_info = true;
    bool send_install_ping = false;                  // opt-in
    bool check_updates_at_launch = true;
    OptionalText install_ping_sent_for;
    OptionalText install_ping_sent_version;
    std::vector<std::string> setup_stages_sent;      // 20: "<stage>@<device id>"
    std::map<std::string, std::vector<std::string>> path_history;
    OptionalText obs_host;                           // none: "localhost"
    std::optional<std::uint16_t> obs_port;           // none: 4455
    OptionalText obs_password;                       // credential
    OptionalText plugin_folder_path;                 // carried
    bool private_obs = false;                        // true for the whole run (start-up change)
    bool separate_files = false;
    std::optional<RecordingRate> last_recording_rate;
    bool local_network_asked = true;                 // whole-record default false
    bool vdo_ninja_auto_open_director = false;       // 30: carried
    bool vdo_ninja_auto_open_waiting = false;        // carried
    OptionalText vdo_ninja_room_base;
    OptionalText vdo_ninja_room;
    OptionalText vdo_ninja_room_machine;
    std::map<std::string, bool> room_choices;
    OptionalText vdo_ninja_room_password;            // credential: in memory only, dropped at start
    std::optional<GuestService> vdo_ninja_service;
    OptionalText vdo_ninja_api_id;
    OptionalText vdo_ninja_waiting_api_id;
    OptionalText director_browser;                   // 40
    std::vector<guests::Guest> vdo_ninja_guests;
    std::map<std::string, std::string> guest_seats;  // written in ascending byte order of the keys
    show::LayoutSet layout_set = show::LayoutSet::General;
    std::vector<SavedLayout> my_layouts;
    std::vector<std::string> vdo_ninja_walk_ins;
    OptionalText vdo_ninja_own_site;
    std::vector<std::string> live_lineup;
    OptionalText live_lineup_room;
    std::vector<std::pair<std::string, std::string>> rundown_sheets;  // [show title U+001F rundown, PDF path]
    std::optional<HostFeed> live_host_feed;          // 50
    std::map<std::string, OptionalText> camera_mics;
    bool live_host_pip = false;
    LiveStage live_stage;
    std::vector<StageLook> live_stage_looks;
    std::string live_stage_look;
    MeterDecay meter_decay_rate = MeterDecay::Fast;
    OptionalText monitor_speaker_device;
    OptionalText monitor_output_name;  // read from older files only: moves into monitor_speaker_device
    OptionalText viewer_output_name;
    float viewer_volume_db = 0.0f;                   // 60
    OptionalText monitor_output_id;
    bool midi_enabled = false;
    OptionalText midi_device_name;
    std::vector<show::Destination> destinations;
    bool stream_keys_in_keychain = false;
    bool stream_key_in_obs = false;
    std::vector<korvane::Uuid> last_destinations;
    bool phone_app_areas = false;
    bool new_parts_in_portrait = true;
    std::vector<show::LayoutTemplate> layout_templates;  // 70
    std::uint32_t portrait_kbps = 6000;
    OptionalText telemetry_origin;                   // pings and bug reports; none: the maker's service
    OptionalText update_origin;                      // none: the maker's update service
    OptionalText maker_web_site;                     // the Help menu's pages; none: the maker's web site
    // The internet check's targets ("A.B.C.D:PORT", tried in order) and the upload test's
    // endpoint; none: the hosts this build ships with; an empty one switches the check off.
    std::optional<std::vector<std::string>> reachability_targets;
    OptionalText upload_test_url;
    // Destinations removed for good whose keys the keyring would not delete yet: each stays until
    // a later keyring pass deletes its keys.
    std::vector<korvane::Uuid> destinations_to_remove;
    // The picture of the Korvane mark on the show's scenes; none: no mark.
    OptionalText mark_picture;
    // AI image generation: the hosted image service's address (none: the maker's), the
    // inference service's address (none: Hugging Face's) and the hosted service's account
    // credential (a credential: kept in the keyring).
    OptionalText image_service_origin;
    OptionalText image_inference_origin;
    OptionalText image_service_credential;
    // The free space, in GB, that nothing Korvane copies by itself (a travel pack's files) may
    // take a disk below, so a recording still has room; none: 20, where Preflight calls a disk low.
    std::optional<std::uint32_t> recording_room_gb;
    // The guest service's address ("https://host" or "http://127.0.0.1:PORT"), the base of guest
    // links and of the room's API, and the name the texts give it; none or blank: the built-in
    // service. Like `vdo_ninja_own_site`, kept in the file only. Last, so a record of the older
    // array form still reads by position.
    OptionalText guest_service_origin;
    // The show files opened or saved lately, newest first, at most `recent_show_count`: the cache
    // sweep keeps what they use, wherever they are.
    std::vector<std::string> recent_shows;

    bool operator==(const AppSettings&) const = default;

    static constexpr std::size_t recent_show_count = 10;
    // The show now open: `last_show_path`, and first among the recent shows.
    void remember_show(const std::string& path);

    // The value used when there is no usable file.
    static AppSettings record_default();

    // ---- the file (settings_file.h): the file and the keyring of the run
    // The full path of "settings.json"; none when the data folder cannot be determined.
    static std::optional<std::filesystem::path> path();
    // Reads the file once at start; never fails (an unusable file gives record_default()).
    static AppSettings load();
    // Writes the whole record at once; problems are logged and queued for the status line.
    void save() const;
    // The exit step's save: the room's guest list and seat map are emptied first.
    void save_at_exit();
    void save_at_exit(SettingsFile& file);

    // ---- what the fields mean to the rest of the program
    // The OBS WebSocket server to connect to: `obs_host` or "localhost", `obs_port` or 4455.
    std::string obs_host_or_default() const;
    std::uint16_t obs_port_or_default() const;
    // `recording_room_gb` in bytes.
    std::uint64_t recording_room_bytes() const;
    // The pages stored for a deck of `key_count` keys, when every page has exactly that many
    // actions; none otherwise (the deck then gets its standard layout).
    std::optional<streamdeck::DeckPages> stored_deck_pages(std::size_t key_count) const;
    // The pages kept for that key count; none goes back to the standard ones.
    void store_deck_pages(std::size_t key_count, std::optional<streamdeck::DeckPages> pages);
    // The Live guests lineup to start with: `live_lineup` when it belongs to the current room.
    std::vector<std::string> initial_live_lineup() const;
    // Keeps the path of a rundown sheet under its key (show title, U+001F, rundown name):
    // an entry with that key is removed and the new one appended.
    void remember_rundown_sheet(std::string key, std::string path);
    // Stores a layout saved from a group (by name) and shows the operator's own collection.
    // True when it replaced a layout of the same name.
    bool keep_saved_layout(SavedLayout layout);
};

// Reads the record from JSON text: an object or an array, with whitespace around it. The first
// fault of any kind ends the reading with its message. Each number read is held within what its
// field can mean (field_ranges.h); `set_field` does the same. Texts longer than the settings take
// are cut (show_records/text_limits.h: destinations' and layouts' names as names), counted in
// `texts_cut` when given.
korvane::Result<AppSettings> read_app_settings(std::string_view text, std::size_t* texts_cut = nullptr);
// The text "settings.json" holds: indented, all 84 keys, the credentials as null.
std::string write_app_settings(const AppSettings& settings);

// The record with its credentials, compact (for tools and tests).
std::string describe_app_settings(const AppSettings& settings);
// Sets one field from a JSON value, as if the file held it (for tools and tests).
korvane::Result<void> set_field(AppSettings& settings, std::string_view key, const nlohmann::json& value);

}  // namespace settings

// ---- JSON forms -------------------------------------------------------------------------------

template <>
struct json::Codec<settings::HostFeed> {
    static const std::string& expected() {
        static const std::string text = "a tuple of size 3";
        return text;
    }
    static void write(Writer& w, const settings::HostFeed& v) {
        w.begin_array();
        w.string(v.source_ref);
        w.string(v.display_name);
        w.boolean(v.is_ndi);
        w.end_array();
    }
    static bool read(TextReader& r, settings::HostFeed& out) {
        return detail::read_fixed_text(r, 3, expected(), [&](std::size_t i) {
            if (i == 0) return Codec<std::string>::read(r, out.source_ref);
            if (i == 1) return Codec<std::string>::read(r, out.display_name);
            return Codec<bool>::read(r, out.is_ndi);
        });
    }
    static bool read(ValueReader& r, const nlohmann::json& v, settings::HostFeed& out) {
        return detail::read_fixed_value(r, v, 3, expected(), [&](std::size_t i, const nlohmann::json& e) {
            if (i == 0) return Codec<std::string>::read(r, e, out.source_ref);
            if (i == 1) return Codec<std::string>::read(r, e, out.display_name);
            return Codec<bool>::read(r, e, out.is_ndi);
        });
    }
};

template <>
struct json::Codec<settings::RecordingRate> {
    using Pair = std::pair<std::uint64_t, std::uint32_t>;
    static void write(Writer& w, const settings::RecordingRate& v) {
        Codec<Pair>::write(w, {v.bytes_per_hour, v.files});
    }
    static bool read(TextReader& r, settings::RecordingRate& out) {
        Pair pair;
        if (!Codec<Pair>::read(r, pair)) return false;
        out = {pair.first, pair.second};
        return true;
    }
    static bool read(ValueReader& r, const nlohmann::json& v, settings::RecordingRate& out) {
        Pair pair;
        if (!Codec<Pair>::read(r, v, pair)) return false;
        out = {pair.first, pair.second};
        return true;
    }
};
