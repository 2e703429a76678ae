// File › Check Media… and Show Content…: the windows that inspect the open show.
#include "app/app.h"

#include "app/main_windows/window_frame.h"
#include "app/not_available.h"
#include "app/show_files/media_gathering.h"
#include "app/ui/widgets.h"

#include <fmt/format.h>
#include <imgui.h>

void App::draw_show_utility_windows() {
    auto& w = windows_;
    if (w.missing_media_open) {
        bool open = true;
        if (app::begin_centred_window("⚠ Missing Media", open, 620, true)) {
            const auto& missing = show_file_.missing_media;
            if (missing.empty()) app::ui::text("✓ Every file this show points at is on this machine.");
            for (const auto& entry : missing) {
                app::ui::text(fmt::format("{} › {}", entry.layer_name, entry.shot_name));
                app::ui::weak_text(entry.path);
            }
        }
        ImGui::End();
        if (!open) w.missing_media_open = false;
    }
    if (w.show_content_open) {
        bool open = true;
        if (app::begin_centred_window("🗂 Show Content", open, 560, true))
            app::ui::text(app::not_available_text("The Show Content list"));
        ImGui::End();
        if (!open) w.show_content_open = false;
    }
}
