// The rules a stream to a destination follows: its ingest address, the key texts sent live and
// in a test, its label and page, and older one-shape records merged into current ones.
#include "destinations/merge_shapes.h"
#include "destinations/platforms.h"
#include "destinations/rules.h"
#include "json/json.h"
#include "platform/files.h"
#include "settings/settings_file.h"
#include "show_records/destination.h"
#include "support/memory_keyring.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

using show::Destination;
using show::StreamPlatform;
using show::StreamShape;

namespace {

// Starts from the platform's defaults. An empty server keeps the default address, while one made
// of spaces is not empty and replaces it, which the blank-server case relies on. The extra text is
// set every time, so leaving it out clears it.
Destination site(StreamPlatform platform, std::string server = "", std::optional<std::string> extra = std::nullopt) {
    auto d = destinations::new_destination(platform);
    if (!server.empty()) d.server = std::move(server);
    d.stream_extra = std::move(extra);
    return d;
}

}  // namespace

TEST(DestinationRules, IngestServerAddsKicksApplicationOnlyToABareKickAddress) {
    struct Case {
        std::string server;
        std::string expected;
    };
    // Spaces around the address go first, then trailing slashes, and "/app" is added only if no
    // path is left: both "/app" and "/other" stay as they are. A port doesn't count as a path. The
    // host has to end in the Kick domain, so "live-video.net.example.com" gets nothing added.
    const std::vector<Case> cases = {
        {"  rtmps://abc.global-contribute.live-video.net:443  ", "rtmps://abc.global-contribute.live-video.net:443/app"},
        {"rtmps://abc.global-contribute.live-video.net/", "rtmps://abc.global-contribute.live-video.net/app"},
        {"rtmps://abc.global-contribute.live-video.net//", "rtmps://abc.global-contribute.live-video.net/app"},
        {" rtmps://abc.global-contribute.live-video.net/app ", "rtmps://abc.global-contribute.live-video.net/app"},
        {"rtmps://abc.global-contribute.live-video.net/other", "rtmps://abc.global-contribute.live-video.net/other"},
        {"rtmp://live-video.net.example.com", "rtmp://live-video.net.example.com"},
        {"rtmp://127.0.0.1:1935", "rtmp://127.0.0.1:1935"},
        {"  srt://host:9000  ", "srt://host:9000"},
        {"   ", ""},
    };
    // Each destination here is Custom, so it is the address and not the chosen platform that
    // brings in the application name.
    for (const auto& c : cases) EXPECT_EQ(destinations::ingest_server(site(StreamPlatform::Custom, c.server)), c.expected) << c.server;
}

TEST(DestinationRules, KeyTextsAndLabels) {
    // The extra is trimmed before it is appended, and a blank one adds nothing. A key that already
    // carries the extra is returned unchanged, so "k?a=1" doesn't become "k?a=1?a=1".
    EXPECT_EQ(destinations::key_with_extra(site(StreamPlatform::Custom, "x", "   "), "k"), "k");
    EXPECT_EQ(destinations::key_with_extra(site(StreamPlatform::Custom, "x", " ?a=1 "), "k"), "k?a=1");
    EXPECT_EQ(destinations::key_with_extra(site(StreamPlatform::Custom, "x", " ?a=1 "), "k?a=1"), "k?a=1");
    EXPECT_EQ(destinations::key_with_extra(site(StreamPlatform::Custom, "x"), "k"), "k");

    // Takes just the extra, since the label is the name plus a note on what the extra does to the
    // key. The bandwidth test gets its own wording; other text reads "key + extra", and a blank
    // one adds no note.
    auto named = [](std::optional<std::string> extra) {
        auto d = site(StreamPlatform::Twitch, "", std::move(extra));
        d.name = "Main";
        return destinations::stream_label(d);
    };
    EXPECT_EQ(named("  ?bandwidthtest=true "), "Main (private test)");
    EXPECT_EQ(named("?x=1"), "Main (key + extra)");
    EXPECT_EQ(named(" "), "Main");

    // Twitch gets the bandwidth flag by its platform, once even if the key already has it;
    // YouTube's key goes out as it is.
    EXPECT_EQ(destinations::test_key(site(StreamPlatform::Twitch), "k"), "k?bandwidthtest=true");
    EXPECT_EQ(destinations::test_key(site(StreamPlatform::Twitch), "k?bandwidthtest=true"), "k?bandwidthtest=true");
    EXPECT_EQ(destinations::test_key(site(StreamPlatform::YouTube), "k"), "k");
    auto tested = site(StreamPlatform::Kick);
    // An explicit test mode brings the flag to a platform other than Twitch.
    tested.test_mode = show::TestMode::BandwidthTest;
    EXPECT_EQ(destinations::test_key(tested, "k"), "k?bandwidthtest=true");
    // A test never adds the extra text.
    EXPECT_EQ(destinations::test_key(site(StreamPlatform::YouTube, "", "?x=1"), "k"), "k");
}

TEST(DestinationRules, PagesDelaysAndKeyNames) {
    auto custom = site(StreamPlatform::Custom);
    // A page of spaces counts as none, and Custom has no page of its own to fall back on, hence
    // nullopt.
    custom.page_url = "  ";
    EXPECT_EQ(destinations::page_to_open(custom), std::nullopt);
    EXPECT_EQ(destinations::page_to_open(site(StreamPlatform::Kick)), "https://kick.com/dashboard/stream");
    auto own = site(StreamPlatform::YouTube);
    own.page_url = " https://example.com/x ";
    // The destination's own page wins over the platform's and comes back untrimmed, spaces
    // included, so a caller must not expect a tidied address.
    EXPECT_EQ(destinations::page_to_open(own), " https://example.com/x ");

    EXPECT_EQ(destinations::portrait_delay_s(site(StreamPlatform::YouTube)), 5u);
    EXPECT_EQ(destinations::portrait_delay_s(site(StreamPlatform::Twitch)), 0u);

    // The id is parsed from capitals and written in lower case, so one destination has one key
    // name however its id was typed. The landscape key uses the bare id; the portrait key adds
    // ":portrait".
    auto id = *korvane::Uuid::parse("0F0E0D0C-0B0A-4908-8706-050403020100");
    EXPECT_EQ(destinations::key_name(id, false), "0f0e0d0c-0b0a-4908-8706-050403020100");
    EXPECT_EQ(destinations::key_name(id, true), "0f0e0d0c-0b0a-4908-8706-050403020100:portrait");
}

TEST(DestinationRules, SetUpNeedsAServerAShapeAndEveryShapesKey) {
    auto d = site(StreamPlatform::Custom, "rtmp://h/live");
    d.landscape = d.portrait = true;
    // is_set_up asks through a callback whether a key name has a stored key, so no keyring is
    // needed. These two answer yes to every name, or to every name but the portrait ones.
    auto both = [&](const std::string&) { return true; };
    auto landscape_only = [&](const std::string& name) { return !name.ends_with(":portrait"); };
    EXPECT_TRUE(destinations::is_set_up(d, both));
    EXPECT_FALSE(destinations::is_set_up(d, landscape_only));
    // A shape that isn't ticked needs no key, so the missing portrait key no longer matters.
    d.portrait = false;
    EXPECT_TRUE(destinations::is_set_up(d, landscape_only));
    d.landscape = false;
    EXPECT_FALSE(destinations::is_set_up(d, both)) << "neither shape ticked";
    d.landscape = true;
    // Spaces count as no server, even with the shape ticked and every key there.
    d.server = "  ";
    EXPECT_FALSE(destinations::is_set_up(d, both));
}

TEST(DestinationRecord, OlderShapeKeysAreReadAndNeverWritten) {
    // An older record names a single shape and has no landscape or portrait flags. Reading must
    // accept that and keep the shape, because merge_shapes works from it.
    auto read = json::from_text<Destination>(
        R"({"id":"0f0e0d0c-0b0a-4908-8706-050403020100","name":"Old","platform":"Custom","server":"rtmp://h/a","shape":"Portrait"})");
    ASSERT_TRUE(read) << read.error();
    EXPECT_EQ(read->shape, StreamShape::Portrait);
    auto written = json::to_value(*read);
    EXPECT_FALSE(written.contains("shape"));
    EXPECT_FALSE(written.contains("enabled"));
    // The exact count also catches an extra key that the two checks above don't name; a newly
    // saved field means raising it.
    EXPECT_EQ(written.size(), 11u);
}

TEST(MergeShapes, TwoOlderYouTubeRecordsBecomeOneWithBothShapes) {
    // Neither record sets the landscape or portrait flags itself; shape is what marks a record as
    // older and says which flag it turns into.
    auto first = site(StreamPlatform::YouTube);
    first.name = "YT wide";
    first.shape = StreamShape::Landscape;
    auto second = site(StreamPlatform::YouTube);
    second.shape = StreamShape::Portrait;
    second.enabled = true;
    auto merged = destinations::merge_shapes({first, second});
    ASSERT_EQ(merged.destinations.size(), 1u);
    const auto& m = merged.destinations[0];
    EXPECT_EQ(m.id, first.id);
    // The platform's name replaces "YT wide", which would describe just one of the two shapes the
    // record now has.
    EXPECT_EQ(m.name, "YouTube");
    EXPECT_TRUE(m.landscape);
    EXPECT_TRUE(m.portrait);
    EXPECT_FALSE(m.shape);
    // The first record's landscape key is already under its id; the second's key moves.
    ASSERT_EQ(merged.renames.size(), 1u);
    // An older record has its key under its bare id whatever its shape. The second's portrait key
    // therefore moves from the second id to the first id with ":portrait", or the merged record
    // would not find it.
    EXPECT_EQ(merged.renames[0], (destinations::KeyRename{second.id.to_string(), destinations::key_name(first.id, true)}));
}

TEST(MergeShapes, OlderCustomRecordsKeepTheirNameAndIdAndCurrentOnesStay) {
    auto old = site(StreamPlatform::Custom, "rtmp://h/live");
    old.name = "My server";
    old.shape = StreamShape::Portrait;
    auto old_off = site(StreamPlatform::Custom, "rtmp://h2/live");
    old_off.shape = StreamShape::Landscape;
    // Switched off in the old form. It stays in the list as the third record, but with neither
    // shape ticked.
    old_off.enabled = false;
    auto current = site(StreamPlatform::Twitch);
    auto merged = destinations::merge_shapes({current, old, old_off});
    ASSERT_EQ(merged.destinations.size(), 3u);
    // Compared as a whole: a record without an older shape passes through unchanged and keeps its
    // place.
    EXPECT_EQ(merged.destinations[0], current);
    const auto& m = merged.destinations[1];
    EXPECT_EQ(m.name, "My server");
    EXPECT_EQ(m.id, old.id);
    EXPECT_FALSE(m.landscape);
    EXPECT_TRUE(m.portrait);
    EXPECT_FALSE(merged.destinations[2].landscape);
    EXPECT_FALSE(merged.destinations[2].portrait);
    // Only the portrait key changes its name; a landscape key stays under the id.
    ASSERT_EQ(merged.renames.size(), 1u);
    EXPECT_EQ(merged.renames[0].to, destinations::key_name(old.id, true));
}

TEST(MergeShapes, NothingOlderChangesNothing) {
    // Two records of the same platform, but neither has an older shape, so they are not joined.
    std::vector<Destination> list = {site(StreamPlatform::YouTube), site(StreamPlatform::YouTube)};
    auto merged = destinations::merge_shapes(list);
    EXPECT_EQ(merged.destinations, list);
    EXPECT_TRUE(merged.renames.empty());
}

TEST(DestinationRecord, AnUnreadableRecordKeepsTheSettingsFileAside) {
    test_support::TempDir folder;
    const auto file = folder.path() / "settings.json";
    // The record has no "server", which is enough to make it unreadable.
    const std::string text =
        R"({"destinations":[{"id":"0f0e0d0c-0b0a-4908-8706-050403020100","name":"No server","platform":"Custom"}]})";
    test_support::write_file(file, text);
    test_support::MemoryKeyring keyring;
    settings::SettingsFile settings_file(file, keyring);
    auto loaded = settings_file.load();
    EXPECT_TRUE(loaded.destinations.empty());
    // load() gave no destinations, so what is saved now lacks the record. The copy set aside is
    // what still holds it.
    settings_file.save(loaded);
    std::vector<std::filesystem::path> kept;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
        if (entry.path().filename().string().starts_with("settings.json.unreadable-")) kept.push_back(entry.path());
    // Stops here unless there is exactly one copy, as the next line reads kept[0]. The search goes
    // by prefix because the rest of the name isn't fixed.
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(*files::read_text(kept[0]), text);
}

// A key too short to be told from ordinary words is warned of as it is typed; a blank one (Save
// is off) and one as long as a site's are not.
TEST(DestinationRules, ShortKeysAreWarnedOfAtEntry) {
    // Spaces around the key are not counted, so "  k " is 1 character, and the wording follows the
    // number: "character" for 1, "characters" for 7.
    EXPECT_EQ(destinations::short_key_warning("  k "),
              "A short key (1 character): the keys streaming sites hand out are far longer, so check it was pasted "
              "whole. Korvane hides a key this short in its messages only where it stands on its own.");
    EXPECT_NE(destinations::short_key_warning("test123")->find("(7 characters)"), std::string::npos);
    // "live_123" has 8 characters and stays quiet, while "test123" with 7 is warned of, so the
    // limit lies between them.
    for (const char* quiet : {"", "   ", "live_123", "9f8e7d6c-5b4a-3210-aaaa-bbbbccccdddd"})
        EXPECT_EQ(destinations::short_key_warning(quiet), std::nullopt) << quiet;
}
