// What opening and renaming a show tidy on the App: the clean-ups that trust the layout groups
// only when the groups came out of the file as stored, the notes they leave for the show check,
// a camera using the input an earlier run left live, the media folder moving with a renamed
// show, and display names following copied media.
#include "fakes.h"
#include "app/main_windows/main_windows_desk.h"
#include "app/show_files/show_file_desk.h"
#include "show_records/live/guest_layouts.h"
#include "app/show/show_model.h"
#include "intake_rig.h"
#include "status_history.h"
#include "settings/cast_slot.h"

#include "app/show/show_form.h"
#include "app/show_files/media_folder_move.h"
#include "app/show_files/media_names_carry.h"
#include "library/media_index.h"
#include "platform/files.h"
#include "show_format/show_format.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

namespace {

using namespace app_test;
namespace fs = std::filesystem;

// Every test passes its own temporary root, so show files (under "bulk") and show media (under
// "media") sit in separate trees and can be checked apart. Rigs built from the same root share
// both trees, which lets a second App open what a first one saved.
settings::AppSettings tidy_folders_in(const fs::path& root) {
    settings::AppSettings s;
    s.bulk_media_folder = (root / "bulk").string();
    s.media_folder = (root / "media").string();
    s.device_id = "this-computer";
    return s;
}

fs::path tidy_shows_in(const fs::path& root) { return root / "bulk" / "Shows"; }

// Returns void because a fatal ASSERT needs that. A failed write ends only this helper and is
// recorded as a failure, while the calling test runs on.
void put_media_file(const fs::path& file, const std::string& text = "media") {
    fs::create_directories(file.parent_path());
    ASSERT_TRUE(files::write_private(file, text));
}

// Sets three fields and leaves the rest at their defaults. The reference is stored as given and
// nothing is created for it, so paths such as /x.png name files these tests don't put on disk.
show::ShotSpec stored_spec(std::string name, show::SourceType kind, std::string ref) {
    show::ShotSpec spec;
    spec.name = std::move(name);
    spec.source_type = kind;
    spec.source_ref = std::move(ref);
    return spec;
}

// Writes the document through the real show format, so opening it goes through the same reading
// code as a saved show. Only the name and the content are filled in; a test that needs a cast
// builds its own record.
void write_show_file(const fs::path& file, const std::string& name, const show::ProjectFile& document) {
    show_format::ShowFormat record;
    record.name = name;
    record.content = document.to_value();
    fs::create_directories(file.parent_path());
    ASSERT_TRUE(show_format::save(record, file));
}

// Builds one Custom part for each entry, in order. An entry of nullopt still makes a part, only
// one that holds no shot, which is a valid stored state and differs from a part naming a shot that
// isn't there.
show::LayoutShotSpec group_of(std::string name, std::vector<std::optional<show::ShotRef>> shots) {
    show::LayoutShotSpec group;
    group.name = std::move(name);
    group.preset = "x";
    for (auto& shot : shots) {
        show::PartSpec part;
        part.part = show::LayoutPart{show::LayoutPart::Custom{}};
        part.shot = shot;
        group.parts.push_back(part);
    }
    return group;
}

// Matches on the start of the file name because a backup's name goes on after the prefix. The
// folder has to exist, since directory_iterator throws otherwise; the callers have already written
// a show file into it.
bool has_backup(const fs::path& folder, const std::string& prefix) {
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().starts_with(prefix)) return true;
    return false;
}

// Each clean-up is opened twice, once with groups that resolve fully and once with a single part
// that doesn't. A bad reference means the groups can't tell which shots are used, so both the
// removal and the unsharing have to stand back.
TEST(ShowOpeningTidy, CleanUpsRunOnlyWhenEveryGroupCameOutAsStored) {
    struct Case {
        const char* what;
        bool shared;      // two groups hold one clip (else a Host row holds a shot nothing uses)
        bool as_stored;   // else a part names a shot the file doesn't have
        // Counts the Host row. Main and Spare are 2 shots, and drop to 1 when Spare is removed;
        // the single shared Clip becomes 2 when the second group gets its own copy. With a bad
        // part the counts stay at 2 and 1.
        std::size_t shots_after;
        // Null means no tidying is expected, which the checks below also read as no backup and an
        // unchanged file.
        const char* note;
    };
    const Case cases[] = {
        {"unused shot, groups as stored", false, true, 1, "Removed 1 unused shot: Spare."},
        {"unused shot, a part names nothing", false, false, 2, nullptr},
        {"shared clip, groups as stored", true, true, 2, "Each group now has its own copy of: Clip."},
        {"shared clip, a part names nothing", true, false, 1, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test_support::TempDir root;
        Rig rig(tidy_folders_in(root.path()));
        auto& app = *rig.app;
        show::ProjectFile doc;
        doc.version = 1;
        doc.layers.emplace_back();
        doc.layers[0].name = "Host";
        doc.layers[0].role = show::LayerRole{show::LayerRole::Host{}};
        // The Host row never holds more than two shots here, so index 7 can't resolve.
        const std::optional<show::ShotRef> missing = show::ShotRef{0, 7};
        if (c.shared) {
            // Both groups name the row's one shot. Group Two has a second part in either case,
            // empty or unresolvable, so the bad reference is the only difference between the two
            // shared cases.
            doc.layers[0].shots = {stored_spec("Clip", show::SourceType::Image, "/x.png")};
            doc.layout_shots = {group_of("One", {show::ShotRef{0, 0}}),
                                group_of("Two", {show::ShotRef{0, 0}, c.as_stored ? std::nullopt : missing})};
        } else {
            // Group One names Main and no group names Spare, which makes Spare the unused shot.
            doc.layers[0].shots = {stored_spec("Main", show::SourceType::Image, "/a.png"),
                                   stored_spec("Spare", show::SourceType::Image, "/b.png")};
            doc.layout_shots = {group_of("One", {show::ShotRef{0, 0}, c.as_stored ? std::nullopt : missing})};
        }
        const auto file = tidy_shows_in(root.path()) / "Tidy.json";
        write_show_file(file, "Tidy", doc);
        app.show_file_desk().open_show(file);
        EXPECT_EQ(app.show().layers.front().shots.size(), c.shots_after);
        // Each clean-up keeps the earlier file beside the show under its own prefix, so looking
        // for the prefix also proves which of the two ran. A backup is expected exactly when a
        // note is.
        EXPECT_EQ(has_backup(file.parent_path(), c.shared ? "Tidy.json.before-unshare-" : "Tidy.json.before-cleanup-"),
                  c.note != nullptr);
        if (c.note) {
            // Fatal on purpose: front() on an empty vector is undefined, so the size has to hold
            // before the text is read.
            ASSERT_EQ(app.show_file_desk().show_file().check_notes.size(), 1u);
            EXPECT_EQ(app.show_file_desk().show_file().check_notes.front(), c.note);
            EXPECT_TRUE(app.show_file_desk().show_file().check_noted_at);
        } else {
            EXPECT_TRUE(app.show_file_desk().show_file().check_notes.empty());
            // Nothing was tidied, so nothing is written back over the operator's file.
            EXPECT_EQ(show_format::load(file)->content, doc.to_value());
        }
    }
}

// Opening only collects the notes; a later frame says them, once the clock has moved on by a
// second. The test steps the rig's clock by hand, so nothing here waits in real time.
TEST(ShowOpeningTidy, WhatOpeningTidiedIsSaidASecondLaterAsOneErrorNotice) {
    test_support::TempDir root;
    Rig rig(tidy_folders_in(root.path()));
    auto& app = *rig.app;
    Headless ui;
    ui.frame(app);
    rig.connect_now();
    ui.frame(app);
    show::ProjectFile doc;
    doc.version = 1;
    doc.layers.emplace_back();
    doc.layers[0].name = "Host";
    doc.layers[0].role = show::LayerRole{show::LayerRole::Host{}};
    // This show needs both clean-ups at once: Clip is shared by two groups and Spare is in none.
    // That leaves two notes to be joined into one notice.
    doc.layers[0].shots = {stored_spec("Clip", show::SourceType::Image, "/x.png"),
                           stored_spec("Spare", show::SourceType::Image, "/b.png")};
    doc.layout_shots = {group_of("One", {show::ShotRef{0, 0}}), group_of("Two", {show::ShotRef{0, 0}})};
    const auto file = tidy_shows_in(root.path()) / "Tidy.json";
    write_show_file(file, "Tidy", doc);
    app.show_file_desk().open_show(file);
    // The removal comes first and the unsharing second, joined by a space. The search below
    // compares the whole text, so a change of order or wording shows up as no entry found.
    const std::string said = "Removed 1 unused shot: Spare. Each group now has its own copy of: Clip.";
    // Searches the whole history afresh at each call and returns copies, so a result stays usable
    // after later frames add entries.
    auto said_entries = [&] {
        std::vector<app::StatusEntry> found;
        for (const auto& entry : app.status().history)
            if (entry.text == said) found.push_back(entry);
        return found;
    };
    // The two steps bracket the limit: 900 ms is still silent, and 900 + 100 = 1000 ms speaks, so
    // exactly one second counts as passed.
    rig.clock += std::chrono::milliseconds(900);
    ui.frame(app);
    EXPECT_TRUE(said_entries().empty()) << "not before a second has passed";
    rig.clock += std::chrono::milliseconds(100);
    ui.frame(app);
    auto found = said_entries();
    ASSERT_EQ(found.size(), 1u);
    EXPECT_TRUE(found[0].is_error);
    EXPECT_TRUE(found[0].notice);
    // Saying the notes also empties them, which is what keeps the later frame from saying them
    // again.
    EXPECT_TRUE(app.show_file_desk().show_file().check_notes.empty());
    rig.clock += std::chrono::seconds(2);
    ui.frame(app);
    EXPECT_EQ(said_entries().size(), 1u) << "said once";
}

// Covers both orders of events: the report of live inputs arriving before the show is opened, and
// another arriving while it is already open.
TEST(ShowOpeningTidy, ACameraUsesTheInputAnEarlierRunLeftLiveOnProgram) {
    test_support::TempDir root;
    IntakeRig rig(tidy_folders_in(root.path()));
    auto& app = *rig.app;
    // Pairs a device with the name of the input that already has it open. It has to come before
    // open_show here, so that opening finds the pair when it gives the shots their inputs.
    rig.report(obs::ui_event::AdoptedCameraInputs{{{"/dev/video0", "shot-left-live"}}});
    show::ProjectFile doc;
    doc.version = 1;
    doc.layers.emplace_back();
    // The match is by device path, so only the first camera may take the reported input. The
    // second one checks that the name isn't handed to every camera.
    doc.layers[0].shots = {stored_spec("Desk cam", show::SourceType::Camera, "/dev/video0"),
                           stored_spec("Side cam", show::SourceType::Camera, "/dev/video2")};
    const auto file = tidy_shows_in(root.path()) / "Cams.json";
    write_show_file(file, "Cams", doc);
    app.show_file_desk().open_show(file);
    const auto& shots = app.show().layers.front().shots;
    EXPECT_EQ(shots[0].input_name, "shot-left-live") << "the device isn't opened a second time";
    EXPECT_NE(shots[1].input_name, "shot-left-live");

    // A later report re-points the open show's cameras at once.
    rig.report(obs::ui_event::AdoptedCameraInputs{{{"/dev/video2", "shot-other-live"}}});
    // Reads the shot from the show again instead of through the reference taken above, so the
    // check doesn't depend on the layers staying in place during the report.
    EXPECT_EQ(app.show().layers.front().shots[1].input_name, "shot-other-live");
}

// Guest layers holding shots that the opened show has no place for are named, not cleared.
TEST(ShowOpeningTidy, GuestLayersTheShowHasNoPlaceForAreNamedAndLeftAlone) {
    struct Case {
        const char* what;
        std::vector<std::uint32_t> seats;  // the record's cast
        std::vector<std::uint32_t> layers;  // guest layers that hold a shot
        // Null means that no warning of this kind may appear at all.
        const char* said;
    };
    // In the second case the cast has seat 1 and the layers are stored as 3, 1, 2. Layer 1 has its
    // place, and the other two are named in number order, Guest 2 then Guest 3, not in the order
    // of the file.
    const Case cases[] = {
        {"every layer has a place", {1, 2}, {1, 2}, nullptr},
        {"one place, two extra layers", {1}, {3, 1, 2},
         "\"Guests\" expects 1 guest; Guest 2, Guest 3 still hold content and were left alone. Clear them "
         "yourself if this show doesn't use them."},
        {"no places", {}, {4}, "\"Guests\" expects 0 guests; Guest 4 still hold content and were left alone. "
                               "Clear them yourself if this show doesn't use them."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test_support::TempDir root;
        Rig rig(tidy_folders_in(root.path()));
        show::ProjectFile doc;
        doc.version = 1;
        // Each guest layer gets exactly one shot, which is why the number of layers can stand for
        // the number of shots in the "Opened show" message below.
        for (auto n : c.layers) {
            auto& layer = doc.layers.emplace_back();
            layer.name = fmt::format("Guest {}", n);
            layer.role = show::LayerRole{show::LayerRole::Guest{n}};
            layer.shots = {stored_spec(fmt::format("Cam {}", n), show::SourceType::Image, "/g.png")};
        }
        // Built here rather than with write_show_file because the cast belongs to the record, not
        // to the document, and the number of expected guests comes from it.
        show_format::ShowFormat record;
        record.name = "Guests";
        for (auto seat : c.seats) record.cast.push_back(settings::CastSlot{fmt::format("G{}", seat), seat, ""});
        record.content = doc.to_value();
        const auto file = tidy_shows_in(root.path()) / "Guests.json";
        fs::create_directories(file.parent_path());
        ASSERT_TRUE(show_format::save(record, file));
        rig.app->show_file_desk().open_show(file);
        // Checked first so that a missing warning means something: the show really did open. Three
        // layers give "(3 shots)" and one gives "(1 shot)".
        ASSERT_TRUE(status_said(*rig.app, "Opened show \"Guests\" (" + std::to_string(c.layers.size()) + " shot" +
                                              (c.layers.size() == 1 ? "" : "s") + ")"));
        // Looks for a fragment rather than a full sentence, so the case that expects no warning
        // fails on one with any name or count in it.
        bool named = false;
        for (const auto& entry : rig.app->status().history) named |= entry.text.find("still hold content") != std::string::npos;
        if (c.said) EXPECT_TRUE(status_said(*rig.app, c.said, false));
        else EXPECT_FALSE(named);
    }
}

// A show saved with a built-in guest layout opens with that layout's boxes again, each row and
// shot keeping the place it was saved with, and the opened show doesn't count as changed.
TEST(ShowOpeningTidy, AShowsOwnGuestLayoutIsLaidOutAgainWhenItOpens) {
    test_support::TempDir root;
    const auto file = tidy_shows_in(root.path()) / "Pip.json";
    // The layout is looked up by its name and may be absent, so the result is asserted before it
    // is dereferenced below.
    const auto layout = app::guest_layout_index("Host + 1 Guest PIP");
    ASSERT_TRUE(layout);
    // These outlive the first App on purpose. They are copies, since the show they were read from
    // is gone by the time the second App is compared with them.
    std::vector<std::string> labels_saved;
    std::size_t rows_saved = 0;
    show::Placement host_place;
    {
        // The first App lives only inside this block. The second one starts fresh on the same
        // folders, so what it shows of the layout must have come from the saved file.
        Rig rig(tidy_folders_in(root.path()));
        auto& show = rig.app->show();
        show.apply_chosen_guest_layout(*layout);
        for (const auto& label : show.guest_layout().labels) labels_saved.push_back(label.label);
        ASSERT_FALSE(labels_saved.empty());
        // The first label's row is taken as the host's. The same lookup after reopening finds the
        // row again, so the test doesn't fix a row number.
        const auto host_row = show.guest_layout().labels.front().row;
        auto shot = app::Shot::make("Desk", show::SourceType::Image, "/desk.png");
        // Gives the shot a placement of its own, so the comparison after reopening can tell
        // whether laying out the boxes again overwrote it.
        shot.placement = show::Placement{show::Placement::Corner{show::Corner::TopLeft, 0.3f, {10.0f, 10.0f}}};
        host_place = shot.placement;
        // The rows are changed in a copy and handed back through set_layers, so the show takes the
        // change by its own route before it is saved.
        auto rows = show.layers;
        rows[host_row].shots.push_back(shot);
        show.set_layers(std::move(rows));
        rows_saved = show.layers.size();
        fs::create_directories(file.parent_path());
        ASSERT_TRUE(rig.app->show_file_desk().write_show(file, rig.app->show_file_desk().show_format_record("Pip")));
    }
    Rig rig(tidy_folders_in(root.path()));
    rig.app->show_file_desk().open_show(file);
    const auto& show = rig.app->show();
    EXPECT_EQ(show.guest_layout().current, layout);
    std::vector<std::string> labels;
    for (const auto& label : show.guest_layout().labels) labels.push_back(label.label);
    EXPECT_EQ(labels, labels_saved) << "the layout's boxes, as when it was saved";
    EXPECT_EQ(show.layers.size(), rows_saved);
    ASSERT_FALSE(show.guest_layout().labels.empty());
    const auto& host = show.layers[show.guest_layout().labels.front().row];
    // One shot exactly: the layout applied on opening must neither drop the saved shot nor add
    // another to the host's row. It also guards front() on the next line.
    ASSERT_EQ(host.shots.size(), 1u);
    EXPECT_EQ(host.shots.front().placement, host_place) << "the shot keeps its own place";
    EXPECT_FALSE(rig.app->show_file_desk().show_has_unsaved_changes());
}

// The order of the members matters. The folder is made first because the App's settings are built
// from its path, and it is destroyed last, after the App that uses it.
struct RenameRig {
    test_support::TempDir root;
    Rig rig{tidy_folders_in(root.path())};
    fs::path media() const { return root.path() / "media"; }
    fs::path shows() const { return tidy_shows_in(root.path()); }
    // The clip is stored as a bare file name, not a full path. The test with the open show relies
    // on this when it later finds a full path into the new folder.
    void saved_show(const std::string& name) {
        show::ProjectFile doc;
        doc.version = 1;
        doc.layers.emplace_back();
        doc.layers[0].shots = {stored_spec("Clip", show::SourceType::Video, "clip.mov")};
        write_show_file(shows() / (name + ".json"), name, doc);
    }
    // Renames as the show form does: `editing` points at the existing file while `name` holds the
    // new name. The result is read from the status and the disk, since this helper returns
    // nothing.
    void rename(const std::string& from, const std::string& to) {
        auto form = app::new_show_form(false, app::today_local());
        form.name = to;
        form.editing = shows() / (from + ".json");
        form.unscheduled = true;
        rig.app->show_file_desk().save_or_create_show(form);
    }
};

// The show is only on disk and never opened here, so its folder can be moved whole. The file in
// "sub" checks that nested folders go along, and the old show file and folder must both be gone.
TEST(ShowRename, TheMediaFolderOfAShowThatIsntOpenMovesWithIt) {
    RenameRig r;
    r.saved_show("Morning");
    put_media_file(r.media() / "Morning" / "clip.mov", "frames");
    put_media_file(r.media() / "Morning" / "sub" / "logo.png", "pixels");
    r.rename("Morning", "Breakfast");
    EXPECT_TRUE(status_said(*r.rig.app, "Saved changes to \"Breakfast\"", false));
    EXPECT_FALSE(fs::exists(r.shows() / "Morning.json"));
    EXPECT_TRUE(fs::exists(r.shows() / "Breakfast.json"));
    EXPECT_FALSE(fs::exists(r.media() / "Morning"));
    EXPECT_EQ(files::read(r.media() / "Breakfast" / "clip.mov").value(), "frames");
    EXPECT_EQ(files::read(r.media() / "Breakfast" / "sub" / "logo.png").value(), "pixels");
    // A rename that worked leaves no form up, unlike the refused one in the next test.
    EXPECT_FALSE(r.rig.app->main_windows_desk().windows().show_form);
}

TEST(ShowRename, AMediaFolderWithFilesUnderTheNewNameRefusesTheRename) {
    RenameRig r;
    r.saved_show("Morning");
    put_media_file(r.media() / "Morning" / "clip.mov", "frames");
    // The file has a different name from the show's own clip, so nothing would be overwritten. Any
    // file in the target folder is enough to refuse the rename.
    put_media_file(r.media() / "Breakfast" / "theirs.mov", "someone else's");
    r.rename("Morning", "Breakfast");
    EXPECT_TRUE(status_said(*r.rig.app,
                            "There's already a media folder called \"Breakfast\" with files in it (" +
                                (r.media() / "Breakfast").string() +
                                "). Move or rename that folder first, or pick another name.",
                            true));
    // Fatal because the next line reads through this optional.
    ASSERT_TRUE(r.rig.app->main_windows_desk().windows().show_form) << "the form stays open with its values";
    EXPECT_EQ(r.rig.app->main_windows_desk().windows().show_form->name, "Breakfast");
    // A refusal has to come before anything is touched: the show file keeps its name, no new one
    // is written, and the media stay where they were with nothing copied across.
    EXPECT_TRUE(fs::exists(r.shows() / "Morning.json"));
    EXPECT_FALSE(fs::exists(r.shows() / "Breakfast.json"));
    EXPECT_EQ(files::read(r.media() / "Morning" / "clip.mov").value(), "frames");
    EXPECT_FALSE(fs::exists(r.media() / "Breakfast" / "clip.mov"));
}

// The difference from the first rename test is the open_show call: with the show open, the media
// are copied and the old folder stays.
TEST(ShowRename, TheOpenShowKeepsItsOldFolderAndGathersItsMediaIntoTheNewOne) {
    RenameRig r;
    r.saved_show("Morning");
    put_media_file(r.media() / "Morning" / "clip.mov", "frames");
    r.rig.app->show_file_desk().open_show(r.shows() / "Morning.json");
    r.rename("Morning", "Breakfast");
    EXPECT_TRUE(status_said(*r.rig.app, "Saved changes to \"Breakfast\"", false));
    EXPECT_TRUE(fs::exists(r.media() / "Morning" / "clip.mov")) << "the live show may still play from it";
    EXPECT_TRUE(fs::exists(r.media() / "Breakfast" / "clip.mov"));
    // Having the copy on disk isn't enough. The shot itself must point at it, or the renamed show
    // would go on depending on the old folder.
    EXPECT_EQ(r.rig.app->show().layers.front().shots.front().source_ref,
              (r.media() / "Breakfast" / "clip.mov").string());
}

// The move itself on real folders: renamed or copied, and taken back when the show file can't
// be written, with nothing of the source or of what the target held before lost.
TEST(ShowMediaMove, AMoveIsTakenBackWithoutLosingAFile) {
    struct Case {
        const char* what;
        bool rename_fails;
        bool target_had_a_folder;
    };
    // The cases follow the two ways a move can go. A plain rename leaves no source behind, while a
    // copy leaves it in place, and undoing each needs different work. The last case adds a target
    // folder that was there before the move.
    const Case cases[] = {
        {"renamed", false, false},
        {"copied, new target", true, false},
        {"copied into an empty folder already there", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test_support::TempDir root;
        const auto from = root.path() / "Morning";
        const auto to = root.path() / "Breakfast";
        put_media_file(from / "clip.mov", "frames");
        put_media_file(from / "deep" / "a.png", "pixels");
        if (c.target_had_a_folder) fs::create_directories(to);
        // Left unset in the first case, where the folder is expected to be really renamed.
        paths::RenameFolder rename;
        if (c.rename_fails)
            rename = [](const fs::path&, const fs::path&, std::error_code& ec) {
                // This is the error a rename gives between two file systems. Returning it here
                // exercises the copying route with everything in one temporary folder.
                ec = std::make_error_code(std::errc::cross_device_link);
            };
        auto moved = app::move_show_media(from, to, rename);
        ASSERT_TRUE(moved) << moved.error();
        // The reason for copying is filled in exactly when the rename failed, so it also tells
        // which route was taken.
        EXPECT_EQ(moved->copied_because.has_value(), c.rename_fails);
        EXPECT_EQ(files::read(to / "deep" / "a.png").value(), "pixels");
        EXPECT_EQ(fs::exists(from), c.rename_fails) << "a copy leaves the source";

        // Undo works from the result of the move, which is why that is kept. After a rename the
        // folder goes back; after a copy the source is already complete and only the copies have
        // to go.
        ASSERT_TRUE(app::undo_show_media_move(*moved));
        EXPECT_EQ(files::read(from / "clip.mov").value(), "frames");
        EXPECT_EQ(files::read(from / "deep" / "a.png").value(), "pixels");
        // The target returns to its earlier state: gone if the move made it, still there but empty
        // if it existed before.
        EXPECT_EQ(fs::exists(to), c.target_had_a_folder);
        if (c.target_had_a_folder) EXPECT_TRUE(fs::is_empty(to));
    }
}

// Names live in an index file inside each media folder, so copying a file alone leaves its name
// behind. The test places the copies itself and checks only the carrying of names.
TEST(ShowMediaNames, CopiedMediaKeepTheirDisplayNames) {
    test_support::TempDir root;
    const auto old_folder = root.path() / "Untitled";
    const auto new_folder = root.path() / "Demo";
    put_media_file(old_folder / "intro.mov");
    put_media_file(old_folder / "plain.mov");
    // The folder has no index file yet; loading still gives an index that can be named into and
    // saved.
    auto index = library::MediaIndex::load(old_folder).index;
    ASSERT_TRUE(index.set_name(old_folder / "intro.mov", "Opening titles"));
    ASSERT_TRUE(index.save());
    put_media_file(new_folder / "intro.mov");
    put_media_file(new_folder / "plain.mov");

    // A copy whose file has no name leaves the new folder without an index file.
    EXPECT_FALSE(app::carry_media_names({{(old_folder / "plain.mov").string(), (new_folder / "plain.mov").string()}},
                                        old_folder, new_folder));
    EXPECT_FALSE(fs::exists(new_folder / library::media_index_file_name));

    // Each pair is the old path and the new path of one copied file. Named and unnamed files are
    // mixed here, so one name is carried without inventing another for plain.mov.
    app::carry_media_names({{(old_folder / "intro.mov").string(), (new_folder / "intro.mov").string()},
                            {(old_folder / "plain.mov").string(), (new_folder / "plain.mov").string()}},
                           old_folder, new_folder);
    // Loaded from disk again, which proves the carried names were saved and not just held in
    // memory.
    const auto carried = library::MediaIndex::load(new_folder).index;
    EXPECT_EQ(carried.name_of(new_folder / "intro.mov"), std::optional<std::string_view>("Opening titles"));
    EXPECT_FALSE(carried.name_of(new_folder / "plain.mov"));
}

// The same carrying, reached through Save As: a show not yet saved keeps its media under
// "Untitled", and saving it as "Demo" brings both the clip and its name into "Demo".
TEST(ShowMediaNames, SaveAsCarriesTheNamesIntoTheShowsOwnFolder) {
    test_support::TempDir root;
    Rig rig(tidy_folders_in(root.path()));
    const auto media = root.path() / "media";
    put_media_file(media / "Untitled" / "intro.mov");
    auto index = library::MediaIndex::load(media / "Untitled").index;
    ASSERT_TRUE(index.set_name(media / "Untitled" / "intro.mov", "Opening titles"));
    ASSERT_TRUE(index.save());
    // Works on a copy of the rows and relies on a fresh App having at least one, since front()
    // needs it.
    auto rows = rig.app->show().layers;
    rows.front().shots.push_back(
        app::Shot::make("Intro", show::SourceType::Video, (media / "Untitled" / "intro.mov").string()));
    rig.app->show().set_layers(std::move(rows));
    ASSERT_TRUE(rig.app->show_file_desk().save_show_as("Demo"));
    const auto carried = library::MediaIndex::load(media / "Demo").index;
    EXPECT_EQ(carried.name_of(media / "Demo" / "intro.mov"), std::optional<std::string_view>("Opening titles"));
}

// The folder follows the show's name: before the first save it is "Untitled" under the media root,
// and after saving as "Sunday" it is "Sunday".
TEST(ShowMediaFolder, OnlyAShowWithANameOfItsOwnHasItsOwnFolder) {
    struct Case {
        const char* what;
        std::optional<std::string> saved_as;  // the show saved under this name first
        bool media_folder_set;
        std::optional<std::string> folder;    // under the media root
    };
    const Case cases[] = {
        {"nothing saved", std::nullopt, true, "Untitled"},
        {"saved as Sunday", "Sunday", true, "Sunday"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test_support::TempDir root;
        auto settings = tidy_folders_in(root.path());
        if (!c.media_folder_set) settings.media_folder.reset();
        Rig rig(settings);
        if (c.saved_as) ASSERT_TRUE(rig.app->show_file_desk().save_show_as(*c.saved_as));
        const auto folder = rig.app->show_file_desk().show_media_folder();
        // Comparing presence first makes the next line's dereference of the expected folder valid
        // whenever a folder came back.
        ASSERT_EQ(folder.has_value(), c.folder.has_value());
        if (folder) EXPECT_EQ(*folder, root.path() / "media" / *c.folder);
    }
}

}  // namespace

namespace {

// A show whose one rundown holds one cue of its first shot.
show::ProjectFile show_with_a_cue(const std::string& cue_name) {
    show::ProjectFile doc;
    doc.version = 1;
    doc.layers.emplace_back();
    doc.layers[0].name = "Stage";
    doc.layers[0].shots = {stored_spec("Slide", show::SourceType::Image, "/slide.png")};
    show::CueSpec cue;
    cue.name = cue_name;
    // The cue names its shot by position, first row and first shot, so that shot must stay at the
    // front of the document.
    cue.items = {show::CueItemSpec::of_shot(show::ShotRef{0, 0})};
    doc.cue_lists = {show::CueListSpec{"Rundown 1", {cue}}};
    return doc;
}

}  // namespace

// Run with and without an open cue, because opening the new show's first cue is meant to carry on
// what the operator was doing, not to happen on every opening.
TEST(ShowOpeningTidy, AShowOpenedWhileACueWasOpenOpensItsFirstCueInTheNextFrame) {
    for (const bool cue_was_open : {true, false}) {
        SCOPED_TRACE(cue_was_open ? "a cue was open" : "no cue was open");
        test_support::TempDir root;
        IntakeRig rig(tidy_folders_in(root.path()));
        auto& app = *rig.app;
        const auto first = tidy_shows_in(root.path()) / "First.json";
        const auto second = tidy_shows_in(root.path()) / "Second.json";
        write_show_file(first, "First", show_with_a_cue("Opening"));
        write_show_file(second, "Second", show_with_a_cue("Welcome"));
        app.show_file_desk().open_show(first);
        rig.ui.frame(app);
        // Both branches set the starting state outright, whatever opening the first show left
        // behind, and the assertion after them confirms it.
        if (cue_was_open) app.cues().open_cue(app.show().rundowns.at(0).cues.at(0).id);
        else app.cues().mark_preview_cue(std::nullopt);
        ASSERT_EQ(app.cues().preview_cue().has_value(), cue_was_open);

        app.show_file_desk().open_show(second);
        // Checked before any frame is drawn: forgetting the old cue happens within open_show,
        // while opening the new one waits for the next frame.
        EXPECT_FALSE(app.cues().preview_cue()) << "the closed show's cue is forgotten";
        rig.ui.frame(app);
        // Taken after the frame and compared by id, so the cue in Preview must be the second
        // show's own.
        const auto& welcome = app.show().rundowns.at(0).cues.at(0);
        if (cue_was_open) EXPECT_EQ(app.cues().preview_cue(), welcome.id);
        else EXPECT_FALSE(app.cues().preview_cue());
    }
}
