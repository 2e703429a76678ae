// Gathering a show's media: copies into the show's own folder when it is saved under a new name,
// library files pulled in when it opens, the shots whose files aren't there.
#include "app/show/media_gathering.h"
#include "support/temp_dir.h"

#include "platform/files.h"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using show::SourceType;

// Missing parent folders are made first, so a test can name a nested file directly. A failed
// assertion leaves only this helper, not the test that called it.
void put_media_file(const fs::path& file, const std::string& text = "media") {
    fs::create_directories(file.parent_path());
    ASSERT_TRUE(files::write_private(file, text));
}

app::Layer row_of(std::vector<app::Shot> shots) {
    app::Layer layer;
    layer.name = "Row";
    layer.shots = std::move(shots);
    return layer;
}

// The order of the fields matters: each path is built from one declared above it, and the
// temporary folder, declared first, is destroyed last. Both show folders lie inside the media
// root, and none of the three is created until a test puts a file there.
struct Folders {
    test_support::TempDir dir;
    fs::path root = dir.path() / "media";
    fs::path old_show = root / "Untitled";
    fs::path new_show = root / "Demo";
};

TEST(GatheringMedia, OnlyMediaFilesUnderTheOldFolderOrTheRootAreCopied) {
    Folders f;
    put_media_file(f.old_show / "clips" / "intro.mov");
    put_media_file(f.root / "library.png");
    put_media_file(f.dir.path() / "elsewhere.png");
    put_media_file(f.new_show / "already.png");
    put_media_file(f.old_show / "taken.png", "old");
    put_media_file(f.new_show / "taken.png", "new");

    // The camera's reference deliberately names a real file in the old folder, so only the kind of
    // shot can keep it from being copied.
    auto cam = app::Shot::make("Cam", SourceType::Camera, (f.old_show / "clips" / "intro.mov").string());
    auto song = app::Shot::make("Song", SourceType::Audio, (f.old_show / "clips" / "intro.mov").string());
    auto mic = app::Shot::make("Mic", SourceType::Audio, (f.root / "library.png").string());
    // This turns an audio shot from one that plays a file into one that names an input, so its
    // reference must stay even though a library file has that path.
    mic.audio_capture_mode = show::AudioCaptureMode::MicInput;
    auto slides = app::Shot::make("Slides", SourceType::SlideShow, "");
    slides.slideshow.slides.push_back({});
    slides.slideshow.slides.back().path = (f.root / "library.png").string();
    // The order counts: Intro comes before the song that uses the same file, so the song finds the
    // copy already made.
    std::vector<app::Layer> layers{row_of({
        app::Shot::make("Intro", SourceType::Video, (f.old_show / "clips" / "intro.mov").string()),
        app::Shot::make("Library", SourceType::Image, (f.root / "library.png").string()),
        app::Shot::make("Elsewhere", SourceType::Image, (f.dir.path() / "elsewhere.png").string()),
        app::Shot::make("Already", SourceType::Image, (f.new_show / "already.png").string()),
        app::Shot::make("Taken", SourceType::Image, (f.old_show / "taken.png").string()),
        cam, song, mic, slides})};
    auto draft = app::Shot::make("Draft", SourceType::Image, (f.root / "library.png").string());

    // The layers and the draft are changed in place, and the result holds only the records of the
    // copies and the number of failures.
    auto gathered = app::gather_media(layers, &draft, f.old_show, f.new_show, f.root);
    const auto& shots = layers[0].shots;
    // The old folder is itself under the root, so the remainder has to be taken from the old
    // folder: clips/intro.mov. Taken from the root it would be Untitled/clips/intro.mov, and the
    // copy would land one folder too deep.
    EXPECT_EQ(shots[0].source_ref, (f.new_show / "clips" / "intro.mov").string());
    EXPECT_EQ(shots[1].source_ref, (f.new_show / "library.png").string());
    EXPECT_EQ(shots[2].source_ref, (f.dir.path() / "elsewhere.png").string()) << "outside both: left";
    // The new folder is under the root as well, but a file already in it keeps its path and isn't
    // copied to Demo/already.png inside it.
    EXPECT_EQ(shots[3].source_ref, (f.new_show / "already.png").string());
    EXPECT_EQ(shots[4].source_ref, (f.new_show / "taken.png").string()) << "pointed at the copy already there";
    EXPECT_EQ(files::read(f.new_show / "taken.png"), "new") << "never copied over";
    EXPECT_EQ(shots[5].source_ref, cam.source_ref) << "a camera's device name is never a file";
    EXPECT_EQ(shots[6].source_ref, (f.new_show / "clips" / "intro.mov").string()) << "a song plays a file";
    EXPECT_EQ(shots[7].source_ref, mic.source_ref);
    EXPECT_EQ(shots[8].slideshow.slides[0].path, (f.new_show / "library.png").string());
    // Taken.png has no record here, since its shot was only pointed at a file that was there
    // before.
    EXPECT_EQ(draft.source_ref, (f.new_show / "library.png").string());
    // Each file once: the second shot of the same file finds the copy there.
    EXPECT_EQ(gathered.from_old_folder,
              (std::vector<app::CopyRecord>{{(f.old_show / "clips" / "intro.mov").string(),
                                             (f.new_show / "clips" / "intro.mov").string()}}));
    // The library picture is used by a shot, a slide and the draft, yet it is copied and recorded
    // once.
    EXPECT_EQ(gathered.from_media_root.size(), 1u);
    EXPECT_EQ(gathered.failures, 0u);
    EXPECT_TRUE(fs::exists(f.old_show / "clips" / "intro.mov")) << "nothing is moved or deleted";
}

TEST(GatheringMedia, ACopyThatFailsIsCountedAndTheShotKeepsItsFile) {
    Folders f;
    put_media_file(f.old_show / "a.png");
    // This path is the new show's folder. With a plain file in its place the folder can't be made,
    // so the copy fails whichever user runs the test.
    put_media_file(f.root / "Demo", "a file where the show's folder should be");
    std::vector<app::Layer> layers{row_of({app::Shot::make("A", SourceType::Image, (f.old_show / "a.png").string()),
                                           app::Shot::make("Gone", SourceType::Image, (f.old_show / "gone.png").string())})};
    // A null draft means there is no shot outside the layers to gather for.
    auto gathered = app::gather_media(layers, nullptr, f.old_show, f.new_show, f.root);
    EXPECT_EQ(gathered.failures, 1u) << "a missing file is missing media, not a failed copy";
    EXPECT_EQ(gathered.copied(), 0u);
    EXPECT_EQ(layers[0].shots[0].source_ref, (f.old_show / "a.png").string());
}

// Unlike gathering, this rewrites references as paths relative to the show's folder, and it works
// on the document's shots rather than the app's.
TEST(RelocatingLibraryMedia, LibraryFilesMoveInAndTheirLevelFollows) {
    Folders f;
    put_media_file(f.root / "clips" / "a.mov");
    put_media_file(f.root / "b.png");
    put_media_file(f.new_show / "c.png");
    auto shot = [](std::string ref, SourceType kind = SourceType::Video) {
        show::ShotSpec spec;
        // The name is copied from the reference before the reference is moved away two lines
        // below; the other way round it could be empty.
        spec.name = ref;
        spec.source_type = kind;
        spec.source_ref = std::move(ref);
        return spec;
    };
    show::LayerSpec layer;
    // In order: a full path in the library, a bare name in the library, one already in the show's
    // folder, a cache reference, a file outside the root, one that exists nowhere, one that climbs
    // out of the root, and a camera.
    layer.shots = {shot((f.root / "clips" / "a.mov").string()), shot("b.png", SourceType::Image), shot("c.png"),
                   shot("cache:x/y.mov"), shot((f.dir.path() / "elsewhere.mov").string()), shot("missing.mov"),
                   shot("../escape.mov"), shot((f.root / "clips" / "a.mov").string(), SourceType::Camera)};
    layer.shots[0].level = show::Level{};
    // A level belongs to the file it names. This one names its shot's own reference and must
    // change with it, while the next names something else and must stay as it is.
    layer.shots[0].level->measured_for = layer.shots[0].source_ref;
    layer.shots[1].level = show::Level{};
    layer.shots[1].level->measured_for = "another file";
    // The vector holds a copy, so the layer above keeps the original references for the comparison
    // with the camera below.
    std::vector<show::LayerSpec> layers{layer};

    auto copies = app::relocate_library_media(layers, f.root, f.new_show);
    const auto& s = layers[0].shots;
    EXPECT_EQ(s[0].source_ref, "clips/a.mov");
    EXPECT_EQ(s[0].level->measured_for, "clips/a.mov") << "the level follows its file";
    // The text is the same as before, but it now finds the copy in the show's folder, as the check
    // for that file below shows.
    EXPECT_EQ(s[1].source_ref, "b.png");
    EXPECT_EQ(s[1].level->measured_for, "another file");
    EXPECT_EQ(s[2].source_ref, "c.png") << "already in the show's folder";
    EXPECT_EQ(s[3].source_ref, "cache:x/y.mov");
    EXPECT_EQ(s[4].source_ref, (f.dir.path() / "elsewhere.mov").string());
    EXPECT_EQ(s[5].source_ref, "missing.mov");
    EXPECT_EQ(s[6].source_ref, "../escape.mov") << "a reference leaving the root is never followed";
    EXPECT_EQ(s[7].source_ref, layer.shots[7].source_ref) << "a camera is no file";
    // Only a.mov and b.png were copied. c.png was already in place, and the other shots were left
    // alone.
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_EQ(copies[0].to, (f.new_show / "clips" / "a.mov").string());
    EXPECT_TRUE(fs::exists(f.new_show / "b.png"));
    EXPECT_FALSE(fs::exists(f.dir.path() / "escape.mov"));
}

TEST(MissingMediaList, OnlyAMediaShotsOwnFileIsTested) {
    Folders f;
    put_media_file(f.root / "here.png");
    put_media_file(f.root / "source.mov");
    auto trimmed = app::Shot::make("Trim", SourceType::Video, (f.root / "trim.mov").string());
    // The file this shot was made from exists, but the one it plays doesn't. The shot is still
    // missing, and the original is only reported beside it.
    trimmed.original_source_ref = (f.root / "source.mov").string();
    auto slides = app::Shot::make("Slides", SourceType::SlideShow, (f.root / "here.png").string());
    slides.slideshow.slides.push_back({});
    // The slide's file is absent while the shot's own reference exists. The slide show stays off
    // the list, so slides aren't looked at here.
    slides.slideshow.slides.back().path = (f.root / "gone-slide.png").string();
    std::vector<app::Layer> layers{
        row_of({app::Shot::make("Here", SourceType::Image, (f.root / "here.png").string()),
                app::Shot::make("Cam", SourceType::Camera, "/no/such/device"), slides,
                app::Shot::make("Empty", SourceType::Image, "")}),
        row_of({trimmed, app::Shot::make("Folder", SourceType::Image, f.root.string())})};
    auto missing = app::MissingMedia::collect(layers);
    ASSERT_EQ(missing.size(), 2u);
    EXPECT_EQ(missing[0].shot_name, "Trim");
    EXPECT_EQ(missing[0].made_from, (f.root / "source.mov").string());
    // Layer and shot are positions counted from 0 in the list given to collect, so they stop
    // fitting once layers or shots are moved.
    EXPECT_EQ(missing[0].layer, 1u);
    EXPECT_EQ(missing[0].shot, 0u);
    EXPECT_EQ(missing[1].shot_name, "Folder") << "a folder is no file";
    EXPECT_FALSE(missing[1].made_from);
}

TEST(MediaPaths, TheRemainderUnderAFolderIsComparedPieceByPiece) {
    struct Case { const char* path; const char* folder; std::optional<std::string> rest; };
    // The paths are tidied as text first, and nothing here has to exist on disk:
    // /m/x/../Demo/b.png becomes /m/Demo/b.png, which leaves b.png. Whole pieces are compared, so
    // Demo2 is not under Demo, nor Demo under Dem. The folder itself has no remainder, and a
    // trailing slash on either side makes no difference.
    const Case cases[] = {
        {"/m/Demo/a/b.png", "/m/Demo", "a/b.png"},
        {"/m/Demo/a/b.png", "/m/Demo/", "a/b.png"},
        {"/m/Demo2/b.png", "/m/Demo", std::nullopt},
        {"/m/Demo", "/m/Demo", std::nullopt},
        {"/m/x/../Demo/b.png", "/m/Demo", "b.png"},
        {"/m//Demo/./a/b.png", "/m/Demo", "a/b.png"},
        {"/m/Demo/a/", "/m/Demo", "a"},
        {"/m/Demo/a/b.png", "/m/./Demo", "a/b.png"},
        {"/m/Demo/a/b.png", "/m/Dem", std::nullopt},
        {"relative/b.png", "/m", std::nullopt},
    };
    for (const auto& c : cases) {
        auto rest = app::remainder_under(c.path, c.folder);
        // The remainder is compared as a string, so separators and a leftover trailing slash would
        // show up as a difference.
        EXPECT_EQ(rest ? std::optional(rest->string()) : std::nullopt, c.rest) << c.path << " under " << c.folder;
    }
}

}  // namespace
