// ui deck-keys: the "🎛 Stream Deck keys" window's body over a settings file of the run's own
// (or --settings FILE, kept). --keys N is a connected deck of N keys (without it no deck is
// connected and 15 keys are edited); --press K is deck key K pressed while the window is open;
// --choose LABEL picks that action for the chosen key; --add-page and --reset press "+ Page" and
// "Back to standard". Each step is a frame of its own, saved as the App saves it. Prints the
// stored pages as the deck layout prints them and whether the file holds an entry for the count.
#include "run_only_store.h"
#include "ui_panels.h"

#include "app/deck/deck_window.h"
#include "app/harness/panel_runner.h"
#include "geometry_args.h"
#include "panel_show.h"
#include "settings/app_settings.h"
#include "settings/settings_file.h"
#include "streamdeck/deck_layout.h"

#include <fmt/format.h>
#include <imgui.h>

#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

std::optional<unsigned> deck_keys_number(const std::string& text, unsigned most) {
    unsigned value = 0;
    auto [rest, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || rest != text.data() + text.size() || value > most) return std::nullopt;
    return value;
}

struct ScratchFolder {
    fs::path path;
    ScratchFolder() {
        std::string pattern = (fs::temp_directory_path() / "korvane-dev-deck-XXXXXX").string();
        if (::mkdtemp(pattern.data())) path = pattern;
    }
    ~ScratchFolder() {
        std::error_code ec;
        if (!path.empty()) fs::remove_all(path, ec);
    }
};

}  // namespace

int ui_deck_keys(const std::vector<std::string>& args) {
    const auto opts = geometry_args::options(args, 1, {"--keys", "--press", "--choose", "--settings", "--png"},
                                             {"--add-page", "--reset", "--dump"});
    if (!opts) return 2;
    ScratchFolder scratch;
    fs::path file;
    if (auto given = opts->value("--settings")) file = *given;
    else if (scratch.path.empty()) return std::fprintf(stderr, "ui: couldn't make a folder for the run's settings\n"), 1;
    else file = scratch.path / "settings.json";
    RunOnlyStore store;
    settings::SettingsFile settings_file(file, store);
    auto settings = settings_file.load();

    app::DeckState state;
    state.keys_window_open = true;
    if (auto keys = opts->value("--keys")) {
        const auto n = deck_keys_number(*keys, 255);
        if (!n) return std::fprintf(stderr, "ui: --keys takes a key count, not \"%s\"\n", keys->c_str()), 1;
        state.connected = true;
        state.keys = static_cast<std::uint8_t>(*n);
    }
    std::optional<std::filesystem::path> png;
    if (auto out = opts->value("--png")) png = *out;
    PanelRunner runner(560, 560, png);
    if (runner.failure()) return std::fprintf(stderr, "ui: %s\n", runner.failure()->c_str()), 1;

    const app::DeckFacts facts;
    app::ui::Recorder drawn;
    auto body = [&] {
        auto edit = app::deck_window_start(state, settings);
        app::deck_window(state, facts, edit, std::chrono::steady_clock::now());
        if (!app::deck_window_edited(edit)) return;
        settings.store_deck_pages(edit.keys, app::deck_pages_kept(edit));
        app::deck_window_stored(state, settings, edit);
        settings_file.save(settings);
    };
    runner.frame(body, drawn);
    auto press = [&](const std::string& label) {
        drawn.press = {label};
        runner.frame(body, drawn);
        if (drawn.press.empty()) return true;
        std::fprintf(stderr, "ui: no enabled \"%s\" in the window\n", label.c_str());
        return false;
    };
    if (auto key = opts->value("--press")) {
        const auto k = deck_keys_number(*key, 255);
        if (!k) return std::fprintf(stderr, "ui: --press takes a key index, not \"%s\"\n", key->c_str()), 1;
        if (!state.connected) return std::fprintf(stderr, "ui: --press needs a deck: give --keys N\n"), 1;
        // What the App does with a press while the window is open.
        state.editor_page = state.page;
        state.editor_key = static_cast<std::uint8_t>(*k);
        runner.frame(body, drawn);
        if (!state.editor_key) return std::fprintf(stderr, "ui: the deck has no key %u\n", *k), 1;
    }
    if (auto label = opts->value("--choose")) {
        if (!state.editor_key) return std::fprintf(stderr, "ui: --choose needs a key: give --press K\n"), 1;
        const auto& choices = streamdeck::action_choices();
        std::optional<std::size_t> index;
        for (std::size_t i = 0; i < choices.size(); ++i)
            if (streamdeck::action_label(choices[i]) == *label) index = i;
        if (!index) return std::fprintf(stderr, "ui: no action \"%s\" in deck_key_action\n", label->c_str()), 1;
        drawn.enter = {{"deck_key_action", static_cast<float>(*index)}};
        runner.frame(body, drawn);
    }
    if (opts->flag("--add-page") && !press("+ Page")) return 1;
    if (opts->flag("--reset") && !press("Back to standard")) return 1;
    runner.frame(body, drawn);
    if (opts->flag("--dump")) print_drawn_items(drawn);

    const std::uint8_t n = state.window_keys;
    for (const auto& line : streamdeck::layout_lines(app::deck_pages(settings, n), n)) fmt::print("{}\n", line);
    auto stored = settings_file.load();
    fmt::print("{} streamdeck_pages.\"{}\"\n", stored.streamdeck_pages.count(std::to_string(n)) ? "settings hold" : "settings lack",
               n);
    if (png && !runner.write_png()) return 1;
    return 0;
}
