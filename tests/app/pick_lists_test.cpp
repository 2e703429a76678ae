// The small pick lists: each list's entries with the current one marked, and what a click on
// each answers, as one table; and a drawn list that reports the entry clicked and nothing else.
#include "app/harness/panel_runner.h"
#include "app/ui/pick_lists.h"
#include "app/ui/text_fit.h"
#include "support/app_headless.h"

#include <gtest/gtest.h>

namespace {

using app::ui::PickChoice;
using app::ui::PickEntry;

// "[x] 5 s" for the selected entry, "( ) …" for a subdued line.
std::vector<std::string> marked(const std::vector<PickEntry>& entries) {
    // Weak is tested before selected, so an entry that is both reads as "( ) " and its selection
    // doesn't show in the expected lines.
    std::vector<std::string> lines;
    for (const auto& e : entries) lines.push_back((e.weak ? "( ) " : e.selected ? "[x] " : "[ ] ") + e.label);
    return lines;
}

float chars(std::string_view text) { return static_cast<float>(app::utf8_chars(text).size()) * 10; }

// One row of the table. `kind` picks the functions under test, and `current` is text whose meaning
// follows it: a number for delay and limit, a path for browser, a label for the monitor kinds, a
// value for role, a name for looks.
struct Case {
    std::string kind;
    std::vector<PickChoice> choices;
    std::optional<std::string> current;
    // Counts the drawn entries, fixed leading ones included: with two browsers, 0 is Automatic and
    // 2 is Firefox, which is choices[1].
    std::size_t click;
    std::vector<std::string> entries;
    std::string answer;  // what the owner gets, "changed" where it has a flag
};

// Brings the different result shapes down to one string, so a single table can hold them all. A
// kind that matches no branch is handled as looks, here and in entries_of, so a new kind needs a
// branch in both.
std::string answer_of(const Case& c) {
    using namespace app::ui;
    // Called only in the numeric branches: std::stoul throws on text such as a browser path. An
    // absent current stays absent.
    const auto number = [&] { return c.current ? std::optional(static_cast<std::uint32_t>(std::stoul(*c.current))) : std::nullopt; };
    if (c.kind == "delay") {
        std::optional<std::uint32_t> chosen;
        bool changed = false;
        // `chosen` starts empty, so "none" means that the click chose nothing: with 5 current,
        // entry 1 gives "3 changed" and entry 2, the current one, gives "none".
        answer_stream_delay(number().value_or(0), c.click, chosen, changed);
        return (chosen ? std::to_string(*chosen) : "none") + (changed ? " changed" : "");
    }
    if (c.kind == "limit") {
        auto limit = number();
        bool changed = false;
        // The limit is edited in place, so here "none" means no limit is set. From 8000, entry 0
        // gives "none changed", while entry 3 leaves "8000" with the flag down.
        answer_bitrate_limit(limit, c.click, changed);
        return (limit ? std::to_string(*limit) : "none") + (changed ? " changed" : "");
    }
    if (c.kind == "browser") {
        auto choice = c.current;
        answer_director_browser(c.choices, c.click, choice);
        return choice.value_or("automatic");
    }
    if (c.kind == "monitor" || c.kind == "monitor-audio") {
        const auto owner = c.kind == "monitor" ? MonitorListOwner::Settings : MonitorListOwner::AudioPanel;
        const auto device = monitor_output_click(c.choices, owner, c.click);
        // Two layers of optional: an empty outer one means the click does nothing, an empty inner
        // one means follow OBS, and otherwise the inner value indexes choices. Entry 1 is thus
        // choices[0], Speakers.
        return !device ? "nothing" : *device ? c.choices[**device].label : "follow OBS";
    }
    if (c.kind == "role") {
        const auto device = device_role_click(c.choices, c.current, c.click);
        // This list has no fixed entry in front, so entry and choice numbers agree; clicking the
        // current device answers nothing.
        return device ? c.choices[*device].value : "nothing";
    }
    std::vector<std::string> looks;
    for (const auto& l : c.choices) looks.push_back(l.label);
    const auto look = guest_look_click(looks, c.click);
    return look ? std::to_string(*look) : "nothing";
}

std::vector<PickEntry> entries_of(const Case& c) {
    using namespace app::ui;
    if (c.kind == "delay") return stream_delay_entries(c.current ? std::stoul(*c.current) : 0);
    if (c.kind == "limit")
        return bitrate_limit_entries(c.current ? std::optional(static_cast<std::uint32_t>(std::stoul(*c.current))) : std::nullopt);
    if (c.kind == "browser") return director_browser_entries(c.current, c.choices);
    if (c.kind == "monitor") return monitor_output_entries(c.current, c.choices, MonitorListOwner::Settings);
    if (c.kind == "monitor-audio") return monitor_output_entries(c.current, c.choices, MonitorListOwner::AudioPanel);
    // Selection goes by value here, "usb-2" marking Cam, while the monitor rows mark "Headphones"
    // by its label.
    if (c.kind == "role") return device_role_entries(c.choices, c.current, chars);
    std::vector<std::string> looks;
    for (const auto& l : c.choices) looks.push_back(l.label);
    // "+new" in `current` is the table's way to raise the last argument, which changes the line
    // shown when there are no looks.
    return guest_look_entries(looks, c.current.value_or(""), c.current == "+new");
}

TEST(PickLists, EntriesMarkTheCurrentOneAndAClickAnswersOnlyAChange) {
    const std::vector<PickChoice> browsers{{"Chromium", "/usr/bin/chromium"}, {"Firefox", "/usr/bin/firefox"}};
    const std::vector<PickChoice> devices{{"Speakers", "alsa.speakers"}, {"Headphones", "alsa.phones"}};
    const std::vector<PickChoice> capture{{"USB capture card with a very long name indeed", "usb-1"}, {"Cam", "usb-2"}};
    const std::vector<PickChoice> looks{{"Two up", "Two up"}, {"Host + 3", "Host + 3"}};
    // Beyond the plain picks, the rows cover a current value that no entry offers (a delay of 7
    // marks nothing), a click on the entry already current, and empty lists, where a subdued line
    // stands in and answers nothing.
    const Case cases[] = {
        {"delay", {}, "5", 1, {"[ ] 0 s", "[ ] 3 s", "[x] 5 s", "[ ] 10 s"}, "3 changed"},
        {"delay", {}, "5", 2, {"[ ] 0 s", "[ ] 3 s", "[x] 5 s", "[ ] 10 s"}, "none"},
        {"delay", {}, "7", 0, {"[ ] 0 s", "[ ] 3 s", "[ ] 5 s", "[ ] 10 s"}, "0 changed"},
        {"limit", {}, std::nullopt, 2,
         {"[x] none set", "[ ] 4500 kbps", "[ ] 6000 kbps", "[ ] 8000 kbps", "[ ] 10000 kbps"}, "6000 changed"},
        {"limit", {}, "8000", 0,
         {"[ ] none set", "[ ] 4500 kbps", "[ ] 6000 kbps", "[x] 8000 kbps", "[ ] 10000 kbps"}, "none changed"},
        {"limit", {}, "8000", 3,
         {"[ ] none set", "[ ] 4500 kbps", "[ ] 6000 kbps", "[x] 8000 kbps", "[ ] 10000 kbps"}, "8000"},
        {"browser", browsers, std::nullopt, 2, {"[x] Automatic", "[ ] Chromium", "[ ] Firefox"}, "/usr/bin/firefox"},
        {"browser", browsers, "/usr/bin/chromium", 0, {"[ ] Automatic", "[x] Chromium", "[ ] Firefox"}, "automatic"},
        {"monitor", devices, "Headphones", 1, {"[ ] Whatever OBS is set to", "[ ] Speakers", "[x] Headphones"},
         "Speakers"},
        {"monitor", {}, std::nullopt, 0, {"[x] Whatever OBS is set to"}, "follow OBS"},
        {"monitor-audio", {}, "Headphones", 1,
         {"[ ] Whatever OBS is set to", "( ) Needs OBS connected and the plugin installed."}, "nothing"},
        {"monitor-audio", devices, std::nullopt, 2, {"[x] Whatever OBS is set to", "[ ] Speakers", "[ ] Headphones"},
         "Headphones"},
        {"role", capture, "usb-2", 0, {"[ ] USB capture card with a ve…", "[x] Cam"}, "usb-1"},
        {"role", capture, "usb-2", 1, {"[ ] USB capture card with a ve…", "[x] Cam"}, "nothing"},
        {"role", {}, std::nullopt, 0, {"( ) None found on this computer"}, "nothing"},
        {"looks", looks, "Host + 3", 0, {"[ ] Two up", "[x] Host + 3"}, "0"},
        {"looks", {}, std::nullopt, 0, {"( ) Made in Build's 👥 Live guest looks"}, "nothing"},
        {"looks", {}, "+new", 0, {"( ) + New saves this one"}, "nothing"},
    };
    for (const auto& c : cases) {
        // Names the row in a failure, such as "delay 5 click 1", since all rows share the same two
        // checks.
        const auto where = c.kind + " " + c.current.value_or("-") + " click " + std::to_string(c.click);
        EXPECT_EQ(marked(entries_of(c)), c.entries) << where;
        EXPECT_EQ(answer_of(c), c.answer) << where;
    }
    EXPECT_EQ(app::ui::device_role_entries(capture, std::nullopt, chars)[0].hover, capture[0].label)
        << "the full label on hover";
}

TEST(PickLists, TheDrawnListReportsOnlyTheEntryClicked) {
    app_test::Headless context;
    PanelRunner runner{600, 400, std::nullopt, false};
    app::ui::Recorder drawn;
    const auto entries = app::ui::monitor_output_entries(std::nullopt, {}, app::ui::MonitorListOwner::AudioPanel);
    std::optional<std::size_t> clicked;
    // Assigned anew on each frame, so an answer from an earlier frame can't carry over into the
    // next check.
    auto body = [&] { clicked = app::ui::pick_list_body(entries); };
    runner.frame(body, drawn);
    EXPECT_FALSE(clicked) << "no click, no answer";
    EXPECT_TRUE(drawn.find("Whatever OBS is set to")->selected);
    // The press is set by label before the frame that is to receive it.
    drawn.press = {"Needs OBS connected and the plugin installed."};
    runner.frame(body, drawn);
    EXPECT_FALSE(clicked) << "the subdued line can't be chosen";
    drawn.press = {"Whatever OBS is set to"};
    runner.frame(body, drawn);
    // An empty optional doesn't equal 0, so this also proves that the click was reported.
    EXPECT_EQ(clicked, std::size_t{0});
}

}  // namespace
