// Show files on the App: the normalised text behind unsaved changes, saving through the atomic
// writer, opening without OBS, Save As and the recovery snapshot's writer and forms.
#include "fakes.h"
#include "app/going_live/going_live_desk.h"
#include "app/show/edited_copies.h"
#include "app/show_files/show_file_desk.h"

#include "app/show/recovery_snapshot.h"
#include "app/show/recovery_writer.h"
#include "app/show_files/unsaved_text.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "show_format/show_format.h"
#include "show_records/project_file.h"
#include "show_records/text_limits.h"
#include "support/build_paths.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

using namespace app_test;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

TEST(UnsavedText, GuestLinkParametersAfterAnAmpersandAreLeftOut) {
    const std::pair<const char*, const char*> cases[] = {
        {"https://g.example/?view=a&kvn=1", "https://g.example/?view=a"},
        {"https://g.example/?view=a&kvn=1&b=2&kvn=x", "https://g.example/?view=a&b=2"},
        {"https://g.example/?kvn=1&view=a", "https://g.example/?kvn=1&view=a"},  // after "?" it stays
        {"no parameters", "no parameters"},
        {"kvn=1", ""},
    };
    for (const auto& [text, normalised] : cases) {
        // The same text sits directly in an array and in an object inside that array, so the walk
        // has to go down through both kinds of nesting. The number beside them must come through
        // unchanged.
        nlohmann::json value = {{"a", {text, {{"deep", text}}}}, {"n", 1}};
        app::normalise_show_value(value);
        EXPECT_EQ(value["a"][0], normalised) << text;
        EXPECT_EQ(value["a"][1]["deep"], normalised) << text;
        EXPECT_EQ(value["n"], 1);
    }
}

// The arguments after the document are whether the show has layout groups, which rows are plain,
// and which rows have their placement left out. The rows here differ in those flags, so a flag
// applied to the wrong row shows up.
TEST(UnsavedText, LayoutGroupsTakeTheBoxFieldsOutOfTheComparison) {
    nlohmann::json document = nlohmann::json::parse(R"({
        "layout": "Solo",
        "layers": [
          {"priority": 1, "default_placement": "x", "shots": [{"placement": 1, "device_name": "cam"}]},
          {"priority": 2, "default_placement": "y", "shots": [{"placement": 2, "mic_device_name": "mic"}]},
          {"priority": 3, "default_placement": "z", "shots": [{"placement": 3}]}
        ]})");
    // Normalising changes the value in place, so the first half works on a copy and the second
    // half starts again from the full document.
    auto without_groups = document;
    // Without groups the two row lists must have no effect. Row 2 is marked as not plain and still
    // keeps its priority, and "layout" stays too. The device names go in either case, because they
    // are left out whatever the groups say.
    app::normalise_document_value(without_groups, false, {true, false, false}, {false, false, true});
    EXPECT_EQ(without_groups["layout"], "Solo");
    EXPECT_FALSE(without_groups["layers"][0]["shots"][0].contains("device_name"));
    EXPECT_FALSE(without_groups["layers"][1]["shots"][0].contains("mic_device_name"));
    EXPECT_EQ(without_groups["layers"][2]["priority"], 3);
    // Row 0 plain, row 1 a group other than "Overlays", row 2 a person's row.
    app::normalise_document_value(document, true, {true, false, false}, {false, false, true});
    // With groups the layout's name leaves the comparison, and the rows now follow their own
    // flags.
    EXPECT_FALSE(document.contains("layout"));
    EXPECT_EQ(document["layers"][0]["priority"], 1);
    EXPECT_EQ(document["layers"][0]["shots"][0]["placement"], 1);
    // Row 1 is neither plain nor free of placement, so it loses its priority while its shot's
    // placement still counts as a change. The two flags act separately.
    EXPECT_FALSE(document["layers"][1].contains("priority"));
    EXPECT_EQ(document["layers"][1]["shots"][0]["placement"], 2);
    // Row 2 is free of placement, which takes out both the row's default and the placement of the
    // shot in it. Leaving one of them in would still mark the show as changed when a box moves.
    EXPECT_FALSE(document["layers"][2].contains("default_placement"));
    EXPECT_FALSE(document["layers"][2]["shots"][0].contains("placement"));
}

// The compared text is written straight from the document: the same bytes as the generic value
// normalised and printed, whatever the rows and the groups leave out.
TEST(UnsavedText, TheDirectTextEqualsTheNormalisedGenericValue) {
    auto document = show::ProjectFile::from_text(
        test_support::read_file(fs::path(test_support::test_data_dir()) / "show_document" / "fixtures" / "whole_show.json"));
    ASSERT_TRUE(document) << document.error();
    auto& shots = document->layers.at(0).shots;
    // The parameter stands between two others, so removing it must leave one ampersand and not
    // two.
    shots.at(0).source_ref = "https://g.example/?view=a&kvn=1&b=2";
    // This text is a sentence and not a link, yet the rule applies to it as well: cut at the
    // ampersand, "Say kvn=1" stays and "kvn=2" goes. The two searches at the end of the loop look
    // for exactly these halves.
    shots.at(0).lower_third_text = "Say kvn=1&kvn=2";
    shots.at(1).device_name = "Camera";
    shots.at(1).mic_device_name = "Microphone";
    // 0.1 has no exact binary form, so the two texts match only if both writers turn the float
    // into the same digits.
    shots.at(1).volume = 0.1f;
    auto doubled = document->layers.at(2);
    document->layers.push_back(doubled);  // more rows than the rules name
    // Counted after the extra row was added, so lists of this length cover the original rows and
    // have no entry for the last one.
    const std::size_t rows = document->layers.size() - 1;
    // The rules go from lists one entry short to lists of two entries and to empty ones. A row
    // beyond the end of a list must be handled alike by both ways of making the text, without
    // reading past the list.
    const app::NormalisingRules rules[] = {
        {false, std::vector<bool>(rows, true), std::vector<bool>(rows, false)},
        {true, std::vector<bool>(rows, true), std::vector<bool>(rows, true)},
        {true, std::vector<bool>(rows, false), std::vector<bool>(rows, false)},
        {true, {true, false, false, true}, {false, true, true, false}},
        {true, {false, false}, {true, true}},
        {true, {}, {}},
    };
    for (const auto& rule : rules) {
        auto value = document->to_value();
        app::normalise_document_value(value, rule.has_layout_groups, rule.plain_rows, rule.placement_free_rows);
        const auto direct = app::normalised_document_text(*document, rule);
        // The comparison is byte for byte, spacing and key order included, because the unsaved
        // answer rests on comparing such texts. On failure the message shows the place where they
        // part, not two whole documents.
        EXPECT_EQ(direct, json::print_pretty(value)) << app::first_difference_text(json::print_pretty(value), direct);
        EXPECT_NE(direct.find("\"Say kvn=1\""), std::string::npos);
        EXPECT_EQ(direct.find("kvn=2"), std::string::npos);
        // "device_name" is also part of "mic_device_name", so this one search covers both fields.
        EXPECT_EQ(direct.find("device_name"), std::string::npos);
    }
}

// Both windows are placed by the first difference: up to 60 characters before it and up to 60 from
// it onwards. With 100 equal letters in front, the last 60 are shown, then the differing digit and
// 59 of the letters after it, which makes 60 again.
TEST(UnsavedText, TheLogShowsSixtyCharactersOnEachSideOfTheFirstDifference) {
    const std::string head(100, 'a');
    const std::string tail(100, 'z');
    // The texts are whole expected log lines, so the wording and the ellipses are fixed as well.
    // An empty side still gets both of its ellipses, with nothing between them.
    struct Case { std::string saved, now, text; };
    const Case cases[] = {
        {"same", "same", "nothing"},
        {"abcX", "abcY", "saved …abcX… now …abcY…"},
        {head + "1" + tail, head + "2" + tail,
         "saved …" + std::string(60, 'a') + "1" + std::string(59, 'z') + "… now …" + std::string(60, 'a') + "2" +
             std::string(59, 'z') + "…"},
        {"", "new", "saved …… now …new…"},
        // Characters, not bytes: the window never splits "é".
        {std::string(70, 'a') + "é1", std::string(70, 'a') + "é2",
         "saved …" + std::string(59, 'a') + "é1… now …" + std::string(59, 'a') + "é2…"},
        // A difference inside a character shows the whole character.
        {std::string(70, 'a') + "é", std::string(70, 'a') + "è",
         "saved …" + std::string(60, 'a') + "é… now …" + std::string(60, 'a') + "è…"},
    };
    // In the case with "é1" and "é2" the shared part is 70 letters and one "é", 71 characters, so
    // the window holds 59 letters and the "é". In the last case "é" and "è" share their first
    // UTF-8 byte, and the difference has to be moved back to the start of the character.
    for (const auto& c : cases) EXPECT_EQ(app::first_difference_text(c.saved, c.now), c.text) << c.saved;
}

TEST(RecoveryFile, ReadsTheObjectTheArrayAndTheOlderBareDocument) {
    // The keys come in the opposite order to the one written, with an unknown key beside them, and
    // neither may stop the reading.
    auto object = app::RecoverySnapshot::from_text(R"({"extra": 1, "content": {"version": 1, "layers": []}, "show_path": "/s/Demo.json"})");
    ASSERT_TRUE(object) << object.error();
    EXPECT_EQ(object->show_path, "/s/Demo.json");
    // In the array form the place decides the meaning: the path comes first and the content
    // second. A null path reads as no path.
    auto array = app::RecoverySnapshot::from_text(R"([null, {"version": 1, "layers": []}])");
    ASSERT_TRUE(array) << array.error();
    EXPECT_FALSE(array->show_path);
    // A bare document has no room for a path, so it must read as a show that was not saved, with
    // its rows kept.
    auto bare = app::RecoverySnapshot::from_text(R"({"version": 1, "layers": [{"shots": []}]})");
    ASSERT_TRUE(bare) << bare.error();
    EXPECT_FALSE(bare->show_path);
    EXPECT_EQ(bare->content.layers.size(), 1u);
    // The object itself is complete here, but text follows its closing brace. Such a file is
    // refused as a whole and not read up to that point.
    EXPECT_FALSE(app::RecoverySnapshot::from_text(R"({"show_path": null, "content": {"version": 1, "layers": []}} x)"));
    // The path may be null or absent, but a snapshot without content has nothing to put back and
    // is refused.
    EXPECT_FALSE(app::RecoverySnapshot::from_text(R"({"show_path": null})"));
    // Written: the two keys in order, a missing path as null.
    auto text = array->to_pretty_json();
    EXPECT_TRUE(text.starts_with("{\n  \"show_path\": null,\n  \"content\": {")) << text;
}

// The inputs' names an earlier run gave its shots come back with the shots in the same place
// under the same name, so OBS's inputs are still theirs; a file without them reads as before.
TEST(RecoveryFile, TheShotsKeepTheInputsOfTheRunThatWroteIt) {
    std::vector<app::Layer> layers(2);
    layers[0].shots = {app::Shot::make("Camera", show::SourceType::Camera, ""),
                       app::Shot::make("Logo", show::SourceType::Image, "")};
    layers[1].shots = {app::Shot::make("Band", show::SourceType::LowerThird, ""),
                       app::Shot::make("Page", show::SourceType::BrowserSource, "http://127.0.0.1/")};
    app::RecoverySnapshot snapshot;
    snapshot.obs_inputs = app::shot_input_names(layers);
    // One entry for each of the four shots, row by row and in shot order, so index 2 is the first
    // shot of the second row. The checks below rely on that order.
    ASSERT_EQ(snapshot.obs_inputs.size(), 4u);
    EXPECT_TRUE(snapshot.obs_inputs[0].second_input.empty()) << "a camera without a microphone has one input";
    EXPECT_EQ(snapshot.obs_inputs[2].second_input, layers[1].shots[0].background_input_name);
    EXPECT_EQ(snapshot.obs_inputs[3].second_input, layers[1].shots[1].background_input_name) << "a page's sound";
    // The names go through the written text and back, since the next run has nothing but the file
    // to take them from.
    auto read = app::RecoverySnapshot::from_text(snapshot.to_pretty_json());
    ASSERT_TRUE(read) << read.error();
    EXPECT_EQ(read->obs_inputs, snapshot.obs_inputs);

    // The same show opened afresh: new ids, new names, until the earlier ones are taken.
    std::vector<app::Layer> reopened(2);
    reopened[0].shots = {app::Shot::make("Camera", show::SourceType::Camera, ""),
                         app::Shot::make("Logo renamed", show::SourceType::Image, "")};
    reopened[1].shots = {app::Shot::make("Band", show::SourceType::LowerThird, ""),
                         app::Shot::make("Page", show::SourceType::BrowserSource, "http://127.0.0.1/")};
    // Noted before the earlier names are taken, so the check further down can tell that this
    // shot's own new name was left alone.
    const auto renamed_input = reopened[0].shots[1].input_name;
    // The result counts the shots that took their earlier names. Camera, Band and Page match by
    // place and name, which gives 3. "Logo renamed" stands in the right place under another name
    // and is passed over.
    EXPECT_EQ(app::take_earlier_input_names(reopened, read->obs_inputs), 3u);
    EXPECT_EQ(reopened[0].shots[0].input_name, layers[0].shots[0].input_name);
    EXPECT_EQ(reopened[0].shots[1].input_name, renamed_input) << "another name is another shot";
    EXPECT_EQ(reopened[1].shots[0].input_name, layers[1].shots[0].input_name);
    // The second input has to come back together with the first. With one of the pair missing,
    // half of the shot would point at an input that isn't there.
    EXPECT_EQ(reopened[1].shots[0].background_input_name, layers[1].shots[0].background_input_name);
    // The page's sound input keeps its name, so what the page plays on air stays the page's.
    EXPECT_EQ(reopened[1].shots[1].input_name, layers[1].shots[1].input_name);
    EXPECT_EQ(reopened[1].shots[1].background_input_name, layers[1].shots[1].background_input_name);

    // A snapshot written without input names is still a good snapshot. The list is just empty, and
    // the shots then keep the names they were made with.
    auto older = app::RecoverySnapshot::from_text(R"({"show_path": null, "content": {"version": 1, "layers": []}})");
    ASSERT_TRUE(older) << older.error();
    EXPECT_TRUE(older->obs_inputs.empty());
}

TEST(RecoveryFile, AgeInWordsAndWhenItIsHeldBack) {
    // The values sit on both sides of the steps. 3599 seconds is still under an hour and 3600 is
    // the first full one. 86399 seconds is 23 whole hours, rounded down, and one second more is
    // "yesterday".
    const std::pair<long, const char*> ages[] = {{0, "less than an hour ago"}, {3599, "less than an hour ago"},
                                                 {3600, "an hour ago"},        {7200, "2 hours ago"},
                                                 {86399, "23 hours ago"},      {86400, "yesterday"},
                                                 {172800, "2 days ago"}};
    for (const auto& [s, text] : ages) EXPECT_EQ(app::recovery_age_text(std::chrono::seconds(s)), text);
    // Without a known crash the age alone decides, and the limit is 43200 seconds, 12 hours.
    // Exactly 12 hours is still put back, and one second more is held back.
    EXPECT_FALSE(app::recovery_held_back(43200s, std::nullopt));
    EXPECT_TRUE(app::recovery_held_back(43201s, std::nullopt));
    // Both numbers are ages, so the larger one lies further back. A crash 160 seconds ago and a
    // snapshot 100 seconds ago are 60 seconds apart, which still counts as belonging together,
    // while 61 does not.
    EXPECT_TRUE(app::recovery_held_back(100s, 160s));   // crashed a minute before the last write
    EXPECT_FALSE(app::recovery_held_back(100s, 161s));  // an older crash
    EXPECT_TRUE(app::recovery_held_back(100s, 5s));     // crashed after it
}

// A rig whose shows and media live in its own folder.
settings::AppSettings folders_in(const fs::path& root) {
    settings::AppSettings s;
    // Show files land in "Shows" below this folder, which is where the tests look for them.
    s.bulk_media_folder = (root / "bulk").string();
    s.media_folder = (root / "media").string();
    return s;
}

// Needs a show with at least one row, as the shot goes into the first. The rows are copied,
// changed and handed back through set_layers, so the model takes part in the change. The picture
// is just a path here, and no file is made for it.
void add_image_shot(App& app, const std::string& name) {
    auto rows = app.show().layers;
    rows.front().shots.push_back(app::Shot::make(name, show::SourceType::Image, "/pictures/" + name + ".png"));
    app.show().set_layers(std::move(rows));
}

// The data folder is the test program's: no other test may meet this test's snapshot.
struct RecoveryFileGoneAfter {
    // Clears before the test as well as after it, because a run that was cut short may have left a
    // snapshot behind. Declare it ahead of the writer or the rig: locals go in reverse order, so
    // it then removes what they still write while they are being destroyed.
    RecoveryFileGoneAfter() { app::RecoverySnapshot::remove(); }
    ~RecoveryFileGoneAfter() { app::RecoverySnapshot::remove(); }
};

// The content stays empty, so snapshots made here differ in their path alone. That is enough to
// tell which of them reached the disk.
app::RecoverySnapshot snapshot_of(const std::string& show_path) {
    app::RecoverySnapshot snapshot;
    snapshot.show_path = show_path;
    return snapshot;
}

// Gives nothing for a file that can't be read, for one that doesn't parse and for a snapshot
// without a path. A check against a path therefore fails in all three cases without stopping the
// test.
std::optional<std::string> show_path_in(const fs::path& file) {
    auto text = files::read(file);
    if (!text) return std::nullopt;
    auto snapshot = app::RecoverySnapshot::from_text(*text);
    return snapshot ? snapshot->show_path : std::nullopt;
}

// The writer's worker against a removal, a write at once and a folder it can't make.
TEST(RecoveryWriter, WritesTheNewestOffTheFrameAndNothingComesBackAfterARemoval) {
    RecoveryFileGoneAfter gone;
    test_support::TempDir root;
    const auto file = app::RecoverySnapshot::path().value();
    {
        // The inner block ends the writer's life before the last check, which is about what its
        // destructor does.
        app::RecoveryWriter writer;
        writer.hand_over(snapshot_of("/shows/A.json"), file);
        // The file is written on another thread, so checking right after the hand-over would
        // depend on timing. Settling waits for that work to be done.
        writer.settle();
        EXPECT_EQ(show_path_in(file), "/shows/A.json");
        // Owner read and write and nothing else: a snapshot holds the whole show, so other
        // accounts on the machine must not be able to read it.
        EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
        // Removed while snapshots wait and one is being written: none of them comes back.
        for (int round = 0; round < 20; ++round) {
            // Five quick hand-overs make it likely that one is being written while another waits
            // when the removal comes. The timing differs from round to round, which is why there
            // are twenty.
            for (int i = 0; i < 5; ++i) writer.hand_over(snapshot_of("/shows/" + std::to_string(i) + ".json"), file);
            writer.remove();
            // Checked at once, and again after settling. The first check shows that the removal
            // has happened by the time it returns, and the second that no write in progress or in
            // waiting puts the file back.
            EXPECT_FALSE(fs::exists(file)) << "round " << round;
            writer.settle();
            EXPECT_FALSE(fs::exists(file)) << "round " << round;
        }
        // Written at once, over what waits.
        writer.hand_over(snapshot_of("/shows/old.json"), file);
        // The direct write has to win over the older snapshot still in waiting. The check after
        // settling would find "/shows/old.json" if the worker wrote it later.
        ASSERT_TRUE(writer.write_now(snapshot_of("/shows/B.json"), file));
        EXPECT_EQ(show_path_in(file), "/shows/B.json");
        writer.settle();
        EXPECT_EQ(show_path_in(file), "/shows/B.json");
        // The text last written is not written again.
        fs::remove(file);
        // The file was removed behind the writer's back, so the writer still takes this text as
        // the last one written. That the file stays away proves the second write was skipped, and
        // a skipped write is no failure.
        writer.hand_over(snapshot_of("/shows/B.json"), file);
        writer.settle();
        EXPECT_FALSE(fs::exists(file));
        EXPECT_FALSE(writer.take_failure());
        // A folder it can't make fails, said once.
        ASSERT_TRUE(files::write_atomic(root.path() / "plain", "x"));
        writer.hand_over(snapshot_of("/shows/C.json"), root.path() / "plain" / "recovery.json");
        writer.settle();
        // Asking takes the failure with it, so the second call finds none. Otherwise the same
        // failure would be reported over and over.
        EXPECT_TRUE(writer.take_failure());
        EXPECT_FALSE(writer.take_failure());
        // The snapshot still waiting when the writer goes is written.
        writer.hand_over(snapshot_of("/shows/last.json"), file);
    }
    // Nothing settled the writer after the last hand-over, so this file can only come from the
    // writer finishing its work while it was destroyed.
    EXPECT_EQ(show_path_in(file), "/shows/last.json");
}

// Looks through the whole history, as a later message may have replaced the one asked about. The
// text must match exactly, and so must the error mark, so a failure shown as plain news is not
// accepted.
bool said_on(const App& app, const std::string& text, bool error) {
    for (const auto& entry : app.status().history)
        if (entry.text == text && entry.is_error == error) return true;
    return false;
}

TEST(ShowFilesOnTheApp, SaveAsThenSaveWritesTheFileAnewAndTheShowIsSaved) {
    test_support::TempDir root;
    Rig rig(folders_in(root.path()));
    auto& app = *rig.app;
    add_image_shot(app, "Title card");
    EXPECT_TRUE(app.show_file_desk().show_has_unsaved_changes());
    EXPECT_FALSE(app.show_file_desk().save_show()) << "a show without a name asks for one";
    // The spaces around the name are cut off before it becomes both the show's name and the file's
    // name, hence "Demo.json" below.
    ASSERT_TRUE(app.show_file_desk().save_show_as("  Demo  "));
    EXPECT_TRUE(said_on(app, "\"Demo\" is now open. The show you saved it from is untouched.", false));
    const auto file = root.path() / "bulk" / "Shows" / "Demo.json";
    ASSERT_TRUE(fs::exists(file));
    EXPECT_FALSE(app.show_file_desk().show_has_unsaved_changes());
    // The file's inode number is kept from before the second save. Writing into the existing file
    // would leave the number as it is, while putting a finished new file in its place changes it.
    struct stat before {};
    ASSERT_EQ(::stat(file.c_str(), &before), 0);
    ASSERT_TRUE(app.show_file_desk().save_show());
    EXPECT_TRUE(said_on(app, "Saved “Demo” (1 shot)", false));
    struct stat after {};
    ASSERT_EQ(::stat(file.c_str(), &after), 0);
    EXPECT_NE(before.st_ino, after.st_ino) << "the file is written anew, never truncated in place";
    auto text = files::read(file).value();
    EXPECT_TRUE(text.starts_with("{\n  \"name\": \"Demo\",\n")) << text;
    // A missing password is written as null and not left out, so the key is there in a show
    // without one.
    EXPECT_NE(text.find("\"room_password\": null"), std::string::npos);
    EXPECT_NE(text.find("\"Title card\""), std::string::npos);
    // Taken names and names that can't be files are refused.
    EXPECT_FALSE(app.show_file_desk().save_show_as("Demo"));
    EXPECT_TRUE(said_on(app, "There's already a show called \"Demo\" - pick another name.", true));
    // The name would lead out of the folder for shows, so it is refused and not turned into some
    // other name.
    EXPECT_FALSE(app.show_file_desk().save_show_as("../escape"));
    EXPECT_TRUE(said_on(app, "That name can't be a show file's name: pick another.", true));
    // Once trimmed, nothing is left of this name, and that has its own message, apart from the one
    // for names that can't be files.
    EXPECT_FALSE(app.show_file_desk().save_show_as("   "));
    EXPECT_TRUE(said_on(app, "Give the new show a name first.", true));
}

// A weekly show saved under a new name is the same weekly show: its calendar goes with it.
TEST(ShowFilesOnTheApp, SaveAsKeepsTheShowsSchedule) {
    test_support::TempDir root;
    Rig rig(folders_in(root.path()));
    auto& app = *rig.app;
    show_format::ShowFormat weekly;
    weekly.name = "Weekly";
    weekly.schedule = "Tuesdays";
    weekly.recurrence = show_format::Recurrence{};
    weekly.recurrence->set_days({2});
    weekly.recurrence->start_minute = 10 * 60;
    weekly.content = show::ProjectFile{}.to_value();
    const auto shows = root.path() / "bulk" / "Shows";
    // The weekly show is written here without the app's help, so its folder has to be made first.
    fs::create_directories(shows);
    ASSERT_TRUE(show_format::save(weekly, shows / "Weekly.json"));
    app.show_file_desk().open_show(shows / "Weekly.json");
    // The schedule has to survive together with an edit: the new file gets the changed content
    // and, beside it, the calendar from the file that was opened.
    add_image_shot(app, "Title card");
    ASSERT_TRUE(app.show_file_desk().save_show_as("Weekly copy"));
    const auto copy = show_format::load(shows / "Weekly copy.json");
    ASSERT_TRUE(copy) << copy.error();
    EXPECT_EQ(copy->name, "Weekly copy");
    EXPECT_EQ(copy->schedule, weekly.schedule);
    EXPECT_EQ(copy->recurrence, weekly.recurrence);
    // Read again from disk, since Save As must write to the new name and leave the file it came
    // from alone.
    EXPECT_EQ(show_format::load(shows / "Weekly.json")->recurrence, weekly.recurrence) << "the old file is untouched";
}

// The answer is kept between edits: every kind of change to what the text is made from is
// noticed, made through the model's operations or straight on its fields, and a show edited back
// to its saved form is unchanged again. Each answer equals the text comparison made afresh.
TEST(ShowFilesOnTheApp, UnsavedChangesFollowEveryEditAndMatchTheTextComparison) {
    test_support::TempDir root;
    Rig rig(folders_in(root.path()));
    auto& app = *rig.app;
    add_image_shot(app, "One");
    add_image_shot(app, "Two");
    ASSERT_TRUE(app.show_file_desk().save_show_as("Demo"));
    // The text as it was saved, kept for the whole loop. Comparing a newly made text with it gives
    // the plain, slow answer that the desk's kept answer has to agree with.
    const auto saved_text = app.show_file_desk().normalised_show_json();
    auto afresh = [&] { return app.show_file_desk().normalised_show_json() != saved_text; };
    using Edit = std::function<void(app::ShowModel&)>;
    // Each edit touches a different part of what the text is made from. One that the kept answer
    // fails to notice makes the comparison in the loop fail, and its name is printed. A new kind
    // of saved field belongs in this list.
    const std::pair<const char*, Edit> edits[] = {
        {"a shot's name", [](app::ShowModel& m) { app::edit_shot_copy(m, 0, 0, [](app::Shot& s) { s.name = "Renamed"; }); }},
        {"a shot's volume", [](app::ShowModel& m) { app::edit_shot_copy(m, 0, 1, [](app::Shot& s) { s.volume = 0.25f; }); }},
        {"a shot's placement", [](app::ShowModel& m) {
             app::edit_shot_copy(m, 0, 0, [](app::Shot& s) {
                 s.placement = show::Placement{show::Placement::Custom{10, 10, 50, 50}};
             });
         }},
        {"a row's name", [](app::ShowModel& m) { app::edit_layer_copy(m, 0, [](app::Layer& row) { row.name = "Pictures"; }); }},
        {"a row added", [](app::ShowModel& m) { m.push_layer(); }},
        {"a shot's order", [](app::ShowModel& m) {
             app::edit_layer_copy(m, 0, [](app::Layer& row) { std::swap(row.shots[0], row.shots[1]); });
         }},
        {"a rundown", [](app::ShowModel& m) { m.add_rundown(app::Rundown{app::ShotId::new_v4(), "Morning", {}}); }},
        {"a layout group", [](app::ShowModel& m) { m.add_group(app::LayoutGroup{.name = "Pair"}); }},
        {"a show opened over it", [](app::ShowModel& m) {
             auto rows = m.layers;
             rows[0].shots[0].name = "From another file";
             m.set_layers(std::move(rows));
         }},
    };
    // Each round starts and ends with the show in its saved form, so one edit can't hide the
    // effect of the next.
    for (const auto& [what, edit] : edits) {
        EXPECT_FALSE(app.show_file_desk().show_has_unsaved_changes()) << what;
        // These are copies and not references: the edit changes the model's own lists, and the
        // originals are needed to put the show back.
        const auto layers = app.show().layers;
        const auto groups = app.show().layout_groups;
        const auto rundowns = app.show().rundowns;
        edit(app.show());
        EXPECT_EQ(app.show_file_desk().show_has_unsaved_changes(), afresh()) << what;
        // Agreeing with the fresh comparison is not enough, because both could say "unchanged".
        // This makes sure the edit really reaches the saved text.
        EXPECT_TRUE(app.show_file_desk().show_has_unsaved_changes()) << what;
        app.show().set_layers(layers);
        app.show().set_layout_groups(groups);
        app.show().set_rundowns(rundowns);
        // The setters have just run, so the model has been touched again, yet the content equals
        // the saved one. The answer must follow the content and not the fact that something was
        // set.
        EXPECT_FALSE(app.show_file_desk().show_has_unsaved_changes()) << what << " edited back";
    }
    // Saving again answers against the new text; an edit after it is seen.
    app::edit_shot_copy(app.show(), 0, 0, [&](app::Shot& shot_copy) { shot_copy.name = "Saved again"; });
    EXPECT_TRUE(app.show_file_desk().show_has_unsaved_changes());
    ASSERT_TRUE(app.show_file_desk().save_show());
    EXPECT_FALSE(app.show_file_desk().show_has_unsaved_changes());
    // "One" was this shot's name in the first save, but the last save holds "Saved again". Going
    // back to the older name is therefore a change, which shows that the comparison uses the
    // newest saved text.
    app::edit_shot_copy(app.show(), 0, 0, [&](app::Shot& shot_copy) { shot_copy.name = "One"; });
    EXPECT_TRUE(app.show_file_desk().show_has_unsaved_changes());
}

// The rows header asks every frame, so it answers from the last look until the show is marked
// changed or saved, and looks again at least once a second: an edit that marks nothing (straight
// on the model's fields) shows "Save to show" within that second, while every decision (closing,
// opening another show) looks afresh at once.
TEST(ShowFilesOnTheApp, TheHeadersUnsavedMarkFollowsEveryEditWithinASecond) {
    test_support::TempDir root;
    Rig rig(folders_in(root.path()));
    auto& app = *rig.app;
    add_image_shot(app, "One");
    ASSERT_TRUE(app.show_file_desk().save_show_as("Demo"));
    // This look also gives the header an answer to keep, taken at the rig's present time. The
    // second below is counted from here.
    EXPECT_FALSE(app.show_file_desk().show_unsaved_for_header());

    // The edit is made without mark_changed, so nothing tells the header to look again and it
    // depends on the time alone.
    app::edit_shot_copy(app.show(), 0, 0, [&](app::Shot& shot_copy) { shot_copy.name = "Unmarked"; });
    EXPECT_TRUE(app.show_file_desk().show_has_unsaved_changes()) << "a decision sees it at once";
    // The rig's clock moves when the test moves it, so exactly one second passes here without
    // waiting.
    rig.clock += std::chrono::milliseconds(1000);
    EXPECT_TRUE(app.show_file_desk().show_unsaved_for_header()) << "the header within a second";

    ASSERT_TRUE(app.show_file_desk().save_show());
    EXPECT_FALSE(app.show_file_desk().show_unsaved_for_header()) << "saving is seen at once";
    app::edit_shot_copy(app.show(), 0, 0, [&](app::Shot& shot_copy) { shot_copy.name = "Marked"; });
    // No time is added before the next check, so the mark alone has to make the header look again.
    app.show().mark_changed();
    EXPECT_TRUE(app.show_file_desk().show_unsaved_for_header()) << "a marked change is seen at once";
    // The file now holds "Unmarked", so the first name counts as a change too.
    app::edit_shot_copy(app.show(), 0, 0, [&](app::Shot& shot_copy) { shot_copy.name = "One"; });
    EXPECT_TRUE(app.show_file_desk().show_has_unsaved_changes());
    rig.clock += std::chrono::seconds(2);
    EXPECT_TRUE(app.show_file_desk().show_unsaved_for_header());
}

// Saving and opening keep the answer with the text they made: the first frame after them does not
// write the show out again to tell that nothing changed (a 10 MB show took 300 ms).
TEST(ShowFilesOnTheApp, SavingAndOpeningKeepTheAnswerWithTheTextTheyMade) {
    test_support::TempDir root;
    Rig rig(folders_in(root.path()));
    auto& app = *rig.app;
    // Asks for the kept answer itself. The usual question gives the right result whether or not an
    // answer was kept, so it could not show that the work was spared.
    auto kept_answer = [&] {
        const auto& f = app.show_file_desk().show_file();
        // These must be the same sources the desk compares with. If the desk starts to take
        // something else into account, it has to be added here, or the kept answer will not be
        // found to match.
        const app::ContentSources now{app.show(), app.show().guest_layout().current,
                                      app.going_live_desk().going_live().show_destinations, f.portrait_background,
                                      app.show_file_desk().show_media_folder()};
        return f.content_check.kept_answer(now, f.content_snapshot.generation());
    };
    add_image_shot(app, "One");
    add_image_shot(app, "Two");
    ASSERT_TRUE(app.show_file_desk().save_show_as("Demo"));
    // False means that an answer was kept and that it says "unchanged". This is asked ahead of
    // show_has_unsaved_changes, which might work the answer out and keep it by itself.
    EXPECT_EQ(kept_answer(), false) << "after saving";
    app::edit_shot_copy(app.show(), 0, 0, [&](app::Shot& shot_copy) { shot_copy.name = "Renamed"; });
    EXPECT_TRUE(app.show_file_desk().show_has_unsaved_changes());
    ASSERT_TRUE(app.show_file_desk().save_show());
    EXPECT_EQ(kept_answer(), false) << "after saving again";
    // The show is emptied first, so the answer after opening belongs to the text of the opened
    // file and is not left from the save before.
    app.show_file_desk().new_show();
    rig.obs->connected = true;
    app.show_file_desk().open_show_checked(root.path() / "bulk" / "Shows" / "Demo.json");
    EXPECT_EQ(kept_answer(), false) << "after opening";
    EXPECT_FALSE(app.show_file_desk().show_has_unsaved_changes());
    // A kept answer must not outlive an edit: changing the opened show has to turn it round at
    // once.
    app::edit_shot_copy(app.show(), 0, 1, [&](app::Shot& shot_copy) { shot_copy.name = "Edited"; });
    EXPECT_TRUE(app.show_file_desk().show_has_unsaved_changes());
}

TEST(ShowFilesOnTheApp, AFailedSaveKeepsTheOldFileAndTheShowStaysChanged) {
    test_support::TempDir root;
    Rig rig(folders_in(root.path()));
    auto& app = *rig.app;
    add_image_shot(app, "One");
    ASSERT_TRUE(app.show_file_desk().save_show_as("Demo"));
    const auto shows = root.path() / "bulk" / "Shows";
    const auto saved = files::read(shows / "Demo.json").value();
    add_image_shot(app, "Two");
    // The folder can still be read and entered but not written to. The save needs a new file
    // beside the old one, so it fails there, while the old file itself stays readable for the
    // comparison below.
    ASSERT_EQ(::chmod(shows.c_str(), 0500), 0);
    // The result is put aside so that the folder's rights come back before anything can end the
    // test. Otherwise the temporary folder could not be emptied.
    const bool ok = app.show_file_desk().save_show();
    ::chmod(shows.c_str(), 0700);
    if (::geteuid() == 0) GTEST_SKIP() << "root writes anywhere";
    EXPECT_FALSE(ok);
    EXPECT_TRUE(said_on(app, "Saving the show failed: Permission denied", true));
    // The old file must be the same byte for byte: a failed save may leave neither a half-written
    // nor an empty show.
    EXPECT_EQ(files::read(shows / "Demo.json"), saved);
    EXPECT_TRUE(app.show_file_desk().show_has_unsaved_changes());
}

// A name band keeps the person it names across writing and opening the show: the file holds
// the person by row and slot, as it holds every other reference between shots.
TEST(ShowFilesOnTheApp, ANameBandNamesItsPersonAgainAfterTheShowIsWrittenAndOpened) {
    // This test needs no folders, because the document is made and applied in memory.
    Rig rig;
    auto& show = rig.app->show();
    // The id is optional: a band may name a person in the show, one whose shot is gone, or no one.
    // The three bands below are these three cases.
    const auto band = [](const char* name, std::optional<app::ShotId> person) {
        auto made = app::Shot::make(name, show::SourceType::LowerThird, "");
        made.band_of = person;
        return made;
    };
    auto rows = show.layers;
    while (rows.size() < 3) rows.push_back(app::Layer{});
    rows[0].shots.push_back(app::Shot::make("Ana", show::SourceType::Camera, "dev0"));
    rows[0].shots.push_back(app::Shot::make("Ben", show::SourceType::Camera, "dev1"));
    rows[2].shots.push_back(band("Ben name", rows[0].shots[1].id));
    // A new id that belongs to no shot stands for a person who was removed after the band was
    // made.
    rows[2].shots.push_back(band("Nobody's name", app::ShotId::new_v4()));
    rows[2].shots.push_back(band("Loose words", std::nullopt));
    show.set_layers(rows);

    const auto document = rig.app->show_file_desk().project_file();
    ASSERT_GE(document.layers.size(), 3u);
    const auto& written = document.layers[2].shots;
    ASSERT_EQ(written.size(), 3u);
    // Row 0 and slot 1, both counted from zero, is where Ben's camera stands. The file can't hold
    // the id itself, because shots get new ids when a show is opened.
    EXPECT_EQ(written[0].names_at, (std::optional<std::array<std::uint64_t, 2>>{{0, 1}}));
    EXPECT_EQ(written[1].names_at, std::nullopt) << "a person no longer in the show";
    EXPECT_EQ(written[2].names_at, std::nullopt);

    rig.app->show_file_desk().apply_show_content(document, std::nullopt);
    const auto& opened = rig.app->show().layers;
    ASSERT_EQ(opened.at(2).shots.size(), 3u);
    // Compared with the id of the shot as it was opened, not with the one from before. The band
    // has to point at the new Ben.
    EXPECT_EQ(opened[2].shots[0].band_of, std::optional(opened[0].shots[1].id)) << "Ben's band follows Ben again";
    EXPECT_EQ(opened[2].shots[1].band_of, std::nullopt);
    EXPECT_EQ(opened[2].shots[2].band_of, std::nullopt);
}

TEST(ShowFilesOnTheApp, OpeningAppliesTheFileAndBadFilesLeaveTheShow) {
    test_support::TempDir root;
    Rig rig(folders_in(root.path()));
    auto& app = *rig.app;
    add_image_shot(app, "A");
    add_image_shot(app, "B");
    ASSERT_TRUE(app.show_file_desk().save_show_as("Pair"));
    const auto file = root.path() / "bulk" / "Shows" / "Pair.json";
    app.show_file_desk().new_show();
    // The two image shots are cleared, and none was marked to stay or was a placeholder, so both
    // other counts are 0.
    EXPECT_TRUE(said_on(app, "New show — cleared 2 shots, kept 0 marked for every show and 0 placeholders.", false));
    rig.obs->connected = true;
    app.show_file_desk().open_show_checked(file);
    EXPECT_TRUE(said_on(app, "Opened show \"Pair\" (2 shots)", false));
    EXPECT_EQ(app.show().layers.front().shots.size(), 2u);
    EXPECT_FALSE(app.show_file_desk().show_has_unsaved_changes());
    // The file is valid JSON with a number where the name should be. In {"name": 1} the number is
    // the tenth character, which is the column the message gives.
    ASSERT_TRUE(files::write_private(root.path() / "bad.json", "{\"name\": 1}"));
    app.show_file_desk().open_show(root.path() / "bad.json");
    EXPECT_TRUE(said_on(app, "Opening the show failed: invalid type: integer `1`, expected a string at line 1 column 10", true));
    app.show_file_desk().open_show(root.path() / "missing.json");
    EXPECT_TRUE(said_on(app, "Opening the show failed: No such file or directory", true));
    // A file of more shots than a show holds is refused before any of it is applied; its room
    // password stays where it was.
    std::string shots;
    // The loop runs up to and including the limit, so the file holds one shot more than allowed.
    for (std::size_t i = 0; i <= show::most_shots; ++i)
        shots += fmt::format("{}{{\"name\": \"s{}\", \"source_type\": \"Image\", \"source_ref\": \"s.png\", "
                             "\"volume\": 1, \"placement\": \"Fullscreen\", \"looping\": false}}",
                             i ? ", " : "", i);
    // Doubled braces are how fmt writes a single one, so the text comes out as plain JSON with the
    // shots put in at the inner pair.
    const auto crowded = fmt::format(
        "{{\"name\": \"Crowded\", \"room_password\": \"secret\", \"content\": {{\"version\": 1, \"layers\": "
        "[{{\"name\": \"All\", \"shots\": [{}]}}]}}}}",
        shots);
    ASSERT_TRUE(files::write_private(root.path() / "crowded.json", crowded));
    app.show_file_desk().open_show(root.path() / "crowded.json");
    EXPECT_TRUE(said_on(app, fmt::format("Opening the show failed: it holds {} shots, and a show holds at most {}",
                                         show::most_shots + 1, show::most_shots),
                        true));
    EXPECT_EQ(files::read(root.path() / "crowded.json"), std::optional<std::string>(crowded));
    EXPECT_EQ(app.show().layers.front().shots.size(), 2u) << "the open show stays";
    // The name is checked as well as the shots: if it had changed to the refused file's name, the
    // next save would go to the wrong file.
    EXPECT_EQ(app.show_file_desk().show_name(), std::optional<std::string>("Pair"));
}

TEST(ShowFilesOnTheApp, TheRecoverySnapshotIsWrittenEveryFiveSecondsAtMostAndOnlyWhenChanged) {
    RecoveryFileGoneAfter gone;
    test_support::TempDir root;
    Rig rig(folders_in(root.path()));
    auto& app = *rig.app;
    const auto file = app::RecoverySnapshot::path().value();
    rig.obs->connected = true;
    // With no shots there is nothing to write, but the call still counts as a check. The five
    // seconds below are measured from here.
    app.show_file_desk().write_recovery_snapshot();
    // The writing happens off the frame, so the test waits for it first. Without that, a missing
    // file could just mean that it isn't there yet.
    app.show_file_desk().settle_recovery_snapshot();
    EXPECT_FALSE(fs::exists(file)) << "a show without shots writes nothing";
    add_image_shot(app, "A");
    rig.clock += 4900ms;
    app.show_file_desk().write_recovery_snapshot();
    app.show_file_desk().settle_recovery_snapshot();
    EXPECT_FALSE(fs::exists(file)) << "within 5 s of the last check";
    // 4900 and 100 milliseconds make exactly 5 seconds, and at that point the next check is due.
    rig.clock += 100ms;
    app.show_file_desk().write_recovery_snapshot();
    app.show_file_desk().settle_recovery_snapshot();
    ASSERT_TRUE(fs::exists(file));
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    auto snapshot = app::RecoverySnapshot::from_text(files::read(file).value());
    ASSERT_TRUE(snapshot) << snapshot.error();
    // The show was not saved under a name, so the snapshot has no path to give.
    EXPECT_FALSE(snapshot->show_path);
    EXPECT_EQ(snapshot->content.layers.front().shots.size(), 1u);
    // The same text is not written again.
    fs::remove(file);
    rig.clock += 5s;
    app.show_file_desk().write_recovery_snapshot();
    app.show_file_desk().settle_recovery_snapshot();
    EXPECT_FALSE(fs::exists(file));
    // One more shot changes the text, and now the next check has to write again.
    add_image_shot(app, "B");
    rig.clock += 5s;
    app.show_file_desk().write_recovery_snapshot();
    app.show_file_desk().settle_recovery_snapshot();
    EXPECT_TRUE(fs::exists(file));
}

// A crash just after a save must not put back a show older than the file: the save lets the
// next frame's snapshot catch up, whenever the last one was written.
TEST(ShowFilesOnTheApp, TheRecoverySnapshotCatchesUpWithASave) {
    RecoveryFileGoneAfter gone;
    test_support::TempDir root;
    Rig rig(folders_in(root.path()));
    auto& app = *rig.app;
    const auto file = app::RecoverySnapshot::path().value();
    rig.obs->connected = true;
    add_image_shot(app, "A");
    rig.clock += 5s;
    app.show_file_desk().write_recovery_snapshot();
    app.show_file_desk().settle_recovery_snapshot();
    ASSERT_TRUE(fs::exists(file));
    add_image_shot(app, "B");
    // One second is well inside the five, so without the save the snapshot below would still hold
    // just the first shot.
    rig.clock += 1s;
    ASSERT_TRUE(app.show_file_desk().save_show_as("Saved at once"));
    app.show_file_desk().write_recovery_snapshot();
    app.show_file_desk().settle_recovery_snapshot();
    auto snapshot = app::RecoverySnapshot::from_text(files::read(file).value());
    ASSERT_TRUE(snapshot) << snapshot.error();
    EXPECT_EQ(snapshot->content.layers.front().shots.size(), 2u);
    // The first snapshot was written before the show had a name. A path here shows that the new
    // one was made after the save.
    EXPECT_TRUE(snapshot->show_path);
}

TEST(ShowFilesOnTheApp, TheFirstConnectionRecoversTheInterruptedShow) {
    RecoveryFileGoneAfter gone;
    test_support::TempDir root;
    auto settings = folders_in(root.path());
    std::optional<fs::path> show_file;
    {
        Rig first(settings);
        // The snapshot has to outlive this rig, as it would after a crash, because the second rig
        // recovers from it.
        first.keep_recovery_snapshot = true;
        add_image_shot(*first.app, "Kept");
        ASSERT_TRUE(first.app->show_file_desk().save_show_as("Demo"));
        show_file = root.path() / "bulk" / "Shows" / "Demo.json";
        // Added after the save, so the file holds one shot and the snapshot two. The count after
        // recovery tells which of them was used.
        add_image_shot(*first.app, "Unsaved");
        first.obs->connected = true;
        first.app->show_file_desk().write_recovery_snapshot();
        first.app->show_file_desk().settle_recovery_snapshot();
        // The second run starts with the settings the first one left, so both work with the same
        // folders.
        settings = first.app->settings();
    }
    const auto recovery = app::RecoverySnapshot::path().value();
    ASSERT_TRUE(fs::exists(recovery));
    Headless ui;
    Rig second(settings);
    second.connect_now();
    // The recovery is checked after one frame of the app has run with the connection in place.
    ui.frame(*second.app);
    EXPECT_TRUE(said_on(*second.app, "Connected to OBS — Studio Mode enabled. Recovered “Demo” from the interrupted session.", false));
    EXPECT_EQ(second.app->show().layers.front().shots.size(), 2u);
    EXPECT_EQ(second.app->show_file_desk().show_name(), "Demo");
    // The recovered show has a shot that Demo.json lacks, so it must count as changed. Otherwise
    // the user could close it and lose that shot without being asked.
    EXPECT_TRUE(second.app->show_file_desk().show_has_unsaved_changes());
    // Once put back, the snapshot is gone, so the same session isn't recovered a second time.
    EXPECT_FALSE(fs::exists(recovery));
}

// A snapshot of more shots than a show holds (one written by another hand) isn't put back at
// the first connection: the status line says why, and the snapshot is kept aside, not lost.
TEST(ShowFilesOnTheApp, ARecoverySnapshotOfMoreShotsThanAShowHoldsIsKeptAsideWithAWord) {
    RecoveryFileGoneAfter gone;
    test_support::TempDir root;
    app::RecoverySnapshot crowded;
    crowded.content.version = show::ProjectFile::current_version;
    crowded.content.layers.resize(1);
    // One shot over the limit. Version and source types are filled in, so that the number of shots
    // is what the snapshot is refused for.
    crowded.content.layers[0].shots.resize(show::most_shots + 1);
    for (auto& shot : crowded.content.layers[0].shots) shot.source_type = show::SourceType::Image;
    const auto recovery = app::RecoverySnapshot::path().value();
    // Written straight to its place, past the app, because the snapshot has to be there before the
    // app starts.
    ASSERT_TRUE(app::RecoverySnapshot::write_to(recovery, crowded.to_pretty_json()));
    Headless ui;
    Rig rig(folders_in(root.path()));
    rig.connect_now();
    ui.frame(*rig.app);
    std::optional<std::string> said;
    for (const auto& entry : rig.app->status().history)
        if (entry.text.find("Couldn't recover the interrupted session") != std::string::npos) said = entry.text;
    ASSERT_TRUE(said);
    EXPECT_NE(said->find(fmt::format("(it holds {} shots, and a show holds at most {})", show::most_shots + 1,
                                     show::most_shots)),
              std::string::npos)
        << *said;
    // The test for no rows has to come first, since front() may not be called on an empty list.
    EXPECT_TRUE(rig.app->show().layers.empty() || rig.app->show().layers.front().shots.empty());
    // The snapshot may not stay under its usual name, or the next connection would try the same
    // one again.
    EXPECT_FALSE(fs::exists(recovery));
    // The copy kept aside lies in the data folder that the tests share, under a name of its own,
    // so it is cleared away here.
    for (const auto& entry : fs::directory_iterator(recovery.parent_path()))
        if (entry.path().filename().string().starts_with("recovery-failed-")) fs::remove(entry.path());
}

}  // namespace
