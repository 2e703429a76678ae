// The Monitors menu's monitor window controls, OBS's projectors held back for 2 s, the automatic
// pick of OBS's NDI outputs, and the frame's drawing of every open monitor window.
#include "app/monitors/monitor_desk.h"

#include "app/controllers.h"
#include "obs/obs_handle.h"
#include "private_obs/watchdog.h"
#include "app/desk_context.h"
#include "settings/app_settings.h"
#include "app/monitors/monitor_feeds.h"
#include "app/monitors/monitor_windows.h"
#include "app/monitors/row_media_progress.h"
#include "app/desk_hooks/obs_connection_port.h"
#include "app/show/show_model.h"
#include "app/ui/value_widgets.h"
#include "app/ui/widgets.h"
#include "ndi/ndi_finder.h"
#include "ndi/ndi_runtime.h"
#include "ndi/program_source.h"

#include <fmt/format.h>
#include <imgui.h>

namespace {

using app::MonitorWindowKind;

constexpr const char* native_hover_enabled =
    "Switch Preview/Live monitoring to OBS's own projector windows instead of this app's NDI-backed ones. No "
    "NDI/DistroAV needed and works identically on any platform, but loses this app's mute/volume controls and the "
    "ability to monitor from another machine on the network.";
constexpr const char* native_hover_disabled =
    "No OBS NDI Main/Preview Output source detected on the network — switching to NDI monitoring would just leave "
    "both windows blank. Enable it in OBS's Tools → NDI Output… settings first.";

}  // namespace

namespace app {

// The state is made on first use, so any method that goes through here can rely on it being there;
// callers that only want to look must test the pointer themselves.
MonitorWindows& MonitorDesk::monitor_windows() {
    if (!monitor_windows_) monitor_windows_ = std::make_unique<MonitorWindows>();
    return *monitor_windows_;
}

// Tests the pointer instead of calling monitor_windows(), so merely asking creates nothing: no
// state yet means no pick is due.
bool MonitorDesk::monitor_source_pick_due() const { return monitor_windows_ && monitor_windows_->monitor_source_pick_due; }

// Rows without progress to report are left out, so a line's place in the result isn't its row:
// with clips in rows 0 and 2 only, the result has two lines.
std::vector<std::string> MonitorDesk::media_progress_lines(bool program) const {
    std::vector<std::string> lines;
    const auto& staging = program ? show_.program() : show_.preview();
    for (std::size_t row = 0; row < staging.rows.size(); ++row)
        if (auto line = app::row_media_progress(staging, show_, obs_connection_.media_reports().media_status, row))
            lines.push_back(std::move(*line));
    return lines;
}

// The hold is checked before the connection, so a press it refuses returns without a status
// message, even when OBS isn't connected.
void MonitorDesk::open_obs_projector(obs::VideoMixKind kind) {
    if (!app::projector_may_open(monitor_windows().projector_opened_at, kind, context_.now())) return;
    if (auto* handle = context_.obs_control().handle()) {
        obs::open_projector(*handle, kind);
        // The kind is remembered for the next connect, which copies this set when OBS was just
        // launched. It also leaves the waiting set, or reopen_projectors() would open the same
        // projector again.
        monitor_windows().projectors_asked.insert(kind);
        monitor_windows().projectors_to_reopen.erase(kind);
    } else {
        context_.set_status("Not connected to OBS", true);
    }
}

void MonitorDesk::monitor_windows_controls() {
    auto& w = monitor_windows();
    auto& desk = monitors();
    const bool seen = app::obs_ndi_output_seen(desk.finder().sources());
    // It can always be ticked, and unticked only while OBS's NDI output is on the network.
    const bool enabled = seen || !w.use_obs_native_monitors;
    // The checkbox writes straight into the flag, so the old value is what tells a click from an
    // ordinary frame. Without it the windows would be closed and the receivers disconnected on
    // every frame.
    const bool was_native = w.use_obs_native_monitors;
    app::ui::checkbox("Use OBS native monitors (no NDI)", w.use_obs_native_monitors, enabled,
                      enabled ? native_hover_enabled : native_hover_disabled);
    if (w.use_obs_native_monitors != was_native) {
        if (w.use_obs_native_monitors) {
            // Clearing the flags only marks the windows; draw_monitor_windows() takes their frames
            // down. It doesn't disconnect the feeds of windows closed through their flag, so both
            // receivers are disconnected here.
            w.preview_window_open = w.live_window_open = w.side_by_side_open = false;
            desk.video_receiver(app::MonitorBus::Preview).disconnect();
            desk.video_receiver(app::MonitorBus::Program).disconnect();
        } else {
            // OBS's Preview and Live projectors are left behind for Korvane's own windows.
            w.projectors_asked.erase(obs::VideoMixKind::Preview);
            // Multiview stays in the set, since its button is offered in both modes and it should
            // still come back after a relaunch.
            w.projectors_asked.erase(obs::VideoMixKind::Program);
            start_ndi_monitoring();
        }
    }
    if (w.use_obs_native_monitors) {
        if (app::ui::button("🖥 Open Preview Monitor")) open_obs_projector(obs::VideoMixKind::Preview);
        if (app::ui::button("🖥 Open Live Monitor")) open_obs_projector(obs::VideoMixKind::Program);
    } else {
        app::ui::checkbox("Preview window", w.preview_window_open);
        ImGui::SameLine();
        app::ui::checkbox("📌##preview_on_top", w.preview_window_on_top, "Keep the Preview window on top");
        app::ui::checkbox("Live window", w.live_window_open);
        ImGui::SameLine();
        app::ui::checkbox("📌##live_on_top", w.live_window_on_top, "Keep the Live window on top");
        if (app::ui::button("🖥 Preview + Live (side by side)", true,
                            "Both feeds in one window, split evenly — resizing the window scales both together. Shares "
                            "the same NDI connections as the separate Preview/Live windows above, so it's fine to have "
                            "all three open at once."))
            w.side_by_side_open = true;
    }
    if (app::ui::button("🖥 Open Multiview")) open_obs_projector(obs::VideoMixKind::Multiview);
    if (app::ui::button("📡 NDI Multiview", true,
                        "Watch several NDI sources at once (e.g. shots with \"Send to NDI\" enabled) — separate from the "
                        "OBS-native Multiview above, which shows OBS scenes, not NDI.")) {
        // The flag alone opens the window at the next draw; the search is started with it so that
        // the tiles' source pickers have a fresh list to offer.
        w.ndi_multiview_open = true;
        desk.finder().start();
    }
    if (app::ui::button("📢 Teleprompter", true,
                        "Rolling teleprompter, published as its own NDI output — view it on a phone/tablet with any NDI "
                        "receiver app, or in the NDI Multiview above."))
        w.teleprompter_open = true;
}

// Opens the two windows at once but connects nothing yet: monitor_source_pick() does that in a
// later call, when the search has ended.
void MonitorDesk::start_ndi_monitoring() {
    auto& w = monitor_windows();
    w.preview_window_open = w.live_window_open = true;
    request_monitor_source_pick();
}

void MonitorDesk::monitor_windows_after_connect() {
    if (!monitor_windows().use_obs_native_monitors) start_ndi_monitoring();
    auto* handle = context_.obs_control().handle();
    auto& w = monitor_windows();
    // Projectors are due only after a connect to an OBS that is being launched. One that was
    // already running gets an empty set: with Preview and Multiview asked for, a launch queues
    // both and a plain reconnect queues neither.
    w.projectors_due = handle && handle->launching_obs()->load();
    // A copy, so the asked set survives for the launch after this one.
    w.projectors_to_reopen = w.projectors_due ? w.projectors_asked : std::set<obs::VideoMixKind>{};
}

// Meant to be called again and again: while a watchdog runs it returns with projectors_due still
// set, and the first call after the last watchdog ends does the work.
void MonitorDesk::reopen_projectors() {
    auto& w = monitor_windows();
    // The watchdog that keeps a starting OBS out of sight would hide them too.
    if (!w.projectors_due || private_obs::startup_watchdogs_running() > 0) return;
    // Cleared before the connection is checked, so each connect gets one attempt. If OBS is gone
    // by now, nothing is opened, and the next connect fills the waiting set anew.
    w.projectors_due = false;
    auto* handle = context_.obs_control().handle();
    if (!handle || !context_.obs_control().is_connected()) return;
    // These go straight to OBS, past the hold that open_obs_projector() applies to button presses,
    // and leave the asked set as it was.
    for (auto kind : w.projectors_to_reopen) obs::open_projector(*handle, kind);
    w.projectors_to_reopen.clear();
}

// The search is started before the pick is marked due, because the pick waits for a running
// search. Without the start, it would choose from whatever list the finder already had.
void MonitorDesk::request_monitor_source_pick() {
    monitors().finder().start();
    monitor_windows().monitor_source_pick_due = true;
}

void MonitorDesk::monitor_source_pick() {
    auto& w = monitor_windows();
    if (!w.monitor_source_pick_due) return;
    auto& desk = monitors();
    // The round the request started (or one already under way) is waited for.
    if (desk.finder().running()) return;
    // Cleared whether or not a source is found: one request gives one pick, and a later one needs
    // a new request.
    w.monitor_source_pick_due = false;
    const auto sources = desk.finder().sources();
    // A source that is already set is kept, so the automatic pick never replaces a choice. The two
    // buses are filled independently: if only Preview has a source, Live can still be picked.
    if (!w.preview_window_source)
        if (auto source = ndi::find_preview_source(sources)) {
            desk.video_receiver(app::MonitorBus::Preview).connect(*source);
            w.preview_window_source = *source;
        }
    if (!w.live_window_source)
        if (auto source = ndi::find_program_source(sources)) {
            desk.video_receiver(app::MonitorBus::Program).connect(*source);
            w.live_window_source = *source;
        }
}

namespace {

// A monitor window's place and size, worked on for one frame and handed back to the settings
// when the window moved, was resized or closed.
struct KeptGeometry {
    // Both copies start equal, from the stored entry or from the defaults when there is none, so a
    // window that isn't touched writes nothing back.
    KeptGeometry(DeskContext& context, std::string_view window_id) : context(context), window_id(window_id) {
        const auto& stored = context.settings().window_geometry;
        // this-> is needed because the parameter has the same name and would hide the std::string
        // member.
        if (auto found = stored.find(this->window_id); found != stored.end()) value = kept = found->second;
    }
    // Runs at the end of each pass of the drawing loop, also on its continue statements, so no
    // path out of the loop body loses a move or resize.
    ~KeptGeometry() { keep(); }
    // Can be called more than once: after handing the value over, both copies are equal again and
    // the next call does nothing until the value changes.
    void keep() {
        if (value == kept) return;
        context.keep_window_geometry(window_id, value);
        kept = value;
    }
    DeskContext& context;
    std::string window_id;
    settings::WindowGeometry value;
    settings::WindowGeometry kept;
};

}  // namespace

// Each pass settles one window: one that isn't open has its frame taken down, an open one is
// drawn, and one closed by its own button is also disconnected and saved. The Preview and Live
// feeds are built once and shared with the side-by-side window.
void MonitorDesk::draw_monitor_windows() {
    auto& w = monitor_windows();
    auto& desk = monitors();
    auto& textures = desk.textures();
    // One clock reading for the whole frame, so all windows judge the age of a feed by the same
    // moment.
    const auto at = std::chrono::steady_clock::now();
    const auto preview_lines = media_progress_lines(false), live_lines = media_progress_lines(true);
    const app::monitor_window::Feed preview{desk.video_receiver(app::MonitorBus::Preview), w.preview_window_source,
                                            preview_lines};
    const app::monitor_window::Feed live{desk.video_receiver(app::MonitorBus::Program), w.live_window_source,
                                         live_lines};
    // The runtime is asked about only while one of the two windows that show the reason is open.
    std::optional<std::string> ndi_unavailable;
    if (w.ndi_multiview_open || w.teleprompter_open)
        if (auto found = ndi::runtime(); !found) ndi_unavailable = found.error();
    for (auto kind : {MonitorWindowKind::Preview, MonitorWindowKind::Live, MonitorWindowKind::SideBySide,
                      MonitorWindowKind::NdiMultiview, MonitorWindowKind::Teleprompter}) {
        const auto& spec = app::monitor_window_spec(kind);
        // The kind's number is the index into the slots, so the enum's values and the slots' order
        // must stay in step.
        auto& slot = w.windows[static_cast<std::size_t>(kind)];
        KeptGeometry geometry(context_, spec.key);
        // A reference, so clearing it below is what keeps a closed window closed on the next
        // frame.
        bool& open = w.open_flag(kind);
        // A window unticked in the menu goes as one closed by its own button does, less the saving.
        if (!open) {
            // Only a window that has a frame, of its own or inside the main one, needs closing;
            // otherwise this would repeat on every frame while it is unticked.
            if (slot.native || slot.inside_main) app::monitor_window::close_framed(slot, geometry.value);
            continue;
        }
        // Null for the last two kinds. The content below dereferences it only in the branches of
        // the three kinds that have a flag.
        bool* on_top = kind == MonitorWindowKind::Preview      ? &w.preview_window_on_top
                       : kind == MonitorWindowKind::Live       ? &w.live_window_on_top
                       : kind == MonitorWindowKind::SideBySide ? &w.side_by_side_on_top
                                                               : nullptr;
        const auto content = [&] {
            if (kind == MonitorWindowKind::Preview)
                app::monitor_window::feed_window_content(spec.key, preview, w.preview_picture, *on_top, desk.finder(),
                                                         textures, at);
            else if (kind == MonitorWindowKind::Live)
                app::monitor_window::feed_window_content(spec.key, live, w.live_picture, *on_top, desk.finder(), textures,
                                                         at);
            else if (kind == MonitorWindowKind::SideBySide)
                app::monitor_window::side_by_side_content(preview, w.side_preview_picture, live, w.side_live_picture,
                                                          *on_top, desk.finder(), textures, at);
            else if (kind == MonitorWindowKind::NdiMultiview)
                app::monitor_window::ndi_multiview_content(w.multiview_tiles, desk.finder(), textures, at,
                                                           ndi_unavailable);
            else
                app::monitor_window::teleprompter_content(w, ndi_unavailable);
        };
        // The NDI Multiview and the Teleprompter never stay above other windows.
        const std::optional<bool> level = on_top ? std::optional<bool>(*on_top) : std::nullopt;
        // True while the window stays open; what follows is for one that was just closed. The
        // level was read before the content runs, so a pin toggled there reaches the frame on the
        // next pass.
        if (app::monitor_window::show_framed(slot, hooks_->window_host(), spec, geometry.value, level, w.inside_main_logged, content))
            continue;
        open = false;
        app::monitor_window::close_framed(slot, geometry.value);
        // Side by side has no line here because it borrows the receivers of the Preview and Live
        // windows, which may still be showing them.
        if (kind == MonitorWindowKind::Preview) preview.receiver.disconnect();
        if (kind == MonitorWindowKind::Live) live.receiver.disconnect();
        if (kind == MonitorWindowKind::NdiMultiview) app::monitor_window::disconnect_tiles(w.multiview_tiles, textures);
        if (kind == MonitorWindowKind::Teleprompter) app::monitor_window::stop_broadcasting(w);
        // The geometry must be handed over before the save. Left to the destructor, it would
        // arrive after save_settings() and the window's last place would miss this save.
        geometry.keep();
        context_.save_settings();
    }
}

}  // namespace app
