// The frame all five monitor windows share: identity, title, level, remembered geometry, close.
#include "app/monitors/monitor_windows.h"

#include "app/ui/widgets.h"
#include "diagnostics/log.h"

#include <fmt/format.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cctype>

namespace app {

namespace {

// Gives every monitor window its frame and holds the small helpers they share for textures and OBS
// projectors. show_framed is called once per frame for an open window: it tries to get a native
// window, falls back to an ImGui window inside the main one, records the geometry and runs the
// content. Its answer says whether the window stays open, and close_framed then resets the slot
// for the next opening. The table must stay in the order of MonitorWindowKind, because the kind is
// its index.
constexpr MonitorWindowSpec window_specs[] = {
    {"preview_monitor", "PREVIEW", 960, 540},
    {"live_monitor", "LIVE", 960, 540},
    {"side_by_side_monitor", "Preview + Live", 1280, 480},
    {"ndi_multiview", "NDI Multiview", 1000, 620},
    {"teleprompter", "Teleprompter", 420, 520},
};

// The window's content fills it; its own frame is the native window's.
constexpr ImGuiWindowFlags filling_flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                                           ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBringToFrontOnFocus;

}  // namespace

const MonitorWindowSpec& monitor_window_spec(MonitorWindowKind kind) {
    return window_specs[static_cast<std::size_t>(kind)];
}

bool& MonitorWindows::open_flag(MonitorWindowKind kind) {
    // There is no default case, so a compiler can warn when a new kind is left out. Teleprompter
    // breaks to the final return, which gives every path a reference to return.
    switch (kind) {
        case MonitorWindowKind::Preview: return preview_window_open;
        case MonitorWindowKind::Live: return live_window_open;
        case MonitorWindowKind::SideBySide: return side_by_side_open;
        case MonitorWindowKind::NdiMultiview: return ndi_multiview_open;
        case MonitorWindowKind::Teleprompter: break;
    }
    return teleprompter_open;
}

void PictureSlot::empty(TextureHost& textures) {
    // The texture goes back to its host before the handle is forgotten. On an already empty slot
    // this releases nothing, so repeated calls do no harm.
    if (texture) textures.release(*texture);
    texture.reset();
    width = height = 0;
}

void PictureSlot::show(TextureHost& textures, const char* name, const ndi::Picture& picture) {
    // Four bytes per pixel: 960 by 540 needs 2,073,600. The product is widened to size_t first so
    // that large sizes do not wrap at 32 bits. A picture that is too short or has no size leaves
    // the last one in place.
    if (picture.width == 0 || picture.height == 0 || picture.rgba.size() < std::size_t(picture.width) * picture.height * 4)
        return;
    if (texture) {
        textures.update(*texture, picture.width, picture.height, picture.rgba.data());
    } else if (void* made = textures.create(name, picture.width, picture.height, picture.rgba.data())) {
        // A failed creation leaves the texture unset, so the next picture tries again.
        texture = made;
    }
    width = picture.width;
    height = picture.height;
}

bool projector_may_open(std::map<obs::VideoMixKind, MonitorWindows::Clock::time_point>& opened_at,
                        obs::VideoMixKind kind, MonitorWindows::Clock::time_point now) {
    if (auto last = opened_at.find(kind); last != opened_at.end()) {
        // Whole seconds: 1.9 s after the last ask is still held back.
        if (now >= last->second && std::chrono::duration_cast<std::chrono::seconds>(now - last->second).count() < 2)
            return false;
    }
    // Only a granted ask is recorded. Refused ones do not push the wait out, so asking every frame
    // still succeeds after two seconds.
    opened_at[kind] = now;
    return true;
}

bool obs_ndi_output_seen(const std::vector<ndi::NdiSource>& sources) {
    return std::ranges::any_of(sources, [](const ndi::NdiSource& source) {
        return ndi::source_name_ends_with(source.name, "(OBS PGM)") ||
               ndi::source_name_ends_with(source.name, "(OBS Preview)");
    });
}

namespace monitor_window {

bool show_framed(MonitorWindowSlot& slot, window_shell::WindowHost* host, const MonitorWindowSpec& spec,
                 settings::WindowGeometry& geometry, std::optional<bool> on_top, bool& logged,
                 const std::function<void()>& content) {
    const auto given = settings::take_open_geometry(geometry, {spec.width, spec.height});
    ui::note_window(spec.title);
    // inside_main remembers a failed attempt; without it a native window would be tried again
    // every frame.
    if (!slot.native && !slot.inside_main) {
        const auto size = given.content_size.value_or(settings::PointF{spec.width, spec.height});
        if (host) slot.native = host->open_window(spec.title, size.first, size.second, on_top.value_or(false));
        if (!slot.native) {
            slot.inside_main = true;
            if (!logged) {
                diagnostics::log("monitor windows: no window of their own can be made here, so they are drawn inside "
                                 "the main window");
                logged = true;
            }
        }
    }
    if (slot.native) {
        auto& window = *slot.native;
        // Applied every frame, so a change of the on-top choice takes effect while the window is
        // open.
        window.set_floating(on_top.value_or(false));
        if (given.position) window.set_position(given.position->first, given.position->second);
        if (given.content_size) window.set_content_size(given.content_size->first, given.content_size->second);
        window.begin_frame();
        const ImGuiViewport* viewport = ImGui::GetMainViewport();
        ImGui::SetNextWindowPos(viewport->WorkPos);
        ImGui::SetNextWindowSize(viewport->WorkSize);
        // ImGui shows only the text before "##"; the key after it keeps the identity distinct from
        // any other window with that title.
        ImGui::Begin(fmt::format("{}##{}", spec.title, spec.key).c_str(), nullptr, filling_flags);
        settings::record_geometry(geometry, window.position(), window.content_size());
        content();
        ImGui::End();
        window.end_frame();
        // The close request is answered after end_frame, so the frame already begun is finished
        // before the caller can destroy the window.
        return !window.close_requested();
    }
    // Inside the main window: a window of the toolkit with a close button.
    if (given.position) ImGui::SetNextWindowPos(ImVec2(given.position->first, given.position->second));
    if (given.content_size) ImGui::SetNextWindowSize(ImVec2(given.content_size->first, given.content_size->second));
    bool open = true;
    ImGuiWindowFlags flags = ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoCollapse;
    // Begin answers false when nothing of the window is visible; content and geometry are then
    // skipped. End below must still be called, as ImGui requires it for every Begin.
    if (ImGui::Begin(fmt::format("{}##{}", spec.title, spec.key).c_str(), &open, flags)) {
        const ImVec2 pos = ImGui::GetWindowPos(), size = ImGui::GetWindowSize();
        settings::record_geometry(geometry, {pos.x, pos.y}, {size.x, size.y});
        // Kept above the main window's own panels while it is to stay on top.
        if (on_top.value_or(false)) ImGui::BringWindowToDisplayFront(ImGui::GetCurrentWindow());
        content();
    }
    ImGui::End();
    return open;
}

void close_framed(MonitorWindowSlot& slot, settings::WindowGeometry& geometry) {
    slot.native.reset();
    // Clearing this lets the next opening try for a native window again.
    slot.inside_main = false;
    settings::window_closed(geometry);
}

}  // namespace monitor_window

}  // namespace app
