// The App on a real OBS and a real keyring whose default collection is locked: a call into the
// keyring that needs it unlocked shows gcr's unlock prompt (on an X display of the test's own) and
// waits for it, as a desktop keyring does that wasn't unlocked at login. The frames go on meanwhile; the test then
// dismisses each prompt, and the App tells what became of the key and streams with it. The settings'
// credentials are saved beside the caller on the same keyring.
#include "app/onboarding/onboarding_desk.h"
#include "../app_obs/app_on_obs.h"
#include "app/going_live/going_live_desk.h"
#include "app/main_windows/main_windows_desk.h"
#include "app/keyring_jobs.h"
#include "app/onboarding/onboarding.h"
#include "app/texts.h"
#include "destinations/key_store.h"
#include "destinations/platforms.h"
#include "platform/credentials.h"
#include "platform/files.h"
#include "settings/settings_file.h"
#include "support/program_run.h"
#include "support/temp_dir.h"

#include <fmt/format.h>
#include <gio/gio.h>
#include <gtest/gtest.h>

#include <atomic>
#include <regex>
#include <thread>

namespace {

using namespace app_obs_test;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

std::string run(const std::vector<std::string>& argv, const std::string& display = {}) {
    std::map<std::string, std::optional<std::string>> env;
    if (!display.empty()) env["DISPLAY"] = display;
    auto ran = test_support::run_program(argv, env, 20s);
    return ran.out + ran.err;
}

std::vector<std::string> gdbus_call(const std::string& dest, const std::string& path, const std::string& method,
                                    const std::vector<std::string>& args) {
    std::vector<std::string> argv = {"gdbus", "call", "--session", "--dest", dest, "--object-path", path, "--method", method};
    argv.insert(argv.end(), args.begin(), args.end());
    return argv;
}

// Unlocks the session's default keyring with its password, without a prompt (the keyring
// daemon's own interface, as a login unlocks it): support/with-keyring's daemon took the password
// from its standard input, line end and all. Empty when done, else why not.
std::string unlock_default_keyring(const std::string& password) {
    GError* failure = nullptr;
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &failure);
    auto why = [&failure](const char* step) {
        std::string text = std::string(step) + ": " + (failure ? failure->message : "no reply");
        if (failure) g_error_free(failure);
        failure = nullptr;
        return text;
    };
    if (!bus) return why("no session bus");
    auto call = [&](const char* path, const char* interface, const char* method, GVariant* args, const char* type) {
        return g_dbus_connection_call_sync(bus, "org.freedesktop.secrets", path, interface, method, args,
                                           type ? G_VARIANT_TYPE(type) : nullptr, G_DBUS_CALL_FLAGS_NONE, 10000,
                                           nullptr, &failure);
    };
    std::string outcome;
    GVariant* alias = call("/org/freedesktop/secrets", "org.freedesktop.Secret.Service", "ReadAlias",
                           g_variant_new("(s)", "default"), "(o)");
    GVariant* opened = alias ? call("/org/freedesktop/secrets", "org.freedesktop.Secret.Service", "OpenSession",
                                    g_variant_new("(sv)", "plain", g_variant_new_string("")), "(vo)")
                             : nullptr;
    if (!alias) outcome = why("ReadAlias");
    else if (!opened) outcome = why("OpenSession");
    else {
        const char* collection = nullptr;
        g_variant_get(alias, "(&o)", &collection);
        GVariant* output = nullptr;
        const char* session = nullptr;
        g_variant_get(opened, "(v&o)", &output, &session);
        GVariant* secret = g_variant_new("(o@ay@ays)", session,
                                         g_variant_new_fixed_array(G_VARIANT_TYPE_BYTE, "", 0, 1),
                                         g_variant_new_fixed_array(G_VARIANT_TYPE_BYTE, password.data(), password.size(), 1),
                                         "text/plain");
        GVariant* done = call("/org/freedesktop/secrets", "org.gnome.keyring.InternalUnsupportedGuiltRiddenInterface",
                              "UnlockWithMasterPassword", g_variant_new("(o@(oayays))", collection, secret), nullptr);
        if (done) g_variant_unref(done);
        else outcome = why("UnlockWithMasterPassword");
        g_variant_unref(output);
    }
    if (opened) g_variant_unref(opened);
    if (alias) g_variant_unref(alias);
    g_object_unref(bus);
    return outcome;
}

// Stops a helper thread of the test and waits for it, however the test ends.
struct StopAndJoin {
    std::atomic<bool>& stopping;
    std::thread& thread;
    ~StopAndJoin() {
        stopping = true;
        thread.join();
    }
};

// The session's keyring with its default collection locked, and gcr's prompter showing its
// prompts on a display of the test's own.
struct LockedKeyring {
    test_support::Xvfb screen;

    LockedKeyring() {
        run(gdbus_call("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus.UpdateActivationEnvironment",
                       {"{'DISPLAY': '" + screen.display() + "'}"}));
        lock();
    }

    void lock() {
        const auto alias = run(gdbus_call("org.freedesktop.secrets", "/org/freedesktop/secrets",
                                          "org.freedesktop.Secret.Service.ReadAlias", {"default"}));
        std::smatch path;
        if (!std::regex_search(alias, path, std::regex(R"('(/org/freedesktop/secrets/collection/[^']+)')")))
            throw std::runtime_error("no default keyring: " + alias);
        run(gdbus_call("org.freedesktop.secrets", "/org/freedesktop/secrets", "org.freedesktop.Secret.Service.Lock",
                       {"['" + path[1].str() + "']"}));
    }

    // The unlock prompt's window id, while one shows.
    std::optional<std::string> prompt() {
        std::smatch id;
        const auto found = run({"xdotool", "search", "--name", "^Unlock"}, screen.display());
        if (!std::regex_search(found, id, std::regex(R"(^\d+)"))) return std::nullopt;
        return id.str();
    }
    // Cancels the prompt showing, as its Cancel button does.
    void dismiss(const std::string& window) {
        run({"xdotool", "mousemove", "--window", window, "100", "40"}, screen.display());
        run({"xdotool", "key", "Escape"}, screen.display());
    }
};

struct KeyringThatPrompts : AppOnObs {
    LockedKeyring keyring;
    std::unique_ptr<credentials::CredentialStore> store =
        credentials::secret_service_store(std::string(destinations::key_service));
    destinations::KeyStore keys{*store, korvane::fail(std::string("no key file"))};
    const int rtmp_port = test_support::free_loopback_port();
    show::Destination site = [this] {
        auto d = destinations::new_destination(show::StreamPlatform::Custom);
        d.name = "Local";
        d.server = "rtmp://127.0.0.1:" + std::to_string(rtmp_port) + "/live";
        return d;
    }();

    // The prompts wait until the test lets them be answered; one left for 40 s is answered anyway,
    // so that a frame stuck on it ends (and fails the test) instead of holding it for ever.
    std::atomic<bool> answer_prompts{false};
    std::atomic<bool> stopping{false};
    std::thread answerer;
    std::chrono::milliseconds longest_frame{0};

    void adjust_services(app::Services& services) override { services.stream_keys = &keys; }

    void SetUp() override {
        auto s = settings::AppSettings::record_default();
        s.local_network_asked = true;
        s.stream_keys_in_keychain = true;
        s.destinations = {site};
        s.last_destinations = {site.id};
        settings_file.save(s);
        ui.settle_keyring = false;  // the keyring answers when the test lets it
        answerer = std::thread([this] {
            std::optional<std::pair<std::string, Clock::time_point>> seen;
            while (!stopping) {
                if (auto window = keyring.prompt()) {
                    if (!seen || seen->first != *window) seen.emplace(*window, Clock::now());
                    if (answer_prompts || Clock::now() - seen->second > 40s) keyring.dismiss(*window);
                }
                std::this_thread::sleep_for(100ms);
            }
        });
        AppOnObs::SetUp();
    }

    void TearDown() override {
        answer_prompts = true;
        frames_until([&] { return !app->keyring_pending(); }, 60s);
        inspect->request("StopStream");
        AppOnObs::TearDown();
        stopping = true;
        answerer.join();
    }

    // One frame, timed: the keyring may keep its answer waiting, the frame never.
    void timed_frame(std::set<std::string> press = {}) {
        const auto started = Clock::now();
        frame(std::move(press));
        longest_frame = std::max(longest_frame, std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - started));
    }
    bool timed_frames_until(const std::function<bool()>& done, std::chrono::seconds limit = 30s) {
        for (const auto until = Clock::now() + limit; Clock::now() < until;) {
            timed_frame();
            if (done()) return true;
            std::this_thread::sleep_for(20ms);
        }
        return false;
    }
    bool said(const std::string& text) const {
        for (const auto& entry : app->status().history)
            if (entry.text.find(text) != std::string::npos) return true;
        return false;
    }
    std::string key_in_obs() const {
        return inspect->call("GetStreamServiceSettings")["streamServiceSettings"].value("key", "");
    }
};

}  // namespace

// The App's start reads the settings' saved passwords from a keyring that is locked: the App is
// made and draws its first frames at once while the unlock prompt stands, and says the keyring
// waits; the prompt dismissed, it says the keyring is locked, and nothing saved is lost. (First in
// this program: the passwords are saved while the keyring is still open.)
TEST(KeyringThatPromptsAtStart, TheFirstFramesDrawWhileTheSettingsPasswordsAreRead) {
    test_support::TempDir folder;
    auto store = credentials::secret_service_store("Korvane start test");
    ASSERT_TRUE(store->set("obs_password", "stored-password-41a"));
    ASSERT_TRUE(store->set("hf_api_token", "stored-token-7f0"));
    settings::SettingsFile settings_file(folder.path() / "settings.json", *store);
    {
        auto s = settings::AppSettings::record_default();
        s.local_network_asked = true;
        settings_file.save(s);
    }
    LockedKeyring keyring;
    // Before the prompt's answerer starts: the first Headless sets the log folder in the
    // environment, and a setenv while that thread reads the environment (each program it runs) can
    // crash it.
    app_test::Headless ui;
    ui.settle_keyring = false;
    // The prompt is dismissed when the test says so, or once it has stood for 40 s, so that an
    // App stuck on it ends (and fails the test) instead of holding it for ever.
    std::atomic<bool> dismiss{false};
    std::atomic<bool> stopping{false};
    std::thread answerer([&] {
        std::optional<std::pair<std::string, Clock::time_point>> seen;
        while (!stopping) {
            if (auto window = keyring.prompt()) {
                if (!seen || seen->first != *window) seen.emplace(*window, Clock::now());
                if (dismiss || Clock::now() - seen->second > 40s) keyring.dismiss(*window);
            }
            std::this_thread::sleep_for(100ms);
        }
    });
    StopAndJoin join{stopping, answerer};

    app_test::Calls calls = std::make_shared<std::vector<std::string>>();
    app_test::FakeHost host;
    const auto started = Clock::now();
    app_test::FakeServices faked(calls, app::obs_link(), std::make_unique<app_test::FakePrivateObs>(calls),
                                 settings_file);
    auto app = std::make_unique<App>(std::vector<std::string>{}, std::move(faked.services));
    EXPECT_LT(Clock::now() - started, 3s) << "the App's start waited for the keyring";
    app->set_host(&host);

    std::chrono::milliseconds longest_frame{0};
    auto frames_until = [&](const std::function<bool()>& done, std::chrono::seconds limit) {
        for (const auto until = Clock::now() + limit; Clock::now() < until;) {
            const auto from = Clock::now();
            ui.frame(*app);
            longest_frame =
                std::max(longest_frame, std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - from));
            if (done()) return true;
            std::this_thread::sleep_for(20ms);
        }
        return false;
    };
    auto said = [&](const std::string& text) {
        for (const auto& entry : app->status().history)
            if (entry.text.find(text) != std::string::npos) return true;
        return false;
    };
    ASSERT_TRUE(frames_until([&] { return keyring.prompt().has_value(); }, 60s))
        << "no unlock prompt showed; the longest frame took " << longest_frame.count() << " ms";
    ASSERT_TRUE(frames_until([&] { return said(app::texts::keyring_waiting); }, 30s));
    EXPECT_EQ(app->settings().obs_password, std::nullopt) << "the keyring answered before its prompt";
    EXPECT_LT(longest_frame, 3s) << "a frame waited for the keyring";

    // Saved meanwhile (the Settings window's Save, with the credentials not read yet): the
    // keyring's items stay.
    app->save_settings();
    dismiss = true;
    ASSERT_TRUE(frames_until([&] { return said("Saved passwords couldn't be read"); }, 120s));
    EXPECT_TRUE(said("locked")) << "the status line doesn't say the keyring is locked";
    EXPECT_LT(longest_frame, 3s) << "a frame waited for the keyring";
    app.reset();
    EXPECT_TRUE(settings_file.settle_credentials(Clock::now() + 30s));
    // Found by their attributes, without unlocking anything.
    for (const char* account : {"obs_password", "hf_api_token"}) {
        const auto found = run(gdbus_call("org.freedesktop.secrets", "/org/freedesktop/secrets",
                                          "org.freedesktop.Secret.Service.SearchItems",
                                          {fmt::format("{{'service': 'Korvane start test', 'account': '{}'}}", account)}));
        EXPECT_NE(found.find("/collection/"), std::string::npos) << account << " was deleted: " << found;
    }
}

TEST_F(KeyringThatPrompts, TheWindowKeepsDrawingWhileASaveAndAStartStreamWaitForTheKeyring) {
    const std::string key = "typed-key-5d2e";
    // A key typed and saved in Preflight's streaming tab: a locked keyring has to prompt before it
    // takes a new item, and waits.
    app->main_windows_desk().open_preflight();
    app->onboarding_desk().turn_preflight_to(app::PreflightTab::Streaming);
    timed_frame();
    timed_frame({"Local"});
    timed_frame();
    timed_frame({"Add key"});
    timed_frame();
    ui.drawn.type = {{"Paste the key", key}};
    timed_frame();
    timed_frame();
    timed_frame({"Save"});
    ASSERT_TRUE(timed_frames_until([&] { return keyring.prompt().has_value(); }, 60s))
        << "no unlock prompt showed between frames; the longest frame took " << longest_frame.count() << " ms";
    ASSERT_TRUE(timed_frames_until([&] { return said(app::texts::keyring_waiting); }));
    ASSERT_TRUE(timed_frames_until([&] { return ui.drawn.find(app::texts::key_waits) != nullptr; }))
        << "the key's row doesn't say it waits for the keyring";

    // Start Stream waits for the key, and starts nothing without it.
    app->going_live_desk().start_stream();
    timed_frame();
    EXPECT_TRUE(app->going_live_desk().going_live().stream_waits_for_keys);
    for (int i = 0; i < 25; ++i) {
        timed_frame();
        std::this_thread::sleep_for(20ms);
    }
    EXPECT_TRUE(keyring.prompt()) << "the keyring answered before the test let it";
    EXPECT_FALSE(said("Stream key saved."));
    EXPECT_FALSE(app->going_live_desk().going_live().stream_requested_at);
    EXPECT_NE(key_in_obs(), key);
    EXPECT_LT(longest_frame, 3s) << "a frame waited for the keyring";

    // Each prompt dismissed: the keyring stays locked, the key is kept for this session, and
    // Start Stream goes on with it.
    answer_prompts = true;
    ASSERT_TRUE(timed_frames_until([&] { return said("it's kept for this session only."); }, 120s));
    EXPECT_TRUE(said("locked")) << "the status line doesn't say the keyring is locked";
    ASSERT_TRUE(timed_frames_until([&] { return app->going_live_desk().going_live().stream_requested_at.has_value(); }, 120s));
    EXPECT_FALSE(app->going_live_desk().going_live().stream_waits_for_keys);
    ASSERT_TRUE(frames_until([&] { return key_in_obs() == key; }));
    EXPECT_LT(longest_frame, 3s) << "a frame waited for the keyring";
}

// The settings' credentials (the OBS password typed in Settings) are saved from the frames: with
// the App's background writes on, a save returns while the locked keyring prompts, and what the
// keyring then refused comes back as a notice.
TEST(KeyringThatPromptsSettings, ASavedPasswordWaitsForTheKeyringBesideTheCaller) {
    LockedKeyring keyring;
    test_support::TempDir folder;
    auto store = credentials::secret_service_store("Korvane settings test");
    settings::SettingsFile file(folder.path() / "settings.json", *store);
    file.write_credentials_in_background();
    auto s = file.load();
    s.obs_password = "typed-password-9c1";
    // A save that waits for the keyring ends once its prompt has stood for 30 s (and fails the
    // test) instead of holding it for ever.
    std::atomic<bool> done{false};
    std::thread unstick([&] {
        for (const auto from = Clock::now(); !done; std::this_thread::sleep_for(100ms))
            if (Clock::now() - from > 30s)
                if (auto stuck = keyring.prompt()) keyring.dismiss(*stuck);
    });
    StopAndJoin join{done, unstick};

    const auto started = Clock::now();
    file.save(s);
    EXPECT_LT(Clock::now() - started, 3s) << "the save waited for the keyring";
    EXPECT_TRUE(files::read(folder.path() / "settings.json").has_value()) << "the file is written at once";
    std::optional<std::string> window;
    for (const auto until = Clock::now() + 60s; !window && Clock::now() < until; std::this_thread::sleep_for(100ms))
        window = keyring.prompt();
    ASSERT_TRUE(window) << "no unlock prompt showed";
    EXPECT_FALSE(file.settle_credentials(Clock::now() + 500ms)) << "the keyring answered before its prompt";

    keyring.dismiss(*window);
    std::vector<settings::Notice> notices;
    for (const auto until = Clock::now() + 60s; notices.empty() && Clock::now() < until;
         std::this_thread::sleep_for(100ms)) {
        if (auto again = keyring.prompt()) keyring.dismiss(*again);
        notices = file.take_notices();
    }
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_NE(notices[0].text.find("The OBS password is kept for this session only"), std::string::npos)
        << notices[0].text;
    EXPECT_TRUE(file.settle_credentials(Clock::now() + 10s));
}

namespace {

// The site's key stored in the keyring (unlocked for it, as earlier tests leave it locked), then
// locked again before the App starts.
struct KeyringThatPromptsWithAKey : KeyringThatPrompts {
    const std::string key = "stored-key-81c3";
    void SetUp() override {
        const auto unlocked = unlock_default_keyring("korvane-test\n");
        ASSERT_EQ(unlocked, "");
        const auto stored = keys.write_key(destinations::key_name(site.id, false), key);
        ASSERT_TRUE(stored) << stored.error();
        keyring.lock();
        KeyringThatPrompts::SetUp();
    }
};

}  // namespace

// A key in a keyring whose unlock prompt was cancelled is not missing: the site's row says the
// keyring is locked, offers to change the key rather than add one, and the keyring is asked
// again; unlocked meanwhile (as at a login), the key shows as present.
TEST_F(KeyringThatPromptsWithAKey, ALockedKeyringIsNoMissingKeyAndIsAskedAgain) {
    app->main_windows_desk().open_preflight();
    app->onboarding_desk().turn_preflight_to(app::PreflightTab::Streaming);
    timed_frame();
    timed_frame({"Local"});
    std::optional<std::string> window;
    ASSERT_TRUE(timed_frames_until([&] { return (window = keyring.prompt()).has_value(); }, 60s)) << "no unlock prompt";
    ASSERT_TRUE(timed_frames_until([&] { return said(app::texts::keyring_waiting); }));
    keyring.dismiss(*window);
    ASSERT_TRUE(timed_frames_until([&] { return ui.drawn.find(app::texts::key_locked) != nullptr; }, 60s))
        << "the row doesn't say the keyring is locked";
    EXPECT_EQ(ui.drawn.find("⚠ no key"), nullptr) << "a key the locked keyring holds is called missing";
    EXPECT_EQ(ui.drawn.find("Add key", "button"), nullptr);
    EXPECT_NE(ui.drawn.find("Change", "button"), nullptr);
    // The site's tile and the status line say it as the row does; the wait is over.
    const auto* tile = ui.drawn.find("Local", "tile");
    ASSERT_TRUE(tile);
    EXPECT_EQ(tile->hover, "Local: ⚠ keyring locked");
    EXPECT_TRUE(timed_frames_until([&] {
        const auto* shown = app::shown_status(app->status(), app->now());
        return !shown || shown->text != app::texts::keyring_waiting;
    })) << "the status line still says the keyring is waiting";
    // Said where the waiting message still stood; another message (OBS's, on a busy machine) may
    // have taken its place first, and then the line keeps that one.
    const auto& history = app->status().history;
    std::size_t waiting = history.size();
    for (std::size_t i = 0; i < history.size(); ++i)
        if (history[i].text == app::texts::keyring_waiting) waiting = i;
    ASSERT_LT(waiting + 1, history.size()) << "nothing took the waiting message's place";
    const std::string after = history[waiting + 1].text;
    EXPECT_NE(after, app::texts::keyring_answered);
    if (after.find("keyring") != std::string::npos) EXPECT_EQ(after, app::texts::keyring_stayed_locked);

    // Unlocked meanwhile: the keyring is asked again, with nothing done in the window, and the
    // key is there.
    ASSERT_EQ(unlock_default_keyring("korvane-test\n"), "");
    ASSERT_TRUE(timed_frames_until([&] { return ui.drawn.find(app::texts::key_locked) == nullptr; }, 60s))
        << "the keyring wasn't asked again";
    EXPECT_EQ(ui.drawn.find("⚠ no key"), nullptr);
    EXPECT_NE(ui.drawn.find("Show", "button"), nullptr) << "the stored key doesn't show as present";
}
