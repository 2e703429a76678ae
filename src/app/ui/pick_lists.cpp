// The small pick lists' bodies: one entry per choice in the order given, the current one
// selected, and the click turned into the owner's answer.
#include "app/ui/pick_lists.h"

#include "app/ui/text_fit.h"
#include "app/ui/value_widgets.h"
#include "app/ui/widgets.h"

#include <fmt/format.h>
#include <imgui.h>

namespace app::ui {

// The answer is a position in `entries`, subdued lines counted, so each owner's answer function
// must count rows just as its entries function lays them out. If several rows are hit in one
// frame, the last one wins. The row number serves as the ImGui ID, which lets two rows carry the
// same label.
std::optional<std::size_t> pick_list_body(const std::vector<PickEntry>& entries) {
    std::optional<std::size_t> clicked;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const auto& entry = entries[i];
        if (entry.weak) {
            weak_text(entry.label);
            continue;
        }
        // Full-width rows, as a drop-down's entries are.
        ImGui::PushID(static_cast<int>(i));
        bool hit = ImGui::Selectable(entry.label.c_str(), entry.selected);
        record_drawn_item({"selectable", entry.label, true, entry.hover, {}, entry.selected});
        ImGui::PopID();
        if (!entry.hover.empty() && ImGui::IsItemHovered()) ImGui::SetTooltip("%s", entry.hover.c_str());
        // `recorded_press` stands first so that it is asked for every row, even one the pointer
        // has just hit.
        if (recorded_press(entry.label) || hit) clicked = i;
    }
    return clicked;
}

std::optional<std::size_t> pick_combo(const std::string& id, const std::string& shown,
                                      const std::vector<PickEntry>& entries, float width, const char* hover) {
    std::optional<std::size_t> clicked;
    const auto typed = combo_with_body(id, shown, width, hover, [&] { clicked = pick_list_body(entries); });
    // A typed position replaces a click, but only if it names an existing row that can be chosen.
    // The sign is tested before the casts, since -1 would become a huge position.
    if (typed && *typed >= 0 && static_cast<std::size_t>(*typed) < entries.size() &&
        !entries[static_cast<std::size_t>(*typed)].weak)
        clicked = static_cast<std::size_t>(*typed);
    return clicked;
}

std::vector<PickEntry> stream_delay_entries(std::uint32_t current) {
    std::vector<PickEntry> entries;
    for (auto s : stream_delay_choices) entries.push_back({fmt::format("{} s", s), s == current});
    return entries;
}

// With 5 s current, position 1 writes 3 and sets `changed`, while position 2 is the current delay
// and leaves both outputs alone. `changed` is only ever set here, never cleared, so the caller has
// to start it at false.
void answer_stream_delay(std::uint32_t current, std::size_t clicked, std::optional<std::uint32_t>& new_value,
                         bool& changed) {
    if (clicked >= std::size(stream_delay_choices) || stream_delay_choices[clicked] == current) return;
    new_value = stream_delay_choices[clicked];
    changed = true;
}

std::string bitrate_limit_label(std::optional<std::uint32_t> kbps) {
    return kbps ? fmt::format("{} kbps", *kbps) : std::string("none set");
}

std::vector<PickEntry> bitrate_limit_entries(std::optional<std::uint32_t> current) {
    // Row 0 stands for no limit, which moves each choice down by one row. An empty `current`
    // equals none of the numbers, so then row 0 alone is selected. A limit that isn't among the
    // choices, such as 7000, leaves every row unselected.
    std::vector<PickEntry> entries{{bitrate_limit_label(std::nullopt), !current}};
    for (auto kbps : bitrate_limit_choices) entries.push_back({bitrate_limit_label(kbps), current == kbps});
    return entries;
}

void answer_bitrate_limit(std::optional<std::uint32_t>& limit, std::size_t clicked, bool& changed) {
    // The test is `>` and not `>=` because there is one row more than there are choices. Position
    // 4 is the last valid one and reads index 3, which is 10000.
    if (clicked > std::size(bitrate_limit_choices)) return;
    const auto chosen = clicked == 0 ? std::nullopt : std::optional(bitrate_limit_choices[clicked - 1]);
    if (chosen == limit) return;
    limit = chosen;
    changed = true;
}

std::vector<PickEntry> director_browser_entries(const std::optional<std::string>& choice,
                                                const std::vector<PickChoice>& browsers) {
    // The browsers start at row 1. A stored path that matches none of them leaves every row
    // unselected, "Automatic" included.
    std::vector<PickEntry> entries{{"Automatic", !choice}};
    for (const auto& browser : browsers) entries.push_back({browser.label, choice == browser.value});
    return entries;
}

void answer_director_browser(const std::vector<PickChoice>& browsers, std::size_t clicked,
                             std::optional<std::string>& choice) {
    // Position 0 clears the choice and position 1 takes the first browser. A position past the end
    // leaves the choice as it was.
    if (clicked == 0) choice.reset();
    else if (clicked <= browsers.size()) choice = browsers[clicked - 1].value;
}

// The current device is matched by its label, not by its `value`, so `current` has to hold a
// device's name.
std::vector<PickEntry> monitor_output_entries(const std::optional<std::string>& current,
                                              const std::vector<PickChoice>& devices, MonitorListOwner owner) {
    std::vector<PickEntry> entries{{"Whatever OBS is set to", !current}};
    // The subdued line takes row 1, and `monitor_output_click` allows for it when it counts.
    if (devices.empty() && owner == MonitorListOwner::AudioPanel)
        entries.push_back({"Needs OBS connected and the plugin installed.", false, {}, true});
    for (const auto& device : devices) entries.push_back({device.label, current == device.label});
    return entries;
}

// The two layers of the answer mean different things: an empty outer value says nothing was
// chosen, while an outer value holding an empty one says OBS's own setting was. `devices` and
// `owner` must be the same as those given to `monitor_output_entries`, or the rows won't line up.
std::optional<std::optional<std::size_t>> monitor_output_click(const std::vector<PickChoice>& devices,
                                                               MonitorListOwner owner, std::size_t clicked) {
    // Returning a plain `std::nullopt` here would turn the choice of OBS's setting into no choice.
    if (clicked == 0) return std::optional<std::size_t>();
    const std::size_t first = devices.empty() && owner == MonitorListOwner::AudioPanel ? 2 : 1;
    // With two devices `first` is 1, so position 2 answers device 1 and position 3 is refused.
    // Testing `clicked < first` beforehand keeps the subtraction from wrapping below zero.
    if (clicked < first || clicked - first >= devices.size()) return std::nullopt;
    return std::optional<std::size_t>(clicked - first);
}

std::vector<PickEntry> device_role_entries(const std::vector<PickChoice>& devices,
                                           const std::optional<std::string>& current_id,
                                           const std::function<float(std::string_view)>& measure) {
    // This line sits at position 0, which `device_role_click` refuses because its device list is
    // empty as well.
    if (devices.empty()) return {{"None found on this computer", false, {}, true}};
    std::vector<PickEntry> entries;
    // Labels are cut for display, but the selected row is found by the device's `value`, so two
    // devices whose cut labels look alike are still told apart. The full label goes along as hover
    // text.
    for (const auto& device : devices)
        entries.push_back({elide_to_width(device.label, device_role_width, measure), current_id == device.value,
                           device.label});
    return entries;
}

std::optional<std::size_t> device_role_click(const std::vector<PickChoice>& devices,
                                             const std::optional<std::string>& current_id, std::size_t clicked) {
    // The range test comes first, as the comparison reads `devices[clicked]`.
    if (clicked >= devices.size() || current_id == devices[clicked].value) return std::nullopt;
    return clicked;
}

std::vector<PickEntry> guest_look_entries(const std::vector<std::string>& looks, const std::string& current,
                                          bool making_new) {
    // An empty list still gives one subdued row, whose text depends on `making_new`, so the
    // drop-down never opens blank.
    if (looks.empty())
        return {{making_new ? "+ New saves this one" : "Made in Build's 👥 Live guest looks", false, {}, true}};
    std::vector<PickEntry> entries;
    for (const auto& look : looks) entries.push_back({look, look == current});
    return entries;
}

// Unlike the device roles, a click on the look already in use is answered too; only positions
// outside the list are dropped.
std::optional<std::size_t> guest_look_click(const std::vector<std::string>& looks, std::size_t clicked) {
    if (clicked >= looks.size()) return std::nullopt;
    return clicked;
}

// The labels are shortened for display, so the owner must take the position back to `locations`
// for the real path. The rows keep that list's order, and none is marked as selected.
std::vector<PickEntry> recent_location_entries(const std::vector<std::string>& locations,
                                               const std::function<std::string(const std::string&)>& display_path) {
    std::vector<PickEntry> entries;
    for (const auto& location : locations) entries.push_back({display_path(location), false});
    return entries;
}

std::optional<std::size_t> recent_locations_menu(const std::vector<PickEntry>& entries) {
    std::optional<std::size_t> clicked;
    // The "##recent" suffix with the row number gives each button its own ID, even when two paths
    // are displayed alike.
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (button(entries[i].label + "##recent" + std::to_string(i))) clicked = i;
    return clicked;
}

}  // namespace app::ui
