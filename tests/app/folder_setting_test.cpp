// The checks a picked place passes before a folder setting changes, and the Recent list.
#include "settings/app_settings.h"
#include "settings/folder_setting.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using app::FolderKind;

// The checks come in order: first the whole disk, then whether the place is the right sort of
// thing, then whether the two media folders are the same, and last whether the archive lies inside
// the media folder. Each refusal leaves the settings alone and says so.
TEST(FolderSetting, PickedPlacesAreRefusedWithTheirReason) {
    test_support::TempDir root;
    const auto media = root.path() / "media";
    const auto bulk = root.path() / "bulk";
    fs::create_directories(media / "Archive");
    fs::create_directories(bulk);
    fs::create_directories(root.path() / "side");
    test_support::write_file(root.path() / "file.txt", "x");
    // A second way to the media folder, so that a comparison of the paths as text would miss that
    // the two are the same.
    fs::create_directory_symlink(media, root.path() / "media-link");
    // Links and ".." are resolved before the nesting rule too: a link to the archive's parent
    // would put the archive inside the media folder just the same.
    fs::create_directory_symlink(root.path(), root.path() / "side" / "root-link");

    const std::string whole_disk = "That's the whole disk, not a folder, so nothing was changed. In the picker, open "
                                   "the folder you want and click Open while it's selected.";
    const std::string same = "The media folder and the bulk media folder can't be the same place — the media folder "
                             "is what your show stages, the bulk folder is the archive you copy from. Nothing was "
                             "changed.";
    const std::string inside = "The bulk media folder can't sit inside the media folder — staging a show would then "
                               "scan your whole archive, which is what the two settings exist to avoid. Pick a folder "
                               "alongside it instead. Nothing was changed.";
    // A row without a refusal is a place that is accepted.
    struct Case {
        FolderKind kind;
        fs::path picked;
        std::optional<std::string> refusal;
    };
    // Each row changes one of two stored folders, root/media and root/bulk. Picking root as the
    // media folder is refused because root/bulk would then lie inside it; picking root/side for
    // the archive passes because it stands beside root/media. Joining an empty name, as in bulk /
    // "", just adds a slash at the end, which must make no difference.
    const std::vector<Case> cases = {
        {FolderKind::BulkMediaFolder, "/", whole_disk},
        {FolderKind::ObsPath, "/", whole_disk},
        {FolderKind::BulkMediaFolder, root.path() / "missing", "That isn't a folder, so nothing was changed."},
        {FolderKind::RecordDirectory, root.path() / "file.txt", "That isn't a folder, so nothing was changed."},
        {FolderKind::FfmpegPath, root.path() / "missing", "That isn't a file, so nothing was changed."},
        {FolderKind::FfmpegPath, root.path() / "file.txt", std::nullopt},
        {FolderKind::ObsPath, root.path() / "side", std::nullopt},  // an application can be a folder
        {FolderKind::BulkMediaFolder, root.path() / "media-link", same},  // the same place through a link
        {FolderKind::MediaFolder, bulk / "", same},
        {FolderKind::BulkMediaFolder, media / "Archive", inside},
        {FolderKind::MediaFolder, root.path(), inside},  // the stored archive would sit inside it
        {FolderKind::MediaFolder, root.path() / "side" / "root-link", inside},
        {FolderKind::MediaFolder, root.path() / "side" / "..", inside},
        {FolderKind::BulkMediaFolder, root.path() / "media-link" / "Archive", inside},
        {FolderKind::BulkMediaFolder, root.path() / "side" / ".." / "media" / "Archive" / "", inside},
        {FolderKind::BulkMediaFolder, root.path() / "side", std::nullopt},
        {FolderKind::RecordDirectory, media, std::nullopt},  // only the two media folders are judged together
    };
    for (const auto& c : cases)
        EXPECT_EQ(app::folder_pick_refusal(c.kind, c.picked.string(), media.string(), bulk.string()), c.refusal)
            << app::folder_kind_label(c.kind) << " " << c.picked;
    // With the media folder blank and no bulk folder stored there is nothing to compare with, so
    // even the path that was refused as "inside" or "same" above could be taken here.
    EXPECT_EQ(app::folder_pick_refusal(FolderKind::BulkMediaFolder, media.string(), std::string("  "), std::nullopt),
              std::nullopt)
        << "a blank stored folder always passes";
}

TEST(FolderSetting, TheRecentListKeepsFiveDistinctPlacesNewestFirst) {
    app::PathHistory::Places history;
    app::PathHistory::remember(history, FolderKind::MediaFolder, "   ");
    EXPECT_TRUE(history.empty()) << "a blank place is not remembered";
    // After /a to /e the list reads e, d, c, b, a. " /b " is trimmed, found and moved to the
    // front, giving b, e, d, c, a, and /f then pushes out the sixth, /a. Without the trimming /b
    // would stand there twice.
    for (const char* place : {"/a", "/b", "/c", "/d", "/e", " /b ", "/f"})
        app::PathHistory::remember(history, FolderKind::MediaFolder, place);
    EXPECT_EQ(app::PathHistory::list(history, FolderKind::MediaFolder),
              (std::vector<std::string>{"/f", "/b", "/e", "/d", "/c"}));
    EXPECT_TRUE(app::PathHistory::list(history, FolderKind::FfmpegPath).empty()) << "each kind keeps its own";
    // The kinds are kept under text keys, and the same key is used to fill a history by hand in
    // the picker test below.
    EXPECT_EQ(history.begin()->first, "media_folder");
}

// A tilde counts only as the first character, and only when it stands alone or is followed by a
// slash or a backslash. "~x/Media" names something else and stays as typed, as does a tilde
// further along the path.
TEST(FolderSetting, TypedPathsGetTheirHomeBackOnlyForATildeAlone) {
    const std::optional<std::string> home = "/home/op";
    struct Case {
        std::string typed, stored;
    };
    for (const auto& c : std::vector<Case>{{"~/Media", "/home/op/Media"},
                                           {"~", "/home/op"},
                                           {"~\\x", "/home/op\\x"},
                                           {"~x/Media", "~x/Media"},
                                           {"/srv/~/a", "/srv/~/a"}})
        EXPECT_EQ(app::expand_home(c.typed, home), c.stored) << c.typed;
    // When the home folder isn't known the text is kept rather than cut down to "/Media".
    EXPECT_EQ(app::expand_home("~/Media", std::nullopt), "~/Media");
}

TEST(FolderSetting, ThePickerStartsWhereTheSettingPointsOrPointedBefore) {
    test_support::TempDir root;
    fs::create_directories(root.path() / "now");
    fs::create_directories(root.path() / "before");
    test_support::write_file(root.path() / "now" / "ffmpeg", "x");
    // The home folder is the last resort of the search, so it is pointed at a known place for this
    // test; the folder itself is made on the next line.
    test_support::ScopedEnv home("HOME", (root.path() / "home").string());
    fs::create_directories(root.path() / "home");
    using app::PathHistory;
    const auto kind = FolderKind::FfmpegPath;
    EXPECT_EQ(app::existing_folder(" " + (root.path() / "now").string() + " "), root.path() / "now");
    EXPECT_EQ(app::existing_folder((root.path() / "now" / "ffmpeg").string()), root.path() / "now")
        << "a file starts in its folder";
    // The search goes up one level at most: neither root/gone/x nor root/gone is there, and the
    // existing root above them is not offered.
    EXPECT_EQ(app::existing_folder((root.path() / "gone" / "x").string()), std::nullopt);
    EXPECT_EQ(app::existing_folder("  "), std::nullopt);
    // The newest place comes first. Its file and folder are both gone, so the search has to go on
    // to the second. The media folder's entry does exist, but it belongs to another kind and must
    // not be used.
    PathHistory::Places history{{"ffmpeg_path", {(root.path() / "gone2" / "y").string(), (root.path() / "before").string()}},
                                {"media_folder", {(root.path() / "now").string()}}};
    // The present setting comes before the history when it still leads to a folder.
    EXPECT_EQ(PathHistory::first_existing((root.path() / "now").string(), history, kind), root.path() / "now");
    EXPECT_EQ(PathHistory::first_existing((root.path() / "gone" / "x").string(), history, kind), root.path() / "before")
        << "the newest earlier place still there";
    EXPECT_EQ(PathHistory::first_existing("", {}, kind), root.path() / "home") << "no place at all: home";
    // A history whose places are all gone ends in the same way as no history: at home.
    EXPECT_EQ(PathHistory::first_existing("", {{"ffmpeg_path", {"/nowhere/a"}}}, kind), root.path() / "home");
}

// A confirmed place lands in its own setting alone, and the place before it heads that kind's
// earlier places; the recording folder is OBS's, so only its earlier places change.
TEST(FolderSetting, AConfirmedChangeSetsItsOwnPlaceAndRemembersTheOneBefore) {
    // The pointer to member says which setting a row is expected to change, so one loop can check
    // all five kinds.
    struct Case {
        FolderKind kind;
        std::optional<std::string> settings::AppSettings::* place;  // none: the recording folder
    };
    using S = settings::AppSettings;
    for (const Case c : {Case{FolderKind::MediaFolder, &S::media_folder}, Case{FolderKind::BulkMediaFolder, &S::bulk_media_folder},
                         Case{FolderKind::RecordDirectory, nullptr}, Case{FolderKind::ObsPath, &S::obs_path},
                         Case{FolderKind::FfmpegPath, &S::ffmpeg_path}}) {
        SCOPED_TRACE(std::string(app::folder_kind_label(c.kind)));
        // Fresh settings for each kind, so a place set by one row can't be mistaken for the work
        // of the next.
        settings::AppSettings settings;
        const S before = settings;
        // The change carries the kind, the place before and the new place, in that order.
        app::take_folder_change(settings, {c.kind, "/old/place", "/new/place"});
        EXPECT_EQ(app::PathHistory::list(settings.path_history, c.kind), std::vector<std::string>{"/old/place"});
        // All four settings are looked at each time: the row's own must hold the new place and the
        // others what they held before. For the recording folder the pointer is null and equals
        // none of them, so all four must be unchanged.
        for (auto other : {&S::media_folder, &S::bulk_media_folder, &S::obs_path, &S::ffmpeg_path})
            EXPECT_EQ(settings.*other, other == c.place ? std::optional<std::string>("/new/place") : before.*other);
    }
}
