#pragma once
// The displays and windows OBS can capture, as the capture pickers offer them: displays numbered
// and named, windows named after their title with the program that owns them, the desktop's own
// furniture (panels, the desktop window) hidden unless "Show all" is on. When nothing can be
// offered the picker shows a message above OBS's own property picker.
#include <nlohmann/json.hpp>

#include <expected>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace capture_sources {

// One entry of OBS's property list: its name and the value OBS wants back.
struct ListItem {
    std::string name;
    nlohmann::json value;
};

struct CaptureChoice {
    std::string label;
    std::optional<std::string> owner;
    nlohmann::json value;
    bool operator==(const CaptureChoice&) const = default;
};

// Displays numbered from 1 in OBS's order ("DUMMY" entries skipped and not counted).
std::expected<std::vector<CaptureChoice>, std::string> display_choices(const std::vector<ListItem>& items);
std::string display_label(const std::string& name, std::size_t number);
std::expected<std::vector<CaptureChoice>, std::string> window_choices(const std::vector<ListItem>& items, bool show_all);
// "[owner] title" (or "[owner]: title") → (owner, title); any other name → (none, the name trimmed).
std::pair<std::optional<std::string>, std::string> parse_window_entry(const std::string& name);
// The owners of the choices, each once, in order of first appearance.
std::vector<std::string> unique_names(const std::vector<CaptureChoice>& choices);

// The picker's (label, value) pairs of a window or display list, or the message to show instead;
// the desktop's own windows only with `show_all`.
std::expected<std::vector<std::pair<std::string, nlohmann::json>>, std::string> picker_items(
    bool windows, const std::vector<ListItem>& items, bool show_all = false);

// With show_all, or for a window without an owning program name, offer it; otherwise hide the
// desktop's own windows (owner compared ignoring the case of ASCII letters).
bool is_user_window(bool show_all, const std::optional<std::string>& owner);

// A window list by application: the applications of the windows offered (each once, in the
// list's order) and the list cut to one application's windows (all of them without one).
struct WindowsByApp {
    std::vector<std::string> apps;
    std::vector<ListItem> items;
};
WindowsByApp windows_by_app(const std::vector<ListItem>& items, bool show_all, const std::optional<std::string>& app);

}  // namespace capture_sources
