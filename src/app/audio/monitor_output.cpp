#include "app/audio/monitor_output.h"

#include "app/ui/pick_lists.h"
#include "app/ui/widgets.h"

#include <fmt/format.h>

#include <algorithm>

namespace app {

namespace {

const ImVec4 warning_pink(243 / 255.0f, 139 / 255.0f, 168 / 255.0f, 1.0f);
const ImVec4 mismatch_orange(250 / 255.0f, 179 / 255.0f, 135 / 255.0f, 1.0f);
const ImVec4 good_green(166 / 255.0f, 227 / 255.0f, 161 / 255.0f, 1.0f);
const ImVec4 neutral_grey(160 / 255.0f, 160 / 255.0f, 160 / 255.0f, 1.0f);

constexpr const char* pick_id = "monitor_output_banner_pick";
// OBS answered but lists nothing: on Linux it monitors through the sound server, and there is none.
constexpr const char* obs_lists_none =
    "OBS lists no output device to monitor through: no sound server is running for it. It keeps its own setting.";

}  // namespace

MonitorOutputStatus monitor_output_status(const std::optional<std::string>& chosen,
                                          const std::vector<obs::ui_event::MonitoringDevice>& devices,
                                          const std::optional<std::string>& reported,
                                          std::optional<std::chrono::steady_clock::time_point> applied_at,
                                          std::chrono::steady_clock::time_point now) {
    if (!chosen) {
        if (reported) return {"🔊", fmt::format("{} (following OBS)", *reported), neutral_grey};
        return {"🔇", "no monitor output", neutral_grey};
    }
    // An empty list says nothing about the device: OBS or its plugin has not answered.
    const bool listed = std::any_of(devices.begin(), devices.end(), [&](const auto& d) { return d.name == *chosen; });
    if (!devices.empty() && !listed)
        return {"⚠", fmt::format("{} is not connected — pick a monitor output", *chosen), warning_pink};
    if (!reported) return {"🔇", "no monitor output", neutral_grey};
    if (*reported == *chosen) return {"🔊", *chosen, good_green};
    // OBS takes a moment to confirm a choice: the choice shows until then.
    if (applied_at && std::chrono::duration_cast<std::chrono::seconds>(now - *applied_at).count() <= 2)
        return {"🔊", *chosen, good_green};
    return {"⚠", fmt::format("{} (asked for {})", *reported, *chosen), mismatch_orange};
}

namespace ui {

MonitorRowAnswer monitor_output_row(const MonitorRowFacts& facts) {
    MonitorRowAnswer answer;
    ImGui::Dummy(ImVec2(4, 0));
    ImGui::SameLine(0, 0);
    text(facts.status.icon, facts.status.colour);
    ImGui::SameLine();
    weak_text("Monitor out");
    ImGui::SameLine();
    // The list opens on a click; the storage remembers whether it was open the frame before.
    const std::string id = fmt::format("##{}", pick_id);
    const ImGuiID open_key = ImGui::GetID("monitor_output_open");
    const bool was_open = ImGui::GetStateStorage()->GetBool(open_key, false);
    DrawnItem item{"combo", pick_id};
    item.value = facts.status.text;
    record_item(item);
    ImGui::SetNextItemWidth(std::max(120.0f, ImGui::GetContentRegionAvail().x));
    ImGui::PushStyleColor(ImGuiCol_Text, facts.status.colour);
    const bool open = ImGui::BeginCombo(id.c_str(), facts.status.text.c_str());
    ImGui::PopStyleColor();
    if (open) {
        std::vector<PickChoice> devices;
        for (const auto& device : facts.devices) devices.push_back({device.name, device.name});
        auto entries = monitor_output_entries(facts.chosen, devices, MonitorListOwner::AudioPanel);
        if (devices.empty() && facts.obs_answered) entries[1].label = obs_lists_none;
        if (auto clicked = pick_list_body(entries))
            if (auto device = monitor_output_click(devices, MonitorListOwner::AudioPanel, *clicked)) {
                if (*device) answer.device = **device;
                else answer.follow_obs = true;
            }
        ImGui::EndCombo();
    }
    ImGui::GetStateStorage()->SetBool(open_key, open);
    answer.opened = open && !was_open;
    // The recorder opens the list by pressing it, and chooses by typing a place: 0 follows OBS,
    // n the nth device.
    if (recorded_press(pick_id)) answer.opened = true;
    if (auto typed = recorded_entry(pick_id)) {
        const auto place = static_cast<long>(*typed);
        if (place == 0) answer.follow_obs = true;
        else if (place > 0 && static_cast<std::size_t>(place) <= facts.devices.size())
            answer.device = static_cast<std::size_t>(place - 1);
    }
    return answer;
}

}  // namespace ui

}  // namespace app
