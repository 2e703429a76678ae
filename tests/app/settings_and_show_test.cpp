// The App with its real settings file and show model: what construction does to the settings,
// what the status line hears from the file, what a connect and the exit step take from the show.
#include "app/keyring_jobs.h"
#include "app/going_live/going_live_desk.h"
#include "app/show/edited_copies.h"
#include "app/show/show_model.h"
#include "fakes.h"
#include "headless.h"

#include "diagnostics/log.h"

#include <gtest/gtest.h>

using namespace app_test;
using namespace std::chrono_literals;

namespace {

// Parses the file on disk, past the App's own copy in memory, so a check on it proves that a save
// took place. A file that can't be parsed fails the test but still gives default settings back,
// because an ASSERT can't be used in a function that returns a value.
settings::AppSettings stored(const Rig& rig) {
    auto text = test_support::read_file(rig.folder.path() / "settings.json");
    auto read = settings::read_app_settings(text);
    EXPECT_TRUE(read.has_value()) << (read ? "" : read.error());
    return read.value_or(settings::AppSettings{});
}

}  // namespace

TEST(AppSettings, StartUpChangesAreSavedAndTheFormTakesTheStoredLogin) {
    auto before = settings::AppSettings::record_default();
    before.vdo_ninja_room_password = "room-pw";
    before.obs_password = "stored-pw";
    before.obs_port = 4460;
    before.vdo_ninja_room = "studio";
    before.vdo_ninja_guests.resize(2);
    before.guest_seats = {{"seat", "guest"}};
    before.private_obs = false;
    Rig rig(before);
    // The stored password comes from the keyring off the frame, applied by the event pump.
    EXPECT_EQ(rig.app->obs_connection_desk().obs_view().obs_password_text, "");
    // Settling only waits, for up to 10 s, until the keyring work has ended. The answers reach the
    // form in keyring_answers(), called directly here since this test draws no frame. Checked any
    // earlier, the password text could still be empty.
    ASSERT_TRUE(rig.app->keyring().settle(std::chrono::steady_clock::now() + 10s));
    rig.app->going_live_desk().keyring_answers();

    const auto& s = rig.app->settings();
    EXPECT_TRUE(s.private_obs);
    EXPECT_FALSE(s.vdo_ninja_room_password);
    EXPECT_FALSE(stored(rig).vdo_ninja_room_password) << "the room password is gone from the file too";
    EXPECT_EQ(rig.app->obs_connection_desk().obs_view().obs_password_text, "stored-pw");
    EXPECT_EQ(rig.app->obs_connection_desk().obs_view().obs_port_text, "4460");
    EXPECT_EQ(rig.keyring.items["obs_password"], "stored-pw") << "the password lives in the keyring";

    // The guests and their seats are looked for in the file only after the exit step, while the
    // room name beside them has to survive it.
    rig.app->on_exit();
    auto after = stored(rig);
    EXPECT_TRUE(after.vdo_ninja_guests.empty());
    EXPECT_TRUE(after.guest_seats.empty());
    EXPECT_EQ(after.vdo_ninja_room, "studio");
    EXPECT_TRUE(after.private_obs);
}

TEST(AppSettings, AFirstStartMakesTheDefaultMediaFoldersAndSavesThem) {
    // The home has to be replaced before a Rig exists, because the App makes its default folders
    // under it while it is constructed.
    test_support::IsolatedHome home;
    const auto videos = home.path() / "Videos";
    {
        // The inner scope ends this App before its folders are removed and a second one starts in
        // the same home.
        Rig rig;
        EXPECT_EQ(rig.app->settings().media_folder, (videos / "Korvane Media").string());
        EXPECT_EQ(rig.app->settings().bulk_media_folder, (videos / "Korvane Bulk Media").string());
        EXPECT_TRUE(std::filesystem::is_directory(videos / "Korvane Media"));
        EXPECT_TRUE(std::filesystem::is_directory(videos / "Korvane Bulk Media"));
        EXPECT_EQ(stored(rig).media_folder, rig.app->settings().media_folder) << "saved in settings.json";
        EXPECT_EQ(stored(rig).bulk_media_folder, rig.app->settings().bulk_media_folder);
    }
    // Folders of the operator's own choice stay; one that can't be made is logged and left unset.
    auto chosen = settings::AppSettings::record_default();
    chosen.bulk_media_folder = (home.path() / "Archive").string();
    std::filesystem::remove_all(videos);
    // A plain file now holds the name the media folder needs, so the directory can't be made. Only
    // that folder is left to default, since the bulk folder was chosen above.
    test_support::write_file(videos / "Korvane Media", "a file in the way");
    Rig rig(chosen);
    EXPECT_EQ(rig.app->settings().bulk_media_folder, (home.path() / "Archive").string());
    EXPECT_FALSE(rig.app->settings().media_folder);
    EXPECT_FALSE(stored(rig).media_folder);
    const auto log = test_support::read_file(*diagnostics::log_dir() / "app.log");
    // The match stops at the colon, before the system's own reason, whose wording isn't fixed.
    EXPECT_NE(log.find("first run: couldn't create the default media folder — couldn't create " +
                       (videos / "Korvane Media").string() + ": "),
              std::string::npos);
}

TEST(AppSettings, AnUnreadableFileIsReportedOnTheStatusLine) {
    Headless ui;
    // The third argument is the raw text of the settings file, which lets the App start on
    // something that isn't JSON.
    Rig rig(std::nullopt, {}, std::string("{ not json"));
    auto defaults = settings::AppSettings::record_default();
    // The whole settings object is compared, so the expected one first takes on what start-up
    // itself changes: the private OBS switch and the two default folders, whose paths depend on
    // the home.
    defaults.private_obs = true;
    defaults.media_folder = rig.app->settings().media_folder;
    defaults.bulk_media_folder = rig.app->settings().bulk_media_folder;
    EXPECT_EQ(rig.app->settings(), defaults);
    ASSERT_FALSE(rig.app->status().history.empty());
    EXPECT_TRUE(rig.app->status().history.back().text.starts_with("Your settings couldn't be read"));
    EXPECT_TRUE(rig.app->status().history.back().is_error);

    // A save that cannot go through is heard of in the next frame (the first start saved its
    // default folders already).
    std::filesystem::remove(rig.folder.path() / "settings.json");
    // A directory in the file's place makes the save fail. The file has to go first, as a
    // directory can't be made over it.
    std::filesystem::create_directories(rig.folder.path() / "settings.json");
    rig.app->save_settings();
    ui.frame(*rig.app);
    EXPECT_TRUE(rig.app->status().history.back().text.starts_with("Settings couldn't be saved"))
        << rig.app->status().history.back().text;
}

TEST(AppShow, ANewAppHoldsTheThreeDefaultRows) {
    Rig rig;
    std::vector<std::string> names;
    for (const auto& layer : rig.app->show().layers) names.push_back(std::string(layer.name_text()));
    EXPECT_EQ(names, (std::vector<std::string>{"Layer 1", "Badge", "Audio"}));
    // Preview and program have a row for each layer even while no shot has been added.
    EXPECT_EQ(rig.app->show().preview().rows.size(), 3u);
    EXPECT_EQ(rig.app->show().program().rows.size(), 3u);
}

TEST(AppShow, AConnectCarriesTheShowsInputsAndTheObsSetting) {
    Headless ui;
    auto with_path = settings::AppSettings::record_default();
    with_path.obs_path = "/opt/obs/bin/obs";
    Rig rig(with_path);
    auto& show = rig.app->show();
    show.add_shot(0, app::Shot::make("Cam", show::SourceType::Camera, "cam0"));
    // The layer starts empty, so size() - 1 is 0, the camera just added. Its second input is set
    // through the copy helper, not on the show directly.
    app::edit_shot_copy(show, 0, show.layers[0].shots.size() - 1, [&](app::Shot& shot_copy) {
        shot_copy.background_input_name = "Cam mic";
    });
    ui.frame(*rig.app);
    rig.app->obs_connection_desk().connect_obs();
    // The count has to stop the test if it is wrong, as connects[0] is read next.
    ASSERT_EQ(rig.obs->connects.size(), 1u);
    const auto& form = rig.obs->connects[0];
    EXPECT_EQ(form.obs_path, "/opt/obs/bin/obs");
    // One shot gives two names, its own input first and its background input after it; the empty
    // layers add none.
    EXPECT_EQ(form.show_input_names, (std::vector<std::string>{show.layers[0].shots[0].input_name, "Cam mic"}));
    EXPECT_EQ(rig.app->obs_connection_desk().obs_view().phase, 4) << "Connecting…";
}

TEST(AppShow, ExitTakesGuestPagesBlankAndStopsSoundFiles) {
    Headless ui;
    Rig rig;
    auto& show = rig.app->show();
    auto guest = app::Shot::make("Ana", show::SourceType::BrowserSource, "https://guest.test/ana");
    auto page = app::Shot::make("Web", show::SourceType::BrowserSource, "https://example.test/");
    auto song = app::Shot::make("Song", show::SourceType::Audio, "/music/song.mp3");
    auto mic = app::Shot::make("Mic", show::SourceType::Audio, "mic0");
    mic.audio_capture_mode = show::AudioCaptureMode::MicInput;
    auto song_off_audio_rows = app::Shot::make("Jingle", show::SourceType::Audio, "/music/j.mp3");
    // Layer 0 holds a guest page, an ordinary page and a sound file outside the audio row. Of
    // these only the guest page is touched on exit.
    app::edit_layer_copy(show, 0, [&](app::Layer& layer_copy) {
        layer_copy.shots = {guest, page, song_off_audio_rows};
    });
    // Both shots are of the Audio type, but the microphone is a live capture with no file to stop,
    // so only the song's input is named on exit.
    app::edit_layer_copy(show, 2, [&](app::Layer& layer_copy) { layer_copy.shots = {song, mic}; });
    rig.connect_now();
    ui.frame(*rig.app);
    // Drops what the connect and the frame recorded, so the list below holds the exit step alone.
    rig.calls->clear();
    rig.app->on_exit();
    // The vector is compared in order: the inputs are removed and the song stopped while OBS can
    // still take requests, then OBS quits, and the recovery data is deleted last.
    EXPECT_EQ(*rig.calls, (std::vector<std::string>{
                              "remove_inputs 2500 guest:" + guest.input_name + " __korvane_director __korvane_waiting_director",
                              "stop_media_inputs 1500 " + song.input_name, "quit_obs", "delete_recovery"}));
}

TEST(AppSettings, TheConnectionsLoginFillsTheFormButNotTheFile) {
    Headless ui;
    Rig rig;
    ui.frame(*rig.app);
    // News waits in the fake connection until a frame takes it in, hence the frame before the form
    // is checked.
    rig.obs->news.push_back(app::obs_news::Event{obs::ui_event::ObsLogin{"fresh-pw", 4481}});
    ui.frame(*rig.app);
    EXPECT_EQ(rig.app->obs_connection_desk().obs_view().obs_port_text, "4481");
    EXPECT_EQ(rig.app->obs_connection_desk().obs_view().obs_password_text, "fresh-pw");
    EXPECT_FALSE(rig.app->settings().obs_port);
    // Looked up with contains, since the [] used in the first test would add the missing entry.
    EXPECT_FALSE(rig.keyring.items.contains("obs_password"));
}
