// Show files on the App, around their media and their room: media gathered into the show's own
// folder on Save As (an open Trim tab following its clip) and on opening, the missing-media count, groups given their own copies, an
// older file's room password moved to the keyring, another computer's room asked about, and a
// recovery file that can't be read kept aside.
#include "app/show/edited_copies.h"
#include "fakes.h"
#include "app/main_windows/main_windows_desk.h"
#include "app/show_files/show_file_desk.h"
#include "headless.h"
#include "status_history.h"
#include "support/eventually.h"

#include "app/library/library_desk.h"
#include "app/library/trim_work.h"
#include "app/show/recovery_snapshot.h"
#include "app/show_files/room_password.h"
#include "base/time_stamp.h"
#include "library/cache_folders.h"
#include "platform/paths.h"
#include "platform/files.h"
#include "show_format/show_format.h"

#include <gtest/gtest.h>

namespace {

using namespace app_test;
namespace fs = std::filesystem;

// Both folders lie under root, so files written there go with the TempDir. The device_id matters
// in the room test, whose show file names the machine "other": the two must differ for the room to
// count as another computer's.
settings::AppSettings media_folders_in(const fs::path& root) {
    settings::AppSettings s;
    s.bulk_media_folder = (root / "bulk").string();
    s.media_folder = (root / "media").string();
    s.device_id = "this-computer";
    return s;
}

void put_file(const fs::path& file, const std::string& text = "media") {
    fs::create_directories(file.parent_path());
    // A fatal assertion ends only the function it stands in, so a failed write is recorded here
    // while the calling test runs on. It also needs that function to return void.
    ASSERT_TRUE(files::write_private(file, text));
}

// Takes a copy of the layers, adds to the first one and hands the whole list back through
// set_layers, so the change goes the App's own way. The show must have a layer: front() on an
// empty list is undefined.
void add_shot(App& app, app::Shot shot) {
    auto rows = app.show().layers;
    rows.front().shots.push_back(std::move(shot));
    app.show().set_layers(std::move(rows));
}

// Must match where the App saves for the bulk folder set in media_folders_in: save_show_as("Demo")
// is expected to leave its file at bulk/Shows/Demo.json.
fs::path shows_folder(const test_support::TempDir& root) { return root.path() / "bulk" / "Shows"; }

// The reference is kept just as given, so the caller chooses its form: relative to a media folder
// ("library/song.mp3"), absolute ("/x.png"), a cache name ("cache:video_trims/gig.mp4"), or the
// words themselves for a Title.
show::ShotSpec stored_shot(std::string name, show::SourceType kind, std::string ref) {
    show::ShotSpec spec;
    spec.name = std::move(name);
    spec.source_type = kind;
    spec.source_ref = std::move(ref);
    return spec;
}

// A show of one clip, a trim in the cache.
show::ProjectFile show_using_trim(const std::string& trim) {
    show::ProjectFile document;
    document.version = 1;
    document.layers.emplace_back();
    // The part after "cache:video_trims/" is the file's name in library::video_trims_dir(). So
    // "gig.mp4" here and a file put at video_trims_dir() / "gig.mp4" are the same trim to the
    // sweep.
    document.layers[0].shots = {stored_shot("Clip", show::SourceType::Video, "cache:video_trims/" + trim)};
    return document;
}

// The show's name and the file's name are given apart, so a test can pair a short file name with a
// name far too long for a path, as the one with Long.json does.
void write_show(const fs::path& file, const std::string& name, const show::ProjectFile& document) {
    show_format::ShowFormat record;
    record.name = name;
    record.content = document.to_value();
    fs::create_directories(file.parent_path());
    ASSERT_TRUE(show_format::save(record, file));
}

TEST(ShowMediaOnTheApp, SaveAsGathersTheUnnamedShowsMediaIntoItsOwnFolder) {
    test_support::TempDir root;
    Rig rig(media_folders_in(root.path()));
    auto& app = *rig.app;
    const auto media = root.path() / "media";
    // "Untitled" is the folder of a show not yet named. The second file lies straight in the media
    // folder, so neither is in Demo's own folder at the save and both have to be copied: the "2
    // files" of the status line.
    put_file(media / "Untitled" / "intro.mov");
    put_file(media / "logo.png");
    add_shot(app, app::Shot::make("Intro", show::SourceType::Video, (media / "Untitled" / "intro.mov").string()));
    add_shot(app, app::Shot::make("Logo", show::SourceType::Image, (media / "logo.png").string()));
    // The Trim tab has the clip open: it follows the clip to its copy.
    app.library_desk().load_trim_previews(media / "Untitled" / "intro.mov", false, false, 0, 0);
    ASSERT_TRUE(app.show_file_desk().save_show_as("Demo"));
    const auto* work = app.library_desk().trim_work_if_made();
    // The work is null until a Trim tab has been made, and its open clip can be absent too. Both
    // are checked in this order before the clip is read below.
    ASSERT_TRUE(work && work->open);
    EXPECT_EQ(work->open->clip, media / "Demo" / "intro.mov");
    EXPECT_TRUE(status_said(app, "Copied 2 files into this show's media folder (" + (media / "Demo").string() + ").",
                            false));
    // In memory the shot holds the full path of the copy, while the saved file holds only
    // "intro.mov". The two forms are checked apart, since a show could play rightly now and still
    // be saved with a path that ties it to one folder.
    EXPECT_EQ(app.show().layers.front().shots[0].source_ref, (media / "Demo" / "intro.mov").string());
    // The file names the copies, relative to the show's folder.
    auto text = files::read(shows_folder(root) / "Demo.json").value();
    // The search is for raw text, with one space after the colon, so it depends on how show files
    // are laid out as well as on the value.
    EXPECT_NE(text.find("\"source_ref\": \"intro.mov\""), std::string::npos) << text;
    EXPECT_NE(text.find("\"source_ref\": \"logo.png\""), std::string::npos) << text;
    // Gathering changes the shots' references during the save. The new paths must count as saved,
    // or the show would look edited the moment Save As is done.
    EXPECT_FALSE(app.show_file_desk().show_has_unsaved_changes());
}

TEST(ShowMediaOnTheApp, AnOpenTrimClipFollowsToTheShowFoldersFileThatWasThereAlready) {
    test_support::TempDir root;
    Rig rig(media_folders_in(root.path()));
    auto& app = *rig.app;
    const auto media = root.path() / "media";
    put_file(media / "Untitled" / "intro.mov");
    put_file(media / "Demo" / "intro.mov");  // the show's folder has its copy already: nothing is copied
    // Both files hold the same text, put_file's default. The shot starts on the Untitled one, so
    // only the save can have moved it to Demo's, even though no file had to be copied.
    add_shot(app, app::Shot::make("Intro", show::SourceType::Video, (media / "Untitled" / "intro.mov").string()));
    app.library_desk().load_trim_previews(media / "Untitled" / "intro.mov", false, false, 0, 0);
    ASSERT_TRUE(app.show_file_desk().save_show_as("Demo"));
    EXPECT_EQ(app.show().layers.front().shots[0].source_ref, (media / "Demo" / "intro.mov").string());
    const auto* work = app.library_desk().trim_work_if_made();
    ASSERT_TRUE(work && work->open);
    EXPECT_EQ(work->open->clip, media / "Demo" / "intro.mov")
        << "the Trim tab cuts the show's own file, as the shot plays it";
}

TEST(ShowMediaOnTheApp, OpeningPullsLibraryFilesInAndCountsTheMissingOnes) {
    test_support::TempDir root;
    Rig rig(media_folders_in(root.path()));
    auto& app = *rig.app;
    const auto media = root.path() / "media";
    put_file(media / "library" / "song.mp3");
    show::ProjectFile gig;
    gig.version = 1;
    gig.layers.emplace_back();
    // One shot of each outcome: a file found under the media folder and copied in, a relative name
    // that is found nowhere, and a full path that leads nowhere. That gives one copy and two
    // missing files.
    gig.layers[0].shots = {stored_shot("Song", show::SourceType::Audio, "library/song.mp3"),
                           stored_shot("Gone", show::SourceType::Video, "gone.mov"),
                           stored_shot("Gone too", show::SourceType::Image, "/nowhere/gone.png")};
    write_show(shows_folder(root) / "Gig.json", "Gig", gig);
    rig.obs->connected = true;
    app.show_file_desk().open_show_checked(shows_folder(root) / "Gig.json");
    EXPECT_TRUE(status_said(
        app, "Copied 1 file this show uses into its own media folder (" + (media / "Gig").string() + ").", false));
    EXPECT_TRUE(status_said(app, "2 shots point at files that aren't there — see Missing Media.", true));
    // The count is a fatal check because the next line reads the first entry. Entries come in the
    // order of the shots, so "Gone" is ahead of "Gone too".
    ASSERT_EQ(app.show_file_desk().show_file().missing_media.size(), 2u);
    EXPECT_EQ(app.show_file_desk().show_file().missing_media[0].shot_name, "Gone");
    // The subfolder is kept inside the show's folder: media/library/song.mp3 becomes
    // media/Gig/library/song.mp3, not media/Gig/song.mp3.
    EXPECT_TRUE(fs::exists(media / "Gig" / "library" / "song.mp3"));
    EXPECT_EQ(app.show().layers.front().shots[0].source_ref, (media / "Gig" / "library" / "song.mp3").string());
    EXPECT_FALSE(app.show_file_desk().show_has_unsaved_changes()) << "the tidied show was written back";
    auto record = show_format::load(shows_folder(root) / "Gig.json");
    ASSERT_TRUE(record);
    // The stored text is the same as before opening, but it now stands for another file: it is
    // read from the show's own folder, media/Gig, where the copy lies under the same relative
    // path.
    EXPECT_EQ((*record->content)["layers"][0]["shots"][0]["source_ref"], "library/song.mp3");

    // One missing file is counted as one.
    gig.layers[0].shots.pop_back();
    write_show(shows_folder(root) / "Encore.json", "Encore", gig);
    app.show_file_desk().open_show_checked(shows_folder(root) / "Encore.json");
    EXPECT_TRUE(status_said(app, "1 shot points at files that aren't there — see Missing Media.", true));
}

// The sweep after opening keeps a generated file while any show the App knows of names it: a
// show in the shows folder of an earlier bulk media folder, one in the shows folder used without
// a bulk media folder, and the show open before it wherever it was saved. A file no show names goes.
TEST(ShowMediaOnTheApp, OpeningKeepsTheGeneratedFilesEveryKnownShowUses) {
    test_support::TempDir root;
    auto settings = media_folders_in(root.path());
    const auto earlier_bulk = root.path() / "old bulk";
    // The earlier bulk folder is known from the settings' history alone, as bulk_media_folder now
    // names another one. Its show is looked for in the "Shows" folder beneath it.
    settings.path_history["bulk_media_folder"] = {earlier_bulk.string()};
    const auto elsewhere = root.path() / "stick" / "Away.json";
    // This show lies in no shows folder, so the last show's path in the settings is what leads the
    // sweep to it. Opening Gig below makes another show the last one, and Away's trim must still
    // be kept.
    settings.last_show_path = elsewhere.string();
    write_show(earlier_bulk / "Shows" / "Earlier.json", "Earlier", show_using_trim("earlier.mp4"));
    // The folder name has to be the one the App uses when no bulk media folder is set; with
    // another name the show would not be found and home.mp4 would go.
    write_show(*paths::documents_dir() / "Korvane Shows" / "Home.json", "Home", show_using_trim("home.mp4"));
    write_show(elsewhere, "Away", show_using_trim("away.mp4"));
    write_show(shows_folder(root) / "Gig.json", "Gig", show_using_trim("gig.mp4"));
    // All five files get the same date, 48 hours back. Age therefore can't explain why four stay
    // and one goes: the only difference is whether a show names them.
    const auto day_and_more = fs::file_time_type::clock::now() - std::chrono::hours(48);
    for (const char* trim : {"earlier.mp4", "home.mp4", "away.mp4", "gig.mp4", "nobody.mp4"}) {
        put_file(library::video_trims_dir() / trim);
        // The date is set after the file is written, since writing sets it to the present time.
        fs::last_write_time(library::video_trims_dir() / trim, day_and_more);
    }

    Rig rig(settings);
    rig.obs->connected = true;
    rig.app->show_file_desk().open_show_checked(shows_folder(root) / "Gig.json");
    ASSERT_TRUE(status_said(*rig.app, "Opened show \"Gig\" (1 shot)", false));
    // The checks on the files wait for this call. Right after opening, a trim that is still there
    // would not yet prove that the sweep means to keep it.
    rig.app->show_file_desk().settle_generated_sweep();
    for (const char* kept : {"earlier.mp4", "home.mp4", "away.mp4", "gig.mp4"})
        EXPECT_TRUE(fs::exists(library::video_trims_dir() / kept)) << kept;
    // The counterpart to the four kept files: if no sweep ran at all, the checks above would pass
    // too, and this one would fail.
    EXPECT_FALSE(fs::exists(library::video_trims_dir() / "nobody.mp4"));
}

// A show saved outside the shows folders and opened with File › Open keeps its trims after other
// shows were opened since: the shows opened lately count for the sweep too.
TEST(ShowMediaOnTheApp, TheSweepKeepsTheTrimsOfAShowOpenedLatelyWhereverItIs) {
    test_support::TempDir root;
    // The folder "stick" is neither a shows folder nor in the settings given to the Rig, so the
    // App learns of this show only by opening it.
    const auto elsewhere = root.path() / "stick" / "Away.json";
    write_show(elsewhere, "Away", show_using_trim("away.mp4"));
    write_show(shows_folder(root) / "Gig.json", "Gig", show_using_trim("gig.mp4"));
    write_show(shows_folder(root) / "Talk.json", "Talk", show_using_trim("talk.mp4"));
    const auto day_and_more = fs::file_time_type::clock::now() - std::chrono::hours(48);
    for (const char* trim : {"away.mp4", "gig.mp4", "talk.mp4", "nobody.mp4"}) {
        put_file(library::video_trims_dir() / trim);
        fs::last_write_time(library::video_trims_dir() / trim, day_and_more);
    }

    Rig rig(media_folders_in(root.path()));
    rig.obs->connected = true;
    // The order matters. Away is opened first, so Gig and then Talk take its place as the last
    // show, and only the list of recent shows can still lead to it.
    for (const auto& show : {elsewhere, shows_folder(root) / "Gig.json", shows_folder(root) / "Talk.json"})
        rig.app->show_file_desk().open_show_checked(show);
    ASSERT_TRUE(status_said(*rig.app, "Opened show \"Talk\" (1 shot)", false));
    rig.app->show_file_desk().settle_generated_sweep();
    // The newest comes first: opening Away, Gig, Talk gives Talk, Gig, Away. Paths are kept as
    // whole strings, so they are compared in that form.
    EXPECT_EQ(rig.app->settings().recent_shows,
              (std::vector<std::string>{(shows_folder(root) / "Talk.json").string(), (shows_folder(root) / "Gig.json").string(),
                                        elsewhere.string()}));
    EXPECT_TRUE(fs::exists(library::video_trims_dir() / "away.mp4")) << "no longer the last show, still a recent one";
    EXPECT_TRUE(fs::exists(library::video_trims_dir() / "gig.mp4"));
    EXPECT_FALSE(fs::exists(library::video_trims_dir() / "nobody.mp4"));
}

// The sweep keeps what each saved show named from one open to the next, and reads a show again
// once it was written since: the trim the show names now stays, the one it named before goes,
// though the file's size is the same.
TEST(ShowMediaOnTheApp, TheSweepReadsAShowAgainOnceItWasWritten) {
    test_support::TempDir root;
    write_show(shows_folder(root) / "Gig.json", "Gig", show_using_trim("gig.mp4"));
    // The names "one.mp4" and "two.mp4" are equally long on purpose: when Other is written again
    // below with the second in place of the first, the file keeps its size.
    write_show(shows_folder(root) / "Other.json", "Other", show_using_trim("one.mp4"));
    const auto day_and_more = fs::file_time_type::clock::now() - std::chrono::hours(48);
    // Puts back all three trims, the deleted ones included, with an old date. It runs before each
    // of the two sweeps, so both start from the same files and differ only in what Other.json
    // names.
    auto put_old_trims = [&] {
        for (const char* trim : {"gig.mp4", "one.mp4", "two.mp4"}) {
            put_file(library::video_trims_dir() / trim);
            fs::last_write_time(library::video_trims_dir() / trim, day_and_more);
        }
    };
    put_old_trims();

    Rig rig(media_folders_in(root.path()));
    rig.obs->connected = true;
    auto& desk = rig.app->show_file_desk();
    desk.open_show_checked(shows_folder(root) / "Gig.json");
    desk.settle_generated_sweep();
    EXPECT_TRUE(fs::exists(library::video_trims_dir() / "one.mp4"));
    // In the first round Other names one.mp4 and nobody names two.mp4, so the latter goes. This
    // also shows that a sweep ran and had read Other, which the second round needs.
    EXPECT_FALSE(fs::exists(library::video_trims_dir() / "two.mp4"));

    const auto size = fs::file_size(shows_folder(root) / "Other.json");
    write_show(shows_folder(root) / "Other.json", "Other", show_using_trim("two.mp4"));
    // If the sizes differed, a sweep that compared sizes alone would notice the change and the
    // test would no longer cover the harder case. So it stops here.
    ASSERT_EQ(fs::file_size(shows_folder(root) / "Other.json"), size);
    put_old_trims();
    // Gig is opened again only to start another sweep. Other.json is never opened itself; the
    // sweep comes to it because it lies in the shows folder.
    desk.open_show_checked(shows_folder(root) / "Gig.json");
    desk.settle_generated_sweep();
    EXPECT_TRUE(fs::exists(library::video_trims_dir() / "two.mp4")) << "the show as written now";
    EXPECT_FALSE(fs::exists(library::video_trims_dir() / "one.mp4")) << "the show as it was before";
    EXPECT_TRUE(fs::exists(library::video_trims_dir() / "gig.mp4"));
}

// A show file from another hand with a name of megabytes and words longer than a text file can
// be: the show opens with them cut, at a character's start, and the status line says so.
TEST(ShowMediaOnTheApp, OverLongNamesAndTextsAreCutWhereTheShowIsRead) {
    test_support::TempDir root;
    Rig rig(media_folders_in(root.path()));
    // The two bytes after the 255 letters are one character, é. Together they end at byte 257,
    // past the limit of 256, and a cut at exactly 256 would keep half of it. So the name must come
    // out 255 bytes long.
    const std::string long_name = std::string(255, 'n') + "\xC3\xA9" + std::string(3 << 20, 'x');
    // 3 << 20 is 3,145,728 bytes. Each letter is one byte, so no character stands across the limit
    // and the text is cut to exactly 1 << 20, or 1,048,576 bytes.
    const std::string long_words = std::string(3 << 20, 'w');
    show::ProjectFile document;
    document.version = 1;
    document.layers.emplace_back();
    document.layers[0].name = long_name;
    document.layers[0].shots = {stored_shot(long_name, show::SourceType::Title, long_words),
                                stored_shot("Plain", show::SourceType::Title, "Welcome")};
    document.cue_lists.push_back({long_name, {}});
    // The same long name is used for the show, the layer, the shot and the cue list, so the cut
    // has to be made in each place where a name is read, not just for shots.
    write_show(shows_folder(root) / "Long.json", long_name, document);

    rig.obs->connected = true;
    rig.app->show_file_desk().open_show_checked(shows_folder(root) / "Long.json");
    const auto& layer = rig.app->show().layers.front();
    ASSERT_EQ(layer.shots.size(), 2u);
    EXPECT_EQ(layer.shots[0].name, std::string(255, 'n')) << "cut before the character that would cross 256 bytes";
    EXPECT_EQ(layer.shots[0].source_ref.size(), std::size_t{1} << 20);
    // The second shot is within both limits and must come through whole: the cut is made text by
    // text, and one that is too long doesn't touch its neighbours.
    EXPECT_EQ(layer.shots[1].name, "Plain");
    EXPECT_EQ(layer.shots[1].source_ref, "Welcome");
    EXPECT_EQ(layer.name_text(), std::string(255, 'n'));
    EXPECT_EQ(rig.app->show_file_desk().show_name().value_or(""), std::string(255, 'n'));
    EXPECT_TRUE(status_said(*rig.app, "Texts in this show that were too long were cut: names to 256 bytes, other texts to 1 MB.",
                            false));
}

TEST(ShowMediaOnTheApp, GroupsThatHeldOneClipEachGetTheirOwnCopyAfterABackup) {
    test_support::TempDir root;
    Rig rig(media_folders_in(root.path()));
    auto& app = *rig.app;
    show::ProjectFile panel;
    panel.version = 1;
    panel.layers.emplace_back();
    panel.layers[0].name = "Clips";
    panel.layers[0].shots = {stored_shot("Clip", show::SourceType::Image, "/x.png")};
    for (const char* name : {"One", "Two"}) {
        show::LayoutShotSpec group;
        group.name = name;
        group.preset = "x";
        show::PartSpec part;
        part.part = show::LayoutPart{show::LayoutPart::Custom{}};
        // Both groups point at layer 0, shot 0, the single clip above. This is the sharing that
        // opening has to undo.
        part.shot = show::ShotRef{0, 0};
        group.parts.push_back(part);
        panel.layout_shots.push_back(group);
    }
    write_show(shows_folder(root) / "Panel.json", "Panel", panel);
    rig.obs->connected = true;
    app.show_file_desk().open_show(shows_folder(root) / "Panel.json");
    // Set by any file in the folder whose name starts with the backup's prefix; the |= keeps it
    // true when later entries don't match. Only the prefix is compared, as the rest of the name
    // isn't known here.
    bool backed_up = false;
    for (const auto& entry : fs::directory_iterator(shows_folder(root)))
        backed_up |= entry.path().filename().string().starts_with("Panel.json.before-unshare-");
    ASSERT_EQ(app.show().layout_groups.size(), 2u);
    EXPECT_TRUE(backed_up);
    // One clip shared by two groups becomes two: the layer had one shot and now has one for each
    // group. The size of layout_groups was checked before, as both of its entries are read below.
    ASSERT_EQ(app.show().layers.front().shots.size(), 2u);
    const auto& groups = app.show().layout_groups;
    // Compares which shots the groups point at, not what those shots hold. Copies look alike, so
    // only the references show that a change to one group's clip leaves the other's alone.
    EXPECT_NE(groups[0].parts[0].shot, groups[1].parts[0].shot);
}

// Finds the copies kept beside a show file by name, such as Talk.json.before-cleanup- and a stamp.
// The folder is listed in no set order, so callers check the count before they take the first.
std::vector<fs::path> backups_of(const fs::path& file) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(file.parent_path()))
        if (entry.path().filename().string().starts_with(file.filename().string() + ".before-cleanup-"))
            found.push_back(entry.path());
    return found;
}

// Looks for part of a message anywhere in the history, where status_said takes a whole text and a
// flag. Older entries count as well, so a test that runs several cases needs a fresh App for each.
bool status_has(const App& app, const std::string& part) {
    for (const auto& entry : app.status().history)
        if (entry.text.find(part) != std::string::npos) return true;
    return false;
}

// Opening never writes the show file itself: a keyring that isn't there leaves the password in
// the file untouched, and texts cut at open stay whole in the file, also when the password moves.
TEST(ShowRoomOnTheApp, OpeningWritesTheFileOnlyToMoveAPasswordTheKeyringTook) {
    const std::string long_words(std::size_t{3} << 20, 'w');
    show::ProjectFile document;
    document.version = 1;
    document.layers.emplace_back();
    document.layers[0].shots = {stored_shot("Words", show::SourceType::Title, long_words)};
    // The content is turned to text once and set into a file written by hand, not through
    // show_format::save. The test then knows each byte of the file and can tell whether opening
    // has written it.
    const std::string content = document.to_value().dump();
    const struct Case {
        const char* name;
        bool password;
        // Empty means the keyring works. A text makes it unavailable and is the reason it gives,
        // which must turn up in the brackets of the status message checked at the end.
        std::optional<std::string> keyring_down;
        bool moved;
    } cases[] = {
        {"no keyring", true, "no D-Bus session bus", false},
        {"keyring takes it", true, std::nullopt, true},
        {"no password", false, std::nullopt, false},
    };
    // Each case has its own folder and App. The messages, the stored password or the backups of
    // one case would otherwise count in the next.
    for (const auto& c : cases) {
        test_support::TempDir root;
        Rig rig(media_folders_in(root.path()));
        rig.keyring.unavailable = c.keyring_down;
        auto& app = *rig.app;
        const auto file = shows_folder(root) / "Talk.json";
        // Gives "room_password": "s3cret" in the cases with a password and "room_password": null
        // in the other. The long words are in the file in all three.
        const std::string text = std::string(R"({"name": "Talk", "room": "studio", "room_password": )") +
                                 (c.password ? R"("s3cret")" : "null") + R"(, "content": )" + content + "}";
        put_file(file, text);
        rig.obs->connected = true;
        Headless ui;
        app.show_file_desk().open_show(file);
        EXPECT_EQ(app.show().layers.at(0).shots.at(0).source_ref.size(), std::size_t{1} << 20) << c.name << ": cut at open";
        if (c.password) {
            // The wait ends on either outcome, the message that the move failed or the password
            // gone from the file, so one loop serves both cases. Which of them was right is
            // checked afterwards against the table.
            ASSERT_TRUE(test_support::eventually([&] {
                ui.frame(app);
                return status_has(app, "The guest room's password couldn't move") ||
                       files::read(file).value().find("s3cret") == std::string::npos;
            })) << c.name;
        }
        // For the case without a password this is the only frame drawn, and so the chance for an
        // unwanted write to happen before the file is read.
        ui.frame(app);
        const auto now = files::read(file).value();
        if (!c.moved) {
            // Compared byte for byte: a file read and saved again with the same content but
            // another layout would fail too.
            EXPECT_EQ(now, text) << c.name << ": the file is as it was";
            EXPECT_TRUE(backups_of(file).empty()) << c.name;
        } else {
            EXPECT_EQ(now.find("s3cret"), std::string::npos);
            EXPECT_EQ(app::stored_room_password(rig.keyring, "studio"), "s3cret");
            // The App holds only the first 1 MB of these words, so the file can't have been
            // written from the show in memory. Doing that would lose the other 2 MB for good, just
            // to move a password.
            EXPECT_NE(now.find(long_words), std::string::npos) << "the long words are written whole";
            ASSERT_EQ(backups_of(file).size(), 1u);
            // The file as it was, but for the password the keyring now has.
            auto as_it_was = nlohmann::json::parse(text);
            // The copy kept aside must not hold the password either, or moving it to the keyring
            // would leave it readable beside the show. The expected copy is thus the old content
            // with null in that one place.
            as_it_was["room_password"] = nullptr;
            const auto kept = files::read(backups_of(file).front()).value();
            EXPECT_EQ(kept.find("s3cret"), std::string::npos);
            // Compared as parsed JSON, so spacing and the order of keys may differ from the file
            // written by hand; the values may not.
            EXPECT_EQ(nlohmann::json::parse(kept), as_it_was);
        }
        if (c.keyring_down)
            EXPECT_TRUE(status_has(app, "The guest room's password couldn't move out of the show file: the keyring "
                                        "didn't take it (no D-Bus session bus); it stays in the show file."))
                << c.name;
    }
}

TEST(ShowRoomOnTheApp, AnOlderFilesPasswordGoesToTheKeyringAndAnotherComputersRoomWaits) {
    test_support::TempDir root;
    Rig rig(media_folders_in(root.path()));
    auto& app = *rig.app;
    const auto file = shows_folder(root) / "Talk.json";
    // Two things are set up at once: a password still in the file, and a room_machine other than
    // this App's device_id. The password moves without asking, while the room waits for an answer.
    put_file(file, R"({"name": "Talk", "room": "studio", "room_password": "s3cret", "room_machine": "other",
        "content": {"version": 1, "layers": []}})");
    rig.obs->connected = true;
    Headless ui;
    app.show_file_desk().open_show(file);
    // The keyring takes it off the frame; only then does the file lose it.
    ASSERT_TRUE(test_support::eventually([&] {
        // Each try draws a frame before it reads the file, so the App gets its turn to take in the
        // keyring's result and write the file.
        ui.frame(app);
        return files::read(file).value().find("s3cret") == std::string::npos;
    }));
    EXPECT_EQ(app::stored_room_password(rig.keyring, "studio"), "s3cret");
    EXPECT_EQ(backups_of(file).size(), 1u) << "the file as it was is kept beside it";
    ASSERT_TRUE(app.show_file_desk().show_file().parked_room);
    EXPECT_FALSE(app.settings().vdo_ninja_room) << "not taken over before the operator says so";
    // The window asks, and stays until answered; the answer is the operator's click.
    ui.frame(app);
    ui.frame(app);
    ASSERT_TRUE(ui.drawn.find("Guest room from another computer", "window"));
    EXPECT_TRUE(ui.drawn.has("This show's guests join a room made on another computer."));
    const auto* use = ui.drawn.find("Use it here", "button");
    ASSERT_TRUE(use);
    EXPECT_EQ(use->hover, "Invites already sent keep working. Don't run this show on both computers at once: both "
                          "would be in one room, each listing the other's guests.");
    const auto* fresh = ui.drawn.find("New room here", "button");
    ASSERT_TRUE(fresh);
    EXPECT_EQ(fresh->hover, "A room of this computer's own. Invites sent from the other computer don't reach it: "
                            "invite the guests again from here.");
    ui.frame(app, {"Use it here"});
    // The click is handled within the frame it is given to, so the question is gone at once; the
    // password follows in the next frame.
    EXPECT_FALSE(app.show_file_desk().show_file().parked_room);
    ui.frame(app);  // the room's password, read from the keyring
    EXPECT_EQ(app.settings().vdo_ninja_room, "studio");
    EXPECT_EQ(app.settings().vdo_ninja_room_password, "s3cret");
    // The choice is kept by room name: true for using the room here, false for a new one. at()
    // throws when there is no entry, so a choice that wasn't kept fails the test.
    EXPECT_EQ(app.settings().room_choices.at("studio"), true);
    // The answer is remembered: opening again takes the room without asking.
    app.show_file_desk().open_show(file);
    EXPECT_FALSE(app.show_file_desk().show_file().parked_room);
    // "New room here" forgets it, and says so.
    auto settings = media_folders_in(root.path());
    // These settings start without the choice made above, so the same file asks again. The room
    // "mine" is there to be cleared: after the answer there must be no room at all, neither
    // "studio" nor this one.
    settings.vdo_ninja_room = "mine";
    Rig second(settings);
    second.obs->connected = true;
    second.app->show_file_desk().open_show(file);
    ASSERT_TRUE(second.app->show_file_desk().show_file().parked_room);
    // Gives the answer directly, with no window drawn; false stands for "New room here".
    second.app->show_file_desk().answer_parked_room(false);
    EXPECT_FALSE(second.app->settings().vdo_ninja_room);
    EXPECT_EQ(second.app->settings().room_choices.at("studio"), false);
    EXPECT_TRUE(status_said(*second.app,
                            "This show's guest room is another computer's: this computer makes its own when the room "
                            "starts. Invite the guests again from here.",
                            false));
}

TEST(RecoveryOnTheApp, AfterACrashWithoutASnapshotTheFirstConnectionReopensTheLastShow) {
    // The snapshot's path doesn't come from this test's folder, so one left from earlier could be
    // recovered in place of the last show. It has to go before an App starts.
    app::RecoverySnapshot::remove();
    test_support::TempDir root;
    auto settings = media_folders_in(root.path());
    {
        // The first run is closed at the end of this block, before the next App starts. Its
        // settings are copied out first, as they carry which show was last open.
        Rig first(settings);
        add_shot(*first.app, app::Shot::make("Kept", show::SourceType::Image, "/kept.png"));
        ASSERT_TRUE(first.app->show_file_desk().save_show_as("Demo"));
        settings = first.app->settings();
    }
    Headless ui;
    Rig after_crash(settings, {"--recovered-from-crash"});
    // The show is reopened when the connection comes, not at the start, so this test goes through
    // the connecting itself and doesn't just set the fake's connected flag.
    after_crash.connect_now();
    ui.frame(*after_crash.app);
    EXPECT_TRUE(status_said(*after_crash.app, "Connected to OBS — Studio Mode enabled. Reopened “Demo”.", false));
    EXPECT_EQ(after_crash.app->show_file_desk().show_name(), "Demo");
    EXPECT_FALSE(after_crash.app->show_file_desk().show_has_unsaved_changes());
    // A normal start leaves the shows alone.
    Rig normal(settings);
    normal.connect_now();
    ui.frame(*normal.app);
    EXPECT_TRUE(status_said(*normal.app, "Connected to OBS — Studio Mode enabled.", false));
    EXPECT_TRUE(normal.app->show().layers.front().shots.empty());
}

TEST(RecoveryOnTheApp, TheReopenedShowWrittenBackCleanedKeepsItsOriginalBesideItUnderAUtcStamp) {
    app::RecoverySnapshot::remove();
    test_support::TempDir root;
    auto settings = media_folders_in(root.path());
    put_file(root.path() / "media" / "library" / "song.mp3");
    show::ProjectFile gig;
    gig.version = 1;
    gig.layers.emplace_back();
    gig.layers[0].shots = {stored_shot("Song", show::SourceType::Audio, "library/song.mp3")};
    const auto file = shows_folder(root) / "Gig.json";
    write_show(file, "Gig", gig);
    const auto original = files::read(file).value();
    // Stands in for an earlier run: naming the file as the last show is enough for the reopening,
    // with no first App needed.
    settings.last_show_path = file.string();

    Headless ui;
    Rig after_crash(settings, {"--recovered-from-crash"});
    // Taken before the connection and again after the frame, so the write-back falls between the
    // two whatever the time is.
    const auto first = time_stamp::compact(time_stamp::Clock::now());
    after_crash.connect_now();
    ui.frame(*after_crash.app);
    const auto last = time_stamp::compact(time_stamp::Clock::now());
    ASSERT_TRUE(status_said(*after_crash.app, "Connected to OBS — Studio Mode enabled. Reopened “Gig”.", false));
    // The library file came into the show's folder: the file was cleaned and written back …
    EXPECT_NE(files::read(file).value(), original);
    // … with the file as it was kept beside it, named by the UTC time of the write-back.
    std::vector<fs::path> kept;
    for (const auto& entry : fs::directory_iterator(shows_folder(root)))
        if (entry.path().filename().string().starts_with("Gig.json.before-cleanup-")) kept.push_back(entry.path());
    // Exactly one copy: none would mean the original was lost, and two that the file was written
    // back more than once.
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(files::read(kept[0]), original);
    const auto stamp = kept[0].filename().string().substr(std::string("Gig.json.before-cleanup-").size());
    // The stamps are compared as text, which works because the compact form sorts in order of
    // time. Both ends are included, as all three can fall within the same unit of time.
    EXPECT_TRUE(first <= stamp && stamp <= last) << stamp;
}

TEST(RecoveryOnTheApp, AFileThatCantBeReadIsKeptAsideAndNotWrittenOver) {
    test_support::TempDir root;
    const auto file = app::RecoverySnapshot::path().value();
    // Written before the App is made, since it is the start that reads the recovery file. The text
    // is broken JSON, so it can be found but not read.
    put_file(file, "{ damaged");
    Rig rig(media_folders_in(root.path()));
    EXPECT_FALSE(fs::exists(file));
    bool kept = false;
    for (const auto& entry : fs::directory_iterator(file.parent_path())) {
        const auto name = entry.path().filename().string();
        if (name.starts_with("recovery-failed-") && name.ends_with(".json")) {
            // The name alone isn't enough: the bytes must be those of the damaged file, as someone
            // may still want to rescue what is in it. The copy is then removed so that it isn't
            // found by a later run.
            kept = files::read(entry.path()) == "{ damaged";
            fs::remove(entry.path());
        }
    }
    EXPECT_TRUE(kept);
}

}  // namespace

// Missing Media's rows: a trimmed copy gone while its source is still there offers "↺ Use the
// original", which plays the whole source and drops the row; a file never trimmed has nothing
// to fall back on.
namespace {

// A show "Gig" whose shot "Cut" is a trimmed copy gone missing, made from source.mov, which is
// still there; `open` adds the other shots after it and opens the show.
struct MissingGig {
    // The order of the members matters, as they are set up from the top down: rig needs root's
    // path, app refers into rig, and source is built from media. They go in reverse, so the App is
    // gone before its folder is.
    test_support::TempDir root;
    Rig rig{media_folders_in(root.path())};
    App& app = *rig.app;
    fs::path media = root.path() / "media";
    std::string source = (media / "Gig" / "source.mov").string();

    void open(std::vector<show::ShotSpec> others) {
        put_file(source);
        show::ProjectFile gig;
        gig.version = 1;
        gig.layers.emplace_back();
        auto cut = stored_shot("Cut", show::SourceType::Video, "cut-gone.mov");
        // The full path of a file that exists, while "cut-gone.mov" is never written. This pair,
        // copy gone and source there, is what makes the row offer the original.
        cut.original_source_ref = source;
        // Neither time is a default, so a test can see that restoring resets them: from 3 to 9
        // seconds back to 0 and no end.
        cut.time_in = 3.0f;
        cut.time_out = 9.0f;
        // Cut goes in first and is thus shot 0, with the others after it in the order given. The
        // tests reach it by that place.
        gig.layers[0].shots = {cut};
        for (auto& other : others) gig.layers[0].shots.push_back(std::move(other));
        write_show(shows_folder(root) / "Gig.json", "Gig", gig);
        rig.obs->connected = true;
        app.show_file_desk().open_show_checked(shows_folder(root) / "Gig.json");
    }
};

}  // namespace

TEST(ShowMediaOnTheApp, MissingMediaPutsAShotBackOnItsOriginal) {
    MissingGig g;
    auto& rig = g.rig;
    auto& app = g.app;
    const auto& media = g.media;
    // The added shot has no original, so the list has two rows, one of each kind, and only Cut's
    // can offer the button.
    g.open({stored_shot("Gone", show::SourceType::Video, "gone.mov")});
    ASSERT_EQ(app.show_file_desk().show_file().missing_media.size(), 2u);

    Headless ui;
    app.main_windows_desk().close_start_screen();
    ui.frame(app);
    ASSERT_TRUE(app.main_windows_desk().windows().missing_media_open) << "a show opened with missing files shows them";
    EXPECT_TRUE(ui.drawn.has(std::string(app.show().layers.front().name_text()) + " — Cut"));
    EXPECT_TRUE(ui.drawn.has("No original to fall back on — repoint or re-add this shot from the Library."));
    const auto* restore = ui.drawn.find("↺ Use the original", "button");
    ASSERT_TRUE(restore);
    EXPECT_TRUE(restore->hover.starts_with("Points this shot back at ")) << restore->hover;
    ui.frame(app, {"↺ Use the original"});
    const auto& shot = app.show().layers.front().shots[0];
    EXPECT_EQ(shot.source_ref, (media / "Gig" / "source.mov").string());
    // The trim belonged to the cut copy. With the times left in place, the source would be played
    // only from 3 to 9 seconds; the link to the original goes too, as the shot now is on it.
    EXPECT_EQ(shot.time_in, 0.0f);
    EXPECT_FALSE(shot.time_out);
    EXPECT_FALSE(shot.original_source_ref);
    EXPECT_TRUE(status_said(app, "Restored Cut to " + (media / "Gig" / "source.mov").string(), false));
    EXPECT_NE(std::find(rig.staging_obs->calls.begin(), rig.staging_obs->calls.end(),
                        "restart_media " + shot.input_name + " 0"),
              rig.staging_obs->calls.end())
        << "the original plays from its start";
    ASSERT_EQ(app.show_file_desk().show_file().missing_media.size(), 1u);
    EXPECT_EQ(app.show_file_desk().show_file().missing_media[0].shot_name, "Gone");
    ui.frame(app);
    // The row for "Gone" is still listed, without a button. So the one clicked above was Cut's,
    // and a file never trimmed offers no way back.
    EXPECT_FALSE(ui.drawn.find("↺ Use the original", "button"));
    // One row is left, so the window stays open after the click.
    EXPECT_TRUE(app.main_windows_desk().windows().missing_media_open);
}

// The list names its shots: a shot moved since the list was made is still the one restored, and
// the shot now at its old place keeps its trim; a shot deleted since restores nothing.
TEST(ShowMediaOnTheApp, MissingMediaRestoresTheShotItListedAfterAMove) {
    MissingGig g;
    auto& app = g.app;
    const auto& media = g.media;
    // The file exists, so the shot that will be put in front is not itself missing and can't add a
    // row of its own.
    put_file(media / "Gig" / "other.mov");
    g.open({});
    ASSERT_EQ(app.show_file_desk().show_file().missing_media.size(), 1u);

    // A trimmed shot put in front of Cut takes its old place.
    auto front = app::Shot::make("Front", show::SourceType::Video, (media / "Gig" / "other.mov").string());
    // Front has an original and a trim as well. If the click went by place, this shot could be
    // restored without an error, and its changed start time would give that away.
    front.original_source_ref = (media / "Gig" / "source.mov").string();
    front.time_in = 5.0f;
    // After this Front is shot 0 and Cut is shot 1, while the list made at opening still dates
    // from when Cut was shot 0.
    app::edit_layer_copy(app.show(), 0, [&](app::Layer& row) { row.shots.insert(row.shots.begin(), front); });
    const auto& shots = app.show().layers.front().shots;

    Headless ui;
    app.main_windows_desk().close_start_screen();
    ui.frame(app);
    ui.frame(app, {"↺ Use the original"});
    EXPECT_EQ(shots[0].name, "Front");
    EXPECT_EQ(shots[0].time_in, 5.0f) << "the shot at the old place keeps its trim";
    EXPECT_EQ(shots[0].source_ref, (media / "Gig" / "other.mov").string());
    EXPECT_EQ(shots[1].source_ref, (media / "Gig" / "source.mov").string()) << "the listed shot is restored";
    EXPECT_TRUE(app.show_file_desk().show_file().missing_media.empty());

    // Listed again, then deleted: the click restores nothing, and the row goes.
    app::edit_shot_copy(app.show(), 0, 1, [&](app::Shot& listed) {
        listed.source_ref = "gone-again.mov";
        listed.original_source_ref = (media / "Gig" / "source.mov").string();
    });
    // The menu takes two frames: the first click opens it, and its entry can be clicked only once
    // it is drawn.
    ui.frame(app, {"File"});
    ui.frame(app, {"⚠ Check Media…"});
    ASSERT_EQ(app.show_file_desk().show_file().missing_media.size(), 1u);
    // Deletes Cut after the list was made, so the row now names a shot that no longer exists.
    // Front is the only shot left and is the one a wrong match would hit.
    app::edit_layer_copy(app.show(), 0, [](app::Layer& row) { row.shots.erase(row.shots.begin() + 1); });
    ui.frame(app);
    ui.frame(app, {"↺ Use the original"});
    EXPECT_EQ(shots[0].time_in, 5.0f);
    EXPECT_EQ(shots[0].source_ref, (media / "Gig" / "other.mov").string());
    // The row goes even though nothing was restored; otherwise it would stay with a button that
    // has no shot to act on.
    EXPECT_TRUE(app.show_file_desk().show_file().missing_media.empty());
}
