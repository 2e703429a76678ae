/*
 * Turns the camera list and the record of which cues use each camera into labelled entries, draws
 * them, and hands back the camera picked. The combo draws its open list through
 * `part_camera_picker`, which gets its rows from `camera_pick_entries`. The combo builds the same
 * rows again for a position typed by the recorder, so drawn and typed choices follow the same
 * rules. Nothing is stored here: the caller applies the answer.
 */
#include "app/ui/part_camera_picker.h"

#include "app/ui/text_fit.h"
#include "app/ui/widgets.h"

#include <fmt/format.h>
#include <imgui.h>

#include <cctype>

namespace app {

namespace {

std::string lower_cased(std::string text) {
    // `std::tolower` is undefined for negative values, hence the cast to unsigned first.
    for (auto& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

// No list and an empty list are different answers: the first means the cameras aren't known yet,
// the second that there are none. Both stop the picker from drawing entries.
std::optional<std::string> camera_picker_note(const std::optional<std::vector<NamedDevice>>& cameras) {
    if (!cameras) return "Asking OBS…";
    if (cameras->empty()) return "No camera on this computer";
    return std::nullopt;
}

// Gives one entry per camera, in the same order, held-back ones included. Typed positions count on
// this, so leaving a camera out would shift the ones after it.
std::vector<CameraPickEntry> camera_pick_entries(const std::vector<NamedDevice>& cameras,
                                                 const std::map<std::string, DeviceCueUse>& uses,
                                                 const std::optional<std::string>& current) {
    std::vector<CameraPickEntry> entries;
    for (const auto& camera : cameras) {
        CameraPickEntry entry{.camera = camera, .label = camera.name};
        const auto use = uses.find(camera.id);
        // The order of the cases matters. The part's own camera is tested first, so it is shown as
        // current even if its use record also names a conflict. A conflict in turn comes before
        // cues that merely share the camera. A camera that fits no case keeps its plain name, no
        // hover text, and stays enabled.
        if (current && camera.id == *current) {
            entry.label = "✓ " + camera.name;
            entry.hover = "This part's camera now.";
            entry.enabled = false;
        } else if (use != uses.end() && use->second.conflict) {
            const auto& other = *use->second.conflict;
            entry.label = fmt::format("⚠ {} · in this cue", camera.name);
            entry.hover = fmt::format("{} is {} in this cue already: a camera is in one place at a time. Change {} first.",
                                      camera.name, other, other);
            entry.enabled = false;
        } else if (use != uses.end() && !use->second.cues.empty()) {
            // Lower case because the label lands in the middle of a line and of a sentence.
            const auto cues = lower_cased(cue_numbers_label(use->second.cues));
            entry.label = fmt::format("{} · {}", camera.name, cues);
            entry.hover = fmt::format("{} is in {} too: one camera, shared, each place with its own size and crop.",
                                      camera.name, cues);
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

std::optional<NamedDevice> part_camera_picker(const std::optional<std::vector<NamedDevice>>& cameras,
                                              const std::map<std::string, DeviceCueUse>& uses,
                                              const std::optional<std::string>& current) {
    // After this test `cameras` is known to hold a list, which the dereference below relies on.
    if (auto note = camera_picker_note(cameras)) {
        ui::weak_text(*note);
        return std::nullopt;
    }
    std::optional<NamedDevice> picked;
    int index = 0;
    for (const auto& entry : camera_pick_entries(*cameras, uses, current)) {
        // The index keeps two cameras with the same name apart, as ImGui would otherwise give
        // their buttons one ID.
        ImGui::PushID(index++);
        // Each entry spans the list's width, as the menu's other rows do.
        if (ui::button(entry.label, entry.enabled, entry.hover.empty() ? nullptr : entry.hover.c_str(),
                       ImVec2(std::max(ImGui::GetContentRegionAvail().x, 1.0f), 0)) &&
            entry.enabled && !picked) {
            // The loop runs on after a pick so the remaining rows are still drawn in this frame;
            // only the first pick counts.
            picked = entry.camera;
            ImGui::CloseCurrentPopup();
        }
        ImGui::PopID();
    }
    return picked;
}

std::optional<NamedDevice> camera_chooser_combo(const std::string& id, const std::string& shown, float width,
                                                const char* hover,
                                                const std::optional<std::vector<NamedDevice>>& cameras,
                                                const std::map<std::string, DeviceCueUse>& uses,
                                                const std::optional<std::string>& current, bool& clicked) {
    // The recorder knows the combo by what follows "##": "Camera##left" is recorded as "left", and
    // an id without "##" is used whole.
    const auto hashes = id.find("##");
    const std::string name = hashes == std::string::npos ? id : id.substr(hashes + 2);
    ui::record_item({.kind = "combo", .label = name, .hover = hover ? hover : "", .value = shown});
    std::optional<NamedDevice> picked;
    if (width > 0) ImGui::SetNextItemWidth(width);
    if (ImGui::BeginCombo(id.c_str(), shown.c_str())) {
        picked = part_camera_picker(cameras, uses, current);
        ImGui::EndCombo();
    }
    // The hover and click queries ask about the last item, so no widget may be added between
    // `EndCombo` and them.
    if (hover && ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled)) ImGui::SetTooltip("%s", hover);
    clicked = ImGui::IsItemClicked();
    // A typed position works without the list being open and replaces a click from the same frame.
    // Negative positions are refused before the cast to an unsigned type, which would turn them
    // into huge ones.
    if (auto typed = ui::recorded_entry(name); typed && cameras && *typed >= 0) {
        const auto entries = camera_pick_entries(*cameras, uses, current);
        const auto at = static_cast<std::size_t>(*typed);
        if (at < entries.size() && entries[at].enabled) picked = entries[at].camera;
    }
    return picked;
}

}  // namespace app
