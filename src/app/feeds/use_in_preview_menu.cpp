/*
 * Builds a menu that puts one camera into one of the offered places, in two steps: the lines are
 * worked out from the show without drawing, then drawn as buttons. The two lists share their
 * order, so a button's index leads back to its place. The show is only read; the click is reported
 * through `pick`.
 */
#include "app/feeds/use_in_preview_menu.h"

#include "app/show/camera_cue_uses.h"
#include "app/ui/widgets.h"

#include <fmt/format.h>
#include <imgui.h>

namespace app {

std::vector<PreviewMenuLine> use_in_preview_lines(const ShowModel& show, const std::vector<ShotPlace>& offered,
                                                  const std::string& camera_id, const std::string& camera_name) {
    std::vector<PreviewMenuLine> lines;
    for (const auto& [layer, index] : offered) {
        const auto& shot = show.layers[layer].shots[index];
        // A waiting box never counts as holding the camera, so it stays open to a pick even if its
        // source_ref already names it.
        const bool waiting = shot.box_wants.has_value();
        const bool holds = !waiting && shot.source_ref == camera_id;
        std::optional<std::string> conflict;
        if (const auto uses = camera_shots_by_device(show, shot.id); uses.contains(camera_id))
            conflict = uses.at(camera_id).conflict;
        PreviewMenuLine line;
        line.label = shot.name + (holds ? " · ✓ this camera" : waiting ? " · ⚠ to connect" : "");
        line.enabled = !holds && !conflict;
        // The conflict text comes first because a shut line needs its reason.
        if (conflict)
            line.hover = fmt::format("{} is {} in this cue already: a camera is in one place at a time. Change {} first.",
                                     camera_name, *conflict, *conflict);
        else if (line.enabled)
            line.hover = fmt::format("{}: this camera, from now (a cue on air takes it at the next TAKE)", shot.name);
        lines.push_back(std::move(line));
    }
    return lines;
}

void use_in_preview_menu(const ShowModel& show, const std::vector<ShotPlace>& offered, const std::string& camera_id,
                         const std::string& camera_name, std::optional<ShotPlace>& pick) {
    const auto lines = use_in_preview_lines(show, offered, camera_id, camera_name);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto& [layer, index] = offered[i];
        // The shot's id keeps buttons with equal labels apart.
        const std::string id = "##feed_place_" + show.layers[layer].shots[index].id.to_string();
        if (ui::button(lines[i].label + id, lines[i].enabled, lines[i].hover.empty() ? nullptr : lines[i].hover.c_str())) {
            pick = offered[i];
            ImGui::CloseCurrentPopup();
        }
    }
}

}  // namespace app
