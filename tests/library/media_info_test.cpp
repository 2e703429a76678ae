// The media information file and cache: its exact bytes, lenient reading, and when it changes.
#include "library/media_info.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

namespace {

namespace fs = std::filesystem;
using library::FileInfo;
using library::MediaInfoCache;
using test_support::read_file;
using test_support::TempDir;
using test_support::write_file;

// A complete video record in which the duration alone varies, so a test can insert an equal or a
// changed measurement at will. The purpose is left unset, which the cache test relies on.
FileInfo measured(double duration) {
    FileInfo info;
    info.size = 1000;
    info.modified = 1700000000;
    info.measured_by = 3;
    info.width = 1920;
    info.height = 1080;
    info.duration = duration;
    info.fps = 25;
    info.video_codec = "H.264";
    info.audio = library::AudioInfo{2, "AAC", 48000};
    info.format = "MP4";
    return info;
}

// The expected text fixes the order of members and the number format: a whole duration or frame
// rate keeps its ".0", while sizes and times are plain integers. Absent optional members are left
// out, but an unknown width and height are written as 0.
TEST(InfoFile, WrittenByteForByte) {
    TempDir dir;
    auto cache = MediaInfoCache::load(dir.path());
    cache.insert(dir / "clips/intro.mp4", measured(2.0));
    // A record without picture, sound or codec, to show which members disappear.
    FileInfo text;
    text.size = 5;
    text.modified = 7;
    text.measured_by = 3;
    text.format = "TXT";
    text.duration = std::nan("");  // not finite: written as absent
    cache.insert(dir / "notes.txt", text);
    ASSERT_TRUE(cache.save());
    EXPECT_EQ(read_file(dir / ".korvane-media-info.json"),
              "{\n"
              "  \"version\": 1,\n"
              "  \"files\": {\n"
              "    \"clips/intro.mp4\": {\n"
              "      \"size\": 1000,\n"
              "      \"modified\": 1700000000,\n"
              "      \"measured_by\": 3,\n"
              "      \"width\": 1920,\n"
              "      \"height\": 1080,\n"
              "      \"duration\": 2.0,\n"
              "      \"fps\": 25.0,\n"
              "      \"video_codec\": \"H.264\",\n"
              "      \"audio\": {\n"
              "        \"channels\": 2,\n"
              "        \"codec\": \"AAC\",\n"
              "        \"sample_rate\": 48000\n"
              "      },\n"
              "      \"format\": \"MP4\"\n"
              "    },\n"
              "    \"notes.txt\": {\n"
              "      \"size\": 5,\n"
              "      \"modified\": 7,\n"
              "      \"measured_by\": 3,\n"
              "      \"width\": 0,\n"
              "      \"height\": 0,\n"
              "      \"format\": \"TXT\"\n"
              "    }\n"
              "  }\n"
              "}");

    // Unlike the name index, an emptied cache keeps its file, with the version and an empty
    // "files" object.
    cache.remove(dir / "clips/intro.mp4");
    cache.remove(dir / "notes.txt");
    ASSERT_TRUE(cache.save());
    EXPECT_EQ(read_file(dir / ".korvane-media-info.json"), "{\n  \"version\": 1,\n  \"files\": {}\n}");
}

TEST(InfoFile, ReadLeniently) {
    TempDir dir;
    const auto file = dir / ".korvane-media-info.json";
    // Another version, members in any order, unknown members, the array form, nulls as absent.
    write_file(file, R"({"files": {"a.mp4": {"modified": 2, "size": 1, "extra": true, "fps": null},
                                  "b.wav": [9, 8, 3, 0, 0, 1.5, null, null, [2, "PCM", 48000], "WAV", null, null, null]},
                        "version": 7})");
    // In the array form position stands for the member name: 9 is the size, 8 the modified time, 3
    // the measured_by, then width, height and duration. The audio part may be an array too.
    // Version 7 is no reason to reject the file.
    auto cache = MediaInfoCache::load(dir.path());
    // Checked first because the lookups below use operator[], which would quietly add an empty
    // record for a missing key.
    ASSERT_EQ(cache.files.size(), 2u);
    EXPECT_EQ(cache.files["a.mp4"].measured_by, 0u);  // missing: 0, so not current
    // Size 1 and time 2 both match, so the missing measured_by alone makes this record out of
    // date.
    EXPECT_FALSE(library::is_current(cache.files["a.mp4"], 1, 2));
    EXPECT_EQ(cache.files["b.wav"].duration, 1.5);
    EXPECT_EQ(cache.files["b.wav"].audio->codec, "PCM");
    // The same record is current with its own size and time, stale once the time moves from 8 to
    // 9, and never current when the file's size is unknown.
    EXPECT_TRUE(library::is_current(cache.files["b.wav"], 9, 8));
    EXPECT_FALSE(library::is_current(cache.files["b.wav"], 9, 9));
    EXPECT_FALSE(library::is_current(cache.files["b.wav"], std::nullopt, 8));

    // Rejected whole: a required member missing, a member twice, a negative or fractional size.
    for (const char* bad : {R"({"version": 1, "files": {"a.mp4": {"size": 1}}})",
                            R"({"version": 1, "files": {"a.mp4": {"size": 1, "modified": 2, "size": 3}}})",
                            R"({"version": 1, "files": {"a.mp4": {"size": -1, "modified": 2}}})",
                            R"({"version": 1, "files": {"a.mp4": {"size": 1.5, "modified": 2}}})",
                            R"({"version": 1, "files": {"a.mp4": {"size": 1, "modified": 2, "width": 4294967296}}})"}) {
        // One bad entry empties the whole cache. The last case has a width of 4294967296, which is
        // 2 to the 32nd: one more than 32 unsigned bits hold, and it would become 0 if it were cut
        // down instead of refused.
        write_file(file, bad);
        // Declared afresh for each file, so a warning from the one before can't pass for this
        // one's.
        std::optional<std::string> warning;
        EXPECT_TRUE(MediaInfoCache::load(dir.path(), &warning).files.empty()) << bad;
        EXPECT_TRUE(warning) << bad;
    }
}

// Two marks are followed here: dirty says that a save has something to write and is cleared by it,
// while revision moves with each change to the contents and lets a reader notice one.
TEST(InfoCache, ChangesMarkItAndPurposesSurviveMeasuring) {
    TempDir dir;
    auto cache = MediaInfoCache::load(dir.path());
    const auto path = dir / "song.mp3";
    EXPECT_TRUE(cache.save());  // not dirty: nothing written
    EXPECT_FALSE(fs::exists(dir / ".korvane-media-info.json"));

    cache.set_optional_text(path, std::nullopt);  // clearing on a new entry creates it, marks nothing
    EXPECT_FALSE(cache.dirty);
    // The entry exists without having been measured, and 0 keeps it from counting as current.
    EXPECT_EQ(cache.get(path)->measured_by, 0u);
    // The text set here is the entry's purpose, as the check after the next insert shows.
    cache.set_optional_text(path, "Music");
    EXPECT_TRUE(cache.dirty);
    ASSERT_TRUE(cache.save());
    EXPECT_FALSE(cache.dirty);

    // insert replaces the measurements but carries over the stored purpose; otherwise measuring a
    // file again would wipe what was chosen for it.
    cache.insert(path, measured(3.0));
    EXPECT_EQ(cache.get(path)->purpose, "Music");  // measurements carry no purpose
    ASSERT_TRUE(cache.save());
    const auto revision = cache.revision;
    // The incoming record has no purpose while the stored one has "Music", yet this counts as no
    // change. The comparison must therefore come after the purpose is carried over, or each
    // repeated measurement would cause a save.
    cache.insert(path, measured(3.0));
    EXPECT_EQ(cache.revision, revision);
    EXPECT_FALSE(cache.dirty);
    cache.insert(path, measured(3.5));
    EXPECT_NE(cache.revision, revision);
    EXPECT_TRUE(cache.dirty);

    const auto before = cache.revision;
    // Removing a file the cache doesn't hold is not a change, so the revision stays.
    cache.remove(dir / "nothing.mp4");
    EXPECT_EQ(cache.revision, before);
    cache.insert("/elsewhere/x.mp4", measured(1));  // outside the folder: nothing
    EXPECT_EQ(cache.revision, before);
}

// Text that isn't JSON at all gets the same treatment as a wrong member: an empty cache, a warning
// through the pointer, and the old file kept under another name.
TEST(InfoCache, MalformedFileIsKeptAside) {
    TempDir dir;
    write_file(dir / ".korvane-media-info.json", "{not json");
    std::optional<std::string> warning;
    auto cache = MediaInfoCache::load(dir.path(), &warning);
    EXPECT_TRUE(cache.files.empty());
    ASSERT_TRUE(warning);
    // Stays true once a single copy is found, whatever order the folder is read in.
    bool kept = false;
    for (const auto& entry : fs::directory_iterator(dir.path()))
        kept |= entry.path().filename().string().starts_with(".korvane-media-info.json.bad-");
    EXPECT_TRUE(kept);
}

// The shape matters for pictures: 1920 by 480 is exactly 4.0 and gives "Lower third", while 1920
// by 481 is about 3.99 and gives "Background", as does an unknown size of 0 by 0. A video's name
// must hold both date and time, with dashes in the time, to be a "Recording"; a date alone or a
// time with colons gives "B-roll".
TEST(MediaPurpose, SuggestedFromKindShapeAndName) {
    using media::MediaKind;
    struct Case {
        MediaKind kind;
        std::uint32_t w, h;
        const char* name;
        const char* purpose;
    };
    const Case cases[] = {
        {MediaKind::Picture, 1920, 480, "band.png", "Lower third"},  // exactly 4.0
        {MediaKind::Picture, 1920, 481, "p.png", "Background"},
        {MediaKind::Picture, 0, 0, "p.png", "Background"},
        {MediaKind::Video, 0, 0, "2024-05-01 19-30-12.mp4", "Recording"},
        {MediaKind::Video, 0, 0, "2024-05-01.mp4", "B-roll"},
        {MediaKind::Video, 0, 0, "2024-05-01 19:30:12.mp4", "B-roll"},
        {MediaKind::Audio, 0, 0, "a.wav", "Music"},
        {MediaKind::Text, 0, 0, "a.txt", "Script"},
    };
    for (const auto& c : cases) EXPECT_EQ(library::media_purpose(c.kind, c.w, c.h, c.name), c.purpose) << c.name;
}

}  // namespace
