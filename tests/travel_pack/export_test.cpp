// Packing a show for travel and unpacking it again: the archive's layout (entry order, stored
// media, deflated texts, 1980 times, 0644 modes), the names files travel under, the show's
// references rewritten both ways, and a pack that fails or is cancelled leaving nothing behind.
#include "travel_pack/export.h"
#include "travel_pack/import.h"
#include "travel_pack/pack_names.h"
#include "travel_pack/pack_refs.h"

#include "show_format/show_format.h"
#include "show_records/project_file.h"
#include "show_records/travel_pack_manifest.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zip.h>

namespace fs = std::filesystem;

namespace {

show::ShotSpec shot(const std::string& name, show::SourceType kind, const std::string& ref) {
    show::ShotSpec s;
    s.name = name;
    s.source_type = kind;
    s.source_ref = ref;
    return s;
}

// One entry as read back from a pack. `mode` is the Unix mode already shifted down from the upper
// half of the external attributes, and `dos_date` is packed again as year since 1980, month and
// day.
struct ArchiveEntry {
    std::string name;
    zip_uint16_t method;
    zip_uint16_t dos_date;
    zip_uint32_t mode;
    std::string bytes;
};

// Reads the whole archive into memory in its stored order, which the layout test relies on when it
// picks entries by index. An archive that can't be opened gives an empty list.
std::vector<ArchiveEntry> read_archive(const fs::path& file) {
    int error = 0;
    zip_t* zip = zip_open(file.c_str(), ZIP_RDONLY, &error);
    if (!zip) return {};
    std::vector<ArchiveEntry> entries;
    for (zip_int64_t i = 0; i < zip_get_num_entries(zip, 0); ++i) {
        const auto index = static_cast<zip_uint64_t>(i);
        zip_stat_t st;
        zip_stat_index(zip, index, 0, &st);
        zip_uint8_t system = 0;
        zip_uint32_t attributes = 0;
        zip_file_get_external_attributes(zip, index, 0, &system, &attributes);
        // libzip gives the MS-DOS date as local time: back to MS-DOS form.
        ArchiveEntry entry{st.name, st.comp_method, 0, attributes >> 16, std::string(st.size, '\0')};
        // tm_year counts from 1900 and a DOS date from 1980, hence the 80; tm_mon starts at 0 and
        // a DOS month at 1. 1980-01-01 becomes (0 << 9) | (1 << 5) | 1 = 33.
        struct tm when {};
        localtime_r(&st.mtime, &when);
        entry.dos_date = static_cast<zip_uint16_t>(((when.tm_year - 80) << 9) | ((when.tm_mon + 1) << 5) | when.tm_mday);
        zip_file_t* f = zip_fopen_index(zip, index, 0);
        zip_fread(f, entry.bytes.data(), st.size);
        zip_fclose(f);
        entries.push_back(std::move(entry));
    }
    // Closes without writing anything back. Names and bytes were copied into `entries` by now, so
    // nothing returned points into the closed archive.
    zip_discard(zip);
    return entries;
}

// A show with each kind of reference the tests need: relative to the media folder, "cache:",
// absolute paths elsewhere, a missing file and a camera device. `root` must stay the first member,
// because the paths after it are initialised from it in declaration order.
struct PackRig {
    test_support::TempDir root;
    fs::path media = root.path() / "media" / "Gig";
    fs::path cache = root.path() / "cache";
    fs::path elsewhere = root.path() / "elsewhere";
    fs::path pack = root.path() / "out" / "Gig travel pack.zip";
    show_format::ShowFormat record;
    std::atomic<bool> cancel = false;

    PackRig() {
        test_support::write_file(media / "intro.png", "intro");
        test_support::write_file(media / "clips" / "cut.mov", "cut");
        test_support::write_file(media / "clips" / "source.mov", "source");
        test_support::write_file(cache / "trims" / "t.mov", "trim");
        // Two different files with one file name: both land in the same folder of the pack, so the
        // second has to be numbered.
        test_support::write_file(elsewhere / "a" / "clip.mov", "clip a");
        test_support::write_file(elsewhere / "b" / "clip.mov", "clip b");
        test_support::write_file(elsewhere / "song.mp3", "song");
        fs::create_directories(pack.parent_path());

        show::ProjectFile document;
        document.version = 1;
        document.layers.resize(2);
        auto cut = shot("Cut", show::SourceType::Video, "clips/cut.mov");
        // One shot with two files: the export must carry the original as well as the cut, and
        // lists it right after the cut.
        cut.original_source_ref = "clips/source.mov";
        auto song = shot("Song", show::SourceType::Audio, (elsewhere / "song.mp3").string());
        // The level names the file it was measured for, so this path has to be rewritten together
        // with source_ref or the two would no longer match.
        song.level = show::Level{-2.0f, -21.0f, (elsewhere / "song.mp3").string()};
        auto slides = shot("Slides", show::SourceType::SlideShow, "intro.png");
        // Both slides show files the first layer already uses, so they must add no entry, yet the
        // second still needs its reference rewritten.
        slides.slideshow.slides = {{"intro.png", 5}, {(elsewhere / "a" / "clip.mov").string(), 5}};
        document.layers[0].shots = {shot("Intro", show::SourceType::Image, "intro.png"), cut,
                                    shot("Trim", show::SourceType::Video, "cache:trims/t.mov"),
                                    shot("Clip A", show::SourceType::Video, (elsewhere / "a" / "clip.mov").string()),
                                    shot("Clip B", show::SourceType::Video, (elsewhere / "b" / "clip.mov").string())};
        // "gone.png" is never written to disk, and the camera's reference is a device path that
        // must be neither packed nor reported missing.
        document.layers[1].shots = {song, slides, shot("Gone", show::SourceType::Image, "gone.png"),
                                    shot("Cam", show::SourceType::Camera, "/dev/video0")};
        record.name = "Gig";
        record.room_password = "hunter2";
        record.content = document.to_value();
    }
    // Exports the rig's show to `pack` with `cancel` as the test left it. Each report is recorded
    // as "done/total file", such as "0/8 intro.png"; without a list the callback stays an empty
    // function, which export_pack has to accept.
    korvane::Result<travel_pack::PackSummary> run(std::vector<std::string>* progress = nullptr) {
        travel_pack::Progress report;
        if (progress)
            report = [progress](std::uint64_t done, std::uint64_t total, const std::string& file) {
                progress->push_back(std::to_string(done) + "/" + std::to_string(total) + " " + file);
            };
        return travel_pack::export_pack(record, media, cache, pack, "Korvane 1.1.17", report, cancel);
    }
};

}  // namespace

TEST(TravelPackExport, TheArchiveHoldsEachUsedFileOnceInFirstUseOrderThenItsTwoTexts) {
    PackRig rig;
    std::vector<std::string> progress;
    auto summary = rig.run(&progress);
    ASSERT_TRUE(summary) << summary.error();
    // Nine shots come down to seven files: intro, cut, source, trim, clip a, clip b and song. The
    // reused slides, the missing picture and the camera add none.
    EXPECT_EQ(summary->files, 7u);
    // Each file's content is its own short text, so the sum is the length of those texts joined: 5
    // + 3 + 6 + 4 + 6 + 6 + 4 = 34 bytes.
    EXPECT_EQ(summary->bytes, std::string("introcutsourcetrimclip aclip bsong").size());
    EXPECT_EQ(summary->missing, std::vector<std::string>{(rig.media / "gone.png").string()});
    EXPECT_FALSE(fs::exists(fs::path(rig.pack.string() + ".part")));
    // The count starts at 0, before the first file is done, and its total is one more than the
    // seven files: the closing report, 8/8, carries an empty name.
    EXPECT_EQ(progress.front(), "0/8 intro.png");
    EXPECT_EQ(progress.back(), "8/8 ");

    const auto entries = read_archive(rig.pack);
    std::vector<std::string> names;
    for (const auto& e : entries) names.push_back(e.name);
    // The order is that of the layers and their shots. Files in the media and cache folders keep
    // their relative paths, while those from elsewhere go under media/Imported/Gig; song.mp3 comes
    // last of the media because its shot is on the second layer.
    EXPECT_EQ(names, (std::vector<std::string>{"media/intro.png", "media/clips/cut.mov", "media/clips/source.mov",
                                               "cache/trims/t.mov", "media/Imported/Gig/clip.mov",
                                               "media/Imported/Gig/clip (2).mov", "media/Imported/Gig/song.mp3",
                                               "pack.json", "show.json"}));
    for (const auto& e : entries) {
        const bool text = e.name == "pack.json" || e.name == "show.json";
        EXPECT_EQ(e.method, text ? ZIP_CM_DEFLATE : ZIP_CM_STORE) << e.name;
        EXPECT_EQ(e.mode, S_IFREG | 0644u) << e.name;
        EXPECT_EQ(e.dos_date, (0 << 9) | (1 << 5) | 1) << e.name << ": 1980-01-01";
    }
    // The bytes show which clip got which name: the one used first keeps the plain name and the
    // later one gets the "(2)".
    EXPECT_EQ(entries[4].bytes, "clip a");
    EXPECT_EQ(entries[5].bytes, "clip b");

    // Entries 7 and 8 are pack.json and show.json, as the list of names above sets out.
    auto manifest = json::from_text<show::Manifest>(entries[7].bytes);
    ASSERT_TRUE(manifest);
    EXPECT_EQ(manifest->format, 1u);
    EXPECT_EQ(manifest->show, "Gig");
    EXPECT_EQ(manifest->created_by, "Korvane 1.1.17");
    EXPECT_EQ(manifest->missing, summary->missing);
    // Checked on the raw text, since parsing would hide the key order and the two-space indent.
    EXPECT_TRUE(entries[7].bytes.starts_with("{\n  \"format\": 1")) << entries[7].bytes;

    EXPECT_EQ(entries[8].bytes.find("hunter2"), std::string::npos) << "the room's password never travels";
    auto packed = show_format::from_json(entries[8].bytes);
    ASSERT_TRUE(packed);
    auto document = show::ProjectFile::from_value(*packed->content);
    ASSERT_TRUE(document);
    const auto& row0 = document->layers[0].shots;
    const auto& row1 = document->layers[1].shots;
    // References that were already relative or "cache:" come through unchanged; only those to
    // files from elsewhere take their new Imported/Gig names.
    EXPECT_EQ(row0[1].original_source_ref, std::optional<std::string>("clips/source.mov"));
    EXPECT_EQ(row0[2].source_ref, "cache:trims/t.mov");
    EXPECT_EQ(row0[3].source_ref, "Imported/Gig/clip.mov");
    EXPECT_EQ(row0[4].source_ref, "Imported/Gig/clip (2).mov");
    EXPECT_EQ(row1[0].source_ref, "Imported/Gig/song.mp3");
    EXPECT_EQ(row1[0].level->measured_for, "Imported/Gig/song.mp3") << "the level follows its file";
    EXPECT_EQ(row1[1].slideshow.slides[1].path, "Imported/Gig/clip.mov") << "one file, one name";
    EXPECT_EQ(row1[2].source_ref, "gone.png") << "a missing file keeps its reference";
    EXPECT_EQ(row1[3].source_ref, "/dev/video0") << "a camera's device is no file";
}

// What was packed unpacks on the other machine with every reference pointing at its file.
TEST(TravelPackExport, APackUnpacksWithEveryShotOnItsFile) {
    PackRig rig;
    ASSERT_TRUE(rig.run());
    test_support::TempDir there;
    std::atomic<bool> cancel = false;
    // The 0 asks for no spare room for recordings, so the result doesn't hang on how full the test
    // machine's disk is.
    auto unpacked = travel_pack::import(rig.pack, there.path() / "Shows", there.path() / "media",
                                        there.path() / "cache", 0, {}, cancel);
    ASSERT_TRUE(unpacked) << unpacked.error();
    EXPECT_EQ(unpacked->copied, 7u);
    // The list travels in the manifest, so it still names the path on the machine that packed the
    // show.
    EXPECT_EQ(unpacked->missing, std::vector<std::string>{(rig.media / "gone.png").string()});
    auto record = show_format::load(unpacked->show_path);
    ASSERT_TRUE(record);
    auto document = show::ProjectFile::from_value(*record->content);
    ASSERT_TRUE(document);
    const fs::path show_media = there.path() / "media" / "Gig";
    // Keyed by shot name; shots not listed are skipped. Trim is left out because its "cache:"
    // reference doesn't join onto the media folder, so its file is read separately after the loop.
    const std::map<std::string, std::string> expected{
        {"Intro", "intro"}, {"Cut", "cut"}, {"Clip A", "clip a"}, {"Clip B", "clip b"}, {"Song", "song"}};
    for (const auto& layer : document->layers) {
        for (const auto& s : layer.shots) {
            if (auto want = expected.find(s.name); want != expected.end()) {
                EXPECT_EQ(test_support::read_file(show_media / s.source_ref), want->second) << s.name;
            }
        }
    }
    EXPECT_EQ(test_support::read_file(there.path() / "cache" / "trims" / "t.mov"), "trim");
}

// Walks through the ways an export ends without a pack: cancelled before it starts, cancelled
// midway, no content, unreadable content, and a target that can't be created. The cancelled cases
// start with an older pack in place, which must survive.
TEST(TravelPackExport, AFailedOrCancelledPackLeavesNoPartFileAndTheOldPackInPlace) {
    PackRig rig;
    test_support::write_file(rig.pack, "older pack");
    rig.cancel = true;
    auto cancelled = rig.run();
    ASSERT_FALSE(cancelled);
    EXPECT_EQ(cancelled.error(), "Cancelled.");
    EXPECT_EQ(test_support::read_file(rig.pack), "older pack");
    EXPECT_FALSE(fs::exists(fs::path(rig.pack.string() + ".part")));

    // Cancelled while the archive is written, after the first file started.
    rig.cancel = false;
    std::vector<std::string> seen;
    // Sets the flag from inside the first report. A single name in `seen` then proves that the
    // export looks at the flag again before it reports another file.
    travel_pack::Progress stop_after_first = [&](std::uint64_t, std::uint64_t, const std::string& file) {
        seen.push_back(file);
        rig.cancel = true;
    };
    auto midway = travel_pack::export_pack(rig.record, rig.media, rig.cache, rig.pack, "K", stop_after_first, rig.cancel);
    ASSERT_FALSE(midway);
    EXPECT_EQ(midway.error(), "Cancelled.");
    EXPECT_EQ(seen.size(), 1u);
    EXPECT_EQ(test_support::read_file(rig.pack), "older pack");
    // Lists the whole folder instead of testing for one name, so a temporary file of any name
    // would be caught.
    for (const auto& entry : fs::directory_iterator(rig.pack.parent_path()))
        EXPECT_EQ(entry.path(), rig.pack) << "nothing else is left in the folder";

    // The callback above left the flag set, and the remaining cases need to fail for their own
    // reasons.
    rig.cancel = false;
    rig.record.content.reset();
    EXPECT_EQ(rig.run().error(), "This show has no shots to pack.");
    // Valid JSON of the wrong shape: `layers` is a number where a list belongs, so the parse here
    // succeeds and the export has to report the failure.
    rig.record.content = nlohmann::json::parse(R"({"layers": 3})");
    EXPECT_TRUE(rig.run().error().starts_with("The show's content couldn't be read (")) << rig.run().error();
    // An empty show is readable, which lets the export get as far as creating its file. The parent
    // folder doesn't exist and isn't made, and the error names the ".part" path because that is
    // the file opened first.
    rig.record.content = show::ProjectFile{}.to_value();
    const fs::path nowhere = rig.root.path() / "no such folder" / "x.zip";
    auto uncreatable = travel_pack::export_pack(rig.record, rig.media, rig.cache, nowhere, "K", {}, rig.cancel);
    EXPECT_TRUE(uncreatable.error().starts_with("Couldn't create " + nowhere.string() + ".part (")) << uncreatable.error();
}

TEST(TravelPackNames, ShowNamesBecomeFolderNames) {
    // Spaces and dots are trimmed from the ends and characters unfit for a file name become '-',
    // so "  My: Show?.  " gives "My- Show-"; a name with nothing left falls back to "Show". The
    // limit is 200 bytes: 199 x's and a two-byte "é" make 201, so the whole "é" goes and 199
    // remain.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"  My: Show?.  ", "My- Show-"},
        {". . .", "Show"},
        {"", "Show"},
        {"a/b\\c*d\"e<f>g|h", "a-b-c-d-e-f-g-h"},
        {"..", "Show"},
        {"Sunday Service", "Sunday Service"},
        {"tab\there", "tab-here"},
        {std::string(300, 'x'), std::string(200, 'x')},
        {std::string(199, 'x') + "é", std::string(199, 'x')},  // never cut inside a character
    };
    for (const auto& [name, folder] : cases) EXPECT_EQ(travel_pack::safe_folder_name(name), folder) << name;
    // The label is the last part of the path, or "file" when the path ends in a slash. A number
    // goes before the extension, or at the end when there is none.
    EXPECT_EQ(travel_pack::entry_label("media/clips/a.mov"), "a.mov");
    EXPECT_EQ(travel_pack::entry_label("media/"), "file");
    EXPECT_EQ(travel_pack::numbered_name("clip.mov", 2), "clip (2).mov");
    EXPECT_EQ(travel_pack::numbered_name("README", 3), "README (3)");
}

// References a pack can't carry are not turned into names the importer would refuse.
TEST(TravelPackNames, ReferencesThatWouldLeaveTheirFoldersAreNotPacked) {
    travel_pack::ExportContext context;
    context.media_folder = "/m/Gig";
    context.cache_folder = "/c";
    context.prefix = "Imported/Gig";
    // In turn: two that climb out of their folder, two with empty or "." parts to tidy, one with a
    // ':' in its name, and an absolute path whose last part, "..", can't serve as a name and
    // becomes "file".
    std::vector<std::string> refs{"../secret", "cache:../x", "a//b/./c.mov", "cache:t//x.mov", "odd:name.mov", "/x/.."};
    // Each reference is rewritten in place, while the context gathers the entries to pack and the
    // references it had to turn down.
    for (auto& ref : refs) travel_pack::pack_export_ref(context, ref);
    EXPECT_EQ(context.unusable, (std::vector<std::string>{"../secret", "cache:../x"}));
    EXPECT_EQ(refs[2], "a/b/c.mov");
    EXPECT_EQ(refs[3], "cache:t/x.mov");
    EXPECT_EQ(refs[4], "Imported/Gig/odd-name.mov") << "a ':' travels under the prefix";
    EXPECT_EQ(refs[5], "Imported/Gig/file");
    std::vector<std::string> entries;
    for (const auto& e : context.entries) entries.push_back(e.entry);
    // Six references give four entries, as the two unusable ones add none. "cache:" turns into the
    // folder cache/, and everything else goes below media/.
    EXPECT_EQ(entries, (std::vector<std::string>{"media/a/b/c.mov", "cache/t/x.mov", "media/Imported/Gig/odd-name.mov",
                                                 "media/Imported/Gig/file"}));
}
