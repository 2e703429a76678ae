// The settings record: every field's key, order, form and default, and the rules the other
// modules read from it.
#include "settings/app_settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <regex>

using namespace settings;

namespace {

// The keys in the order the file holds them.
const std::vector<std::string> declared_keys = {
    "obs_path", "media_folder", "use_media_library_for_recordings", "hf_api_token", "ai_model_override",
    "bulk_media_folder", "obs_user_profile", "obs_user_scene_collection", "obs_projectors_always_on_top",
    "streamdeck_pages", "device_id", "last_show_path", "window_geometry", "ffmpeg_path", "show_tooltips",
    "mask_private_info", "send_install_ping", "check_updates_at_launch", "install_ping_sent_for",
    "install_ping_sent_version", "setup_stages_sent", "path_history", "obs_host", "obs_port", "obs_password",
    "plugin_folder_path", "private_obs", "separate_files", "last_recording_rate", "local_network_asked",
    "vdo_ninja_auto_open_director", "vdo_ninja_auto_open_waiting", "vdo_ninja_room_base", "vdo_ninja_room",
    "vdo_ninja_room_machine", "room_choices", "vdo_ninja_room_password", "vdo_ninja_service", "vdo_ninja_api_id",
    "vdo_ninja_waiting_api_id", "director_browser", "vdo_ninja_guests", "guest_seats", "layout_set", "my_layouts",
    "vdo_ninja_walk_ins", "vdo_ninja_own_site", "live_lineup", "live_lineup_room", "rundown_sheets",
    "live_host_feed", "camera_mics", "live_host_pip", "live_stage", "live_stage_looks", "live_stage_look",
    "meter_decay_rate", "monitor_speaker_device", "monitor_output_name", "viewer_output_name", "viewer_volume_db",
    "monitor_output_id", "midi_enabled", "midi_device_name", "destinations", "stream_keys_in_keychain",
    "stream_key_in_obs", "last_destinations", "phone_app_areas", "new_parts_in_portrait", "layout_templates",
    "portrait_kbps", "telemetry_origin", "update_origin", "maker_web_site", "reachability_targets", "upload_test_url",
    "destinations_to_remove", "mark_picture", "image_service_origin", "image_inference_origin",
    "image_service_credential", "recording_room_gb", "guest_service_origin", "recent_shows"};

// Collects the keys of the outermost object from the printed text. The pattern wants exactly two
// spaces before the quote, so nested members, indented by four or more, don't match. It therefore
// depends on the writer's two-space layout.
std::vector<std::string> top_level_keys(const std::string& text) {
    std::vector<std::string> keys;
    static const std::regex member(R"re(^  "([^"]+)": )re");
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        std::smatch m;
        if (std::regex_search(line, m, member)) keys.push_back(m[1]);
        // The last line has no line break, so the search finds none and the start moves to the end
        // of the text, which ends the loop.
        start = end == std::string::npos ? text.size() : end + 1;
    }
    return keys;
}

// For texts that should read. A failure is recorded with its message and the defaults are
// returned, so the calling test goes on to its other checks.
AppSettings read_settings(std::string_view text) {
    auto settings = read_app_settings(text);
    EXPECT_TRUE(settings) << settings.error();
    return settings ? *settings : AppSettings{};
}

// For texts that should be refused. The "<read>" mark makes a text that reads after all show up as
// a plain mismatch with the expected message.
std::string settings_error_of(std::string_view text) {
    auto settings = read_app_settings(text);
    return settings ? "<read>" : settings.error();
}

// A record in which every field holds something other than its default.
AppSettings everything_set() {
    using A = streamdeck::DeckAction;
    // The five credentials that CredentialsAreWrittenAsNull sets stay absent here. They are
    // written as null, so a record holding them would not come back equal in the round trip.
    AppSettings s;
    s.obs_path = "/usr/bin/obs";
    s.media_folder = "/home/op/Media";
    s.use_media_library_for_recordings = true;
    s.ai_model_override = "my/model";
    s.bulk_media_folder = "/srv/archive";
    s.obs_user_profile = "Streaming";
    s.obs_user_scene_collection = "Untitled";
    s.obs_projectors_always_on_top = true;
    // The map's key is the deck's number of keys as text, and the one page has six actions to
    // match. Show, Context and Guest carry a number while the others carry none, so both written
    // forms occur: a bare "Take" and an object such as {"Show": 3}.
    s.streamdeck_pages["6"] = {{A{A::Take{}}, A{A::Show{3}}, A{A::Context{1}}, A{A::Guest{2}}, A{A::Page{}},
                                A{A::Admit{}}}};
    s.device_id = "4f2a";
    s.last_show_path = "/home/op/Shows/Sunday.json";
    s.window_geometry["teleprompter"] = {PointF{10.5f, 20.0f}, PointF{420.0f, 520.0f}};
    // A window whose position is unknown: the position is absent, not zero, and must still be
    // absent after the round trip.
    s.window_geometry["live_monitor"] = {std::nullopt, PointF{0.0f, 0.0f}};
    s.ffmpeg_path = "/usr/bin/ffmpeg";
    // False is the departure from the default here, as it is for mask_private_info,
    // check_updates_at_launch, local_network_asked and new_parts_in_portrait, which are true when
    // their keys are missing.
    s.show_tooltips = false;
    s.mask_private_info = false;
    s.send_install_ping = true;
    s.check_updates_at_launch = false;
    s.install_ping_sent_for = "4f2a";
    s.install_ping_sent_version = "1.1.17";
    s.setup_stages_sent = {"obs_found@4f2a", "connected@4f2a"};
    s.path_history["media_folder"] = {"/a", "/b"};
    s.obs_host = "127.0.0.1";
    s.obs_port = 4460;
    s.plugin_folder_path = "/plugins";
    s.private_obs = true;
    s.separate_files = true;
    // The first number is far above the 32-bit range, so the round trip shows that it is kept
    // whole. The pair is written as an array of two elements.
    s.last_recording_rate = RecordingRate{18'000'000'000'000ull, 3};
    s.local_network_asked = false;
    s.vdo_ninja_auto_open_director = true;
    s.vdo_ninja_auto_open_waiting = true;
    s.vdo_ninja_room_base = "Sunday";
    s.vdo_ninja_room = "sunday_x1";
    s.vdo_ninja_room_machine = "4f2a";
    s.room_choices = {{"sunday_x1", true}, {"other", false}};
    s.vdo_ninja_service = GuestService::Korvane;
    s.director_browser = "/usr/bin/chromium";
    // The quotes inside the second name have to be escaped by the writer and restored by the
    // reader.
    s.vdo_ninja_guests = {{"s1", "Ana"}, {"s2", "Bo \"the\" Guest"}};
    // Given with s2 first but written with s1 first, as the form checked in EveryFieldRoundTrips
    // shows: the file's order is by key, not by insertion.
    s.guest_seats = {{"s2", "Guest 2"}, {"s1", "Guest 1"}};
    s.layout_set = show::LayoutSet::Ttrpg;
    SavedBox box{"Cam", {0.1f, 0.2f, 0.3f, 0.4f}, BoxJob::Camera, show::CustomStack::BehindPeople,
                 show::MaskShape::Rounded, show::MaskFit{}, true,
                 SavedBand{default_band_place, show::BannerLook{}, show::TitleStyle{}, "/img/band.png"}};
    s.my_layouts = {{"Panel", {box}}};
    s.vdo_ninja_walk_ins = {"s9"};
    s.vdo_ninja_own_site = "https://guests.example.org";
    s.live_lineup = {"s1", "s2"};
    s.live_lineup_room = "sunday_x1";
    s.rundown_sheets = {{"Sunday\x1fRundown 1", "/home/op/sheet.pdf"}};
    s.live_host_feed = HostFeed{"cam:1", "Front camera", true};
    // A camera with no microphone chosen keeps its key and is written as null, which differs from
    // a camera that isn't listed.
    s.camera_mics = {{"Front camera", "USB mic"}, {"Side camera", std::nullopt}};
    s.live_host_pip = true;
    s.live_stage.host_name = "Sam";
    s.live_stage.pip = std::array<float, 4>{0.7f, 0.05f, 0.25f, 0.25f};
    s.live_stage.name_at = std::array<float, 2>{0.1f, 0.8f};
    // Copies live_stage as it stands at this point, so the lines that fill it have to come before
    // this one.
    s.live_stage_looks = {{"Panel", s.live_stage, true}};
    s.live_stage_look = "Panel";
    s.meter_decay_rate = MeterDecay::Slow;
    s.monitor_speaker_device = "Speakers";
    // monitor_output_name is only read: an older file's choice moves into monitor_speaker_device.
    s.viewer_output_name = "Speakers";
    s.viewer_volume_db = -6.5f;
    s.monitor_output_id = "alsa_output.usb";
    s.midi_enabled = true;
    s.midi_device_name = "nanoKONTROL2 MIDI 1";
    show::Destination destination;
    // The parse result is used without a check, so the literal must stay a valid UUID. The same id
    // goes into last_destinations further down.
    destination.id = *korvane::Uuid::parse("67e55044-10b1-426f-9247-bb680e5fe0c8");
    destination.name = "Channel";
    destination.platform = show::StreamPlatform::YouTube;
    destination.server = "rtmp://127.0.0.1/live";
    destination.landscape = true;
    s.destinations = {destination};
    s.stream_keys_in_keychain = true;
    s.stream_key_in_obs = true;
    s.last_destinations = {destination.id};
    s.phone_app_areas = true;
    s.new_parts_in_portrait = false;
    s.layout_templates = {{"Panel", "Solo", {}}};
    s.portrait_kbps = 4500;
    s.reachability_targets = std::vector<std::string>{"127.0.0.1:443"};
    s.upload_test_url = "http://127.0.0.1:8080/__up";
    s.recording_room_gb = 5;
    s.guest_service_origin = "http://127.0.0.1:8123";
    s.recent_shows = {"/shows/Talk.json", "/stick/Away.json"};
    return s;
}

}  // namespace

TEST(AppSettingsRecord, TheFileHoldsEveryKeyInDeclarationOrder) {
    // Three very different records must give the same list of keys. A field without a value is
    // therefore written as null or as an empty list or map, and is not left out.
    for (const AppSettings& settings : {AppSettings{}, AppSettings::record_default(), everything_set()}) {
        std::string text = write_app_settings(settings);
        EXPECT_EQ(top_level_keys(text), declared_keys);
        EXPECT_TRUE(text.starts_with("{\n  \"obs_path\": "));
        EXPECT_TRUE(text.ends_with("\n}")) << "no line break after the closing brace";
    }
    std::string empty = write_app_settings(AppSettings{});
    // Each member is searched for together with its line break, so the whole value has to match
    // and not just its beginning. "recent_shows" has no comma because it is the last key. Floats
    // keep their fraction, as in 0.0, while whole-number fields such as 6000 have none.
    for (std::string_view member : {R"(  "obs_path": null,)", R"(  "streamdeck_pages": {},)",
                                    R"(  "setup_stages_sent": [],)", R"(  "live_stage_look": "",)",
                                    R"(  "portrait_kbps": 6000,)", R"(  "telemetry_origin": null,)", R"(  "update_origin": null,)", R"(  "upload_test_url": null,)", R"(  "destinations_to_remove": [],)", R"(  "mark_picture": null,)", R"(  "image_service_credential": null,)", R"(  "recording_room_gb": null,)", R"(  "guest_service_origin": null,)", R"(  "recent_shows": [])", R"(  "viewer_volume_db": 0.0,)",
                                    R"(  "meter_decay_rate": "Fast",)", R"(  "layout_set": "General",)"})
        EXPECT_NE(empty.find(std::string(member) + "\n"), std::string::npos) << member;
}

TEST(AppSettingsRecord, EveryFieldRoundTrips) {
    AppSettings full = everything_set();
    std::string text = write_app_settings(full);
    AppSettings back = read_settings(text);
    // Equal records show that reading loses nothing the record compares; the equal texts on the
    // next line show that saving again without a change leaves the file as it was.
    EXPECT_EQ(back, full);
    EXPECT_EQ(write_app_settings(back), text) << "a second save writes the same text";

    // The composite fields' forms.
    for (std::string_view form :
         {R"("last_recording_rate": [
    18000000000000,
    3
  ],)",
          R"("live_host_feed": [
    "cam:1",
    "Front camera",
    true
  ],)",
          R"("camera_mics": {
    "Front camera": "USB mic",
    "Side camera": null
  },)",
          R"("guest_seats": {
    "s1": "Guest 1",
    "s2": "Guest 2"
  },)",
          R"("rundown_sheets": [
    [
      "Sunday\u001fRundown 1",
      "/home/op/sheet.pdf"
    ]
  ],)",
          R"("streamdeck_pages": {
    "6": [
      [
        "Take",
        {
          "Show": 3
        },)",
          R"("last_destinations": [
    "67e55044-10b1-426f-9247-bb680e5fe0c8"
  ],)",
          R"("viewer_volume_db": -6.5,)", R"("obs_port": 4460,)", R"("vdo_ninja_service": "Korvane",)"})
        EXPECT_NE(text.find(form), std::string::npos) << form;
}

TEST(AppSettingsRecord, AnOlderMonitorOutputChoiceMovesToTheOneMonitorSetting) {
    struct Case {
        const char* json;
        std::optional<std::string> device;
    };
    // The four cases are the old key alone, both keys, the new key alone and neither. With both
    // present the new key wins: "Speakers" is kept and "Headphones" is dropped.
    for (const auto& c : {Case{R"({"monitor_output_name": "Headphones"})", "Headphones"},
                          Case{R"({"monitor_output_name": "Headphones", "monitor_speaker_device": "Speakers"})", "Speakers"},
                          Case{R"({"monitor_speaker_device": "Speakers"})", "Speakers"}, Case{"{}", std::nullopt}}) {
        const AppSettings read = read_settings(c.json);
        EXPECT_EQ(read.monitor_speaker_device, c.device) << c.json;
        // The old field is emptied on reading and saved as null, so the move happens once and a
        // later change of the monitor setting can't be overruled by the old choice.
        EXPECT_FALSE(read.monitor_output_name) << c.json;
        EXPECT_NE(write_app_settings(read).find("\"monitor_output_name\": null"), std::string::npos) << c.json;
    }
}

TEST(AppSettingsRecord, CredentialsAreWrittenAsNull) {
    AppSettings s = everything_set();
    s.obs_password = "pw";
    s.hf_api_token = "hf_token";
    s.vdo_ninja_api_id = "0123456789ab";
    s.vdo_ninja_waiting_api_id = "ba9876543210";
    s.vdo_ninja_room_password = "room";
    const std::string text = write_app_settings(s);
    // The key stays in the file with null as its value, so the order of keys checked above holds
    // whether or not a credential is set.
    for (const char* key :
         {"obs_password", "hf_api_token", "vdo_ninja_api_id", "vdo_ninja_waiting_api_id", "vdo_ninja_room_password"})
        EXPECT_NE(text.find("\"" + std::string(key) + "\": null"), std::string::npos) << key;
}

TEST(AppSettingsRecord, PerKeyDefaultsDifferFromTheWholeRecordDefault) {
    AppSettings empty = read_settings("{}");
    // An object that lacks a key takes that key's own default, so the empty object equals a
    // plainly constructed record and not record_default().
    EXPECT_EQ(empty, AppSettings{});
    EXPECT_FALSE(empty.use_media_library_for_recordings);
    EXPECT_TRUE(empty.local_network_asked);
    AppSettings fresh = AppSettings::record_default();
    EXPECT_TRUE(fresh.use_media_library_for_recordings);
    EXPECT_FALSE(fresh.local_network_asked);
    // Turns the two known differences back and compares whole records, so a third field that came
    // to differ would fail here even if nobody had listed it.
    AppSettings only_those = fresh;
    only_those.use_media_library_for_recordings = false;
    only_those.local_network_asked = true;
    EXPECT_EQ(only_those, empty) << "the two differ in those two fields only";

    EXPECT_FALSE(empty.send_install_ping) << "set-up pings are opt-in";
    EXPECT_FALSE(fresh.send_install_ping);
    EXPECT_TRUE(empty.show_tooltips && empty.mask_private_info &&
                empty.check_updates_at_launch && empty.new_parts_in_portrait);
    EXPECT_EQ(empty.portrait_kbps, 6000u);
    EXPECT_EQ(empty.meter_decay_rate, MeterDecay::Fast);
    EXPECT_EQ(empty.layout_set, show::LayoutSet::General);
    EXPECT_EQ(empty.vdo_ninja_service, std::nullopt);
    EXPECT_EQ(empty.live_stage, LiveStage{});
    EXPECT_EQ(empty.obs_host_or_default(), "localhost");
    EXPECT_EQ(empty.obs_port_or_default(), 4455);
    // An explicit null counts as an absent port and falls back to 4455 just as a missing key does.
    EXPECT_EQ(read_settings(R"({"obs_port": null})").obs_port_or_default(), 4455);
}

TEST(AppSettingsRecord, TheArrayForm) {
    // Elements are matched to fields by position, in declaration order. Four are enough, and the
    // fields after them take their defaults; the cases below show that three or fewer are refused.
    AppSettings four = read_settings("[null, null, false, null]");
    EXPECT_EQ(four, AppSettings{});
    // Positions 0, 3 and 4 are obs_path, hf_api_token and ai_model_override. Inserting a field
    // among the first ones would shift the meaning of array files already written.
    AppSettings some = read_settings(R"(["/obs", "/media", true, "token", "model"])");
    EXPECT_EQ(some.obs_path, "/obs");
    EXPECT_EQ(some.hf_api_token, "token");
    EXPECT_EQ(some.ai_model_override, "model");
    EXPECT_EQ(some.portrait_kbps, 6000u);

    // Every field the array form holds (up to `portrait_kbps`), in order, then one element too many:
    // the later fields are the object form's only.
    nlohmann::json object = *json::parse(write_app_settings(AppSettings{}));
    std::string seventy_three = "[";
    // One past "portrait_kbps", so the loop below includes it. The assertion on the count fails
    // when a field is added before it, and the expected messages, which name 72 elements, then
    // have to change too.
    const auto array_end = std::ranges::find(declared_keys, "portrait_kbps") + 1;
    ASSERT_EQ(array_end - declared_keys.begin(), 72);
    for (auto key = declared_keys.begin(); key != array_end; ++key)
        seventy_three += json::print_compact(object[*key]) + ",";
    // Taken while the text ends in a comma. Columns count from 1, so size plus one is the column
    // where the surplus element will start.
    std::size_t surplus_column = seventy_three.size() + 1;
    // Swapping the last comma for a bracket gives exactly 72 elements, which still read; the
    // "null]" added afterwards makes the 73rd.
    EXPECT_EQ(read_settings(seventy_three.substr(0, seventy_three.size() - 1) + "]"), AppSettings{});
    seventy_three += "null]";

    struct Case {
        // The length errors point at the closing bracket: "[null, null, false]" has 19 characters,
        // hence column 19.
        std::string text, error;
    } cases[] = {
        {"[null, null, false]", "invalid length 3, expected struct AppSettings with 72 elements at line 1 column 19"},
        {"[null, null]", "invalid length 3, expected struct AppSettings with 72 elements at line 1 column 12"},
        {"[null]", "invalid length 1, expected struct AppSettings with 72 elements at line 1 column 6"},
        {"[]", "invalid length 0, expected struct AppSettings with 72 elements at line 1 column 2"},
        {seventy_three, "trailing characters at line 1 column " + std::to_string(surplus_column)},
    };
    for (const auto& c : cases) EXPECT_EQ(settings_error_of(c.text), c.error) << c.text;
}

TEST(AppSettingsRecord, WrongValuesFailTheWholeRecord) {
    struct Case {
        // The column is where the reader stood when it found the fault. In the first case the
        // digits of 70000 take columns 14 to 18, and column 18 is reported; a u16 ends at 65535.
        // The repeated key is reported at column 39, the end of its second name, before its value
        // is read.
        std::string_view text, error;
    } cases[] = {
        {R"({"obs_port": 70000})", "invalid value: integer `70000`, expected u16 at line 1 column 18"},
        {R"({"portrait_kbps": 6000.0})", "invalid type: floating point `6000.0`, expected u32 at line 1 column 24"},
        {R"({"meter_decay_rate": "Quick"})",
         "unknown variant `Quick`, expected one of `Fast`, `Medium`, `Slow` at line 1 column 28"},
        {R"({"show_tooltips": true, "show_tooltips": false})", "duplicate field `show_tooltips` at line 1 column 39"},
        {R"({"window_geometry": {"teleprompter": {"pos": null}}})", "missing field `size` at line 1 column 50"},
        {R"({"last_destinations": ["not-a-uuid"]})",
         "UUID parsing failed: character 1 is `n`, expected a hexadecimal digit or `-` at line 1 column 35"},
        {R"({"live_stage_looks": [{"name": "x"}]})", "missing field `stage` at line 1 column 35"},
        {"null", "invalid type: null, expected struct AppSettings at line 1 column 4"},
        {"", "EOF while parsing a value at line 1 column 0"},
        {"{} {}", "trailing characters at line 1 column 4"},
        // A byte-order mark is no part of the text: the place is counted after it.
        {"\xEF\xBB\xBF{} {}", "trailing characters at line 1 column 4"},
    };
    for (const auto& c : cases) EXPECT_EQ(settings_error_of(c.text), c.error) << c.text;
    EXPECT_EQ(read_settings(" \t\r\n{}\n\n").portrait_kbps, 6000u) << "whitespace around the record";
    EXPECT_EQ(read_settings("\xEF\xBB\xBF{\"obs_port\": 4460}").obs_port, 4460u) << "a byte-order mark before it";
}

TEST(AppSettingsRecord, UnknownKeysAreSkippedAndNotWrittenBack) {
    // The known key stands between two unknown ones, and the second of those has nested lists and
    // objects. It reads properly only if an unknown value is skipped whole, whatever its depth.
    AppSettings s = read_settings(R"({"first_launch": "2024-01-01", "obs_host": "h", "gone": {"a": [1, 2, {"b": null}]}})");
    EXPECT_EQ(s.obs_host, "h");
    std::string text = write_app_settings(s);
    EXPECT_EQ(text.find("first_launch"), std::string::npos);
    EXPECT_EQ(text.find("gone"), std::string::npos);
}

TEST(AppSettingsRecord, MapsKeepTheLaterOfARepeatedKeyAndUuidsReadInAnyForm) {
    // A repeated key inside a map is accepted and the later value wins, unlike a repeated field of
    // the record, which is an error. The four ids are one UUID in capitals, without hyphens, in
    // braces and with the urn prefix; they all print in the lower-case hyphenated form.
    AppSettings s = read_settings(R"({"window_geometry": {"a": {"size": [1, 1]}, "a": {"size": [2, 2]}},
        "last_destinations": ["67E55044-10B1-426F-9247-BB680E5FE0C8", "67e5504410b1426f9247bb680e5fe0c8",
                              "{67e55044-10b1-426f-9247-bb680e5fe0c8}", "urn:uuid:67e55044-10b1-426f-9247-bb680e5fe0c8"]})");
    EXPECT_EQ(s.window_geometry.at("a").size, (PointF{2, 2}));
    ASSERT_EQ(s.last_destinations.size(), 4u);
    for (const auto& id : s.last_destinations) EXPECT_EQ(id.to_string(), "67e55044-10b1-426f-9247-bb680e5fe0c8");
}

TEST(AppSettingsRules, StreamDeckPagesAreUsedOnlyWhenEveryPageFitsTheDeck) {
    using A = streamdeck::DeckAction;
    AppSettings s;
    std::vector<A> fifteen(15, A{A::Take{}});
    std::vector<A> fourteen(14, A{A::Take{}});
    // One full page and one that is a key short. The answer for 15 is nothing at all: a page that
    // doesn't fit rules out the whole entry, not just itself.
    s.streamdeck_pages["15"] = {fifteen, fourteen};
    s.streamdeck_pages["6"] = {std::vector<A>(6, A{A::Cue{}})};
    s.streamdeck_pages["8"] = {};
    EXPECT_EQ(s.stored_deck_pages(15), std::nullopt);
    EXPECT_EQ(s.stored_deck_pages(6)->size(), 1u);
    EXPECT_EQ(s.stored_deck_pages(8), std::nullopt) << "an entry without pages";
    EXPECT_EQ(s.stored_deck_pages(32), std::nullopt);
}

TEST(AppSettingsRecord, AnUnreadableStreamDeckEntryGoesAloneAndTheRestOfTheFileReads) {
    // Of the five entries only "6" is kept. The others are an action that isn't known, the names
    // "abc" and "999", and a text where a list of pages belongs. Each is dropped without an error,
    // so the host before them still reads.
    AppSettings s = read_settings(R"({"obs_host": "h", "streamdeck_pages": {
        "6": [["Cue", "Cue", "Cue", {"Show": 3}, "Page", "Take"]],
        "15": [["Cue", {"Launch": 1}]], "abc": [], "999": [], "8": "keys"}})");
    EXPECT_EQ(s.obs_host, "h");
    ASSERT_EQ(s.streamdeck_pages.size(), 1u);
    EXPECT_EQ(s.streamdeck_pages.at("6")[0][3], streamdeck::DeckAction{streamdeck::DeckAction::Show{3}});
    // The leniency covers the deck entries alone. A faulty port beside a faulty deck entry still
    // refuses the record, with the message it gives on its own.
    EXPECT_EQ(settings_error_of(R"({"obs_port": 70000, "streamdeck_pages": {"x": []}})"),
              "invalid value: integer `70000`, expected u16 at line 1 column 18")
        << "other faults still fail the record";
}

TEST(AppSettingsRules, TheLineupBelongsToItsRoom) {
    AppSettings s;
    s.live_lineup = {"s1", "s2"};
    // The lineup is given out when its room equals the current room, and two absent rooms count as
    // equal.
    EXPECT_EQ(s.initial_live_lineup(), s.live_lineup) << "both room fields absent";
    s.vdo_ninja_room = "room_a";
    // A room is now set while the lineup has none, so they differ and the lineup is withheld. The
    // same happens for room_b against room_a, until both name room_a.
    EXPECT_TRUE(s.initial_live_lineup().empty());
    s.live_lineup_room = "room_b";
    EXPECT_TRUE(s.initial_live_lineup().empty());
    s.live_lineup_room = "room_a";
    EXPECT_EQ(s.initial_live_lineup(), s.live_lineup);
}

TEST(AppSettingsRules, RundownSheetsAndSavedLayouts) {
    AppSettings s;
    s.remember_rundown_sheet("A\x1fR1", "/a1.pdf");
    s.remember_rundown_sheet("B\x1fR1", "/b1.pdf");
    // Saving for a key already listed removes its old entry and adds the new one at the end. A
    // then B becomes B then A, with A's path now "/a2.pdf", so the list runs from oldest to
    // newest.
    s.remember_rundown_sheet("A\x1fR1", "/a2.pdf");
    EXPECT_EQ(s.rundown_sheets, (std::vector<std::pair<std::string, std::string>>{{"B\x1fR1", "/b1.pdf"},
                                                                                  {"A\x1fR1", "/a2.pdf"}}));
    // The result tells whether a layout of that name was already there: false for the first
    // "Mine", true for the second, which leaves the list at one.
    EXPECT_FALSE(s.keep_saved_layout({"Mine", {SavedBox{}}}));
    EXPECT_EQ(s.layout_set, show::LayoutSet::Mine);
    // Reset so that the second call has to choose Mine again; otherwise the check after it would
    // pass on what the first call left.
    s.layout_set = show::LayoutSet::General;
    EXPECT_TRUE(s.keep_saved_layout({"Mine", {}}));
    EXPECT_EQ(s.layout_set, show::LayoutSet::Mine);
    EXPECT_EQ(s.my_layouts.size(), 1u);
}

// The open show is the last show and the newest recent one; an older copy of it moves up, and
// the list keeps the newest ten.
TEST(AppSettingsRules, RecentShowsKeepTheNewestTenOnce) {
    AppSettings s;
    // Shows 0 to 11 go in, and the ten newest, 11 down to 2, remain. Remembering 5 again moves it
    // to the front, giving 5, 11, 10, 9, 8, 7, 6, 4, 3, 2. Nothing more falls off, because 5 was
    // already among the ten.
    for (int n = 0; n < 12; ++n) s.remember_show("/shows/" + std::to_string(n) + ".json");
    s.remember_show("/shows/5.json");
    EXPECT_EQ(s.last_show_path, "/shows/5.json");
    ASSERT_EQ(s.recent_shows.size(), AppSettings::recent_show_count);
    EXPECT_EQ(s.recent_shows.front(), "/shows/5.json");
    EXPECT_EQ(s.recent_shows[1], "/shows/11.json");
    EXPECT_EQ(std::count(s.recent_shows.begin(), s.recent_shows.end(), "/shows/5.json"), 1);
    EXPECT_EQ(s.recent_shows.back(), "/shows/2.json") << "the two oldest went";
}

TEST(AppSettingsRules, SettingOneFieldFromJson) {
    AppSettings s;
    ASSERT_TRUE(set_field(s, "obs_port", 4460));
    EXPECT_EQ(s.obs_port, 4460);
    ASSERT_TRUE(set_field(s, "obs_password", "pw"));
    EXPECT_EQ(s.obs_password, "pw");
    // The message is the one the file reader gives, but without a line and column, since the value
    // doesn't come from a text.
    EXPECT_EQ(set_field(s, "obs_port", 70000).error(), "invalid value: integer `70000`, expected u16");
    EXPECT_EQ(set_field(s, "no_such_field", 1).error(), "no settings field `no_such_field`");
    EXPECT_EQ(s.obs_port, 4460) << "a refused value changes nothing";
}

// A number far out of its field's range reads as the nearest end of that range; one no field can
// mean (beyond a float's range, or the largest float the writer puts down for an infinity) reads
// as the field's default. What is read is written back as it reads.
TEST(AppSettingsRules, NumbersReadWithinTheirFieldsRanges) {
    // The top of the volume range is a gain of one and a half, about 3.52 dB, so 12 dB reads as
    // 3.52. It is calculated here, hence the float comparison with a small tolerance; the lower
    // end, -60, is compared exactly.
    const float top_db = 20.0f * std::log10(1.5f);
    struct Case {
        const char* json;
        // Each case brings its own checks as a function, because the fields looked at differ from
        // case to case; the loop at the end runs them on the record it read.
        std::function<void(const AppSettings&)> check;
    } cases[] = {
        {R"({"viewer_volume_db": 1e39})", [&](const AppSettings& s) { EXPECT_FLOAT_EQ(s.viewer_volume_db, top_db); }},
        {R"({"viewer_volume_db": 3.4028235e38})", [&](const AppSettings& s) { EXPECT_FLOAT_EQ(s.viewer_volume_db, top_db); }},
        {R"({"viewer_volume_db": 12})", [&](const AppSettings& s) { EXPECT_FLOAT_EQ(s.viewer_volume_db, top_db); }},
        {R"({"viewer_volume_db": -1e39})", [](const AppSettings& s) { EXPECT_EQ(s.viewer_volume_db, -60.0f); }},
        {R"({"viewer_volume_db": -90})", [](const AppSettings& s) { EXPECT_EQ(s.viewer_volume_db, -60.0f); }},
        {R"({"viewer_volume_db": -6.5})", [](const AppSettings& s) { EXPECT_EQ(s.viewer_volume_db, -6.5f); }},
        {R"({"live_stage": {"words_size": 5, "look": {"opacity": -2, "corners": 9}, "pip_mask_fit": {"size": 0}}})",
         [](const AppSettings& s) {
             // The size of the words is held between 0.3 and 0.9: 5 reads as 0.9 here, and 0.1
             // reads as 0.3 in the next case.
             EXPECT_EQ(s.live_stage.words_size, 0.9f);
             EXPECT_EQ(s.live_stage.look.opacity, 0.0f);
             EXPECT_EQ(s.live_stage.look.corners, 0.5f);
             EXPECT_EQ(s.live_stage.pip_mask_fit.size, 0.02f);
         }},
        {R"({"live_stage_looks": [{"name": "Panel", "stage": {"words_size": 0.1, "pip_mask_fit": {"stroke": 1e39}}}]})",
         [](const AppSettings& s) {
             // Stops this case's checks when the look is missing, since the lines after it index
             // the list.
             ASSERT_EQ(s.live_stage_looks.size(), 1u);
             EXPECT_EQ(s.live_stage_looks[0].stage.words_size, 0.3f);
             EXPECT_EQ(s.live_stage_looks[0].stage.pip_mask_fit.stroke, 0.2f);
         }},
        {R"({"live_stage": {"pip": [1e39, 0.05, 0.25, 0.25], "name_at": [0.1, 0.8], "pip_mask_fit": {"x": -1e39}}})",
         [](const AppSettings& s) {
             // One coordinate beyond a float's range drops all four, because a place with a
             // made-up coordinate would be wrong. name_at in the same stage is usable and stays.
             EXPECT_FALSE(s.live_stage.pip) << "no place of its own: the stage layout places it";
             EXPECT_EQ(s.live_stage.name_at, (std::array<float, 2>{0.1f, 0.8f}));
             EXPECT_EQ(s.live_stage.pip_mask_fit.x, 0.0f);
         }},
        {R"({"window_geometry": {"teleprompter": {"pos": [3.4028235e38, 10], "size": [1e39, 520]},
              "main": {"pos": [100, 200], "size": [1280, 800]}}})",
         [](const AppSettings& s) {
             const auto& prompter = s.window_geometry.at("teleprompter");
             // The position holds the largest float, which is treated as no number, so the whole
             // position is absent although its second value, 10, is fine. The size likewise loses
             // its good 520 and becomes zero by zero.
             EXPECT_FALSE(prompter.pos);
             EXPECT_EQ(prompter.size, (std::pair{0.0f, 0.0f})) << "no size known: the window's own size";
             // The check is made for each window on its own: the bad values under "teleprompter"
             // leave "main" as it was.
             EXPECT_EQ(s.window_geometry.at("main").size, (std::pair{1280.0f, 800.0f}));
         }},
        {R"({"my_layouts": [{"name": "Two", "boxes": [{"label": "A", "rect": [0, 0, 0.5, 1], "job": "Any",
              "mask_fit": {"size": 3, "rotation": 1e39}, "band": {"place": [0, 0.78, 1, 0.22],
              "banner": {"opacity": 4}, "style": {"font_size": 48, "center": true}}}]}]})",
         [](const AppSettings& s) {
             // The limits reach into saved layouts too: the mask's size 3 reads as 1 and the
             // banner's opacity 4 as 1. The rotation of 1e39 reads as 0, and the box's rectangle,
             // within range, is unchanged.
             const auto& box = s.my_layouts.at(0).boxes.at(0);
             EXPECT_EQ(box.mask_fit.size, 1.0f);
             EXPECT_EQ(box.mask_fit.rotation, 0.0f);
             EXPECT_EQ(box.rect, (Rect{0, 0, 0.5f, 1}));
             ASSERT_TRUE(box.band);
             EXPECT_EQ(box.band->banner.opacity, 1.0f);
         }},
    };
    for (const auto& c : cases) {
        // Puts the case's JSON into any failure message below, including those raised inside its
        // check function.
        SCOPED_TRACE(c.json);
        auto read = read_app_settings(c.json);
        ASSERT_TRUE(read) << read.error();
        c.check(*read);
        // Saves what was read and reads it back. Equal texts show that a corrected number is
        // stable: it lies within its range, so a second reading doesn't move it again.
        auto again = read_app_settings(write_app_settings(*read));
        ASSERT_TRUE(again) << again.error();
        EXPECT_EQ(write_app_settings(*again), write_app_settings(*read));
    }
    // Set from a tool, as if the file held it.
    AppSettings s;
    // An out-of-range volume is accepted and brought to the top of its range, whereas a port of
    // 70000 is refused with an error in SettingOneFieldFromJson.
    ASSERT_TRUE(set_field(s, "viewer_volume_db", 1e39));
    EXPECT_FLOAT_EQ(s.viewer_volume_db, top_db);
}
