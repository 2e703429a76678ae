// Unpacking travel packs made here with libzip: the files land in the show's media folder and
// the cache folder, nothing already there is overwritten, and a pack with one unsafe name
// writes nothing at all.
#include "travel_pack/import.h"
#include "platform/disk_space.h"
#include "show_records/project_file.h"
#include "show_format/show_format.h"
#include "support/temp_dir.h"
#include "support/travel_packs.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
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
    // This machine's disk may hold less than the room a show keeps: only the room's own test asks for it.
    std::uint64_t recording_room = 0;
    korvane::Result<travel_pack::ImportSummary> unpack(const fs::path& pack) {
        std::atomic<bool> cancel = false;
        return travel_pack::import(pack, shows, media, cache, recording_room, {}, cancel);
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

// A pack whose show holds more shots than a show holds is refused before anything is written.
TEST(TravelPackImport, AShowOfMoreShotsThanAShowHoldsIsRefusedBeforeAnythingIsWritten) {
    Folders f;
    show::ProjectFile crowded;
    crowded.version = show::ProjectFile::current_version;
    crowded.layers.resize(1);
    crowded.layers[0].shots.resize(show::most_shots + 1);
    show_format::ShowFormat show;
    show.name = "Crowded";
    show.content = crowded.to_value();
    auto entries = sample_entries();
    entries[1] = {"show.json", *show.to_json()};
    const auto result = f.unpack(make_pack(f.root.path() / "crowded.zip", entries));
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error(), fmt::format("The show in this pack can't be opened: it holds {} shots, and a show holds "
                                          "at most {}.",
                                          show::most_shots + 1, show::most_shots));
    EXPECT_FALSE(fs::exists(f.shows));
    EXPECT_FALSE(fs::exists(f.media));
}

// Packs whose pack.json and show.json were written by an editor that starts UTF-8 with a
// byte-order mark unpack as any other.
TEST(TravelPackImport, AByteOrderMarkBeforeItsTextsIsNoFault) {
    Folders f;
    const std::string mark = "\xEF\xBB\xBF";
    const auto pack = make_pack(f.root.path() / "p.zip", {{"pack.json", mark + manifest},
                                                          {"show.json", mark + show_json("Sunday Service")},
                                                          {"media/intro.mov", "movie"}});
    auto unpacked = f.unpack(pack);
    ASSERT_TRUE(unpacked) << unpacked.error();
    EXPECT_EQ(unpacked->show_name, "Sunday Service");
    EXPECT_EQ(test_support::read_file(f.media / "Sunday Service" / "intro.mov"), "movie");
}

// The sizes the pack's entries declare must fit on the media folder's disk with room left for
// recordings, or nothing is unpacked; a pack that fits the disk but not that room is refused too.
TEST(TravelPackImport, APackThatWouldLeaveNoRoomForRecordingsIsRefusedBeforeAnythingIsWritten) {
    Folders f;
    f.recording_room = disk_space::recording_room;
    const auto free = disk_space::free_bytes_for(f.media);
    ASSERT_TRUE(free);
    const std::uint64_t wanted = *free > 10'000'000'000 ? *free - 10'000'000'000 : *free / 2 + 1;
    auto entries = sample_entries();
    std::vector<std::pair<std::string, std::uint32_t>> declared;
    for (std::uint64_t left = wanted; left > 0;) {
        const auto size = static_cast<std::uint32_t>(std::min<std::uint64_t>(left, 4'000'000'000));
        const std::string name = "media/part-" + std::to_string(declared.size()) + ".mov";
        entries.emplace_back(name, "tiny");
        declared.emplace_back(name, size);
        left -= size;
    }
    const auto pack = make_pack(f.root.path() / "p.zip", entries);
    for (const auto& [name, size] : declared) test_support::declare_unpacked_size(pack, name, size);

    auto result = f.unpack(pack);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().rfind("This pack needs ", 0), 0u) << result.error();
    EXPECT_NE(result.error().find("20 GB must stay free there for recordings, so nothing was unpacked."),
              std::string::npos)
        << result.error();
    EXPECT_FALSE(fs::exists(f.shows));
    EXPECT_FALSE(fs::exists(f.media));
    EXPECT_FALSE(fs::exists(f.cache));
}

// An entry that unpacks to more than it declares (a 1 MB deflate of zeros saying it holds 10
// bytes) stops at what it declared and is refused as damaged; a refused or cancelled unpack
// takes away what it had copied before, and the folders it made, and leaves what was there.
TEST(TravelPackImport, ARefusedOrCancelledUnpackLeavesNothingBehind) {
    const struct Case {
        const char* name;
        bool bomb;
        std::string said;
    } cases[] = {
        {"an entry holding more than it declares", true, "The pack is damaged (lyrics/bomb.mov holds more than it says)."},
        {"cancelled after the first file", false, "Cancelled."},
    };
    for (const auto& c : cases) {
        Folders f;
        const auto kept = f.media / "Other show" / "kept.mov";
        fs::create_directories(kept.parent_path());
        test_support::write_file(kept, "mine");
        auto entries = sample_entries();
        if (c.bomb) entries.emplace_back("media/lyrics/bomb.mov", std::string(1 << 20, '\0'));
        const auto pack = make_pack(f.root.path() / "p.zip", entries);
        if (c.bomb) test_support::declare_unpacked_size(pack, "media/lyrics/bomb.mov", 10);
        std::atomic<bool> cancel = false;
        const auto progress = [&](std::uint64_t done, std::uint64_t, const std::string&) {
            if (!c.bomb && done == 1) cancel = true;
        };
        auto result = travel_pack::import(pack, f.shows, f.media, f.cache, 0, progress, cancel);
        ASSERT_FALSE(result) << c.name;
        EXPECT_EQ(result.error(), c.said) << c.name;
        std::vector<fs::path> left;
        for (const auto& entry : fs::recursive_directory_iterator(f.root.path())) left.push_back(entry.path());
        std::sort(left.begin(), left.end());
        EXPECT_EQ(left, (std::vector<fs::path>{f.media, f.media / "Other show", kept, f.root.path() / "p.zip"}))
            << c.name << ": only what was there before";
        EXPECT_EQ(test_support::read_file(kept), "mine");
    }
}

// A pack whose show has a name of megabytes, in pack.json, show.json and a shot: unpacked with the
// names cut, the show saved so, and the summary says texts were cut.
TEST(TravelPackImport, OverLongNamesAreCutAndThePackUnpacks) {
    Folders f;
    const std::string long_name = std::string(3 << 20, 'n');
    show::ProjectFile document;
    document.version = 1;
    document.layers.emplace_back();
    show::ShotSpec shot;
    shot.name = long_name;
    shot.source_type = show::SourceType::Title;
    shot.source_ref = "Welcome";
    document.layers[0].shots = {shot};
    show_format::ShowFormat record;
    record.name = long_name;
    const auto pack = make_pack(f.root.path() / "p.zip",
                                {{"pack.json", R"({"format":1,"show":")" + long_name + R"(","created_by":"Korvane"})"},
                                 {"show.json", *show_format::to_json(record, document)}});
    auto unpacked = f.unpack(pack);
    ASSERT_TRUE(unpacked) << unpacked.error().substr(0, 200);
    EXPECT_GT(unpacked->texts_cut, 0u);
    EXPECT_EQ(unpacked->show_name, std::string(256, 'n'));
    auto saved = show_format::load(unpacked->show_path);
    ASSERT_TRUE(saved);
    auto content = show::ProjectFile::from_value(*saved->content);
    ASSERT_TRUE(content);
    EXPECT_EQ(content->layers[0].shots[0].name, std::string(256, 'n'));
    EXPECT_LT(test_support::read_file(unpacked->show_path).size(), 10'000u) << "the show was saved cut";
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
}

namespace {

std::string show_with_refs(const std::string& name, const std::vector<std::string>& refs) {
    show::ProjectFile document;
    document.version = 1;
    document.layers.emplace_back();
    for (const auto& ref : refs) {
        show::ShotSpec shot;
        shot.name = ref;
        shot.source_type = show::SourceType::Video;
        shot.source_ref = ref;
        document.layers[0].shots.push_back(shot);
    }
    show_format::ShowFormat show;
    show.name = name;
    show.content = document.to_value();
    return *show.to_json();
}

std::vector<std::string> stored_refs(const fs::path& show_file) {
    auto record = show_format::load(show_file);
    auto document = show::ProjectFile::from_value(*record->content);
    std::vector<std::string> refs;
    for (const auto& shot : document->layers.at(0).shots) refs.push_back(shot.source_ref);
    return refs;
}

}  // namespace

// "Already here" means the same bytes: a different file of the same size gets a numbered name,
// and the show is pointed at it.
TEST(TravelPackImport, ADifferentFileOfTheSameSizeIsStoredBesideItAndTheShowPointsAtTheNewOne) {
    Folders f;
    const auto pack = make_pack(f.root.path() / "p.zip",
                                {{"pack.json", manifest},
                                 {"show.json", show_with_refs("Gig", {"clips/a.mov", "cache:t/b.mov", "clips/c.mov"})},
                                 {"media/clips/a.mov", "AAAA"},
                                 {"cache/t/b.mov", "BBBB"},
                                 {"media/clips/c.mov", "CCCC"}});
    ASSERT_TRUE(f.unpack(pack));
    test_support::write_file(f.cache / "t" / "b.mov", "bBBB");        // same size, one byte changed
    test_support::write_file(f.cache / "t" / "b (2).mov", "taken");  // the first free number is 3
    auto again = f.unpack(pack);
    ASSERT_TRUE(again) << again.error();
    EXPECT_EQ(again->already_here, 0u);
    EXPECT_EQ(again->copied, 3u);
    EXPECT_EQ(again->new_names, (std::vector<std::pair<std::string, std::string>>{{"t/b.mov", "t/b (3).mov"}}));
    EXPECT_EQ(test_support::read_file(f.cache / "t" / "b (3).mov"), "BBBB");
    EXPECT_EQ(test_support::read_file(f.cache / "t" / "b.mov"), "bBBB") << "nothing already here is overwritten";
    EXPECT_EQ(stored_refs(again->show_path),
              (std::vector<std::string>{"clips/a.mov", "cache:t/b (3).mov", "clips/c.mov"}));

    // In the show's own media folder the same: one byte changed, same size.
    test_support::write_file(f.media / "Gig" / "clips" / "a.mov", "AAAa");
    test_support::write_file(f.cache / "t" / "b.mov", "BBBB");
    fs::remove(f.shows / "Gig.json");
    auto third = f.unpack(pack);
    ASSERT_TRUE(third) << third.error();
    EXPECT_EQ(third->show_name, "Gig");
    EXPECT_EQ(third->already_here, 2u);
    EXPECT_EQ(stored_refs(third->show_path),
              (std::vector<std::string>{"clips/a (2).mov", "cache:t/b.mov", "clips/c.mov"}));
}

// A pack is a file from elsewhere: a link, a path out of its folders or an oversized text
// refuses the whole pack before anything is written; references inside its show that reach
// elsewhere are cleared and reported, never read; its room password is dropped.
TEST(TravelPackImport, HostilePacksWriteNothingAndHostileReferencesAreCleared) {
    struct Case {
        std::string label;
        std::vector<std::pair<std::string, std::string>> extra;
        std::vector<std::string> links;
        std::string error;
    };
    const std::string big(40u << 20, ' ');
    const std::vector<Case> cases{
        {"link", {{"media/evil", "/etc/passwd"}}, {"media/evil"},
         "This pack has an entry that isn't a plain file (media/evil), so nothing was unpacked."},
        {"climbing", {{"media/../x", "x"}}, {}, "This pack has a file outside its own folders (media/../x), so nothing was unpacked."},
        {"absolute", {{"/tmp/x", "x"}}, {}, "This pack has a file outside its own folders (/tmp/x), so nothing was unpacked."},
    };
    for (const auto& c : cases) {
        Folders f;
        auto entries = sample_entries();
        for (const auto& e : c.extra) entries.push_back(e);
        auto result = f.unpack(test_support::make_pack_with_links(f.root.path() / "p.zip", entries, c.links));
        ASSERT_FALSE(result) << c.label;
        EXPECT_EQ(result.error(), c.error) << c.label;
        EXPECT_FALSE(fs::exists(f.shows) || fs::exists(f.media) || fs::exists(f.cache)) << c.label;
    }
    {
        Folders f;
        auto result = f.unpack(make_pack(f.root.path() / "big.zip", {{"pack.json", manifest}, {"show.json", big}}));
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error(), "The pack is damaged (show.json is larger than 32 MiB).");
        EXPECT_FALSE(fs::exists(f.shows));
    }

    Folders f;
    auto text = show_with_refs("Gig", {"/etc/hostname", "cache:../../x", "../up.mov", "fine.mov"});
    auto record = show_format::from_json(text);
    record->room_password = "from elsewhere";
    auto result = f.unpack(make_pack(f.root.path() / "p.zip", {{"pack.json", manifest},
                                                                 {"show.json", *record->to_json()},
                                                                 {"media/fine.mov", "ok"}}));
    ASSERT_TRUE(result) << result.error();
    EXPECT_EQ(result->missing,
              (std::vector<std::string>{"gone.mov", "/etc/hostname", "cache:../../x", "../up.mov"}));
    EXPECT_EQ(stored_refs(result->show_path), (std::vector<std::string>{"", "", "", "fine.mov"}));
    EXPECT_FALSE(show_format::load(result->show_path)->room_password);
}

// A link already inside the cache folder can't carry a packed file out of it.
TEST(TravelPackImport, ALinkedFolderInTheCacheIsNotFollowed) {
    Folders f;
    const auto outside = f.root.path() / "outside";
    fs::create_directories(outside);
    fs::create_directories(f.cache);
    fs::create_directory_symlink(outside, f.cache / "thumbs");
    auto result = f.unpack(make_pack(f.root.path() / "p.zip", sample_entries()));
    ASSERT_FALSE(result);
    EXPECT_TRUE(result.error().starts_with("Couldn't create " + (f.cache / "thumbs").string())) << result.error();
    EXPECT_TRUE(fs::is_empty(outside));
    EXPECT_FALSE(fs::exists(f.shows / "Sunday Service.json")) << "the show is written last";
}
