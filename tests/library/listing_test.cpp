// Listing a media folder: which files, in which order, within which limits; copying into a folder.
#include "library/listing.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;
using library::ListLimits;
using library::ListStop;
using test_support::TempDir;
using test_support::write_file;

// Keeps the order of the listing, so a comparison with an expected vector checks the sorting as
// well as which files were found.
std::vector<std::string> names(const library::MediaListing& listing) {
    std::vector<std::string> out;
    for (const auto& entry : listing.entries) out.push_back(entry.name);
    return out;
}

// Walks on the calling thread with a cancel flag that stays false, so a stop other than Complete
// comes from the limits. Cancelling needs a direct call with a flag of the test's own.
library::MediaListing list(const fs::path& folder, ListLimits limits = {}) {
    std::atomic<bool> cancel{false};
    return library::list_media_files(folder, limits, cancel);
}

TEST(Listing, OnlyMediaFilesSortedWithoutCase) {
    TempDir dir;
    // The order compares names without case, character by character: "c.wav" comes before
    // "CLIP.MP4" because '.' sorts before 'l', and "._clip.mp4" leads for the same reason. A plain
    // byte sort would put "A.mov" and "CLIP.MP4" ahead of "b.mp4".
    for (const char* name : {"b.mp4", "A.mov", "CLIP.MP4", ".DS_Store", "noext", "notes.json", "._clip.mp4", "x.txt"})
        write_file(dir / name, "x");
    // Files in subfolders are merged into the one sorted list by bare name, so "c.wav" lands
    // between two files of the top folder.
    fs::create_directories(dir / "sub");
    write_file(dir / "sub/c.wav", "xx");
    ASSERT_EQ(::mkfifo((dir / "pipe.mp4").c_str(), 0600), 0);  // never listed: it would stall a probe
    // A link to a media file is listed under the link's own name, beside its target.
    fs::create_symlink(dir / "b.mp4", dir / "link.mp4");
    const auto listing = list(dir.path());
    EXPECT_EQ(listing.stop, ListStop::Complete);
    EXPECT_EQ(names(listing), (std::vector<std::string>{"._clip.mp4", "A.mov", "b.mp4", "c.wav", "CLIP.MP4", "link.mp4", "x.txt"}));
    for (const auto& entry : listing.entries) {
        if (entry.name == "c.wav") {
            EXPECT_EQ(entry.size, 2u);
            EXPECT_EQ(entry.kind, media::MediaKind::Audio);
        }
        EXPECT_TRUE(entry.modified);
    }
}

TEST(Listing, LimitsEndTheWalk) {
    TempDir dir;
    fs::path deep = dir.path();
    for (int level = 1; level <= 8; ++level) {
        deep /= "d" + std::to_string(level);
        fs::create_directories(deep);
        write_file(deep / ("f" + std::to_string(level) + ".mp4"), "x");
    }
    // The three limits are the depth below the folder, the files listed and the entries visited.
    // The last two are set far above what this tree holds, so depth alone decides here.
    auto listing = list(dir.path(), {8, 20000, 200000});
    EXPECT_EQ(listing.entries.size(), 8u);  // down to 8 levels below
    EXPECT_EQ(listing.stop, ListStop::Complete);
    fs::create_directories(deep / "d9");  // a 9th level stops the walk, though empty
    EXPECT_EQ(list(dir.path(), {8, 20000, 200000}).stop, ListStop::LimitReached);

    TempDir flat;
    for (int i = 0; i < 6; ++i) write_file(flat / ("f" + std::to_string(i) + ".png"), "x");
    write_file(flat / "other.bin", "x");
    // Six pictures match and "other.bin" does not. A limit of 5 leaves one out and reports it; a
    // limit of 6 is met exactly and still counts as Complete, so the stop means that something was
    // left out.
    auto few = list(flat.path(), {8, 5, 200000});
    EXPECT_EQ(few.entries.size(), 5u);
    EXPECT_EQ(few.stop, ListStop::LimitReached);
    auto exact = list(flat.path(), {8, 6, 200000});
    EXPECT_EQ(exact.stop, ListStop::Complete);
    // Seven files are there and three may be visited. The count is an upper bound because
    // directory order is not fixed: "other.bin" may be among the three, leaving two pictures.
    auto visited = list(flat.path(), {8, 20000, 3});
    EXPECT_EQ(visited.stop, ListStop::LimitReached);
    EXPECT_LE(visited.entries.size(), 3u);

    // The flag is set before the walk starts, so the result is empty and the stop tells it apart
    // from an empty folder.
    std::atomic<bool> cancel{true};
    auto cancelled = library::list_media_files(flat.path(), {}, cancel);
    EXPECT_EQ(cancelled.stop, ListStop::Cancelled);
    EXPECT_TRUE(cancelled.entries.empty());
    // A folder that doesn't exist is reported as a finished walk, not as an error.
    EXPECT_EQ(list(flat / "missing").stop, ListStop::Complete);
}

TEST(Listing, WorkerSendsOneListing) {
    TempDir dir;
    write_file(dir / "a.mp4", "x");
    auto worker = library::start_media_worker(dir.path(), {});
    // The deadline turns a worker that never sends into a failed test instead of a hang, and the
    // assertion after it guards the dereference.
    auto listing = worker.results->recv_until(std::chrono::steady_clock::now() + std::chrono::seconds(10));
    ASSERT_TRUE(listing);
    EXPECT_EQ(names(*listing), std::vector<std::string>{"a.mp4"});
}

// unique_path does the copying as well as choosing the name. Numbering starts at 2 and takes the
// first free number: "clip.mp4" and "clip (2).mp4" are taken, so the copy becomes "clip (3).mp4".
TEST(UniquePath, FreeNamesAndTheSameFile) {
    TempDir source_dir, target;
    write_file(source_dir / "clip.mp4", "new contents");
    write_file(target / "clip.mp4", "other");
    write_file(target / "clip (2).mp4", "x");
    auto copied = library::unique_path(source_dir / "clip.mp4", target.path());
    EXPECT_EQ(copied.kind, library::CopyOutcome::Kind::Copied);
    EXPECT_EQ(copied.path, target / "clip (3).mp4");
    EXPECT_EQ(test_support::read_file(copied.path), "new contents");

    // Same size, different contents: not the same file.
    write_file(target / "same.mp4", "abc");
    write_file(source_dir / "same.mp4", "xyz");
    EXPECT_EQ(library::unique_path(source_dir / "same.mp4", target.path()).path, target / "same (2).mp4");
    write_file(source_dir / "twin.mp4", "abc");
    write_file(target / "twin.mp4", "abc");
    // Equal name and equal bytes: no second copy is made, and the path returned is that of the
    // file already in the folder.
    auto there = library::unique_path(source_dir / "twin.mp4", target.path());
    EXPECT_EQ(there.kind, library::CopyOutcome::Kind::AlreadyThere);
    EXPECT_EQ(there.path, target / "twin.mp4");

    // Here the source is itself the file in the target folder, which is told apart from an equal
    // file found there.
    EXPECT_EQ(library::unique_path(target / "twin.mp4", target.path()).kind, library::CopyOutcome::Kind::NotCopied);
    // Without an extension the number goes at the very end of the name.
    write_file(source_dir / "README", "r");
    write_file(target / "README", "other");
    EXPECT_EQ(library::unique_path(source_dir / "README", target.path()).path, target / "README (2)");
}

// A match needs the same name, compared without case, and the same known size.
TEST(SameFile, NameAndSizeWithoutCase) {
    std::vector<library::MediaEntry> entries = {{5, "/b/Clip.MP4", "Clip.MP4", {}, media::MediaKind::Video},
                                                {std::nullopt, "/b/x.mp4", "x.mp4", {}, media::MediaKind::Video}};
    library::MediaEntry candidate{5, "/s/clip.mp4", "clip.mp4", {}, media::MediaKind::Video};
    ASSERT_NE(library::find_same_file(entries, candidate), nullptr);
    candidate.size = 6;
    EXPECT_EQ(library::find_same_file(entries, candidate), nullptr);
    candidate.size.reset();
    EXPECT_EQ(library::find_same_file(entries, candidate), nullptr);
    // Two empty optionals compare equal in C++, so a bare comparison of sizes would pair these
    // two. An unknown size must match nothing, and the name set likewise leaves "x.mp4" out.
    library::MediaEntry unsized{std::nullopt, "/s/x.mp4", "x.mp4", {}, media::MediaKind::Video};
    EXPECT_EQ(library::find_same_file(entries, unsized), nullptr);
    EXPECT_EQ(library::lowercase_name_set(entries), (std::set<std::pair<std::string, std::uint64_t>>{{"clip.mp4", 5}}));
}

}  // namespace
