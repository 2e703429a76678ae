// Unpacking travel packs made here with libzip: the files land in the show's media folder and
// the cache folder, nothing already there is overwritten, and a pack with one unsafe name
// writes nothing at all.
#include "travel_pack/import.h"
#include "show_format/show_format.h"
#include "support/temp_dir.h"
#include "support/travel_packs.h"

#include <gtest/gtest.h>

#include <map>

namespace fs = std::filesystem;

namespace {

using test_support::make_pack;

const std::string manifest = R"({"format":1,"show":"Sunday Service","created_by":"Korvane 1.1.17","missing":["gone.mov"]})";

std::string show_json(const std::string& name) {
    show_format::ShowFormat show;
    show.name = name;
    return *show.to_json();
}

struct Folders {
    test_support::TempDir root;
    fs::path shows = root.path() / "bulk" / "Shows";
    fs::path media = root.path() / "media";
    fs::path cache = root.path() / "cache";
    korvane::Result<travel_pack::ImportSummary> unpack(const fs::path& pack) {
        std::atomic<bool> cancel = false;
        return travel_pack::import(pack, shows, media, cache, {}, cancel);
    }
};

std::vector<std::pair<std::string, std::string>> sample_entries() {
    return {{"pack.json", manifest},
            {"show.json", show_json("Sunday Service")},
            {"media/", ""},
            {"media/intro.mov", "movie"},
            {"media/lyrics/verse.txt", "Amazing"},
            {"cache/thumbs/a.png", "png"}};
}

}  // namespace

TEST(TravelPackImport, FilesGoToTheShowsMediaFolderAndTheCacheAndASecondUnpackGetsANumberedName) {
    Folders f;
    const auto pack = make_pack(f.root.path() / "Sunday Service.zip", sample_entries());
    auto first = f.unpack(pack);
    ASSERT_TRUE(first) << first.error();
    EXPECT_EQ(first->show_name, "Sunday Service");
    EXPECT_EQ(first->show_path, f.shows / "Sunday Service.json");
    EXPECT_EQ(first->copied, 3u);
    EXPECT_EQ(first->already_here, 0u);
    EXPECT_EQ(first->missing, std::vector<std::string>{"gone.mov"});
    EXPECT_EQ(test_support::read_file(f.media / "Sunday Service" / "intro.mov"), "movie");
    EXPECT_EQ(test_support::read_file(f.media / "Sunday Service" / "lyrics" / "verse.txt"), "Amazing");
    EXPECT_EQ(test_support::read_file(f.cache / "thumbs" / "a.png"), "png");
    ASSERT_TRUE(show_format::load(first->show_path));

    // Again: a show of its own, a media folder of its own, the cache files already here.
    auto second = f.unpack(pack);
    ASSERT_TRUE(second) << second.error();
    EXPECT_EQ(second->show_name, "Sunday Service (2)");
    EXPECT_EQ(show_format::load(second->show_path)->name, "Sunday Service (2)");
    EXPECT_EQ(test_support::read_file(f.media / "Sunday Service (2)" / "intro.mov"), "movie");
    EXPECT_EQ(second->copied, 2u);
    EXPECT_EQ(second->already_here, 1u);
    for (const auto& entry : fs::recursive_directory_iterator(f.root.path()))
        EXPECT_NE(entry.path().extension(), ".part") << entry.path();
}

TEST(TravelPackImport, APackWithOneUnsafeNameWritesNothing) {
    for (const std::string bad : {"media/../x", "cache/a:b", "top.txt", "media", "../media/x", "/media/x"}) {
        Folders f;
        auto entries = sample_entries();
        entries.emplace_back(bad, "bad");
        const auto pack = make_pack(f.root.path() / "p.zip", entries);
        auto result = f.unpack(pack);
        ASSERT_FALSE(result) << bad;
        EXPECT_EQ(result.error(), "This pack has a file outside its own folders (" + bad + "), so nothing was unpacked.");
        EXPECT_FALSE(fs::exists(f.shows)) << bad;
        EXPECT_FALSE(fs::exists(f.media)) << bad;
        EXPECT_FALSE(fs::exists(f.cache)) << bad;
    }
}

TEST(TravelPackImport, WhatIsNotAPackOrTooNewIsRefused) {
    Folders f;
    test_support::write_file(f.root.path() / "text.zip", "not a zip");
    EXPECT_EQ(f.unpack(f.root.path() / "text.zip").error(), "That file isn't a Korvane travel pack.");
    EXPECT_EQ(f.unpack(make_pack(f.root.path() / "no-manifest.zip", {{"show.json", show_json("A")}})).error(),
              "That file isn't a Korvane travel pack.");
    EXPECT_EQ(f.unpack(make_pack(f.root.path() / "new.zip",
                                 {{"pack.json", R"({"format":2,"show":"A","created_by":"Korvane 9.0"})"},
                                  {"show.json", show_json("A")}}))
                  .error(),
              "This pack was made by a newer Korvane (Korvane 9.0). Update Korvane to open it.");
    EXPECT_EQ(f.unpack(make_pack(f.root.path() / "bad-show.zip", {{"pack.json", manifest}, {"show.json", "{"}}))
                  .error()
                  .rfind("The show in this pack couldn't be read (", 0),
              0u);
    EXPECT_FALSE(fs::exists(f.shows));
}

TEST(TravelPackImport, AShowNamedLikeAnotherInLetterCaseIsNumbered) {
    Folders f;
    fs::create_directories(f.shows);
    show_format::ShowFormat other;
    other.name = "sunday service";
    ASSERT_TRUE(show_format::save(other, f.shows / "Other file.json"));
    auto result = f.unpack(make_pack(f.root.path() / "p.zip", sample_entries()));
    ASSERT_TRUE(result) << result.error();
    EXPECT_EQ(result->show_name, "Sunday Service (2)");
    EXPECT_EQ(travel_pack::numbered_name("clip.mov", 2), "clip (2).mov");
    EXPECT_EQ(travel_pack::numbered_name("README", 3), "README (3)");
}
