// Adding files to Bulk Media on real folders: kind folders, the same-name-and-size rule, free
// names, the show's copies, the limits of one job, and the texts of the summary and of the
// Text tab's file names.
#include "bulk_media/bulk_import.h"
#include "bulk_media/bulk_text_files.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

namespace fs = std::filesystem;
using test_support::TempDir;
using test_support::write_file;

// Reads in binary, so the bytes compare exactly. A file that can't be opened gives an empty
// string, and a comparison with the expected text then fails instead of throwing.
std::string contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(BulkImport, CopiesIntoKindFoldersOnceAndIntoTheShow) {
    TempDir bulk, show, drop;
    write_file(drop / "a.mp4", "video");
    write_file(drop / "b.png", "picture");
    write_file(drop / "sub/notes.txt", "words");
    // Two kinds of refusal: readme.md is counted as "not media", while the hidden .DS_Store is
    // passed over without being counted, hence 1 and not 2 in the summary.
    write_file(drop / "readme.md", "not media");
    write_file(drop / ".DS_Store", "hidden");
    // The same name with the same content as in the drop. It is new to Bulk Media but not to the
    // show, so the show gets 2 files (a.mp4, notes.txt) and Bulk Media 3.
    write_file(show / "b.png", "picture");
    const auto first = bulk_import::run({bulk.path(), {drop.path()}, show.path()});
    EXPECT_TRUE(first.errors.empty());
    EXPECT_EQ(bulk_import::summary(first), "Added 2 files to this show · 1 already in it · 3 new in Bulk Media · 1 not media");
    EXPECT_EQ(contents(bulk / "Video/a.mp4"), "video");
    EXPECT_EQ(contents(bulk / "Pictures/b.png"), "picture");
    EXPECT_EQ(contents(bulk / "Text/notes.txt"), "words");
    EXPECT_TRUE(fs::exists(show / "a.mp4"));
    EXPECT_FALSE(fs::exists(show / "b (2).png")) << "the same file is already in the show";

    // The same drop again, once twice over: everything is already here.
    const auto again = bulk_import::run({bulk.path(), {drop.path(), drop / "a.mp4"}, std::nullopt});
    // The 4 counts arrivals, not files: three come through the folder and a.mp4 comes a second
    // time by its own path. Without a show the sentence speaks of Bulk Media instead.
    EXPECT_EQ(bulk_import::summary(again), "Added 0 files to Bulk Media · 4 already here · 1 not media");

    // Another a.mp4 of another size takes a free name; the first stays as it was.
    TempDir other;
    // 14 bytes against the 5 of the first a.mp4, so the sizes differ and the name rule can't take
    // them for the same file.
    write_file(other / "a.mp4", "a longer video");
    const auto third = bulk_import::run({bulk.path(), {other / "a.mp4"}, std::nullopt});
    // Asserted rather than expected, because the next line reads the first element.
    ASSERT_EQ(third.copied.size(), 1u);
    EXPECT_EQ(third.copied[0], bulk / "Video/a (2).mp4");
    EXPECT_EQ(contents(bulk / "Video/a.mp4"), "video");
    EXPECT_EQ(bulk_import::summary(third), "Added 1 file to Bulk Media");
}

TEST(BulkImport, AKindFolderThatCantBeMadeIsOneErrorPerFile) {
    TempDir bulk, drop;
    // A plain file named Video makes it impossible to create the folder of that name. Both videos
    // fail on it, while c.wav goes to another folder and is still added, so one bad folder doesn't
    // end the job.
    write_file(bulk / "Video", "a file where the folder should be");
    write_file(drop / "a.mp4", "v");
    write_file(drop / "b.mov", "v");
    write_file(drop / "c.wav", "s");
    const auto report = bulk_import::run({bulk.path(), {drop.path()}, std::nullopt});
    ASSERT_EQ(report.errors.size(), 2u);
    // The text after the file name comes from the system and may vary, so just the prefix is
    // compared.
    EXPECT_TRUE(report.errors[0].starts_with("a.mp4: ")) << report.errors[0];
    EXPECT_EQ(bulk_import::summary(report), "Added 1 file to Bulk Media · 2 couldn't be copied");
}

TEST(BulkImport, CollectingStopsAtDepthEightAndFiveThousandFiles) {
    TempDir drop;
    fs::path deep = drop.path();
    // Builds a chain d1/d2/…/d9 with one file in each folder. The file in d1 stands at depth 2 and
    // the one in d7 at depth 8, so those in d8 and d9 are beyond the limit.
    for (int level = 1; level <= 9; ++level) {
        deep /= "d" + std::to_string(level);
        write_file(deep / "f.mp4", "x");
    }
    std::vector<fs::path> files;
    // The return value counts files dropped by the 5000 limit. Files beyond the depth limit aren't
    // in it: two are missed here and the answer is still 0.
    EXPECT_EQ(bulk_import::collect_files(drop.path(), 0, files), 0u);
    EXPECT_EQ(files.size(), 7u) << "the files of folders 1 to 7 stand at depth 2 to 8";

    TempDir many;
    for (int i = 0; i < 5003; ++i) std::ofstream(many / ("f" + std::to_string(i) + ".png"));
    // Emptied first, so that the 5000 below are files of this folder alone and not the 7 found
    // before.
    files.clear();
    EXPECT_EQ(bulk_import::collect_files(many.path(), 0, files), 3u);
    EXPECT_EQ(files.size(), 5000u);
    // Filled in by hand, since the wording depends on the counts alone and no 5000 files need
    // copying.
    bulk_import::ImportReport report;
    report.copied.resize(5000);
    report.left_out = 3;
    EXPECT_EQ(bulk_import::summary(report), "Added 5000 files to Bulk Media · 3 left out (at most 5000 at a time)");
}

TEST(BulkImport, FreeNamesAndSummaryTexts) {
    TempDir dir;
    write_file(dir / "clip.mov", "x");
    write_file(dir / "clip (2).mov", "x");
    write_file(dir / "README", "x");
    write_file(dir / ".hidden", "x");
    // Numbering starts at 2 and goes on until a name is free: "clip (2).mov" is taken, so 3 is
    // next. The number goes before the extension, or at the end where there is none; the leading
    // dot of ".hidden" doesn't start an extension.
    const std::pair<const char*, const char*> names[] = {
        {"clip.mov", "clip (3).mov"}, {"new.mov", "new.mov"}, {"README", "README (2)"}, {".hidden", ".hidden (2)"}};
    for (const auto& [name, free] : names) EXPECT_EQ(bulk_import::free_name(dir.path(), name), dir / free) << name;

    bulk_import::ImportReport r;
    // Added to the show and already in it. The zero for the second is left out of the sentence,
    // while "0 new in Bulk Media" is still said.
    r.show = std::pair{std::uint64_t{1}, std::uint64_t{0}};
    EXPECT_EQ(bulk_import::summary(r), "Added 1 file to this show · 0 new in Bulk Media");
    r.show.reset();
    r.already_here = 2;
    r.errors = {"x: no"};
    EXPECT_EQ(bulk_import::summary(r), "Added 0 files to Bulk Media · 2 already here · 1 couldn't be copied");
}

TEST(TextFileNames, TitleElseFirstLineMadeFitForAFileName) {
    struct Case {
        const char* title;
        const char* text;
        const char* name;
    };
    // A blank title gives way to the first line with words. Forbidden characters become spaces,
    // runs of spaces shrink to one, and spaces and dots at the end go; if nothing is left the name
    // is "Text". The limit is 48 characters, not bytes: the 50 digits lose two, and the accented
    // title is cut after a space that is then trimmed, leaving 47. The literal "\x01" "c" is split
    // because c would otherwise be read as another hex digit.
    const Case cases[] = {
        {"  ", "\n\n  Hello: world?  \nmore", "Hello world.txt"},
        {"", "", "Text.txt"},
        {"My song: verse/1", "x", "My song verse 1.txt"},
        {"..", "", "Text.txt"},
        {"Fin...", "", "Fin.txt"},
        {"", "\r\n  Line\r\nnext", "Line.txt"},
        {"a\tb\x01" "c", "", "a b c.txt"},
        {"[x] <y> \"z\" |w| *\\", "", "x y z w.txt"},
        {"12345678901234567890123456789012345678901234567890", "", "123456789012345678901234567890123456789012345678.txt"},
        {"ünïcödé ünïcödé ünïcödé ünïcödé ünïcödé ünïcödé ü", "", "ünïcödé ünïcödé ünïcödé ünïcödé ünïcödé ünïcödé.txt"},
    };
    for (const auto& c : cases) EXPECT_EQ(bulk_media_window::text_file_name(c.title, c.text), c.name) << c.title;
}

TEST(TextFileNames, SavingNeverReplacesAFile) {
    TempDir bulk;
    const auto first = bulk_media_window::save_text_to_bulk(bulk.path(), "Song.txt", "la la");
    const auto second = bulk_media_window::save_text_to_bulk(bulk.path(), "Song.txt", "other");
    // Both results are dereferenced below, so a failed save has to end the test here.
    ASSERT_TRUE(first && second);
    EXPECT_EQ(*first, bulk / "Text/Song.txt");
    EXPECT_EQ(*second, bulk / "Text/Song (2).txt");
    EXPECT_EQ(contents(*first), "la la");
    // Here the bulk folder itself is a plain file, so no Text folder can be made under it. The
    // failure comes back as an error value whose tail is the system's own text.
    write_file(bulk / "blocked", "x");
    const auto blocked = bulk_media_window::save_text_to_bulk(bulk / "blocked", "a.txt", "w");
    ASSERT_FALSE(blocked);
    EXPECT_TRUE(blocked.error().starts_with("Couldn't make the Text folder: ")) << blocked.error();
}

}  // namespace
