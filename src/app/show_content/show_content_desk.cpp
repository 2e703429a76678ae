/*
 * Draws the window on each frame it is open, then carries out what was clicked in it. The page
 * only notes clicks in a ShowContentResults while it walks the show's layers. The model is changed
 * after ImGui::End, so the rows being drawn don't shift halfway through a frame.
 */
#include "app/show_content/show_content_desk.h"

#include "app/desk_context.h"
#include "app/ui/window_frame.h"
#include "app/show/box_content.h"
#include "app/show/edited_copies.h"
#include "app/show/show_model.h"
#include "app/status_line.h"

#include <imgui.h>

namespace app {

void ShowContentDesk::show_content_window(bool paths_masked) {
    if (!show_content_open_) return;
    bool open = true;
    ShowContentResults results;
    if (begin_centred_window("🗂 Show Content", open, 560, true))
        show_content_page(show_.layers, new_placeholder_, [&](const std::string& ref) {
            return paths_masked ? mask_home_dir(ref) : ref;
        }, results);
    ImGui::End();
    apply_show_content_results(results);
    // Looked at after the results are applied, so a tick made in the closing frame still counts,
    // while a half-typed label is dropped.
    if (!open) {
        show_content_open_ = false;
        new_placeholder_.reset();
    }
}

void ShowContentDesk::apply_show_content_results(const ShowContentResults& results) {
    auto& show = show_;
    if (!results.keep_changes.empty()) show.mark_changed();
    apply_show_content(
        show.layers, new_placeholder_, results,
        [&](std::size_t layer, std::size_t shot, bool keep) {
            edit_shot_copy(show, layer, shot, [&](Shot& marked) { marked.recurring = keep; });
        },
        [&](std::size_t layer, const std::string& label) { add_placeholder_title(show, layer, label); },
        [&](std::size_t layer, std::size_t shot) { show.remove_shot(layer, shot); });
}

}  // namespace app
