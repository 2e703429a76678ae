#include "private_obs/capture_sources.h"

#include "base/unicode_text.h"

#include <fmt/format.h>

#include <algorithm>
#include <string_view>

namespace capture_sources {
namespace {

bool same_ignoring_ascii_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

std::string trim_copy(std::string_view text) { return std::string(unicode_text::trim(text)); }

}  // namespace

std::string display_label(const std::string& name, std::size_t number) {
    const std::string t = trim_copy(name);
    if (t.empty()) return fmt::format("Display {}", number);
    if (!t.starts_with(':')) return t;
    const std::string rest = trim_copy(std::string_view(t).substr(1));
    return rest.empty() ? fmt::format("Display {}", number) : fmt::format("Display {} — {}", number, rest);
}

std::expected<std::vector<CaptureChoice>, std::string> display_choices(const std::vector<ListItem>& items) {
    std::vector<CaptureChoice> choices;
    for (const auto& item : items) {
        if (item.value == "DUMMY") continue;
        choices.push_back({display_label(item.name, choices.size() + 1), std::nullopt, item.value});
    }
    if (choices.empty())
        return std::unexpected(std::string("Korvane could not read this machine's displays. Use OBS's own picker below."));
    return choices;
}

std::pair<std::optional<std::string>, std::string> parse_window_entry(const std::string& name) {
    const std::string t = trim_copy(name);
    const auto close = t.find(']');
    if (t.starts_with('[') && close != std::string::npos) {
        std::string owner = trim_copy(std::string_view(t).substr(1, close - 1));
        if (!owner.empty()) {
            std::string_view rest = unicode_text::trim(std::string_view(t).substr(close + 1));
            while (rest.starts_with(':')) rest.remove_prefix(1);
            if (owner.size() >= 4 && owner.ends_with(".exe")) owner.resize(owner.size() - 4);
            return {owner, trim_copy(rest)};
        }
    }
    return {std::nullopt, t};
}

std::expected<std::vector<CaptureChoice>, std::string> window_choices(const std::vector<ListItem>& items, bool show_all) {
    if (items.empty())
        return std::unexpected(std::string("Korvane could not read this machine's window list. Use OBS's own picker below."));
    std::vector<CaptureChoice> choices;
    for (const auto& item : items) {
        auto [owner, title] = parse_window_entry(item.name);
        if (!is_user_window(show_all, owner)) continue;
        choices.push_back({title.empty() ? item.name : title, owner, item.value});
    }
    if (choices.empty())
        return std::unexpected(
            std::string("Every window here belongs to the system. Turn on Show all, or use OBS's own picker below."));
    return choices;
}

std::vector<std::string> unique_names(const std::vector<CaptureChoice>& choices) {
    std::vector<std::string> owners;
    for (const auto& choice : choices)
        if (choice.owner && std::find(owners.begin(), owners.end(), *choice.owner) == owners.end())
            owners.push_back(*choice.owner);
    return owners;
}

std::expected<std::vector<std::pair<std::string, nlohmann::json>>, std::string> picker_items(
    bool windows, const std::vector<ListItem>& items, bool show_all) {
    const auto choices = windows ? window_choices(items, show_all) : display_choices(items);
    if (!choices) return std::unexpected(choices.error());
    std::vector<std::pair<std::string, nlohmann::json>> out;
    for (const auto& choice : *choices) out.emplace_back(choice.label, choice.value);
    return out;
}

bool is_user_window(bool show_all, const std::optional<std::string>& owner) {
    if (show_all || !owner) return true;
    // The shells, panels and desktop windows of the common Linux desktops, by their window class.
    static constexpr std::string_view system_owners[] = {"gnome-shell", "plasmashell", "xfce4-panel", "xfdesktop",
                                                         "xfce4-notifyd", "mate-panel", "caja", "lxpanel",
                                                         "pcmanfm", "nemo-desktop", "desktop_window"};
    for (auto name : system_owners)
        if (same_ignoring_ascii_case(*owner, name)) return false;
    return true;
}

WindowsByApp windows_by_app(const std::vector<ListItem>& items, bool show_all, const std::optional<std::string>& app) {
    WindowsByApp out;
    for (const auto& item : items) {
        const auto owner = parse_window_entry(item.name).first;
        if (!is_user_window(show_all, owner)) continue;
        if (owner && std::find(out.apps.begin(), out.apps.end(), *owner) == out.apps.end()) out.apps.push_back(*owner);
        if (!app || owner == app) out.items.push_back(item);
    }
    return out;
}

}  // namespace capture_sources
