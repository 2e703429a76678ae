// guests SCRIPT.json [--connect]: the real App without a window (your settings, from HOME) runs
// a script of guest-room steps, its frames running at 30 a second; after each step it prints the
// new status lines, and at the end the room, the Live guests lineup, the rows and every stage
// shot. --connect connects to OBS first (the settings' OBS, or Korvane's private one);
// --scenario FILE starts from a scripted show's rows, groups and rundowns instead of an empty one.
#include "command.h"
#include "headless_run.h"
#include "input_file.h"
#include "interrupt.h"
#include "status_printer.h"
#include "app/guests/guest_desk.h"

#include "app/app.h"
#include "app/build/build_desk.h"
#include "app/going_live/going_live_desk.h"
#include "app/cues/cue_desk.h"
#include "app/guests/invite_desk.h"
#include "app/guests/room_life.h"
#include "app/desk_hooks/spotlight.h"
#include "app/harness/hidden_gl_window.h"
#include "app/show/show_model.h"
#include "app/staging/scenario.h"
#include "app/ui/widgets.h"
#include "guests/guest_row.h"
#include "ui/headless.h"
#include "vdo_ninja/guest_api.h"

#include <fmt/format.h>
#include <imgui.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <thread>
#include <variant>
#include <vector>

namespace {

// Drives the App from a script and prints what it does. The whole script is checked before the App
// is made; then each step calls a desk directly or asks the Recorder to press a drawn item, and
// one more frame lets the App act on it. New status lines and the lines sent to OBS are printed
// after that frame. Steps share the pending press label and the Recorder, and a label nobody took
// ends the run. At the end the state is printed and the App, the renderer and the ImGui context
// are shut down in that order.
nlohmann::json json_any() { return nullptr; }

const char* card_button(const std::string& action);

// One checked step. The kind is the step's key and the value what stood beside it, except for
// "invite_action", whose value is the whole two-key object.
struct GuestStep {
    std::string kind;
    nlohmann::json value;
};

// The steps, each an object of one known key with a value of the right type; the reason otherwise.
std::variant<std::vector<GuestStep>, std::string> read_guest_steps(const nlohmann::json& script) {
    // Checks every value before anything runs, because the run reads them with get and fixed
    // indexes and doesn't test them again. The first bad step gives its reason and ends the
    // reading; steps count from 1 in the messages.
    if (!script.is_array()) return std::string("the script is not a list of steps");
    std::vector<GuestStep> steps;
    for (std::size_t i = 0; i < script.size(); ++i) {
        const auto& item = script[i];
        const auto where = "step " + std::to_string(i + 1);
        // This form comes first because the one-key rule below would refuse it. An "invite" alone
        // asks for a guest by name, while with an "action" it opens the invite window.
        if (item.is_object() && item.size() == 2 && item.contains("invite") && item.contains("action")) {
            const auto& action = item["action"];
            const bool known = action == "email" || action == "save_as" || action == "copy" || action == "join_card";
            if (!item["invite"].is_string() || !known)
                return where + ": \"invite\" takes a guest's id or \"public\", and \"action\" one of email, "
                               "save_as, copy, join_card";
            steps.push_back({"invite_action", item});
            continue;
        }
        if (!item.is_object() || item.size() != 1) return where + " is not an object of one key";
        const auto& [key, value] = *item.items().begin();
        bool ok = false;
        // The array and object branches test type and size before they look inside, since && stops
        // at the first false. Steps that only trigger something take true and nothing else.
        // json_any gives null for a missing key, which is no unsigned number, so a misspelt
        // statistic is refused. The parser stores -1 as signed and 1.5 as a float, so those fail
        // as well. A wait can last at most 600000 ms, ten minutes, and tiles are numbered 1 to 4.
        if (key == "room_base" || key == "admit" || key == "place" || key == "out_of_lineup" || key == "kick" ||
            key == "put_on_stage" || key == "press" || key == "select_guest" || key == "feature" || key == "spotlight" ||
            key == "invite" || key == "toggle_spotlight")
            ok = value.is_string();
        else if (key == "take") ok = value == true;
        else if (key == "live_guests") ok = value.is_boolean();
        else if (key == "obs_stats")
            ok = value.is_object() && value.size() == 3 && value.value("render_skipped", json_any()).is_number_unsigned() &&
                 value.value("output_skipped", json_any()).is_number_unsigned() &&
                 value.value("frames", json_any()).is_number_unsigned();
        else if (key == "guest_size")
            ok = value.is_array() && value.size() == 3 && value[0].is_string() && value[1].is_number_unsigned() &&
                 value[2].is_number_unsigned();
        else if (key == "new_show_room" || key == "start_room" || key == "stop_room" || key == "confirm")
            ok = value == true;
        else if (key == "host_pip") ok = value.is_boolean();
        else if (key == "build_mode") ok = value.is_boolean();
        else if (key == "wait_ms") ok = value.is_number_unsigned() && value.get<std::uint64_t>() <= 600000;
        else if (key == "rename") ok = value.is_array() && value.size() == 2 && value[0].is_string() && value[1].is_string();
        else if (key == "card_action")
            ok = value.is_array() && value.size() == 2 && value[0].is_string() && value[1].is_string() &&
                 card_button(value[1].get<std::string>()) != nullptr;
        else if (key == "tile")
            ok = value.is_array() && value.size() == 2 && value[0].is_number_unsigned() && value[0].get<std::uint64_t>() >= 1 &&
                 value[0].get<std::uint64_t>() <= 4 &&
                 (value[1] == "listen" || value[1] == "mute" || value[1] == "off");
        else return where + ": unknown step \"" + key + "\"";
        if (!ok) return where + ": \"" + key + "\" has a value of the wrong kind";
        steps.push_back({key, value});
    }
    return steps;
}

// The button of the invite window each scripted action presses.
std::string invite_button(const std::string& action) {
    // The action was checked with the script, so join_card is the one that remains at the end.
    if (action == "email") return "✉ Email…";
    if (action == "save_as") return "💾 Save image…";
    if (action == "copy") return "▦ Copy QR image";
    return "🖼 Save to Library";
}

// The guest card's button each scripted action presses ("off_screen" is whichever of its two
// the card shows); none for a name the card has no button for.
const char* card_button(const std::string& action) {
    // ImGui shows the text before "##" and uses the rest just for the item's id, so the first
    // label reads "✅ Admit" on screen. The pointers are to literals and stay valid for the whole
    // run. A null result is how the script check recognises an unknown action.
    static const std::pair<const char*, const char*> buttons[] = {
        {"admit", "✅ Admit##guest_card"},
        {"kick", "⛔ Kick…##guest_card"},
        {"out_of_lineup", "Out of the lineup##guest_card"},
        {"back_into_lineup", "Back into Live guests##guest_card"},
        {"copy_invite", "📋 Copy invite link##guest_card"},
        {"qr_code", "▦ QR code##guest_card"},
        {"off_screen", "⏏ Out of Preview##guest_card"},
        {"remove", "🗑 Remove from the list##guest_card"},
    };
    for (const auto& [name, label] : buttons)
        if (action == name) return label;
    return nullptr;
}

// The desktop's mail opener, save dialog and clipboard, recorded instead of reached.
app::InviteOutlets recording_invite_outlets() {
    app::InviteOutlets outlets;
    outlets.open_mail = [](const std::string& link) {
        std::printf("opened: %s\n", link.c_str());
        return true;
    };
    outlets.copy_png = [](std::span<const std::uint8_t> png) -> korvane::Result<void> {
        std::printf("clipboard: image/png %zu bytes\n", png.size());
        return {};
    };
    // Answers at once with no path, so nothing waits for a dialog and no file is named to write
    // to.
    outlets.choose_save_file = [](app::FolderPick& pick, const std::string& file_name) {
        std::printf("save as: %s\n", file_name.c_str());
        pick.answers->send(std::optional<std::filesystem::path>());
    };
    outlets.copy_text = [](const std::string& text) { std::printf("clipboard: text %s\n", text.c_str()); };
    return outlets;
}

std::string joined_items(const std::vector<std::string>& items) {
    std::string out;
    for (const auto& item : items) out += (out.empty() ? "" : ", ") + item;
    return out;
}

// The scenario's rows, then its groups and rundowns (the first one active), as the show.
korvane::Result<void> show_scenario(app::ShowModel& show, const nlohmann::json& scenario) {
    // A missing key counts as an empty list. value() throws on JSON that is not an object, so the
    // caller tests that first. A failure in the groups or rundowns leaves the rows already set,
    // and the caller ends the run on any error.
    auto rows = app::scenario_rows(scenario.value("rows", nlohmann::json::array()));
    if (!rows) return std::unexpected(rows.error());
    show.set_layers(std::move(*rows));
    if (auto groups = app::add_scenario_groups(show, scenario.value("groups", nlohmann::json::array())); !groups)
        return groups;
    if (auto rundowns = app::add_scenario_rundowns(show, scenario.value("rundowns", nlohmann::json::array())); !rundowns)
        return rundowns;
    if (!show.rundowns.empty()) show.show_rundown(0);
    return {};
}

// Returns 2 for a wrong command line, 1 when input can't be used, OBS does not connect, a press
// finds no item or the picture fails, and 0 otherwise. An interrupt during the steps also ends
// with 0, after the closing summary.
DevCommand guests_command(
    "guests",
    "guests SCRIPT.json [--connect] [--scenario FILE] [--png FILE]  run the App headless (settings from HOME), its show "
    "the scenario FILE's rows, groups and rundowns if given, through guest-room steps: "
    "{\"room_base\": TEXT}, {\"new_show_room\": true}, {\"start_room\": true}, {\"wait_ms\": N}, {\"admit\": ID}, "
    "{\"place\": ID}, {\"out_of_lineup\": ID}, {\"kick\": ID}, {\"rename\": [ID, NAME]}, {\"put_on_stage\": ID}, "
    "{\"host_pip\": BOOL}, {\"build_mode\": BOOL}, {\"press\": LABEL} (clicks it in the next frame; the Guests tab is drawn with every "
    "section), {\"stop_room\": true}, {\"confirm\": true} (answers an open \"Stop the guest room?\"), "
    "{\"select_guest\": ID}, {\"invite\": NAME} (a guest invited by name, seated in the first free place), "
    "{\"toggle_spotlight\": ID} (a seated player's Spotlight click: the seat, then the cue in Preview, then the "
    "table back; prints the status line and the cue in Preview), {\"take\": true} (the TAKE button), "
    "{\"invite\": ID|\"public\"|\"selected\", \"action\": \"email\"|\"save_as\"|\"copy\"|\"join_card\"} (opens the invite window "
    "and presses that button; the mail opener, save dialog and clipboard print \"opened: URL\", \"save as: NAME\", "
    "\"clipboard: image/png N bytes\" instead), {\"live_guests\": BOOL}, {\"feature\": ID} (into Live guests mode, then the guest "
    "in Preview), {\"spotlight\": ID}, {\"obs_stats\": {\"render_skipped\": N, \"output_skipped\": N, \"frames\": N}} "
    "(OBS's statistics as if OBS reported them), {\"guest_size\": [ID, W, H]} (the size the guest sends), {\"card_action\": [ID|\"selected\", ACTION]} (the guest selected, then their card's button: admit, kick, out_of_lineup, "
    "back_into_lineup, copy_invite, qr_code, off_screen, remove), {\"tile\": [N, \"listen\"|\"mute\"|\"off\"]} (Live guests "
    "tile N's 🎧 on or off, or its menu's Out of the lineup; the run-of-show panel is drawn under the Guests tab); prints each step's status lines and what the room sent to OBS (\"vendor: EVENT JSON\", "
    "\"removed: NAME\"), then room, lineup, rows and the stage shots; --png draws the last frame into FILE (needs an X display)",
    [](const std::vector<std::string>& args) -> int {
        std::optional<std::string> path, png, scenario_path;
        bool connect = false;
        // The first bare argument is the script. A second one, or --png or --scenario with nothing
        // after it, falls through to the error. The comma expression prints and then returns its
        // last operand, here 2.
        for (std::size_t i = 0; i < args.size(); ++i) {
            const auto& arg = args[i];
            if (arg == "--connect") connect = true;
            else if (arg == "--png" && i + 1 < args.size()) png = args[++i];
            else if (arg == "--scenario" && i + 1 < args.size()) scenario_path = args[++i];
            else if (!path && !arg.starts_with("--")) path = arg;
            else return std::fprintf(stderr, "guests: unknown argument '%s'\n", arg.c_str()), 2;
        }
        if (!path) return std::fprintf(stderr, "usage: korvane-dev guests SCRIPT.json [--connect] [--scenario FILE] [--png FILE]\n"), 2;
        auto text = read_input_text(*path);
        if (!text) return std::fprintf(stderr, "guests: %s\n", text.error().c_str()), 1;
        // With exceptions turned off, parse gives a discarded value for bad JSON instead of
        // throwing.
        auto script = nlohmann::json::parse(*text, nullptr, false);
        if (script.is_discarded()) return std::fprintf(stderr, "guests: %s is not JSON\n", path->c_str()), 1;
        auto read = read_guest_steps(script);
        if (auto* why = std::get_if<std::string>(&read)) return std::fprintf(stderr, "guests: %s\n", why->c_str()), 1;
        const auto steps = std::get<std::vector<GuestStep>>(read);
        nlohmann::json scenario;
        if (scenario_path) {
            auto scenario_text = read_input_text(*scenario_path);
            if (!scenario_text) return std::fprintf(stderr, "guests: %s\n", scenario_text.error().c_str()), 1;
            scenario = nlohmann::json::parse(*scenario_text, nullptr, false);
            if (!scenario.is_object())
                return std::fprintf(stderr, "guests: %s is not a JSON object\n", scenario_path->c_str()), 1;
        }

        stop_on_interrupt();
        // The context has to exist before GetIO is read below and before the first frame starts.
        headless::create_context();
        // A picture of the last frame needs a renderer: every frame then goes through a hidden window.
        std::unique_ptr<HiddenGlWindow> picture;
        if (png) {
            const ImVec2 size = ImGui::GetIO().DisplaySize;
            picture = std::make_unique<HiddenGlWindow>(static_cast<int>(size.x), static_cast<int>(size.y));
            if (picture->failure()) {
                std::fprintf(stderr, "guests: %s\n", picture->failure()->c_str());
                ImGui::DestroyContext();
                return 1;
            }
        }
        App app({});
        app.guest_desk().use_invite_outlets(recording_invite_outlets());
        if (scenario_path) {
            if (auto shown = show_scenario(app.show(), scenario); !shown) {
                std::fprintf(stderr, "guests: %s: %s\n", scenario_path->c_str(), shown.error().c_str());
                ImGui::DestroyContext();
                return 1;
            }
        }
        // Notes what each frame draws and holds the labels to press. The widgets reach it through
        // the pointer set here, so it must outlive every frame.
        app::ui::Recorder drawn;
        app::ui::set_recorder(&drawn);
        // The label this step still expects a drawn item to take. The same text goes into
        // drawn.press, and the check after the frame looks whether it is still there.
        std::optional<std::string> pressing;
        // Set when the stop question is being answered. That press is cleared after the frame,
        // without the check that a label in pressing gets.
        bool confirming = false;
        // One pass of the App and its two windows. ImGui's clock moves 1/30 second a frame however
        // long the frame really took, so its timing doesn't depend on the machine's speed.
        // NewFrame and Render must stay paired, with everything drawn between them.
        auto frame = [&] {
            ImGui::GetIO().DeltaTime = 1.0f / 30.0f;
            ImGui::NewFrame();
            // Emptied each frame so that the items are those of the latest frame. The wanted
            // presses are kept, since this frame is to take them.
            drawn.items.clear();
            if (picture) picture->new_frame();
            app.update();
            // The window's side panel waits for OBS; the Guests tab is drawn on its own here.
            ImGui::SetNextWindowPos(ImVec2(0, 0));
            ImGui::SetNextWindowSize(ImVec2(600, 700));
            ImGui::Begin("Guests (korvane-dev)");
            app.guest_desk().guests_tab_unfolded();
            ImGui::End();
            // The run-of-show panel as the window draws it under the monitors.
            ImGui::SetNextWindowPos(ImVec2(0, 710));
            ImGui::SetNextWindowSize(ImVec2(ImGui::GetIO().DisplaySize.x, 110));
            ImGui::Begin("Run of show (korvane-dev)");
            app.guest_desk().run_of_show_panel();
            ImGui::End();
            ImGui::Render();
        };
        // How many of the sent lines are already printed. A log shorter than that has started
        // over, so counting restarts: after 5 printed lines, a log of 2 prints both.
        std::size_t sent_shown = 0;
        auto print_sent = [&] {
            const auto* life = app.guest_desk().room_life_made();
            if (!life) return;
            const auto& sent = life->sent_to_obs;
            if (sent_shown > sent.size()) sent_shown = 0;
            for (; sent_shown < sent.size(); ++sent_shown) std::printf("%s\n", sent[sent_shown].c_str());
            std::fflush(stdout);
        };
        StatusPrinter statuses;
        auto run_for = [&](std::chrono::milliseconds span) {
            // The printing is handed over as a callback, so lines can show up during a long
            // wait_ms rather than at its end.
            run_frames_for(span, frame, [&] { statuses.print_new(app); print_sent(); });
        };
        frame();
        if (connect) {
            if (!connect_headless(app, frame)) {
                statuses.print_new(app);
                ImGui::DestroyContext();
                return std::fprintf(stderr, "guests: OBS did not connect\n"), 1;
            }
            run_for(std::chrono::milliseconds(300));
        }
        statuses.print_new(app);

        for (const auto& step : steps) {
            // Leaves the loop but not the command, so the closing summary and the orderly exit
            // still happen.
            if (interrupted()) break;
            const auto& v = step.value;
            // The branches call the App or queue a press, and the frame after the chain lets it
            // take effect. Steps such as admit therefore print nothing here, and wait_ms runs its
            // own frames and then that one more. A "feature" turns Live guests mode on before it
            // picks the guest. Values were checked with the script, so get doesn't meet a wrong
            // type.
            if (step.kind == "room_base") app.guest_desk().set_room_base(v.get<std::string>());
            else if (step.kind == "new_show_room") app.guest_desk().new_show_room();
            else if (step.kind == "start_room") app.guest_desk().reset_guest_room();
            else if (step.kind == "wait_ms") run_for(std::chrono::milliseconds(v.get<std::uint64_t>()));
            else if (step.kind == "admit") app.guest_desk().admit_guest(v.get<std::string>());
            else if (step.kind == "place") app.guest_desk().place_in_live_guests(v.get<std::string>());
            else if (step.kind == "out_of_lineup") app.guest_desk().out_of_lineup(v.get<std::string>());
            else if (step.kind == "kick") app.guest_desk().kick_guest(v.get<std::string>());
            else if (step.kind == "rename") app.guest_desk().rename_guest(v[0].get<std::string>(), v[1].get<std::string>());
            else if (step.kind == "put_on_stage") app.guest_desk().put_guest_on_stage(v.get<std::string>());
            else if (step.kind == "host_pip") app.guest_desk().set_live_host_pip(v.get<bool>());
            else if (step.kind == "build_mode") app.build().set_build_mode(v.get<bool>());
            else if (step.kind == "stop_room") app.guest_desk().request_stop_guest_room();
            else if (step.kind == "live_guests") app.guest_desk().set_live_guests_mode(v.get<bool>());
            else if (step.kind == "feature") app.guest_desk().set_live_guests_mode(true), app.guest_desk().spotlight_guest(v.get<std::string>());
            else if (step.kind == "spotlight") app.guest_desk().spotlight_guest(v.get<std::string>());
            else if (step.kind == "invite") app.guest_desk().invite_guest(v.get<std::string>());
            else if (step.kind == "take") app.staging().take_pressed();
            else if (step.kind == "toggle_spotlight") {
                app.guest_desk().toggle_spotlight(v.get<std::string>());
                // The line itself is printed with the step's other status lines below.
                const auto& cues = app.show().rundowns.empty() ? nullptr : &app.show().rundowns[app.show().active_rundown()].cues;
                // Read right after the click, before the step's frame runs, so it shows what the
                // click itself did.
                const auto preview = app.cues().preview_cue();
                // Cues print with their place counted from 1, so index 0 is "cue 1". "none" stays
                // if Preview is empty or its cue is not in the active rundown.
                std::string in_preview = "none";
                if (cues && preview)
                    for (std::size_t i = 0; i < cues->size(); ++i)
                        if ((*cues)[i].id == *preview) in_preview = fmt::format("cue {} \"{}\"", i + 1, (*cues)[i].name);
                statuses.print_new(app);
                // A show without a Spotlight cue ignores the click: nothing to print.
                if (app::find_spotlight_cue(app.show())) std::printf("preview cue: %s\n", in_preview.c_str());
            }
            else if (step.kind == "guest_size")
                app.guest_desk().note_guest_orientations({{v[0].get<std::string>(), v[1].get<std::uint32_t>(), v[2].get<std::uint32_t>()}});
            else if (step.kind == "obs_stats") {
                // One frame count serves as both totals. With 3 render-skipped, 1 output-skipped
                // and 900 frames, the desk is told 3 of 900 for rendering and 1 of 900 for output.
                const auto frames = v["frames"].get<std::uint64_t>();
                app.going_live_desk().take_obs_stats({{"renderSkippedFrames", v["render_skipped"]},
                                           {"renderTotalFrames", frames},
                                           {"outputSkippedFrames", v["output_skipped"]},
                                           {"outputTotalFrames", frames}});
            }
            else if (step.kind == "invite_action") {
                auto who = v["invite"].get<std::string>();
                if (who == "selected") who = app.guest_desk().guest_room().selected_guest.value_or("");
                // Closes a window left from an earlier step, whose state could otherwise be taken
                // for this guest's.
                app.guest_desk().close_invite_window();
                if (who == "public") app.guest_desk().open_public_invite();
                else app.guest_desk().open_guest_invite(who);
                // One frame with the window open comes before the press. A missing window or link
                // is then reported as a line instead of ending the run.
                frame();
                if (const auto* invite = app.guest_desk().invite_window_state(); !invite || !invite->link) {
                    statuses.print_new(app);
                    std::printf("no invite window for %s\n", v["invite"].get<std::string>().c_str());
                } else {
                    pressing = invite_button(v["action"].get<std::string>());
                    drawn.press.insert(*pressing);
                }
            }
            else if (step.kind == "card_action") {
                // The guest selected, then their card's button (the kick through its menu).
                auto who = v[0].get<std::string>();
                if (who == "selected") who = app.guest_desk().guest_room().selected_guest.value_or("");
                const auto action = v[1].get<std::string>();
                // The card belongs to the selected guest, so the selection and a frame come before
                // any look at its buttons.
                app.guest_desk().act_on_guest_choice({guests_table::GuestTableAction::Kind::Select, who});
                frame();
                std::string label = card_button(action);
                if (action == "off_screen" && !drawn.find("⏏ Out of Preview")) label = "⏏ Off at the next TAKE##guest_card";
                // Lookups use the text as shown, and presses the full label with its "##" part. A
                // button that isn't on the card gives a line and the run goes on.
                if (!drawn.find(app::ui::visible_label(label))) {
                    statuses.print_new(app);
                    std::printf("no %s on the card of %s\n", app::ui::visible_label(label).c_str(), who.c_str());
                } else {
                    // Hanging up takes two presses: the first opens the card's menu in a frame of
                    // its own, then the entry in it is pressed in the frame after the chain. Only
                    // that second label is checked afterwards.
                    if (action == "kick") {
                        drawn.press.insert(label);
                        frame();
                        label = "Hang up and keep out";
                    }
                    pressing = label;
                    drawn.press.insert(label);
                }
            }
            else if (step.kind == "tile") {
                // Through the Live guests row: its 🎧, or the tile's right-click menu.
                const std::size_t at = v[0].get<std::size_t>() - 1;
                const auto what = v[1].get<std::string>();
                const auto* life = app.guest_desk().room_life_made();
                // True when this tile is the one being listened to. Script tiles count from 1 and
                // the App's from 0, so tile 2 is compared as 1.
                const bool listening = life && life->live_tiles.listening == at;
                if (what == "off") {
                    drawn.right_press.insert(app::GuestDesk::live_tile_label(at));
                    frame();
                    // erase gives 0 when the frame has used up the right click, so the menu is
                    // open. It gives 1 when no tile took it, and then also removes the request so
                    // that it can't hit a tile later.
                    if (drawn.right_press.erase(app::GuestDesk::live_tile_label(at)) == 0) pressing = "Out of the lineup";
                    else std::printf("no tile %zu in the Live guests row\n", at + 1);
                } else if ((what == "listen") != listening) {
                    // The 🎧 is a toggle, so it is pressed only when the wanted state differs:
                    // "listen" on a tile already heard, or "mute" on one that isn't, does nothing.
                    pressing = app::GuestDesk::live_tile_listen_label(at);
                }
                if (pressing) drawn.press.insert(*pressing);
            }
            else if (step.kind == "select_guest")
                app.guest_desk().act_on_guest_choice({guests_table::GuestTableAction::Kind::Select, v.get<std::string>()});
            else if (step.kind == "press") {
                pressing = v.get<std::string>();
                drawn.press.insert(*pressing);
            } else if (step.kind == "confirm" && app.guest_desk().room_life_made() &&
                       app.guest_desk().room_life_made()->stop_room_confirm_open) {
                // Reached only with the question open; otherwise the step does nothing but run a
                // frame.
                confirming = true;
                drawn.press.insert("⏹ Stop and hang up");
            }
            frame();
            // A label still in the set was not taken by any item in the frame. The run stops with
            // 1, since later steps would rest on a press that never happened.
            if (pressing && drawn.press.contains(*pressing)) {
                std::fprintf(stderr, "guests: no item \"%s\" to press in the window\n", pressing->c_str());
                app.on_exit();
                // The renderer goes before the context it was made in.
                picture.reset();
                ImGui::DestroyContext();
                return 1;
            }
            pressing.reset();
            // Empties the set so that an unused answer can't press something in a later step.
            if (confirming) drawn.press.clear(), confirming = false;
            statuses.print_new(app);
            print_sent();
        }

        if (picture) {
            // A window opened in the last step sizes itself over the next frames.
            for (int i = 0; i < 3; ++i) frame();
            if (!picture->write_png(*png)) {
                app.on_exit();
                picture.reset();
                ImGui::DestroyContext();
                return std::fprintf(stderr, "guests: the frame couldn't be drawn into %s\n", png->c_str()), 1;
            }
        }
        const auto& settings = app.settings();
        std::printf("room: %s\n", settings.vdo_ninja_room.value_or("(none)").c_str());
        std::printf("lineup: %s\n", joined_items(app.guest_desk().guest_room().lineup).c_str());
        std::vector<std::string> rows;
        for (const auto& layer : app.show().layers) rows.emplace_back(layer.name_text());
        std::printf("rows: %s\n", joined_items(rows).c_str());
        // Shots without a stage are skipped. The type's name is looked up by the enum's number, so
        // the table must follow the enum's order.
        for (const auto& layer : app.show().layers)
            for (const auto& shot : layer.shots)
                if (shot.stage_of)
                    std::printf("stage shot: %s %s %s %s\n", shot.name.c_str(),
                                std::string(json::Enum<show::SourceType>::names[static_cast<std::size_t>(shot.source_type)])
                                    .c_str(),
                                shot.stage_of->c_str(), shot.source_ref.c_str());
        std::fflush(stdout);
        // The App is told to end while its context and renderer still exist.
        app.on_exit();
        picture.reset();
        ImGui::DestroyContext();
        return 0;
    });

}  // namespace
