/*
 * Converts the settings record to JSON text and back, and keeps its values usable. One field table
 * drives reading, writing and set_field, so a member takes part only through its row there.
 * read_app_settings parses, drops unreadable Stream Deck pages if it must, shortens names and
 * passes the record through within_ranges; set_field ends in within_ranges too. write_app_settings
 * works on a copy without the secrets. The AppSettings methods change or look up single parts in
 * memory, while load and save go through the user's SettingsFile.
 */
#include "settings/app_settings.h"

#include "json/unusable_numbers.h"
#include "platform/disk_space.h"
#include "platform/paths.h"
#include "settings/field_ranges.h"
#include "settings/settings_file.h"
#include "show_records/text_limits.h"
#include "diagnostics/log.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>

// The field table lives here only: every reading and writing of the record goes through the
// functions of this file.
template <>
struct json::Record<settings::AppSettings> {
    static constexpr std::string_view name = "AppSettings";
    // The array form is the record as it stood before `telemetry_origin` and the fields after it:
    // those are read from the object form only, so an older array reads as it always did.
    static constexpr std::size_t sequence_fields = 72;
    // The order of the rows is the order of the array form: 72 rows up to `portrait_kbps`, then 13
    // that only the object form has. A new row belongs at the end; one put among the first 72
    // would shift the places of those after it, and older arrays would be read into the wrong
    // fields.
    static auto fields() {
        using S = settings::AppSettings;
        using json::field;
        constexpr auto none = std::nullopt;
        return json::fields(
            field("obs_path", &S::obs_path), field("media_folder", &S::media_folder),
            field("use_media_library_for_recordings", &S::use_media_library_for_recordings, false),
            field("hf_api_token", &S::hf_api_token), field("ai_model_override", &S::ai_model_override, none),
            field("bulk_media_folder", &S::bulk_media_folder, none),
            field("obs_user_profile", &S::obs_user_profile, none),
            field("obs_user_scene_collection", &S::obs_user_scene_collection, none),
            field("obs_projectors_always_on_top", &S::obs_projectors_always_on_top, false),
            field("streamdeck_pages", &S::streamdeck_pages, std::map<std::string, streamdeck::DeckPages>{}),
            field("device_id", &S::device_id, none), field("last_show_path", &S::last_show_path, none),
            field("window_geometry", &S::window_geometry, std::map<std::string, settings::WindowGeometry>{}),
            field("ffmpeg_path", &S::ffmpeg_path, none), field("show_tooltips", &S::show_tooltips, true),
            field("mask_private_info", &S::mask_private_info, true),
            field("send_install_ping", &S::send_install_ping, false),
            field("check_updates_at_launch", &S::check_updates_at_launch, true),
            field("install_ping_sent_for", &S::install_ping_sent_for, none),
            field("install_ping_sent_version", &S::install_ping_sent_version, none),
            field("setup_stages_sent", &S::setup_stages_sent, std::vector<std::string>{}),
            field("path_history", &S::path_history, std::map<std::string, std::vector<std::string>>{}),
            field("obs_host", &S::obs_host, none), field("obs_port", &S::obs_port, none),
            field("obs_password", &S::obs_password, none),
            field("plugin_folder_path", &S::plugin_folder_path, none), field("private_obs", &S::private_obs, false),
            field("separate_files", &S::separate_files, false),
            field("last_recording_rate", &S::last_recording_rate, none),
            field("local_network_asked", &S::local_network_asked, true),
            field("vdo_ninja_auto_open_director", &S::vdo_ninja_auto_open_director, false),
            field("vdo_ninja_auto_open_waiting", &S::vdo_ninja_auto_open_waiting, false),
            field("vdo_ninja_room_base", &S::vdo_ninja_room_base, none),
            field("vdo_ninja_room", &S::vdo_ninja_room, none),
            field("vdo_ninja_room_machine", &S::vdo_ninja_room_machine, none),
            field("room_choices", &S::room_choices, std::map<std::string, bool>{}),
            field("vdo_ninja_room_password", &S::vdo_ninja_room_password, none),
            field("vdo_ninja_service", &S::vdo_ninja_service, none),
            field("vdo_ninja_api_id", &S::vdo_ninja_api_id, none),
            field("vdo_ninja_waiting_api_id", &S::vdo_ninja_waiting_api_id, none),
            field("director_browser", &S::director_browser, none),
            field("vdo_ninja_guests", &S::vdo_ninja_guests, std::vector<guests::Guest>{}),
            field("guest_seats", &S::guest_seats, std::map<std::string, std::string>{}),
            field("layout_set", &S::layout_set, show::LayoutSet::General),
            field("my_layouts", &S::my_layouts, std::vector<settings::SavedLayout>{}),
            field("vdo_ninja_walk_ins", &S::vdo_ninja_walk_ins, std::vector<std::string>{}),
            field("vdo_ninja_own_site", &S::vdo_ninja_own_site, none),
            field("live_lineup", &S::live_lineup, std::vector<std::string>{}),
            field("live_lineup_room", &S::live_lineup_room, none),
            field("rundown_sheets", &S::rundown_sheets, std::vector<std::pair<std::string, std::string>>{}),
            field("live_host_feed", &S::live_host_feed, none),
            field("camera_mics", &S::camera_mics, std::map<std::string, settings::OptionalText>{}),
            field("live_host_pip", &S::live_host_pip, false),
            field("live_stage", &S::live_stage, settings::LiveStage{}),
            field("live_stage_looks", &S::live_stage_looks, std::vector<settings::StageLook>{}),
            field("live_stage_look", &S::live_stage_look, std::string{}),
            field("meter_decay_rate", &S::meter_decay_rate, settings::MeterDecay::Fast),
            field("monitor_speaker_device", &S::monitor_speaker_device, none),
            field("monitor_output_name", &S::monitor_output_name, none),
            field("viewer_output_name", &S::viewer_output_name, none),
            field("viewer_volume_db", &S::viewer_volume_db, 0.0f),
            field("monitor_output_id", &S::monitor_output_id, none),
            field("midi_enabled", &S::midi_enabled, false), field("midi_device_name", &S::midi_device_name, none),
            field("destinations", &S::destinations, std::vector<show::Destination>{}),
            field("stream_keys_in_keychain", &S::stream_keys_in_keychain, false),
            field("stream_key_in_obs", &S::stream_key_in_obs, false),
            field("last_destinations", &S::last_destinations, std::vector<korvane::Uuid>{}),
            field("phone_app_areas", &S::phone_app_areas, false),
            field("new_parts_in_portrait", &S::new_parts_in_portrait, true),
            field("layout_templates", &S::layout_templates, std::vector<show::LayoutTemplate>{}),
            field("portrait_kbps", &S::portrait_kbps, std::uint32_t{6000}),
            field("telemetry_origin", &S::telemetry_origin, none),
            field("update_origin", &S::update_origin, none),
            field("maker_web_site", &S::maker_web_site, none),
            field("reachability_targets", &S::reachability_targets, none),
            field("upload_test_url", &S::upload_test_url, none),
            field("destinations_to_remove", &S::destinations_to_remove, std::vector<korvane::Uuid>{}),
            field("mark_picture", &S::mark_picture, none),
            field("image_service_origin", &S::image_service_origin, none),
            field("image_inference_origin", &S::image_inference_origin, none),
            field("image_service_credential", &S::image_service_credential, none),
            field("recording_room_gb", &S::recording_room_gb, none),
            field("guest_service_origin", &S::guest_service_origin, none),
            field("recent_shows", &S::recent_shows, std::vector<std::string>{}));
    }
};

namespace settings {

// 72 array fields and the 13 from `telemetry_origin` on. A new row at the end raises this number,
// while sequence_fields stays as it is.
static_assert(json::detail::field_count<AppSettings> == 85);

// Newest first and each path once: with a, b, c stored, remembering b gives b, a, c. The old entry
// is erased before the new one goes in front, and what exceeds recent_show_count drops off the
// end, the oldest first.
void AppSettings::remember_show(const std::string& path) {
    last_show_path = path;
    std::erase(recent_shows, path);
    recent_shows.insert(recent_shows.begin(), path);
    if (recent_shows.size() > recent_show_count) recent_shows.resize(recent_show_count);
}

// The field table gives these two the opposite values, false and true, so a record made here
// differs from one filled with the table's defaults. Changing one place doesn't change the other.
AppSettings AppSettings::record_default() {
    AppSettings settings;
    settings.use_media_library_for_recordings = true;
    settings.local_network_asked = false;
    return settings;
}

// nullopt when no data folder can be named; callers have to expect that.
std::optional<std::filesystem::path> AppSettings::path() {
    auto data = paths::data_dir();
    if (!data) return std::nullopt;
    return *data / "settings.json";
}

AppSettings AppSettings::load() { return user_settings_file().load(); }

void AppSettings::save() const { user_settings_file().save(*this); }

void AppSettings::save_at_exit() { save_at_exit(user_settings_file()); }

// Guests and their seats are emptied in this record too, not just in what is saved, so it must not
// be called while the session still needs them.
void AppSettings::save_at_exit(SettingsFile& file) {
    vdo_ninja_guests.clear();
    guest_seats.clear();
    file.save(*this);
}

std::string AppSettings::obs_host_or_default() const { return obs_host ? *obs_host : "localhost"; }

std::uint16_t AppSettings::obs_port_or_default() const { return obs_port ? *obs_port : 4455; }

std::uint64_t AppSettings::recording_room_bytes() const {
    // Decimal gigabytes: 5 gives 5,000,000,000 bytes. What counts is whether a value is set, so a
    // stored 0 gives 0 and not the fallback.
    return recording_room_gb ? *recording_room_gb * 1'000'000'000ull : disk_space::recording_room;
}

// Pages are kept per key count, with the count as text for the key: 15 keys are stored under "15".
// Passing nullopt removes that entry; those for other counts stay.
void AppSettings::store_deck_pages(std::size_t key_count, std::optional<streamdeck::DeckPages> pages) {
    if (pages) streamdeck_pages[std::to_string(key_count)] = std::move(*pages);
    else streamdeck_pages.erase(std::to_string(key_count));
}

std::optional<streamdeck::DeckPages> AppSettings::stored_deck_pages(std::size_t key_count) const {
    auto entry = streamdeck_pages.find(std::to_string(key_count));
    if (entry == streamdeck_pages.end() || entry->second.empty()) return std::nullopt;
    // One page of another size turns down the whole entry, so a caller can index every page by key
    // without checking. The stored entry itself is left in place.
    for (const auto& page : entry->second)
        if (page.size() != key_count) return std::nullopt;
    return entry->second;
}

std::vector<std::string> AppSettings::initial_live_lineup() const {
    // The lineup is valid only for the room it was saved with. Two unset rooms compare equal, so a
    // lineup saved without a room comes back as long as there is none.
    if (live_lineup_room == vdo_ninja_room) return live_lineup;
    return {};
}

// Keeps one entry for each key: an older one is erased and the new one goes to the end, so the
// list runs from the least to the most recently remembered.
void AppSettings::remember_rundown_sheet(std::string key, std::string path) {
    std::erase_if(rundown_sheets, [&](const auto& entry) { return entry.first == key; });
    rundown_sheets.emplace_back(std::move(key), std::move(path));
}

// The layout set switches to Mine whatever store_saved_layout answers; the returned value is that
// answer.
bool AppSettings::keep_saved_layout(SavedLayout layout) {
    layout_set = show::LayoutSet::Mine;
    return store_saved_layout(my_layouts, std::move(layout));
}

namespace {

// Every number as its field can mean it: a ranged one held to its range (an infinity to the
// nearest end), any other one no field can mean taking its field's default.
AppSettings within_ranges(AppSettings settings) {
    // One monitor device setting: an older file's choice moves over once, and is not written again.
    if (!settings.monitor_speaker_device) settings.monitor_speaker_device = settings.monitor_output_name;
    // Cleared in either case: if monitor_speaker_device already had a value, that one wins and the
    // older name is dropped.
    settings.monitor_output_name.reset();
    // Has to run before the mending: an infinity in a ranged field becomes the nearest end here,
    // whereas mending first would give it the field's default.
    clamp_ranged_fields(settings);
    json::mend_unusable_numbers(settings);
    return settings;
}

}  // namespace

namespace {

bool deck_key_count_name(const std::string& name) {
    // The length is tested before std::stoi runs, so it sees one to three digits and can neither
    // throw nor overflow. "15" and "255" pass; "256", "1a" and an empty name don't.
    return !name.empty() && name.size() <= 3 && std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; }) &&
           std::stoi(name) <= 255;
}

// The Stream Deck pages are the one map another program's hand may well have edited: an entry
// that can't be read goes (logged) rather than the whole file being set aside. None when every
// entry reads.
std::optional<std::string> without_unreadable_deck_pages(std::string_view text) {
    // Text that isn't JSON gives a discarded value, which is no object, so it ends in nullopt and
    // the caller keeps its first error.
    auto whole = nlohmann::json::parse(text, nullptr, false);
    if (!whole.is_object()) return std::nullopt;
    auto pages = whole.find("streamdeck_pages");
    if (pages == whole.end() || !pages->is_object()) return std::nullopt;
    // Names are collected here and erased after the loop, because erasing an entry during the walk
    // would invalidate the iterator it stands on.
    std::vector<std::string> dropped;
    for (const auto& [name, entry] : pages->items()) {
        if (!deck_key_count_name(name)) {
            diagnostics::log(fmt::format("Settings: ignored the Stream Deck pages \"{}\": not a key count", name));
            dropped.push_back(name);
        } else if (auto read = json::from_value<streamdeck::DeckPages>(entry); !read) {
            diagnostics::log(fmt::format("Settings: ignored the Stream Deck pages \"{}\": {}", name, read.error()));
            dropped.push_back(name);
        }
    }
    // Without a dropped entry the text would be the same as before, and reading it again could
    // only fail again.
    if (dropped.empty()) return std::nullopt;
    for (const auto& name : dropped) pages->erase(name);
    return whole.dump();
}

}  // namespace

korvane::Result<AppSettings> read_app_settings(std::string_view text, std::size_t* texts_cut) {
    // Carries the text limits into the parsing and the number of cuts back out in `cut`.
    auto limit = show::file_text_limit();
    auto read = json::from_text<AppSettings>(text, limit);
    if (!read) {
        // Said as the file has it, when the mended text fails too.
        const auto mended = without_unreadable_deck_pages(text);
        if (!mended) return read;
        // The failed first reading may already have counted cuts; they would be counted twice
        // without this.
        limit.cut = 0;
        auto again = json::from_text<AppSettings>(*mended, limit);
        if (!again) return read;
        read = std::move(again);
    }
    // Names have a limit of their own, applied once the record is read; these cuts go into the
    // same count.
    for (auto& destination : read->destinations) limit.cut += show::cut_text(destination.name, show::longest_name);
    for (auto& layout : read->layout_templates) limit.cut += show::cut_text(layout.name, show::longest_name);
    // Added to the caller's count, not stored over it, so several readings can share one total.
    // Null means the count isn't wanted, and a failed reading leaves it untouched.
    if (texts_cut) *texts_cut += limit.cut;
    return within_ranges(std::move(*read));
}

std::string write_app_settings(const AppSettings& settings) {
    // The secrets are removed from a copy, so the record in use keeps them.
    AppSettings stored = settings;
    // Credentials live in the keyring (see SettingsFile); the room password only in memory.
    for (const auto& credential : credential_fields) (stored.*credential.field).reset();
    stored.vdo_ninja_room_password.reset();
    return json::to_pretty(stored);
}

// Nothing is taken out first: unlike in write_app_settings, the credential fields and the room
// password are still set in the record handed on.
std::string describe_app_settings(const AppSettings& settings) { return json::to_compact(settings); }

korvane::Result<void> set_field(AppSettings& settings, std::string_view key, const nlohmann::json& value) {
    // Assigning to a JSON object adds a key it doesn't have, so an unknown name has to be refused
    // before that happens.
    if (!json::field_position<AppSettings>(key)) return korvane::fail("no settings field `" + std::string(key) + "`");
    // The whole record goes through JSON and back with one value replaced, so the new value meets
    // the same type rules as one read from a file.
    nlohmann::json whole = json::to_value(settings);
    whole[std::string(key)] = value;
    auto changed = json::from_value<AppSettings>(whole);
    if (!changed) return korvane::fail(changed.error());
    // Reached only when the changed record reads, so a failure leaves `settings` as it was. A
    // number outside its range is held to it and still counts as success. Setting
    // `monitor_output_name` moves the value to `monitor_speaker_device` if that is unset, and
    // clears the name.
    settings = within_ranges(std::move(*changed));
    return {};
}

}  // namespace settings
