// The App's media library state on its own: listings and measuring passes taken in, renames with
// their Bulk Media counterpart, and moves to the Trash reported file by file.
#include "app/desk_hooks/library_text_files.h"
#include "app/library/media_library.h"
#include "app/ui/labels.h"
#include "diagnostics/log.h"
#include "library/media_index.h"
#include "support/media_fixtures.h"
#include "support/temp_dir.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <functional>
#include <thread>

namespace {

namespace fs = std::filesystem;
using test_support::TempDir;
using test_support::write_file;

struct Said {
    std::vector<std::pair<std::string, bool>> lines;
    app::MediaLibrary::Status status() {
        return [this](const std::string& text, bool error) { lines.emplace_back(text, error); };
    }
};

// Runs the intake while `busy` holds, a minute at most.
void intake_while(app::MediaLibrary& library, const std::function<bool()>& busy) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (busy() && std::chrono::steady_clock::now() < until) {
        library.intake(std::chrono::steady_clock::now());
        if (busy()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// Runs the intake until listing and measuring of the show's folder are done.
void settle(app::MediaLibrary& library) {
    intake_while(library, [&] { return library.busy(); });
    ASSERT_FALSE(library.busy());
}

// A show folder of a half-second tone and a text file, listed and measured.
void tone_and_notes(app::MediaLibrary& library, const TempDir& media) {
    library_test::make_sound(media / "tone.wav", 0.5);
    write_file(media / "notes.txt", "words");
    library.rescan_show(media.path());
    settle(library);
}

TEST(MediaLibrary, UnchangedFilesAreMeasuredOnce) {
    TempDir media;
    Said said;
    app::MediaLibrary library(said.status());
    tone_and_notes(library, media);
    EXPECT_EQ(library.files_sent_to_measure, 2u);
    ASSERT_TRUE(fs::exists(media / ".korvane-media-info.json"));

    app::MediaLibrary again(said.status());
    again.rescan_show(media.path());
    settle(again);
    EXPECT_EQ(again.files_sent_to_measure, 0u) << "their entries are current";
    write_file(media / "notes.txt", "more words");
    again.rescan_show(media.path());
    settle(again);
    EXPECT_EQ(again.files_sent_to_measure, 1u) << "only the changed file";

    // A file that can't be measured gets an entry saying why, and is not measured again.
    write_file(media / "broken.mp4", "not a video");
    again.rescan_show(media.path());
    settle(again);
    const auto* broken = again.show.info.get(media / "broken.mp4");
    ASSERT_NE(broken, nullptr);
    EXPECT_TRUE(broken->unreadable);
    EXPECT_EQ(broken->measured_by, 3u);
    const auto before = again.files_sent_to_measure;
    again.rescan_show(media.path());
    settle(again);
    EXPECT_EQ(again.files_sent_to_measure, before);
}

// The details of one shown file, read ahead of any pass: once while it is being read, not for a
// file the cache knows as it is, nor for a picture or a file outside both folders; the answer
// lands in its folder's cache and is saved.
TEST(MediaLibrary, AShownFilesDetailsAreReadOnceOnTheirOwn) {
    TempDir media, elsewhere;
    library_test::make_sound(elsewhere / "other.wav", 0.5);
    Said said;
    app::MediaLibrary library(said.status());
    tone_and_notes(library, media);
    ASSERT_NE(library.show.info.get(media / "tone.wav"), nullptr);

    for (const auto& path : {media / "tone.wav", media / "notes.txt", elsewhere / "other.wav", media / "gone.wav"}) {
        library.read_details(path);
        EXPECT_FALSE(library.reading_details()) << path << ": known as it is, not a sound, or not listed";
    }

    library.show.info.remove(media / "tone.wav");
    library.read_details(media / "tone.wav");
    EXPECT_TRUE(library.reading_details());
    library.read_details(media / "tone.wav");  // asked again while it is read: no second reader
    intake_while(library, [&] { return library.reading_details(); });
    ASSERT_FALSE(library.reading_details());
    const auto* info = library.show.info.get(media / "tone.wav");
    ASSERT_NE(info, nullptr);
    EXPECT_FALSE(info->unreadable);
    ASSERT_TRUE(info->duration);
    EXPECT_NEAR(*info->duration, 0.5, 0.05);
    EXPECT_EQ(library.files_sent_to_measure, 2u) << "no measuring pass ran for it";
    app::MediaLibrary reloaded(said.status());
    reloaded.rescan_show(media.path());
    settle(reloaded);
    EXPECT_EQ(reloaded.files_sent_to_measure, 0u) << "the answer was saved with the folder's cache";
}

TEST(MediaLibrary, RenamesNameTheBulkTwinOnce) {
    TempDir show, bulk;
    write_file(show / "clip.mp4", "same");
    write_file(bulk / "Clip.MP4", "same");
    write_file(show / "other.mp4", "o");
    write_file(bulk / "other.mp4", "o");
    Said said;
    app::MediaLibrary library(said.status());
    library.rescan_bulk(bulk.path());
    library.rescan_show(show.path());
    while (library.show.worker || library.bulk.worker) library.intake(std::chrono::steady_clock::now());
    auto shown = [](const fs::path& folder) { return folder.string(); };

    library.bulk.index.set_name(bulk / "other.mp4", "Bulk's own");
    auto renamed = library.rename(show / "clip.mp4", " Opening ", shown);
    ASSERT_TRUE(renamed);
    EXPECT_EQ(renamed->old_name, "clip");
    EXPECT_EQ(renamed->new_name, "Opening");
    EXPECT_EQ(library.bulk.index.name_of(bulk / "Clip.MP4"), "Opening");
    EXPECT_EQ(test_support::read_file(bulk / ".korvane-media-index.json"), "{\n  \"Clip.MP4\": \"Opening\",\n  \"other.mp4\": \"Bulk's own\"\n}");

    library.rename(show / "other.mp4", "Show's", shown);
    EXPECT_EQ(library.bulk.index.name_of(bulk / "other.mp4"), "Bulk's own") << "an existing name is left alone";
    library.rename(show / "clip.mp4", "  ", shown);
    EXPECT_EQ(library.bulk.index.name_of(bulk / "Clip.MP4"), "Opening") << "a blank name doesn't reach Bulk Media";
    EXPECT_FALSE(library.rename(show / "clip.mp4", "clip", shown)) << "the shown name didn't change";

    EXPECT_FALSE(library.rename("/elsewhere/Downloads/x.mp4", "X", shown));
    ASSERT_FALSE(said.lines.empty());
    EXPECT_EQ(said.lines.back(),
              (std::pair<std::string, bool>{"Couldn't rename x.mp4: names are kept for files in this show's media folder "
                                            "and in Bulk Media, and this one is in /elsewhere/Downloads.",
                                            true}));
}

TEST(MediaLibrary, TrashReportsEachFailureAndTheCount) {
    TempDir show, data;
    test_support::ScopedEnv trash("XDG_DATA_HOME", data.path().string());
    write_file(show / "a.mp4", "a");
    write_file(show / "c.mp4", "c");
    Said said;
    app::MediaLibrary library(said.status());
    library.rescan_show(show.path());
    while (library.show.worker) library.intake(std::chrono::steady_clock::now());
    library.tab.ticked = {show / "a.mp4", show / "c.mp4"};

    library.move_to_trash({show / "a.mp4", show / "b.mp4", show / "c.mp4"});
    ASSERT_EQ(said.lines.size(), 2u);
    EXPECT_TRUE(said.lines[0].first.starts_with("Couldn't move \"b.mp4\" to the Trash: ")) << said.lines[0].first;
    EXPECT_TRUE(said.lines[0].second);
    EXPECT_EQ(said.lines[1], (std::pair<std::string, bool>{"Moved 2 files to the Trash.", false}));
    EXPECT_TRUE(library.show.listing.empty());
    EXPECT_TRUE(library.tab.ticked.empty());

    said.lines.clear();
    library.move_to_trash({show / "gone.mp4"});
    ASSERT_EQ(said.lines.size(), 1u) << "no summary when nothing moved";
}

}  // namespace

namespace {

// Measurements that arrived but weren't taken in yet are saved when a rescan stops the pass.
TEST(MediaLibrary, StoppingAPassSavesWhatItMeasured) {
    TempDir media;
    library_test::make_sound(media / "tone.wav", 0.5);
    Said said;
    app::MediaLibrary library(said.status());
    library.rescan_show(media.path());
    // The listing only: the measuring pass runs, its answers wait in the channel.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (library.show.worker && std::chrono::steady_clock::now() < until) {
        library.intake(std::chrono::steady_clock::now() - std::chrono::hours(1));
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    while (library.show.measuring && !library.show.measuring->finished->load() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_TRUE(library.show.measuring) << "the pass is still held";
    TempDir other;
    library.rescan_show(other.path());  // another show's folder
    ASSERT_TRUE(fs::exists(media / ".korvane-media-info.json"));
    EXPECT_NE(test_support::read_file(media / ".korvane-media-info.json").find("tone.wav"), std::string::npos);
}

// A bad file is kept once, however often it is loaded.
TEST(MediaLibrary, ABadFileIsKeptOnce) {
    TempDir dir;
    write_file(dir / "index.json", "{ not json");
    write_file(dir / "index.json.bad-20200101-000000", "{ not json");
    const auto kept = library::keep_bad_file(dir / "index.json");
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->filename(), "index.json.bad-20200101-000000");
    std::size_t copies = 0;
    for (const auto& entry : fs::directory_iterator(dir.path())) copies += entry.path().filename().string().starts_with("index.json.bad-");
    EXPECT_EQ(copies, 1u);
    // Other bytes are another bad file: it gets its own copy.
    write_file(dir / "index.json", "{ other");
    const auto other = library::keep_bad_file(dir / "index.json");
    ASSERT_TRUE(other);
    EXPECT_NE(other->filename(), "index.json.bad-20200101-000000");
}

// The Text tab's list: only text files, in the Library's order, by the names the indexes give.
TEST(MediaLibrary, TextFilesComeWithTheirDisplayNames) {
    Said said;
    app::MediaLibrary library(said.status());
    library.show.index.root = "/show/media";
    library.bulk.index.root = "/bulk";
    library.show.index.set_name("/show/media/opening.txt", "Opening words");
    library.bulk.index.set_name("/bulk/credits.TXT", "Rolling credits");
    std::vector<library_table::LibraryItem> items(4);
    items[0].path = "/show/media/opening.txt";
    items[1].path = "/show/media/poster.png";
    items[2].path = "/show/media/song_two.txt";
    items[3].path = "/bulk/credits.TXT";
    std::vector<std::pair<std::string, std::string>> want{{"/show/media/opening.txt", "Opening words"},
                                                          {"/show/media/song_two.txt",
                                                           app::name_from_file_stem("/show/media/song_two.txt")},
                                                          {"/bulk/credits.TXT", "Rolling credits"}};
    EXPECT_EQ(app::library_text_files(library, items), want);
}

}  // namespace

namespace {

std::size_t count_of(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
    return n;
}

// The intake of one measuring pass on a clock of its own: saves at most every 3 s and once at
// the end, a failure stored as unreadable and logged once, a file of another folder dropped.
TEST(MediaMeasurements, SavedEveryThreeSecondsAndOnceAtTheEnd) {
    TempDir media;
    library::MediaInfoCache cache = library::MediaInfoCache::load(media.path());
    const auto t0 = std::chrono::steady_clock::time_point{} + std::chrono::hours(1);
    std::optional<app::MeasuringPass> slot = app::MeasuringPass{
        std::make_shared<Channel<app::Measurement>>(), std::make_shared<std::atomic<bool>>(false),
        std::make_shared<std::atomic<bool>>(false), 3, t0, 0};
    const fs::path file = media / ".korvane-media-info.json";
    auto measured = [&](const char* name) {
        library::FileInfo info;
        info.size = 10;
        info.duration = 2.5;
        slot->results->send({media / name, 10, 0, info});
    };

    measured("one.wav");
    app::take_media_measurements(slot, cache, t0 + std::chrono::seconds(1));
    EXPECT_TRUE(cache.get(media / "one.wav"));
    EXPECT_FALSE(fs::exists(file)) << "not within 3 s of the pass's start";
    app::take_media_measurements(slot, cache, t0 + std::chrono::milliseconds(3100));
    ASSERT_TRUE(fs::exists(file));
    measured("two.wav");
    app::take_media_measurements(slot, cache, t0 + std::chrono::seconds(5));
    EXPECT_EQ(test_support::read_file(file).find("two.wav"), std::string::npos) << "the next save is 3 s later";
    EXPECT_EQ(slot->taken, 2u);

    slot->results->send({media / "unique-broken-take.mp4", 7, 0, korvane::fail("no streams")});
    slot->results->send({fs::path("/elsewhere/other.wav"), 7, 0, library::FileInfo{}});
    slot->finished->store(true);
    app::take_media_measurements(slot, cache, t0 + std::chrono::milliseconds(5100));
    EXPECT_FALSE(slot) << "a finished pass leaves the slot";
    const auto text = test_support::read_file(file);
    EXPECT_NE(text.find("two.wav"), std::string::npos) << "saved at the end whatever the clock";
    const auto* broken = cache.get(media / "unique-broken-take.mp4");
    ASSERT_TRUE(broken);
    EXPECT_EQ(broken->unreadable, std::optional<std::string>("no streams"));
    EXPECT_EQ(broken->size, 7u);
    EXPECT_FALSE(cache.get("/elsewhere/other.wav"));
    EXPECT_EQ(count_of(diagnostics::recent_log(50), "Couldn't measure " + (media / "unique-broken-take.mp4").string()), 1u);
    app::take_media_measurements(slot, cache, t0 + std::chrono::seconds(9));  // an empty slot: nothing
}

// A Bulk Media folder is measured after its listing as the show's folder is, and its bad file
// is kept marked unreadable in its own folder's file.
TEST(MediaMeasurements, BulkMediaIsMeasuredToo) {
    TempDir bulk;
    library_test::make_sound(bulk / "bed.wav", 0.5);
    write_file(bulk / "bulk-broken.mp4", "not a video");
    Said said;
    app::MediaLibrary library(said.status());
    library.rescan_bulk(bulk.path());
    intake_while(library, [&] { return library.bulk.worker || library.bulk.measuring; });
    ASSERT_FALSE(library.bulk.measuring);
    EXPECT_EQ(library.files_sent_to_measure, 2u);
    const auto text = test_support::read_file(bulk / ".korvane-media-info.json");
    EXPECT_NE(text.find("bulk-broken.mp4"), std::string::npos);
    EXPECT_NE(text.find("unreadable"), std::string::npos);
    EXPECT_EQ(count_of(diagnostics::recent_log(50), "Couldn't measure " + (bulk / "bulk-broken.mp4").string()), 1u);
}

TEST(MediaLibrary, AProbeBatchStopsBeforeItsNextItemOnceReplacedOrUnheard) {
    const std::vector<app::ProbeItem> items{{"/m/a.wav", media::MediaKind::Audio, 1, 0},
                                            {"/m/b.wav", media::MediaKind::Audio, 2, 0},
                                            {"/m/c.wav", media::MediaKind::Audio, 3, 0}};
    std::atomic<bool> cancel{false};
    std::vector<fs::path> probed;
    auto probe = [&](const app::ProbeItem& item) -> korvane::Result<library::FileInfo> {
        probed.push_back(item.path);
        if (item.path == "/m/b.wav") cancel = true;  // a newer batch takes the slot meanwhile
        return library::FileInfo{};
    };
    auto channel = std::make_shared<Channel<app::Measurement>>();
    app::run_probe_batch(items, cancel, Sender<app::Measurement>(channel), probe);
    EXPECT_EQ(probed, (std::vector<fs::path>{"/m/a.wav", "/m/b.wav"}));
    const auto sent = channel->drain();
    ASSERT_EQ(sent.size(), 2u) << "what it measured was sent";
    EXPECT_EQ(sent[1].path, "/m/b.wav");
    EXPECT_EQ(sent[1].size, std::optional<std::uint64_t>(2));

    // Nobody receives: it stops at the first send.
    cancel = false;
    probed.clear();
    Sender<app::Measurement> unheard(std::make_shared<Channel<app::Measurement>>());
    app::run_probe_batch(items, cancel, unheard, probe);
    EXPECT_EQ(probed.size(), 1u);
}

TEST(MediaLibrary, ANewPassForTheListCancelsTheOneInItsSlot) {
    TempDir media;
    for (const char* name : {"a.wav", "b.wav", "c.wav"}) library_test::make_sound(media / name, 0.2);
    Said said;
    app::MediaLibrary library(said.status());
    library.rescan_show(media.path());
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!library.show.measuring && std::chrono::steady_clock::now() < until) {
        library.intake(std::chrono::steady_clock::now() - std::chrono::hours(1));
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(library.show.measuring);
    const auto first = library.show.measuring->cancel;
    write_file(media / "d.txt", "new");
    library.rescan_show(media.path());
    EXPECT_TRUE(first->load()) << "the pass in the slot was asked to stop";
    settle(library);
    EXPECT_NE(library.show.info.get(media / "d.txt"), nullptr);
    for (const char* name : {"a.wav", "b.wav", "c.wav"}) EXPECT_NE(library.show.info.get(media / name), nullptr) << name;
}

}  // namespace

namespace {

// A folder of new pictures: a frame reads at most eight headers and the rest over the next
// frames; rows built while some were unread are built again; a header read once is kept.
TEST(MediaLibrary, PictureHeadersAreReadEightAFrame) {
    TempDir media;
    auto file = [&](int i) { return media / fmt::format("p{:02}.png", i); };
    for (int i = 0; i < 20; ++i) library_test::make_picture(file(i), 40 + 2 * i, 30);
    Said said;
    app::MediaLibrary library(said.status());
    library.rescan_show(media.path());
    settle(library);
    ASSERT_EQ(library.show.listing.size(), 20u);

    library.start_frame_header_budget();
    library.refresh_rows({}, 0, nullptr);
    EXPECT_TRUE(library.picture_sizes_pending()) << "twelve pictures wait for later frames";
    const std::size_t known_after[] = {16, 20, 20};
    for (const auto n : known_after) {
        library.start_frame_header_budget();
        std::size_t known = 0;
        for (int i = 0; i < 20; ++i) known += library.image_file_size(file(i)).has_value();
        EXPECT_EQ(known, n);
    }
    library.refresh_rows({}, 0, nullptr);
    EXPECT_FALSE(library.picture_sizes_pending());

    // Read once: a file gone since still answers what was read, and uses none of the budget.
    fs::remove(file(3));
    library.start_frame_header_budget();
    for (int round = 0; round < 3; ++round)
        for (int i = 0; i < 20; ++i) (void)library.image_file_size(file(i));
    EXPECT_EQ(library.image_file_size(file(3)), (std::pair<std::uint32_t, std::uint32_t>{46, 30}));
    library_test::make_picture(media / "new.png", 10, 10);
    EXPECT_EQ(library.image_file_size(media / "new.png"), (std::pair<std::uint32_t, std::uint32_t>{10, 10}));
}

}  // namespace

namespace {

// The trim chip's reason for the file once its check has come in (the first ask starts it).
std::optional<std::string> checked_trim_reason(app::MediaLibrary& library, const fs::path& file, bool sound) {
    (void)library.trim_reason(file, sound);
    intake_while(library, [&] { return library.checking_trims(); });
    EXPECT_FALSE(library.checking_trims());
    return library.trim_reason(file, sound);
}

}  // namespace

// Each file's trim check is kept, so the Trim chip can say why a file can't be trimmed; a file
// that changes (a recording OBS finishes writing) is checked again.
TEST(MediaLibrary, TrimChecksSayWhyAFileCannotBeTrimmed) {
    TempDir media;
    Said said;
    app::MediaLibrary library(said.status());
    library_test::make_clip(media / "clip.mp4", 64, 36, 0.5);
    library_test::make_with_ffmpeg({"-f", "lavfi", "-i", "testsrc=size=64x36:rate=10:duration=0.5", "-an"},
                                   media / "silent.mp4");
    write_file(media / "recording.mp4", "not yet an mp4");

    EXPECT_EQ(library.trim_reason(media / "clip.mp4", false), std::nullopt) << "unknown: trimmable";
    EXPECT_EQ(checked_trim_reason(library, media / "clip.mp4", false), std::nullopt);
    EXPECT_EQ(checked_trim_reason(library, media / "clip.mp4", true), std::nullopt);
    EXPECT_EQ(checked_trim_reason(library, media / "silent.mp4", false), std::nullopt) << "a video without sound";
    EXPECT_EQ(checked_trim_reason(library, media / "silent.mp4", true), "This file has no audio track to trim.");
    EXPECT_EQ(checked_trim_reason(library, media / "recording.mp4", false),
              "Still recording or not finalized — trim will be available once OBS finishes writing the file.")
        << "an MP4 without its index yet";
    write_file(media / "noise.wav", "not a sound");
    const auto unreadable = checked_trim_reason(library, media / "noise.wav", true);
    ASSERT_TRUE(unreadable);
    EXPECT_TRUE(unreadable->starts_with("Preview/trim not available for this format (")) << *unreadable;
    EXPECT_TRUE(unreadable->ends_with(") — OBS can still play it.")) << *unreadable;

    // The file written over with a real clip is checked again.
    fs::remove(media / "recording.mp4");
    library_test::make_clip(media / "recording.mp4", 64, 36, 0.5);
    EXPECT_EQ(checked_trim_reason(library, media / "recording.mp4", false), std::nullopt);
}
