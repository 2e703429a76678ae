#pragma once
// The small pick lists the Settings window, the audio panel, the destinations panel and the
// guest looks open, one body each: given the choices and the current value, each lists its
// entries (the current one selected) and turns a click into its owner's answer. A click on the
// entry already chosen answers nothing where a change would be sent.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace app::ui {

struct PickEntry {
    std::string label;
    bool selected = false;
    std::string hover;  // the full label where the entry's is cut
    bool weak = false;  // a subdued line that can't be chosen
};

// Draws the entries inside an open drop-down or menu; the position clicked, if any.
std::optional<std::size_t> pick_list_body(const std::vector<PickEntry>& entries);

// A drop-down showing `shown` whose list is the entries; the position clicked. The recorder
// chooses by typing a position into `id`.
std::optional<std::size_t> pick_combo(const std::string& id, const std::string& shown,
                                      const std::vector<PickEntry>& entries, float width, const char* hover = nullptr);

// Stream delay: 0, 3, 5 and 10 s.
inline constexpr std::uint32_t stream_delay_choices[] = {0, 3, 5, 10};
std::vector<PickEntry> stream_delay_entries(std::uint32_t current);
// A click on another delay writes it and sets `changed`.
void answer_stream_delay(std::uint32_t current, std::size_t clicked, std::optional<std::uint32_t>& new_value,
                         bool& changed);

// Bitrate limit: "none set", then 4500 to 10000 kbps.
inline constexpr std::uint32_t bitrate_limit_choices[] = {4500, 6000, 8000, 10000};
std::string bitrate_limit_label(std::optional<std::uint32_t> kbps);
std::vector<PickEntry> bitrate_limit_entries(std::optional<std::uint32_t> current);
void answer_bitrate_limit(std::optional<std::uint32_t>& limit, std::size_t clicked, bool& changed);

// A named choice: a label and what choosing it stores (a path, a device's name or id).
struct PickChoice {
    std::string label;
    std::string value;
};

// The director browser: "Automatic" (no choice), then each browser found by its path.
std::vector<PickEntry> director_browser_entries(const std::optional<std::string>& choice,
                                                const std::vector<PickChoice>& browsers);
void answer_director_browser(const std::vector<PickChoice>& browsers, std::size_t clicked,
                             std::optional<std::string>& choice);

// The monitoring output: "Whatever OBS is set to" (no device), then each device by its name;
// the audio panel's list says why it is empty.
enum class MonitorListOwner { Settings, AudioPanel };
std::vector<PickEntry> monitor_output_entries(const std::optional<std::string>& current,
                                              const std::vector<PickChoice>& devices, MonitorListOwner owner);
// The device clicked (none for OBS's own setting); nothing for the subdued line.
std::optional<std::optional<std::size_t>> monitor_output_click(const std::vector<PickChoice>& devices,
                                                               MonitorListOwner owner, std::size_t clicked);

// A device role: each device found, its label cut to 270 points; the device clicked when it
// isn't the current one.
inline constexpr float device_role_width = 270;
std::vector<PickEntry> device_role_entries(const std::vector<PickChoice>& devices,
                                           const std::optional<std::string>& current_id,
                                           const std::function<float(std::string_view)>& measure);
std::optional<std::size_t> device_role_click(const std::vector<PickChoice>& devices,
                                             const std::optional<std::string>& current_id, std::size_t clicked);

// Guest looks: each saved look by name; the position clicked.
std::vector<PickEntry> guest_look_entries(const std::vector<std::string>& looks, const std::string& current,
                                          bool making_new);
std::optional<std::size_t> guest_look_click(const std::vector<std::string>& looks, std::size_t clicked);

// Recent locations: each shown as the App shows paths, one button each; the position clicked
// (the owner stores that location's full path).
std::vector<PickEntry> recent_location_entries(const std::vector<std::string>& locations,
                                               const std::function<std::string(const std::string&)>& display_path);
std::optional<std::size_t> recent_locations_menu(const std::vector<PickEntry>& entries);

}  // namespace app::ui
