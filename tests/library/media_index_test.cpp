// The name index of a media folder: keys, names kept within their rules, and the file on disk.
#include "library/media_index.h"
#include "library/path_keys.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;
using library::MediaIndex;
using test_support::read_file;
using test_support::TempDir;
using test_support::write_file;

// Keys are what the index stores in place of full paths, so a path without a key can't be named in
// that folder's index.
TEST(RelativeKey, KeysFollowWholeComponents) {
    struct Case {
        const char* folder;
        const char* path;
        std::optional<std::string> key;
    };
    // Doubled slashes and "." vanish from the key, but ".." is kept as written:
    // "/media/show/../x.mp4" still begins with the folder's components and gives "../x.mp4".
    const Case cases[] = {
        {"/media/show", "/media/show/clips/intro.mp4", "clips/intro.mp4"},
        {"/media/show/", "/media/show/a.mp4", "a.mp4"},  // a trailing slash is the same folder
        {"/media/show", "/media/show//clips/./a.mp4", "clips/a.mp4"},
        {"/media/show", "/media/showreel/a.mp4", std::nullopt},  // not a leading part
        {"/media/show", "/media/show", std::nullopt},             // the folder itself
        {"/media/show", "/elsewhere/a.mp4", std::nullopt},
        {"", "/media/show/a.mp4", std::nullopt},
        {"/media/show", "/media/show/Clip.MP4", "Clip.MP4"},  // case is kept
        {"/media/show", "/media/show/../x.mp4", "../x.mp4"},
    };
    for (const auto& c : cases) EXPECT_EQ(library::relative_key(c.folder, c.path), c.key) << c.folder << " " << c.path;
}

// set_name returns whether the index changed, which is how a caller knows if a save is needed.
// False covers a path outside the folder, the folder itself, and a name that leaves things as they
// were.
TEST(MediaIndexNames, SetNameKeepsItsRules) {
    MediaIndex index{"/m", {}};
    const fs::path file = "/m/a.mp4";
    EXPECT_FALSE(index.set_name("/elsewhere/a.mp4", "Name"));  // outside: nothing changes
    EXPECT_FALSE(index.set_name("/m", "Name"));
    EXPECT_TRUE(index.names.empty());

    EXPECT_FALSE(index.set_name(file, "   "));  // blank on an unnamed file
    // Trimming takes the no-break space at the end as well as ordinary blanks.
    EXPECT_TRUE(index.set_name(file, "  Intro clip \u00a0"));
    EXPECT_EQ(index.name_of(file), "Intro clip");
    EXPECT_FALSE(index.set_name(file, "Intro clip"));  // the same again: no save follows
    EXPECT_TRUE(index.set_name(file, "\t"));           // blank removes
    EXPECT_FALSE(index.name_of(file));

    // Too long a name is cut to 60 characters and accepted, not refused.
    const std::string seventy(70, 'x');
    EXPECT_TRUE(index.set_name(file, seventy));
    EXPECT_EQ(index.name_of(file), std::string(60, 'x'));
    // Each "é" is two bytes in UTF-8. A limit counted in bytes would stop after 30 of them, and
    // one at an odd count would split a character.
    std::string two_byte;
    for (int i = 0; i < 60; ++i) two_byte += "é";
    // 61 characters go in and the last is dropped.
    EXPECT_TRUE(index.set_name(file, two_byte + "é"));
    EXPECT_EQ(index.name_of(file), two_byte);  // 60 characters, 120 bytes
    // Cut after trimming, so a cut name may end in a blank.
    EXPECT_TRUE(index.set_name(file, std::string(59, 'y') + " z"));
    // 59 letters, a blank and "z" make 61 characters. The cut removes the "z" and leaves the blank
    // last, since no second trim follows.
    EXPECT_EQ(index.name_of(file), std::string(59, 'y') + " ");
}

// The file is compared as exact text: two-space indent, no newline at the end, and keys in byte
// order, so "Z.mp4" comes before "a.mp4" whatever order the names were set in.
TEST(MediaIndexFile, WrittenByteForByteAndRemovedWhenEmpty) {
    TempDir dir;
    MediaIndex index{dir.path(), {}};
    index.set_name(dir / "clips/intro.mp4", "Intro clip");
    ASSERT_TRUE(index.save());
    EXPECT_EQ(read_file(dir / ".korvane-media-index.json"), "{\n  \"clips/intro.mp4\": \"Intro clip\"\n}");

    index.set_name(dir / "b.mp4", "B");
    index.set_name(dir / "a.mp4", "A");
    index.set_name(dir / "Z.mp4", "Z");
    ASSERT_TRUE(index.save());
    EXPECT_EQ(read_file(dir / ".korvane-media-index.json"),
              "{\n  \"Z.mp4\": \"Z\",\n  \"a.mp4\": \"A\",\n  \"b.mp4\": \"B\",\n  \"clips/intro.mp4\": \"Intro clip\"\n}");
    // Reading back what was just written must give the same names without a warning.
    auto loaded = MediaIndex::load(dir.path());
    EXPECT_FALSE(loaded.warning);
    EXPECT_EQ(loaded.index.names, index.names);

    // An index with no names leaves no file behind; save deletes the one from the earlier saves.
    index.names.clear();
    ASSERT_TRUE(index.save());
    EXPECT_FALSE(fs::exists(dir / ".korvane-media-index.json"));
    EXPECT_TRUE(index.save());  // already gone: still a success
}

// The text is valid JSON, but the name is a number instead of a string, which is enough to reject
// the file. Loading still returns a usable, empty index along with the warning.
TEST(MediaIndexFile, MalformedFileIsKeptAsideAndWarned) {
    TempDir dir;
    write_file(dir / ".korvane-media-index.json", "{\"a.mp4\": 3}");
    auto loaded = MediaIndex::load(dir.path());
    EXPECT_TRUE(loaded.index.names.empty());
    ASSERT_TRUE(loaded.warning);
    EXPECT_NE(loaded.warning->find("couldn't be read ("), std::string::npos) << *loaded.warning;
    EXPECT_NE(loaded.warning->find("A copy was kept as"), std::string::npos) << *loaded.warning;
    // Copies are found by prefix because the rest of the name is not fixed here. The copy must
    // hold the original bytes, as the next save replaces the index file.
    int copies = 0;
    for (const auto& entry : fs::directory_iterator(dir.path()))
        if (entry.path().filename().string().starts_with(".korvane-media-index.json.bad-")) {
            ++copies;
            EXPECT_EQ(read_file(entry.path()), "{\"a.mp4\": 3}");
        }
    EXPECT_EQ(copies, 1);

    // The next rename in the folder holds only the new name.
    loaded.index.set_name(dir / "b.mp4", "New");
    ASSERT_TRUE(loaded.index.save());
    EXPECT_EQ(read_file(dir / ".korvane-media-index.json"), "{\n  \"b.mp4\": \"New\"\n}");

    // Not UTF-8: empty and silent; a repeated key keeps its last value.
    write_file(dir / ".korvane-media-index.json", "{\"a.mp4\": \"\xff\"}");
    // The byte 0xFF never occurs in valid UTF-8, so this fails as text before its JSON matters.
    EXPECT_FALSE(MediaIndex::load(dir.path()).warning);
    write_file(dir / ".korvane-media-index.json", "{\"a.mp4\": \"one\", \"a.mp4\": \"two\"}");
    EXPECT_EQ(MediaIndex::load(dir.path()).index.names.at("a.mp4"), "two");
}

// The order of the array is the priority. "/m/show/a.mp4" is "a.mp4" to the first index and
// "show/a.mp4" to the second, and both name it; swapping them would give "Bulk name". "/m/b.mp4"
// lies outside the first folder, so the search moves on. The last argument is used when no index
// has a name.
TEST(DisplayName, TheFirstIndexThatNamesTheFileWins) {
    MediaIndex show{"/m/show", {{"a.mp4", "Show name"}}};
    MediaIndex bulk{"/m", {{"show/a.mp4", "Bulk name"}, {"b.mp4", "Bulk B"}}};
    const MediaIndex* both[] = {&show, &bulk};
    EXPECT_EQ(library::display_name(both, "/m/show/a.mp4", "a"), "Show name");
    EXPECT_EQ(library::display_name(both, "/m/b.mp4", "b"), "Bulk B");
    EXPECT_EQ(library::display_name(both, "/m/c.mp4", "c fallback"), "c fallback");
}

}  // namespace
