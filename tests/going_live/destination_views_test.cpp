// What Preflight's streaming sections say, worked out without drawing: the summary line's rules,
// a site's key cells and tile, the unfold rule, the upload against the streams' needs and the
// stream health rows, and which page addresses may be opened.
#include "app/desk_hooks/destination_views.h"
#include "app/desk_hooks/stream_health_rows.h"
#include "app/ui/open_link.h"
#include "destinations/platforms.h"
#include "platform/credentials.h"

#include <gtest/gtest.h>

namespace {

using show::Destination;
using show::StreamPlatform;

// Sets both shapes and the server outright, so no case depends on a platform's defaults. A server
// of spaces is passed on as it is.
Destination site(const char* name, StreamPlatform platform, bool landscape, bool portrait, const char* server = "rtmp://x/app") {
    auto d = destinations::new_destination(platform);
    d.name = name;
    d.server = server;
    d.landscape = landscape;
    d.portrait = portrait;
    return d;
}

// Fills the cache the way stored keys appear in it: masked text under the name key_name gives for
// the id and shape. A name that isn't in the cache means no key, so a test leaves a key out by not
// listing it.
app::KeyCache keys_of(std::initializer_list<std::pair<const Destination*, bool>> keys) {
    app::KeyCache cache;
    for (const auto& [d, portrait] : keys) cache[destinations::key_name(d->id, portrait)] = "••••••••";
    return cache;
}

}  // namespace

TEST(DestinationsSummary, TheFirstRuleThatAppliesSpeaks) {
    auto a = site("A", StreamPlatform::YouTube, true, false);
    auto b = site("B", StreamPlatform::Twitch, false, true);
    auto no_server = site("NoServer", StreamPlatform::Custom, true, false, "  ");
    auto no_key = site("NoKey", StreamPlatform::Kick, true, false);
    auto a2 = site("A2", StreamPlatform::Facebook, true, false);
    // A copy keeps b's id, so the portrait key cached for b serves extra and other_extra too.
    // Without that, both would stop at the missing-key rule before their extra is looked at.
    auto extra = b;
    extra.stream_extra = " ?bandwidthtest=true ";
    auto other_extra = b;
    other_extra.stream_extra = "&x=1";
    // no_key is left out on purpose, while no_server has its key, so each of them fails just one
    // rule.
    const auto keys = keys_of({{&a, false}, {&b, true}, {&no_server, false}, {&a2, false}});
    // A service type, no server and a key that is set; the tooltip spells out all three.
    const app::ObsStreamService obs{"rtmp_custom", std::nullopt, true};
    struct Case {
        bool editable;
        std::vector<Destination> selected;
        std::optional<app::ObsStreamService> service;
        std::string text;
        std::optional<std::string> tooltip;
        app::SummaryIcon icon;
    } cases[] = {
        {false, {a}, std::nullopt, "Editing disabled while streaming.", std::nullopt, app::SummaryIcon::Quiet},
        {true, {}, std::nullopt, "None selected: Start Stream uses OBS's own settings",
         "OBS's own settings haven't been read yet.\nOr click a site, then tick Selected for this show.",
         app::SummaryIcon::Quiet},
        {true, {}, obs, "None selected: Start Stream uses OBS's own settings",
         "OBS's own settings: rtmp_custom · no server · a key set\nOr click a site, then tick Selected for this show.",
         app::SummaryIcon::Quiet},
        // A blank server is told before a missing key, and the first failing site is named.
        {true, {a, no_server, no_key}, obs, "NoServer has no server", "Click it to add it.", app::SummaryIcon::Warning},
        {true, {no_key, no_server}, obs, "NoKey has no ▭ key", "Click it to add it.", app::SummaryIcon::Warning},
        // Extras of either shape count.
        {true, {a, extra}, obs, "B is a private test: viewers won't see it",
         "Its Extra is added to the key when streaming. Clear it for a real show.", app::SummaryIcon::Warning},
        {true, {a, other_extra}, obs, "B adds \"&x=1\" to its key",
         "Its Extra is added to the key when streaming. Clear it for a real show.", app::SummaryIcon::Warning},
        {true, {b}, obs, "Nothing selected sends ▭ landscape",
         "Start Stream needs a ▭ site; the portrait follows it once it's live.", app::SummaryIcon::Warning},
        {true, {a}, obs, "Start Stream goes to ▭ A", std::nullopt, app::SummaryIcon::Good},
        {true, {a, b}, obs, "Start Stream goes to ▭ A · ▯ B",
         "The portrait starts once the landscape is live, after its site's wait (Setup).", app::SummaryIcon::Good},
        {true, {a, a2}, obs, "Start Stream goes to ▭ A, A2",
         "Sites of one shape share one encode and get the same picture and bitrate; each costs its own upload. The "
         "first carries the others: they stop when it stops.",
         app::SummaryIcon::Good},
    };
    // The rules run from locked editing, through nothing selected, a missing server or key, an
    // extra and no landscape site, to the good line. Sites are checked in list order: {no_key,
    // no_server} names NoKey, although the other order of failures within one site puts the server
    // first. Each later case passes all the rules before its own.
    for (const auto& c : cases) {
        const auto line = app::destinations_summary(c.editable, c.selected, keys, c.service);
        EXPECT_EQ(line.text, c.text);
        EXPECT_EQ(line.tooltip, c.tooltip) << c.text;
        EXPECT_EQ(line.icon, c.icon) << c.text;
    }
}

TEST(DestinationsList, AShapesKeyStatusIsOffMissingOrTheStoredStatusInItsColour) {
    const auto both = site("Both", StreamPlatform::Custom, true, true);
    const auto landscape_only = site("Wide", StreamPlatform::Custom, true, false);
    // The key cached for landscape_only is its portrait one, the shape it doesn't send. That must
    // neither show on the portrait cell nor stand in for the landscape key.
    app::KeyCache cache = keys_of({{&both, false}, {&landscape_only, true}});
    // A portrait key stored under the bare id is the landscape key, not the portrait one.
    cache[destinations::key_name(both.id, false)] = "set";
    // Plain numbers that are easy to tell apart: 1 for a stored key, 2 for a missing one, 3 for a
    // shape that is off.
    const app::KeyStatusColours colours{1, 2, 3};
    struct Case {
        const Destination* d;
        // 0 is landscape and 1 is portrait.
        std::uint8_t shape;
        app::KeyCell want;
    } cases[] = {
        {&both, 0, {"set", 1}},
        {&both, 1, {"⚠ no key", 2}},
        {&landscape_only, 1, {"off", 3}},  // whatever key is stored for it
        {&landscape_only, 0, {"⚠ no key", 2}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(app::destination_key_status(*c.d, c.shape, cache, colours), c.want) << c.d->name << " " << int(c.shape);
}

TEST(DestinationsList, KeyCellsTilesAndTheFoldOfTheOtherSites) {
    // Left as new_destination makes it. The checks below rely on a new Custom site having
    // landscape ticked and portrait not.
    auto custom = destinations::new_destination(StreamPlatform::Custom);
    auto youtube = site("My channel", StreamPlatform::YouTube, true, false);
    youtube.portrait = false;
    const std::vector<Destination> list{custom, youtube};
    // A portrait key that exists doesn't make up for the landscape key that doesn't.
    const auto cache = keys_of({{&youtube, true}});

    // A row is looked up either by a destination's id or by platform. The platform form serves
    // sites with no record yet, which still get a row that says "not set up".
    const auto made = app::destination_key_cells(custom.id, list, cache);
    // The cells are optional, so this has to stop the test before they are read.
    ASSERT_TRUE(made);
    EXPECT_EQ(made->landscape.text, "⚠ no key");
    EXPECT_EQ(made->portrait.text, "off");
    const auto twitch = app::destination_key_cells(StreamPlatform::Twitch, list, cache);
    ASSERT_TRUE(twitch);
    EXPECT_EQ(twitch->name, "Twitch");
    EXPECT_EQ(twitch->landscape.text, "not set up");
    EXPECT_FALSE(twitch->set_up);
    EXPECT_FALSE(app::destination_key_cells(korvane::Uuid::new_v4(), list, cache)) << "a removed destination has no row";

    EXPECT_EQ(app::tile_facts(youtube.id, list, cache, false)->tooltip, "My channel: no key yet");
    // A key the keyring couldn't read is named on the tile as on the key row.
    const app::UnreadKeys locked{{destinations::key_name(youtube.id, false), std::string(credentials::keyring_locked_text)}};
    EXPECT_EQ(app::tile_facts(youtube.id, list, cache, false, locked)->tooltip, "My channel: ⚠ keyring locked");
    // Text other than the keyring's locked message becomes "didn't answer"; the error itself isn't
    // shown on the tile.
    const app::UnreadKeys unanswered{{destinations::key_name(youtube.id, false), "no answer"}};
    EXPECT_EQ(app::tile_facts(youtube.id, list, cache, false, unanswered)->tooltip, "My channel: ⚠ keyring didn't answer");
    // "tested ready" needs both: this call has the landscape key in the cache and passes true for
    // the test.
    EXPECT_EQ(app::tile_facts(youtube.id, list, keys_of({{&youtube, false}}), true)->tooltip,
              "My channel · tested ready");
    EXPECT_EQ(app::tile_facts(StreamPlatform::Kick, list, cache, false)->tooltip, "Kick: not set up yet. Click to set it up.");
    EXPECT_EQ(app::dimmed_colour(app::platform_colour(StreamPlatform::YouTube)), 0x731616u);

    // The first argument is the user's own click, if there was one; the second says whether a site
    // is selected. With no click the other sites are unfolded while nothing is selected and folded
    // once something is.
    EXPECT_TRUE(app::other_sites_unfolded(std::nullopt, false));
    EXPECT_FALSE(app::other_sites_unfolded(std::nullopt, true));
    EXPECT_TRUE(app::other_sites_unfolded(true, true)) << "a click is kept whatever is selected";
    // Five rows get 132, less than the limit of 200 that 40 rows run into. With the flag true,
    // five rows already reach 200.
    EXPECT_EQ(app::destinations_list_height(5, false), 132.0f);
    EXPECT_EQ(app::destinations_list_height(5, true), 200.0f);
    EXPECT_EQ(app::destinations_list_height(40, false), 200.0f);
}

TEST(StreamHealth, TheUploadAgainstWhatTheStreamsNeed) {
    struct Case {
        double mbps;
        std::string_view words;
        std::uint32_t colour;
    } cases[] = {{10, "room to spare", 0x5ac85a}, {6, "close to the limit", 0xe6a028}, {5.5, "won't stream steadily", 0xdc5050}};
    // The need is 5000 kbps each time, so the shares of the upload are 0.5, about 0.83 and about
    // 0.91. The limits between the three verdicts lie somewhere between those shares.
    for (const auto& c : cases) {
        const auto verdict = app::upload_verdict(5000, c.mbps);
        EXPECT_EQ(verdict.words, c.words) << c.mbps;
        EXPECT_EQ(verdict.colour, c.colour) << c.mbps;
    }
    // Need over upload, with kbps turned into Mbps first: 5 / 10.
    EXPECT_DOUBLE_EQ(app::upload_verdict(5000, 10).ratio, 0.5);

    // No site is selected and no bitrate is known. The figure is then an assumed one, and the text
    // has to say so.
    const auto own = app::stream_needs({}, 0, 0, 6000);
    EXPECT_EQ(app::needs_text(own), "≈6.2 Mbps (OBS's bitrate not read yet) for OBS's own stream");
    const auto both = site("Both", StreamPlatform::YouTube, true, true);
    const auto two = app::stream_needs({both}, 4500, 160, 3000);
    // Audio is counted once per stream: 4500 + 160 for landscape and 3000 + 160 for portrait make
    // 7820 kbps, shown as 7.8 Mbps. One site with both shapes is two streams.
    EXPECT_EQ(two.kbps, 4660u + 3160u);
    EXPECT_EQ(app::needs_text(two), "≈7.8 Mbps for 2 streams");
}

TEST(StreamHealth, OneRowPerSiteAndShape) {
    auto both = site("Both", StreamPlatform::YouTube, true, true);
    auto second = site("Second", StreamPlatform::Twitch, true, false);
    second.stream_extra = "?bandwidthtest=true";
    auto failed = site("Failed", StreamPlatform::Kick, true, false);
    app::StreamHealthFacts facts;
    facts.video_kbps = 6000;
    facts.portrait_kbps = 4500;

    // With no site selected there is still one row, for the stream that OBS sends by its own
    // settings.
    auto rows = app::stream_health_rows(facts);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].site, "OBS's own stream");
    EXPECT_EQ(rows[0].status.kind, app::DestinationStatusKind::Ready);
    EXPECT_EQ(rows[0].bitrate, "6000 kbps");

    facts.selected = {both, second, failed};
    // Left out are the portrait key of "Both" and the landscape key of "Failed", which makes rows
    // 1 and 3 the ones without a key.
    facts.cache = keys_of({{&both, false}, {&second, false}});
    rows = app::stream_health_rows(facts);
    // Three sites give four rows, in the order selected: Both ▭, Both ▯, Second, Failed. The
    // checks below use these indexes.
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_FALSE(rows[0].portrait);
    EXPECT_TRUE(rows[1].portrait) << "a site with both shapes: landscape first";
    EXPECT_EQ(rows[1].status.kind, app::DestinationStatusKind::NoKey);
    EXPECT_EQ(rows[1].bitrate, "4500 kbps");
    EXPECT_EQ(rows[2].site, "Second (private test)");
    EXPECT_EQ(rows[3].status.kind, app::DestinationStatusKind::NoKey);

    facts.streaming = true;
    // 7,500,000 bytes times 8 over 10 s is 6000 kbps, the rate expected in the first row.
    facts.bytes = 7'500'000;
    facts.duration_secs = 10;
    facts.skipped_frames = 3;
    facts.total_frames = 300;
    facts.congestion = 0.25;
    facts.portrait_streaming = true;
    app::SiteOutput sending;
    // A site's output is found by this exact text, made from the destination's id and its shape,
    // so the test has to build it the same way.
    sending.id = "site-" + second.id.to_string() + "-wide";
    // Measured from facts.now and not from the clock, so the rate is exact: 2,500,000 bytes times
    // 8 over 5 s is 4000 kbps.
    sending.started_at = facts.now - std::chrono::seconds(5);
    sending.status = app::OutputState{true, false, 2'500'000, 1, 150, std::nullopt};
    app::SiteOutput gone;
    gone.id = "site-" + failed.id.to_string() + "-wide";
    gone.started_at = facts.now;
    // Inactive, with a message that is there but empty. That gives "the site couldn't be reached"
    // further down, where a text would have been available to show instead.
    gone.status = app::OutputState{false, false, 0, 0, 0, std::string()};
    facts.site_outputs = {sending, gone};
    rows = app::stream_health_rows(facts);
    EXPECT_EQ(rows[0].status.kind, app::DestinationStatusKind::Connected) << "the first landscape row is OBS's stream";
    EXPECT_EQ(rows[0].bitrate, "≈6000 kbps");
    EXPECT_EQ(rows[0].dropped, "3 / 300");
    EXPECT_EQ(rows[0].status_extra, "Congestion 25%.");
    // The same row said NoKey before streaming. Once the portrait is streaming, the state of its
    // output takes the place of the key check.
    EXPECT_EQ(rows[1].status.kind, app::DestinationStatusKind::Connecting) << "the portrait output hasn't answered";
    EXPECT_EQ(rows[2].status.kind, app::DestinationStatusKind::Connected) << "a later site shows its own output";
    EXPECT_EQ(rows[2].bitrate, "≈4000 kbps");
    EXPECT_EQ(rows[2].dropped, "1 / 150");
    // This site has no key in the cache either, but its output has answered, and that answer
    // decides the status.
    EXPECT_EQ(rows[3].status.kind, app::DestinationStatusKind::NotSending);
    EXPECT_EQ(rows[3].status.text, "the site couldn't be reached");
}

TEST(SitePages, OnlyWebAddressesAreOpened) {
    // The scheme is matched whatever its case, and a port, path or query may follow the host.
    for (const char* good : {"https://studio.youtube.com", "http://127.0.0.1:8080/page", "HTTPS://Example.com/x?y=1"})
        EXPECT_TRUE(app::openable_web_address(good)) << good;
    for (const char* bad : {"file:///etc/passwd", "javascript:alert(1)", "--app=evil", "https://", "https:///path",
                            "https://a b.com", "https://a.com/\nx", "ftp://a.com", "", "studio.youtube.com"})
        EXPECT_FALSE(app::openable_web_address(bad)) << bad;
}
