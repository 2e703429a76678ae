// deck: the Stream Deck's standard key pages, and the real controller run against a fake deck
// that a script presses and unplugs; the faces and actions are the App's own.
#include "command.h"
#include "input_file.h"
#include "show_document_arg.h"

#include "app/deck/deck_keys.h"
#include "json/json.h"
#include "settings/app_settings.h"
#include "streamdeck/deck_controller.h"
#include "streamdeck/deck_layout.h"
#include "streamdeck/fake_hid.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <charconv>
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;

// The whole text has to be a number from 0 to 255: "15" gives 15, while "", "-1", "15a" and "256"
// give nullopt. Whether a deck with that many keys exists isn't checked here.
std::optional<std::uint8_t> deck_key_count(const std::string& text) {
    unsigned value = 0;
    auto [rest, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || rest != text.data() + text.size() || value > 255) return std::nullopt;
    return static_cast<std::uint8_t>(value);
}

// Key texts can hold line breaks; writing them as \n keeps each face on one line of output.
std::string deck_escaped(const std::string& text) {
    std::string out;
    for (char c : text) out += c == '\n' ? std::string("\\n") : std::string(1, c);
    return out;
}

void print_deck_face(const streamdeck::KeyFace& face) {
    std::printf("face %u: %s | %u,%u,%u\n", face.key, deck_escaped(face.text).c_str(), face.colour[0], face.colour[1],
                face.colour[2]);
}

// Takes counts that no real deck has, since the layout needs only a number; `deck run` is
// stricter.
int deck_layout(const std::vector<std::string>& args) {
    if (args.size() != 2) return 2;
    const auto keys = deck_key_count(args[1]);
    if (!keys) {
        std::fprintf(stderr, "deck layout: not a key count: %s\n", args[1].c_str());
        return 1;
    }
    for (const auto& line : streamdeck::layout_lines(streamdeck::default_layout(*keys), *keys))
        std::printf("%s\n", line.c_str());
    return 0;
}

// One step of the script. The reader sets just one of the three, and `press` is optional rather
// than 0 by default because key 0 is a key that can be pressed.
struct DeckStep {
    std::optional<int> press;
    bool unplug = false;
    int wait_ms = 0;
};

// Reads the whole script before anything runs, so one unknown step refuses it all and no earlier
// step takes effect.
std::optional<std::vector<DeckStep>> read_deck_script(const std::string& path) {
    auto text = read_input_file(path);
    if (!text) {
        std::fprintf(stderr, "deck run: %s\n", text.error().c_str());
        return std::nullopt;
    }
    // Text that isn't JSON gives a discarded value, which fails the list test too, so both cases
    // share one message.
    const auto doc = nlohmann::json::parse(*text, nullptr, false);
    if (!doc.is_array()) {
        std::fprintf(stderr, "deck run: %s: not a JSON list of steps\n", path.c_str());
        return std::nullopt;
    }
    std::vector<DeckStep> steps;
    for (const auto& item : doc) {
        DeckStep step;
        // The first match wins: {"press": 2, "wait_ms": 500} is only a press. Negative numbers
        // aren't unsigned, so {"press": -1} ends up as an unknown step, as does an entry that
        // isn't an object.
        if (item.contains("press") && item["press"].is_number_unsigned()) step.press = item["press"].get<int>();
        else if (item.contains("unplug") && item["unplug"] == true) step.unplug = true;
        else if (item.contains("wait_ms") && item["wait_ms"].is_number_unsigned()) step.wait_ms = item["wait_ms"].get<int>();
        else {
            std::fprintf(stderr, "deck run: %s: unknown step %s\n", path.c_str(), item.dump().c_str());
            return std::nullopt;
        }
        steps.push_back(step);
    }
    return steps;
}

// The cues of the show's first rundown as the keys see them (none on Program or in Preview).
app::DeckFacts deck_facts_of_show(const show::ProjectFile& show) {
    app::DeckFacts facts;
    // The first cue list is preferred, then the show's own cues when there are any; with neither,
    // the facts stay empty. A first list without cues still counts as a rundown.
    const auto* cues = !show.cue_lists.empty() ? &show.cue_lists.front().cues : show.cues.empty() ? nullptr : &show.cues;
    if (!cues) return facts;
    facts.has_rundown = true;
    // Each cue gets a new id on every run, so ids can't be compared between runs. The last value
    // tells whether the cue has any items.
    for (const auto& cue : *cues) facts.cues.push_back({korvane::Uuid::new_v4(), cue.name, false, false, !cue.items.empty()});
    return facts;
}

// Runs the real controller against a fake deck: opens it, plays the steps, stops, and prints
// events and actions as they come. The script and the show are read before the controller starts,
// so bad input never gets as far as a running device thread.
int deck_run(const std::vector<std::string>& args) {
    if (args.size() < 4 || args[1] != "--fake-hid") return 2;
    const auto keys = deck_key_count(args[2]);
    // Null for a bad count as well as for one without a model, so one message covers both.
    auto deck = keys ? streamdeck::fake_deck_with_keys(*keys) : nullptr;
    if (!deck) {
        std::fprintf(stderr, "deck run: no Stream Deck model has %s keys (6, 8, 15 or 32)\n", args[2].c_str());
        return 1;
    }
    const auto steps = read_deck_script(args[3]);
    if (!steps) return 1;
    app::DeckFacts facts;
    // The show needs exactly six arguments; other counts besides four are wrong usage, such as
    // --show without a file.
    if (args.size() == 6 && args[4] == "--show") {
        auto show = read_show_document_arg(args[5]);
        if (!show) return 1;
        facts = deck_facts_of_show(*show);
    } else if (args.size() != 4) {
        return 2;
    }

    // The lambda returns a backend on the same fake deck each time it is called, so the presses
    // and the unplugging below reach the device that the controller opened.
    streamdeck::StreamDeckController controller([deck] { return streamdeck::fake_hid_backend(deck); });
    app::DeckState state;
    settings::AppSettings settings;
    // What the frame does with the deck's events; the faces go out as soon as the deck is open.
    auto take_events = [&](std::chrono::steady_clock::time_point until) {
        // Handles events until none arrives before `until`. It therefore keeps going for the whole
        // time given, even after the expected event has come.
        while (auto event = controller.next_event(until)) {
            namespace e = streamdeck::deck_event;
            if (auto* c = std::get_if<e::Connected>(&*event)) {
                state.connected = true;
                // Set before the faces are made, because deck_pages takes the key count from
                // `state`.
                state.keys = c->keys;
                std::printf("deck: connected %u\n", c->keys);
                auto faces = app::deck_faces(state, facts, app::deck_pages(settings, state.keys), app::Clock::now());
                for (const auto& face : faces) print_deck_face(face);
                controller.send_faces(faces);
            } else if (auto* error = std::get_if<e::Error>(&*event)) {
                std::printf("deck: error: %s\n", error->message.c_str());
            } else if (std::holds_alternative<e::Disconnected>(*event)) {
                state.connected = false;
                std::printf("deck: disconnected\n");
            } else if (auto* pressed = std::get_if<e::KeyPressed>(&*event); pressed && state.connected) {
                // Reached only while connected: a press that arrives after the disconnection is
                // dropped. The facts aren't changed by an action, so later presses see the same
                // show.
                const auto press = app::handle_deck_key(state, facts, app::deck_pages(settings, state.keys), pressed->key,
                                                        app::Clock::now());
                if (press.action) std::printf("action: %s\n", streamdeck::short_name(*press.action).c_str());
            }
            std::fflush(stdout);
        }
    };
    controller.start();
    // Gives the deck time to open before the first step, since a press handled before Connected
    // would be ignored.
    take_events(std::chrono::steady_clock::now() + 500ms);
    for (const auto& step : *steps) {
        if (step.press) deck->press(static_cast<std::uint8_t>(*step.press));
        if (step.unplug) deck->unplug();
        // Each step gets at least a few read limits for the device thread to answer.
        take_events(std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(step.wait_ms, 400)));
    }
    controller.stop();
    // Picks up what was still queued when the controller stopped, so a late event is printed
    // before the summary.
    take_events(std::chrono::steady_clock::now() + 50ms);
    // Counts openings over the whole run, which shows whether the controller tried again after an
    // unplug.
    std::printf("deck: %d open attempt(s)\n", deck->opens);
    return 0;
}

const DevCommand deck_command(
    "deck",
    "deck layout N | deck run --fake-hid KEYS SCRIPT.json [--show FILE]   (steps: {\"press\": K}, {\"unplug\": true}, "
    "{\"wait_ms\": N})",
    [](const std::vector<std::string>& args) -> int {
        // The subcommands read args[0] and beyond, so an empty list has to be turned away first.
        if (args.empty()) return 2;
        if (args[0] == "layout") return deck_layout(args);
        if (args[0] == "run") return deck_run(args);
        return 2;
    });

}  // namespace
