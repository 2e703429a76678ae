// ui pick-list: one of the small pick lists drawn as its owner draws it, with the choices and
// current value given; prints each entry ("[x] label" for the selected one, "( ) label" for a
// subdued line), then, after --click N (the entry's position), the answer its owner gets.
#include "ui_panels.h"

#include "app/harness/panel_runner.h"
#include "app/ui/pick_lists.h"
#include "app/ui/text_fit.h"
#include "geometry_args.h"

#include <fmt/format.h>
#include <imgui.h>
#include <nlohmann/json.hpp>

#include <charconv>
#include <cstdio>

namespace {

// Accepts only plain digits that fill the whole text and fit 32 bits: "250" gives 250, while "5s"
// stops before the end, "-1" has a sign an unsigned parse refuses, and "4294967296" is out of
// range, so all three give nullopt.
std::optional<std::uint32_t> pick_list_number(const std::string& text) {
    std::uint32_t value = 0;
    auto [rest, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || rest != text.data() + text.size()) return std::nullopt;
    return value;
}

// A list of names, or of {"label": …, "value": …} records.
std::optional<std::vector<app::ui::PickChoice>> read_choices(const std::string& text) {
    // Broken JSON comes back as a discarded value instead of an exception, and that is no array
    // either, so both cases return nullopt.
    const auto doc = nlohmann::json::parse(text, nullptr, false);
    if (!doc.is_array()) return std::nullopt;
    std::vector<app::ui::PickChoice> choices;
    for (const auto& item : doc) {
        // A bare name serves as both label and value. In a record, a missing key reads as null and
        // fails the string test; one bad entry rejects the whole list rather than being skipped.
        if (item.is_string()) choices.push_back({item.get<std::string>(), item.get<std::string>()});
        else if (item.is_object() && item.value("label", nlohmann::json()).is_string() &&
                 item.value("value", nlohmann::json()).is_string())
            choices.push_back({item["label"].get<std::string>(), item["value"].get<std::string>()});
        else return std::nullopt;
    }
    // For "[]" this is an empty list, which the caller accepts, unlike nullopt.
    return choices;
}

std::string shown_or_none(const std::optional<std::string>& text) { return text ? *text : std::string("none"); }

}  // namespace

int ui_pick_list(const std::vector<std::string>& args) {
    constexpr const char* usage =
        "usage: korvane-dev ui pick-list delay|bitrate-limit|director-browser|monitor-output|monitor-output-audio|"
        "device-role|guest-looks [--current V] [--choices JSON] [--click N] [--making-new]\n";
    // The comma drops the result of the print call and returns the number after it. The error
    // exits below use the same form, with 2 for wrong usage and 1 for a value or click that fails.
    if (args.size() < 2) return std::fputs(usage, stderr), 2;
    const auto opts = geometry_args::options(args, 2, {"--current", "--choices", "--click"}, {"--making-new"});
    if (!opts) return 2;
    const std::string kind = args[1];
    const auto current = opts->value("--current");
    std::vector<app::ui::PickChoice> choices;
    if (auto text = opts->value("--choices")) {
        auto read = read_choices(*text);
        if (!read) return std::fprintf(stderr, "ui: --choices takes a JSON list of names or {label, value}\n"), 1;
        choices = std::move(*read);
    }
    std::optional<std::uint32_t> number;
    // "none" is a valid current value for bitrate-limit and leaves `number` empty. For delay it
    // goes to the parser and is refused, as a delay has to be a number.
    if (current && (kind == "delay" || (kind == "bitrate-limit" && *current != "none"))) {
        number = pick_list_number(*current);
        if (!number) return std::fprintf(stderr, "ui: --current takes whole %s, not \"%s\"\n",
                                         kind == "delay" ? "seconds" : "kbps or none", current->c_str()), 1;
    }
    std::optional<std::string> choice;
    // "none" stands for no selection here as well, so a choice really called "none" cannot be
    // given as the current one.
    if (current && *current != "none") choice = *current;

    PanelRunner runner(480, 320, std::nullopt);
    if (runner.failure()) return std::fprintf(stderr, "ui: %s\n", runner.failure()->c_str()), 1;
    // The owner is passed both when the monitor entries are made and when a click on them is
    // translated; the two calls have to agree for the position to mean the same device.
    const auto owner = kind == "monitor-output-audio" ? app::ui::MonitorListOwner::AudioPanel
                                                      : app::ui::MonitorListOwner::Settings;
    // Kept outside the frame because the printout, the check of --click and the label to press all
    // read the entries after it has been drawn.
    std::vector<app::ui::PickEntry> entries;
    // The entries are made inside a frame, where the device roles' font can measure.
    auto make_entries = [&]() -> bool {
        // A delay without --current counts as 0, here and again when the click is answered. The
        // bitrate limit is handed over as an optional, so no limit stays distinct from 0.
        if (kind == "delay") entries = app::ui::stream_delay_entries(number.value_or(0));
        else if (kind == "bitrate-limit") entries = app::ui::bitrate_limit_entries(number);
        else if (kind == "director-browser") entries = app::ui::director_browser_entries(choice, choices);
        else if (kind == "monitor-output" || kind == "monitor-output-audio")
            entries = app::ui::monitor_output_entries(choice, choices, owner);
        else if (kind == "device-role")
            entries = app::ui::device_role_entries(choices, choice, app::measure_with(ImGui::GetFont()));
        else if (kind == "guest-looks") {
            // Guest looks are known by label alone; a "value" given in the JSON is not used for
            // this list.
            std::vector<std::string> looks;
            for (const auto& c : choices) looks.push_back(c.label);
            entries = app::ui::guest_look_entries(looks, choice.value_or(""), opts->flag("--making-new"));
        } else return false;
        return true;
    };
    bool known = true;
    std::optional<std::size_t> clicked;
    app::ui::Recorder drawn;
    // Each frame makes the entries again from the same inputs, so the list pressed is the list
    // printed. `clicked` is set only when the body reports a position, and a frame without a click
    // leaves it as it was.
    auto body = [&] {
        known = make_entries();
        if (auto at = app::ui::pick_list_body(entries)) clicked = at;
    };
    runner.frame(body, drawn);
    // The kind is checked after the frame because make_entries is what recognises the names; for
    // an unknown one the frame has drawn an empty list.
    if (!known) return std::fprintf(stderr, "ui: no pick list \"%s\"\n%s", kind.c_str(), usage), 2;
    // `weak` is tested first, so a subdued line prints "( )" even if it is also selected.
    for (const auto& entry : entries)
        fmt::print("{} {}{}\n", entry.weak ? "( )" : entry.selected ? "[x]" : "[ ]", entry.label,
                   entry.hover.empty() ? "" : "\thover: " + entry.hover);
    auto click_text = opts->value("--click");
    if (!click_text) return 0;
    const auto n = pick_list_number(*click_text);
    // Positions count from 0 and include the subdued lines, though those cannot be clicked. With
    // three entries, 2 is the last one allowed and 3 is refused.
    if (!n || *n >= entries.size() || entries[*n].weak)
        return std::fprintf(stderr, "ui: no entry %s to click\n", click_text->c_str()), 1;
    // The Recorder presses by label, so the position is turned into one. What is answered below is
    // the position the list body reports back in `clicked`, not the number typed.
    drawn.press = {entries[*n].label};
    runner.frame(body, drawn);
    if (!clicked) return std::fprintf(stderr, "ui: the click on entry %u reached nothing\n", *n), 1;
    if (kind == "delay") {
        // The answer goes into a separate variable that starts empty, so "new=none" means no new
        // delay was set. The bitrate branch below differs: its limit starts as the current one and
        // is edited in place.
        std::optional<std::uint32_t> new_value;
        bool changed = false;
        app::ui::answer_stream_delay(number.value_or(0), *clicked, new_value, changed);
        fmt::print("new={} changed={}\n", new_value ? std::to_string(*new_value) : "none", changed);
    } else if (kind == "bitrate-limit") {
        auto limit = number;
        bool changed = false;
        app::ui::answer_bitrate_limit(limit, *clicked, changed);
        fmt::print("limit={} changed={}\n", limit ? std::to_string(*limit) : "none", changed);
    } else if (kind == "director-browser") {
        app::ui::answer_director_browser(choices, *clicked, choice);
        fmt::print("choice={}\n", shown_or_none(choice));
    } else if (kind == "monitor-output" || kind == "monitor-output-audio") {
        // Two optionals are nested here. An empty outer one means the click gave no answer, an
        // empty inner one means the answer is no device, and otherwise the inner value is an index
        // into `choices`, not into the entries.
        const auto device = app::ui::monitor_output_click(choices, owner, *clicked);
        if (!device) fmt::print("no answer\n");
        else fmt::print("device={}\n", *device ? choices[**device].label : "none");
    } else if (kind == "device-role") {
        // The index refers to `choices`, which is why the value can be printed beside the label.
        const auto device = app::ui::device_role_click(choices, choice, *clicked);
        fmt::print("replacement={}\n", device ? choices[*device].label + " (" + choices[*device].value + ")" : "none");
    } else {
        // Only guest-looks gets here, since unknown kinds have already returned. The labels are
        // gathered in the same order as for drawing, so the returned index fits the same look.
        std::vector<std::string> looks;
        for (const auto& c : choices) looks.push_back(c.label);
        const auto look = app::ui::guest_look_click(looks, *clicked);
        fmt::print("look={}\n", look ? std::to_string(*look) : "none");
    }
    return 0;
}
