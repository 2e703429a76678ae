// Preflight's "📡 Streaming" tab on frames of the real App: the show's selection and where it is
// kept, the destinations section with its summary and the details panel's Setup and Show views,
// keys saved and removed through a keyring that may refuse, and the stream health list.
#include "app/onboarding/onboarding_desk.h"
#include "fakes.h"
#include "app/going_live/going_live_desk.h"
#include "app/main_windows/main_windows_desk.h"

#include "app/keyring_jobs.h"

#include "app/onboarding/onboarding.h"
#include "app/onboarding/preflight_rules.h"
#include "destinations/key_store.h"
#include "destinations/platforms.h"
#include "destinations/site_icon.h"
#include "diagnostics/log.h"
#include "graphics/png_file.h"
#include "obs/ui_event.h"
#include "support/http_serving.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <imgui.h>

#include <algorithm>
#include <atomic>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <thread>

namespace {

using namespace app_test;

// A keyring that can be told to refuse deleting.
struct StubbornKeyring : MemoryKeyring {
    bool refuse_remove = false;
    korvane::Result<void> remove(std::string_view account) override {
        if (refuse_remove) return korvane::fail(std::string("the keyring is locked"));
        return MemoryKeyring::remove(account);
    }
};

show::Destination custom_site(const char* name, const char* server = "rtmp://127.0.0.1/live") {
    auto d = destinations::new_destination(show::StreamPlatform::Custom);
    d.name = name;
    d.server = server;
    return d;
}

struct StreamingTabRig {
    Headless ui;
    StubbornKeyring stream_keyring;
    std::unique_ptr<destinations::KeyStore> keys;
    std::unique_ptr<Rig> rig;

    explicit StreamingTabRig(std::vector<show::Destination> list, std::vector<korvane::Uuid> selected = {}) {
        auto s = settings::AppSettings::record_default();
        s.local_network_asked = true;
        s.private_obs = false;
        s.stream_keys_in_keychain = true;
        s.destinations = std::move(list);
        s.last_destinations = std::move(selected);
        rig = std::make_unique<Rig>(s, std::vector<std::string>{}, std::nullopt, [this](app::Services& services) {
            keys = std::make_unique<destinations::KeyStore>(stream_keyring, std::filesystem::path("/nonexistent/keys.json"));
            services.stream_keys = keys.get();
        });
        rig->app->main_windows_desk().close_start_screen();
        ui.frame(*rig->app);
        rig->connect_now();
        ui.frame(*rig->app);
        rig->app->main_windows_desk().open_preflight();
        rig->app->onboarding_desk().turn_preflight_to(app::PreflightTab::Streaming);
        frame();
    }
    App& app() { return *rig->app; }
    // A key put on the keyring behind the App's back, once what the keyring was asked before has
    // answered: the App reads the keys again when asked next.
    void key_on_the_keyring(const korvane::Uuid& id, const std::string& key) {
        frame();
        app().keyring().settle(std::chrono::steady_clock::now() + std::chrono::seconds(10));
        stream_keyring.items[id.to_string()] = key;
        app().going_live_desk().forget_key_cache();
    }
    const app::GoingLive& live() { return rig->app->going_live_desk().going_live(); }
    // OBS's stream as its status report says, through the frame's event pump.
    void stream_reported(bool active) {
        obs::ui_event::StreamStatus status;
        status.active = active;
        rig->obs->news.push_back(app::obs_news::Event{status});
        frame();
    }
    void frame(std::set<std::string> press = {}) { ui.frame(*rig->app, std::move(press)); }
    void type(const std::string& field, const std::string& text) {
        ui.drawn.type = {{field, text}};
        frame();
        frame();
    }
    const app::ui::DrawnItem* item(const std::string& label, const std::string& kind = {}) { return ui.drawn.find(label, kind); }
    // An item of the details panel: the main window has a "Show" of its own above it.
    const app::ui::DrawnItem* panel_item(const std::string& label, const std::string& kind) {
        const auto& items = ui.drawn.items;
        auto at = std::find_if(items.begin(), items.end(), [](const auto& i) { return i.kind == "choice" && i.label == "Show"; });
        for (; at != items.end(); ++at)
            if (at->label == label && at->kind == kind) return &*at;
        return nullptr;
    }
    // The panel's own view switch.
    void switch_view(const char* view) { frame({std::string(view) + "##dest_view"}); }
    std::string last_status() { return app().status().history.empty() ? "" : app().status().history.back().text; }
};

}  // namespace

TEST(ShowDestinations, SelectionOrderAndWhereItIsKept) {
    auto a = custom_site("A"), b = custom_site("B");
    StreamingTabRig s({a, b}, {b.id});
    EXPECT_EQ(s.live().show_destinations, std::vector{b.id}) << "the run starts with the last selection";
    s.app().going_live_desk().set_in_show(a.id, true);
    s.app().going_live_desk().set_in_show(b.id, true);
    EXPECT_EQ(s.live().show_destinations, (std::vector{a.id, b.id})) << "selecting again moves it to the end";
    EXPECT_EQ(s.rig->settings_file.load().last_destinations, (std::vector{a.id, b.id}));
    s.app().going_live_desk().take_show_destinations({a.id, b.id, a.id});  // as a show file may carry it
    s.app().going_live_desk().set_in_show(a.id, false);
    EXPECT_EQ(s.live().show_destinations, std::vector{b.id}) << "deselecting removes every copy";

    // A tutorial run leaves the operator's own choice alone.
    ::setenv("KORVANE_TUTORIAL", (s.rig->folder.path() / "tour").c_str(), 1);
    const auto before = s.rig->settings_file.load();
    s.app().going_live_desk().set_in_show(a.id, true);
    ::unsetenv("KORVANE_TUTORIAL");
    EXPECT_EQ(s.live().show_destinations, (std::vector{b.id, a.id}));
    EXPECT_EQ(s.rig->settings_file.load(), before);
}

TEST(ShowDestinations, OtherSitesListPlatformsWithoutDestinationsInPlatformOrder) {
    auto yt = destinations::new_destination(show::StreamPlatform::YouTube);
    auto kick = destinations::new_destination(show::StreamPlatform::Kick);
    auto mine = custom_site("Mine");
    StreamingTabRig s({mine, kick, yt});
    const auto entries = s.app().going_live_desk().site_entries();
    EXPECT_TRUE(entries.selected.empty());
    const std::vector<app::SiteEntry> expected{yt.id, show::StreamPlatform::Twitch, show::StreamPlatform::Facebook, kick.id,
                                               mine.id};
    EXPECT_EQ(entries.others, expected);
}

TEST(StreamingTab, HoldsTheHealthListAndTheDestinationsWithNothingMissing) {
    StreamingTabRig s({});
    for (const char* label : {"Test upload", "+ Custom RTMP", "Stream Destinations", "Stream Health"})
        EXPECT_TRUE(s.item(label)) << label;
    for (const auto& label : s.ui.drawn.labels("text"))
        EXPECT_EQ(label.find("Preflight tab 📡 Streaming"), std::string::npos) << label;
    EXPECT_TRUE(s.item("None selected: Start Stream uses OBS's own settings"));
    EXPECT_TRUE(s.item("Click a site to see its details."));
    EXPECT_TRUE(s.item("OBS's own stream", "stream_row"));

    s.frame({"+ Custom RTMP"});
    s.frame();
    ASSERT_EQ(s.app().settings().destinations.size(), 1u);
    const auto made = s.app().settings().destinations[0];
    EXPECT_EQ(made.name, "Custom RTMP");
    EXPECT_EQ(s.live().selected_destination, made.id);
    EXPECT_TRUE(s.live().destination_setup_view);
    EXPECT_TRUE(s.item("Server", "field"));
    EXPECT_EQ(s.item("Custom RTMP", "tile")->value, "set up") << "listed among the other sites, unfolded";
    EXPECT_EQ(s.rig->settings_file.load().destinations.size(), 1u);
}

TEST(StreamingTab, AKeySavedInTheSetupViewAndTheSiteSelectedForTheShow) {
    auto site = custom_site("Local");
    StreamingTabRig s({site});
    s.frame({"Local"});
    s.frame();
    EXPECT_TRUE(s.live().destination_setup_view) << "no key yet: Setup";
    s.frame({"Add key"});
    s.frame();
    s.type("Paste the key", "  secret-123 ");
    s.frame({"Save"});
    s.frame();
    EXPECT_EQ(s.stream_keyring.items[site.id.to_string()], "secret-123");
    EXPECT_EQ(s.last_status(), "Stream key saved.");
    for (const auto& item : s.ui.drawn.items) EXPECT_EQ(item.value.find("secret-123"), std::string::npos) << item.label;

    s.switch_view("Show");
    s.frame();
    s.frame({"Selected for this show"});
    s.frame();
    EXPECT_EQ(s.live().show_destinations, std::vector{site.id});
    EXPECT_EQ(s.rig->settings_file.load().last_destinations, std::vector{site.id});
    EXPECT_TRUE(s.item("Start Stream goes to ▭ Local"));
    const auto* row = s.item("Local", "stream_row");
    ASSERT_TRUE(row);
    EXPECT_NE(row->value.find("ready"), std::string::npos) << row->value;
}

// A key as short as "k" is warned of under the field as it is typed and when it is saved; it is
// kept all the same (a receiver of one's own may take any key).
TEST(StreamingTab, AShortKeyIsWarnedOfInTheKeyField) {
    auto site = custom_site("Local");
    StreamingTabRig s({site});
    s.frame({"Local"});
    s.frame();
    s.frame({"Add key"});
    s.frame();
    s.type("Paste the key", "k");
    s.frame();
    s.frame();
    const std::string warning =
        "A short key (1 character): the keys streaming sites hand out are far longer, so check it was pasted whole. "
        "Korvane hides a key this short in its messages only where it stands on its own.";
    EXPECT_TRUE(s.ui.drawn.find("⚠ " + warning, "text"));
    s.frame({"Save"});
    s.frame();
    EXPECT_EQ(s.stream_keyring.items[site.id.to_string()], "k");
    EXPECT_EQ(s.last_status(), "Stream key saved. " + warning);
}

TEST(StreamingTab, RemoveForGoodWaitsUntilTheKeyringLetsGoOfTheKeys) {
    auto site = custom_site("Gone");
    StreamingTabRig s({site}, {site.id});
    s.key_on_the_keyring(site.id, "old-key");
    s.app().going_live_desk().select_destination(site.id, true);
    s.switch_view("Setup");
    ASSERT_TRUE(s.live().destination_setup_view);
    s.frame();
    s.frame({"Remove…"});
    s.frame();
    s.stream_keyring.refuse_remove = true;
    s.frame({"Remove permanently"});
    s.frame();
    EXPECT_NE(s.last_status().find("Couldn't remove its keys: the keyring is locked"), std::string::npos) << s.last_status();
    ASSERT_EQ(s.app().settings().destinations.size(), 1u) << "the record stays while its key does";
    EXPECT_EQ(s.rig->settings_file.load().destinations_to_remove, std::vector{site.id});
    EXPECT_TRUE(s.live().show_destinations.empty());

    s.frame();  // the keyring pass asked after the refusal, refused again
    s.stream_keyring.refuse_remove = false;
    s.app().going_live_desk().forget_key_cache();  // the next keyring pass: asked in one frame, answered in the next
    s.frame();
    s.frame();
    EXPECT_TRUE(s.app().settings().destinations.empty());
    EXPECT_TRUE(s.stream_keyring.items.empty());
    const auto kept = s.rig->settings_file.load();
    EXPECT_TRUE(kept.destinations.empty());
    EXPECT_TRUE(kept.destinations_to_remove.empty());
    EXPECT_TRUE(s.item("Click a site to see its details."));
}

TEST(StreamingTab, WhileLiveOnlyTheViewSwitchKeyDisplayAndChoicesStayUsable) {
    auto site = custom_site("Live site");
    StreamingTabRig s({site}, {site.id});
    // A key lent to a test is masked in every text for the rest of the run: one like a real key,
    // so that it masks nothing else.
    s.key_on_the_keyring(site.id, "live_7f3kq92x");
    s.app().going_live_desk().select_destination(site.id, true);
    s.switch_view("Setup");
    ASSERT_TRUE(s.live().destination_setup_view);
    s.stream_reported(true);
    ASSERT_TRUE(s.live().stream_active);
    s.frame();
    s.frame();
    EXPECT_TRUE(s.item("Editing disabled while streaming."));
    EXPECT_FALSE(s.item("+ Custom RTMP")->enabled);
    for (const char* label : {"Server", "Page", "Extra", "Name"}) EXPECT_FALSE(s.item(label, "field")->enabled) << label;
    EXPECT_FALSE(s.item("▭ Landscape", "checkbox")->enabled);
    EXPECT_FALSE(s.item("Change")->enabled);
    EXPECT_FALSE(s.item("Remove…")->enabled);
    ASSERT_TRUE(s.panel_item("Show", "button")) << "the key's own Show";
    EXPECT_TRUE(s.panel_item("Show", "button")->enabled);
    EXPECT_TRUE(s.item("Setup", "choice")->enabled);
    s.switch_view("Show");
    s.frame();
    ASSERT_FALSE(s.live().destination_setup_view);
    ASSERT_TRUE(s.item("Selected for this show", "checkbox"));
    EXPECT_FALSE(s.item("Selected for this show", "checkbox")->enabled);
    ASSERT_TRUE(s.item("Test this site"));
    EXPECT_EQ(s.item("Test this site")->hover, "Not while streaming");
}

TEST(StreamingTab, ASiteThatShowsTestsToItsAudienceAsksFirstAndPagesMustBeWebAddresses) {
    auto site = custom_site("Audience");
    site.page_url = "file:///etc/passwd";
    StreamingTabRig s({site});
    s.key_on_the_keyring(site.id, "live_7f3kq92x");
    s.frame();  // the keys read again: asked in one frame, answered in the next
    s.frame();
    s.app().going_live_desk().select_destination(site.id, true);
    s.frame();
    ASSERT_FALSE(s.live().destination_setup_view);
    s.frame({"Open its page ↗"});
    s.frame();
    EXPECT_EQ(s.last_status(), "That page address can't be opened: it must start with http:// or https://.");

    s.frame({"Test this site"});
    s.frame();
    EXPECT_FALSE(s.live().destination_test) << "it sends for real: the warning first";
    EXPECT_TRUE(s.item("⚠ Audience shows the test to its audience"));
    s.stream_reported(true);
    s.frame({"Send it"});
    s.frame();
    EXPECT_EQ(s.last_status(), "Not while streaming: the test would use the same keys.");
    EXPECT_FALSE(s.live().destination_test);
    s.stream_reported(false);
    s.frame({"Test this site"});
    s.frame({"Send it"});
    s.frame();
    ASSERT_TRUE(s.live().destination_test);
    EXPECT_EQ(s.live().destination_test->streams.size(), 1u);
    EXPECT_EQ(s.live().destination_test->streams[0].kbps, 6000u) << "no video bitrate reported";
    EXPECT_TRUE(s.item("Stop test"));
}

namespace {

// A site's web page on 127.0.0.1 with one icon link, counting how often the page is asked for.
class IconSite {
public:
    IconSite() {
        std::vector<std::uint8_t> rgba(32 * 32 * 4, 255);
        const auto png = *png_file::encode_rgba(32, 32, rgba);
        icon_.assign(png.begin(), png.end());
        server_.Get("/", [this](const httplib::Request&, httplib::Response& res) {
            ++pages_;
            res.set_content("<link rel=\"icon\" href=\"/logo.png\">", "text/html");
        });
        server_.Get("/logo.png", [this](const httplib::Request&, httplib::Response& res) { res.set_content(icon_, "image/png"); });
        server_.set_keep_alive_max_count(1);
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = test_support::serve_in_background(server_);
    }
    ~IconSite() {
        server_.stop();
        thread_.join();
    }
    std::string page() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }
    std::atomic<int> pages_{0};

private:
    httplib::Server server_;
    std::string icon_;
    int port_ = 0;
    std::thread thread_;
};

}  // namespace

namespace {

// The widths at which the last frame drew `texture`, smallest first.
std::vector<float> icon_sizes_drawn(void* texture) {
    std::vector<float> widths;
    const ImDrawData* data = ImGui::GetDrawData();
    for (int l = 0; data && l < data->CmdListsCount; ++l) {
        const ImDrawList* list = data->CmdLists[l];
        for (const auto& cmd : list->CmdBuffer) {
            if (cmd.TextureId != texture || cmd.UserCallback) continue;
            for (unsigned i = 0; i + 6 <= cmd.ElemCount; i += 6) {
                float lo = FLT_MAX, hi = -FLT_MAX;
                for (unsigned k = 0; k < 6; ++k) {
                    const float x = list->VtxBuffer[cmd.VtxOffset + list->IdxBuffer[cmd.IdxOffset + i + k]].pos.x;
                    lo = std::min(lo, x);
                    hi = std::max(hi, x);
                }
                widths.push_back(std::round(hi - lo));
            }
        }
    }
    std::sort(widths.begin(), widths.end());
    return widths;
}

}  // namespace

// Opening a site's page fetches its icon once; the list, the tiles and the panel draw it, and a
// new page address forgets it.
TEST(StreamingTab, OpeningTheSitePageFetchesItsIconOnceAndANewPageForgetsIt) {
    test_support::IsolatedHome home;
    IconSite web;
    auto site = custom_site("Icons");
    site.page_url = web.page();
    StreamingTabRig s({site});
    s.app().edit_settings().director_browser = "/bin/true";  // the "browser" the page opens in
    s.key_on_the_keyring(site.id, "live_7f3kq92x");  // set up: it opens in the Show view
    s.frame();  // the keys read again: asked in one frame, answered in the next
    s.frame();
    s.app().going_live_desk().select_destination(site.id, true);
    s.frame();
    s.frame();
    ASSERT_FALSE(s.live().destination_setup_view);
    EXPECT_TRUE(s.live().site_icons.contains(site.id)) << "looked at in the first frame";
    EXPECT_FALSE(s.app().going_live_desk().site_icon(site.id)) << "no icon file yet";
    s.frame({"Open its page ↗"});
    s.frame({"Open its page ↗"});
    EXPECT_LE(s.live().site_icon_fetches.size(), 1u) << "one fetch while the first runs";
    ASSERT_TRUE(s.ui.frames_until(s.app(), [&] { return s.app().going_live_desk().site_icon(site.id) != nullptr; }, std::chrono::seconds(20)))
        << "pages asked " << web.pages_.load() << "; the log ends: " << diagnostics::recent_log(5);
    EXPECT_TRUE(s.live().site_icon_fetches.empty());
    EXPECT_EQ(web.pages_.load(), 1);
    const auto file = site_icon::icon_path(site.id);
    EXPECT_TRUE(std::filesystem::exists(file));
    // With the file there, opening the page again fetches nothing.
    s.frame({"Open its page ↗"});
    EXPECT_TRUE(s.live().site_icon_fetches.empty());
    // Selected for the show, the site gets a row in the health table, whose Site cell shows the
    // icon at 14 points (the tiles draw it at 16 and 18).
    void* icon = s.app().going_live_desk().site_icon(site.id);
    auto drawn_at_14 = [&] { return std::ranges::count(icon_sizes_drawn(icon), 14.0f); };
    EXPECT_EQ(drawn_at_14(), 0) << "not in the health table yet";
    s.frame({"Selected for this show"});
    s.frame();
    ASSERT_TRUE(s.item("Icons", "stream_row"));
    EXPECT_EQ(drawn_at_14(), 1) << "the health table's row; the tiles' own sizes are " << icon_sizes_drawn(icon).size();

    s.switch_view("Setup");
    s.frame();
    s.type("Page", "https://example.invalid/other");
    EXPECT_FALSE(std::filesystem::exists(file));
    s.frame();
    EXPECT_FALSE(s.app().going_live_desk().site_icon(site.id)) << "the dot again until the new page is opened";
}
