// The generated-file folders: what the sweep after a show opens keeps and removes, and how the
// keep-set is gathered from the open show, saved shows and the recovery snapshot.
#include "app/show/generated_files.h"
#include "library/cache_folders.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "show_format/show_format.h"
#include "show_records/project_file.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using test_support::TempDir;

// Plants files of chosen ages in the generated-file folders, gathers the paths that shows still
// name, sweeps, and looks at the disk to see what survived. A file has to be both old and absent
// from the keep-set before it goes. The first tests fill the keep-set by hand or leave it empty;
// the later ones get it from collect_keep_set, which can answer with nothing, so its result is
// checked before a sweep uses it. Ages are faked through the modification time, so no test has to
// wait.
void touch(const fs::path& file, std::chrono::hours age) {
    fs::create_directories(file.parent_path());
    ASSERT_TRUE(files::write_private(file, "x"));
    // Set after the write, because writing the file would move its time back to now.
    fs::last_write_time(file, fs::file_time_type::clock::now() - age);
}

const auto old = std::chrono::hours(48);

TEST(CacheFolders, SweepKeepsWhatShowsNameAndYoungFiles) {
    TempDir dir;
    const fs::path folder = dir / "video_trims";
    touch(folder / "kept.mp4", old);
    touch(folder / "gone.mp4", old);
    touch(folder / "young.mp4", std::chrono::hours(1));
    fs::create_directories(folder / "sub");
    // Old and named by nobody, yet it survives: the sweep doesn't go down into subfolders.
    touch(folder / "sub" / "deep.mp4", old);
    fs::create_symlink(folder / "kept.mp4", folder / "link.mp4");
    library::KeepSet keep;
    // A doubled separator names the same file.
    keep.add((dir.path().string() + "//video_trims/kept.mp4"));
    // One removal: gone.mp4 is the only regular file directly in the folder that is both old and
    // unnamed. The link is neither removed nor counted.
    EXPECT_EQ(library::sweep_cache_dir(folder, keep), 1u);
    EXPECT_TRUE(fs::exists(folder / "kept.mp4"));
    EXPECT_FALSE(fs::exists(folder / "gone.mp4"));
    EXPECT_TRUE(fs::exists(folder / "young.mp4"));
    EXPECT_TRUE(fs::exists(folder / "sub" / "deep.mp4"));
    EXPECT_TRUE(fs::is_symlink(folder / "link.mp4"));
    // A folder that isn't there is passed over.
    EXPECT_EQ(library::sweep_cache_dir(dir / "missing", keep), 0u);
}

TEST(CacheFolders, PostersAreNeverSwept) {
    test_support::IsolatedHome home;
    touch(library::posters_dir() / "poster-0000000000000001.png", old);
    touch(library::video_trims_dir() / "a.mp4", old);
    touch(library::image_composites_dir() / "b.png", old);
    touch(library::compiled_clips_dir() / "c.mp4", old);
    // With an empty keep-set nothing is protected by name, so each of the three swept folders
    // loses its file. The poster is just as old and isn't counted.
    EXPECT_EQ(library::sweep_generated_files({}), 3u);
    EXPECT_TRUE(fs::exists(library::posters_dir() / "poster-0000000000000001.png"));
    EXPECT_EQ(library::posters_dir(), paths::app_cache_dir() / "posters");
}

// Builds the smallest saved show: one layer with one video shot naming the reference. The callers
// pass the "cache:" form, so the keep-set only matches if that form is resolved to a path in the
// generated folder.
show_format::ShowFormat show_using(const std::string& reference) {
    show::ProjectFile document;
    document.version = 1;
    show::LayerSpec layer;
    show::ShotSpec shot;
    shot.source_type = show::SourceType::Video;
    shot.source_ref = reference;
    layer.shots.push_back(shot);
    document.layers.push_back(layer);
    show_format::ShowFormat record;
    record.name = "Saved";
    record.content = document.to_value();
    return record;
}

TEST(CacheFolders, KeepSetHoldsOpenSavedAndRecoveredShows) {
    test_support::IsolatedHome home;
    TempDir dir;
    const fs::path shows = dir / "Shows";
    fs::create_directories(shows);
    ASSERT_TRUE(show_format::save(show_using("cache:video_trims/saved.mp4"), shows / "Saved.json"));
    // Saved outside the shows folder, so only more_show_files can lead to it.
    ASSERT_TRUE(show_format::save(show_using("cache:video_trims/elsewhere.mp4"), dir / "Elsewhere.json"));

    std::vector<app::Layer> open(1);
    app::Shot playing;
    // An open show holds the full path of its trim, unlike the saved ones. The original clip and
    // the slides are named by the same shot and have to be kept as well.
    playing.source_ref = (library::video_trims_dir() / "open.mp4").string();
    playing.original_source_ref = "/media/clip.mp4";
    playing.slideshow.slides.push_back({});
    playing.slideshow.slides.back().path = "/media/slide.png";
    open[0].shots.push_back(playing);

    app::RecoverySnapshot recovery;
    show::LayerSpec layer;
    show::ShotSpec shot;
    shot.source_type = show::SourceType::Video;
    shot.source_ref = "cache:video_trims/recovered.mp4";
    layer.shots.push_back(shot);
    recovery.content.layers.push_back(layer);

    app::KeepSetSources sources;
    sources.open_layers = &open;
    // A folder and a show file that don't exist are listed too; they count as naming nothing and
    // don't fail the gathering.
    sources.shows_folders = {shows, dir / "Gone"};
    sources.more_show_files = {dir / "Elsewhere.json", dir / "Gone.json"};
    sources.recovery = recovery;
    auto keep = app::collect_keep_set(sources);
    ASSERT_TRUE(keep);
    for (const char* name : {"open.mp4", "saved.mp4", "elsewhere.mp4", "recovered.mp4"})
        EXPECT_TRUE(keep->holds(library::video_trims_dir() / name)) << name;
    EXPECT_TRUE(keep->holds("/media/clip.mp4"));
    EXPECT_TRUE(keep->holds("/media/slide.png"));
    EXPECT_FALSE(keep->holds(library::video_trims_dir() / "other.mp4"));

    // Opening the next show sweeps the trim nothing names, and never the recovered one.
    for (const char* name : {"recovered.mp4", "other.mp4", "saved.mp4"}) touch(library::video_trims_dir() / name, old);
    // The keep-set was gathered before these files were written, so it works on paths alone. All
    // three are 48 hours old, which leaves being named as the only thing that saves two of them.
    library::sweep_generated_files(*keep);
    EXPECT_TRUE(fs::exists(library::video_trims_dir() / "recovered.mp4"));
    EXPECT_TRUE(fs::exists(library::video_trims_dir() / "saved.mp4"));
    EXPECT_FALSE(fs::exists(library::video_trims_dir() / "other.mp4"));
}

TEST(CacheFolders, AnUnreadableSavedShowSweepsNothing) {
    TempDir dir;
    ASSERT_TRUE(files::write_private(dir / "Broken.json", "{ not json"));
    app::KeepSetSources sources;
    sources.shows_folders = {dir.path()};
    // No keep-set at all rather than a partial one: what the broken show names is unknown, and a
    // sweep without those names could delete a file it still uses.
    EXPECT_FALSE(app::collect_keep_set(sources));
    // A show file with no content is passed over.
    fs::remove(dir / "Broken.json");
    show_format::ShowFormat empty;
    empty.name = "Empty";
    ASSERT_TRUE(show_format::save(empty, dir / "Empty.json"));
    EXPECT_TRUE(app::collect_keep_set(sources));
}

}  // namespace
