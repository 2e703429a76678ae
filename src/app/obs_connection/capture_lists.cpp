// The Screen Capture choices of a shot draft: the windows and displays OBS can capture, asked
// once per opening of the draft when its Display or Window row first shows, and offered as they
// come back (WindowList, DisplayList).
#include "app/obs_connection/obs_connection_desk.h"

#include "app/controllers.h"
#include "app/desk_context.h"
#include "app/show/show_model.h"
#include "settings/app_settings.h"

#include "app/desk_hooks/build_port.h"
#include "app/ui/source_chooser.h"
#include "obs/obs_device_lists.h"
#include "private_obs/capture_sources.h"

#include <algorithm>
#include <utility>

// Needs an open shot draft, whose capture mode is read without a test. The early returns leave the
// chooser's item list as it came in, so capture_list has to be looked at first.
void app::ObsConnectionDesk::capture_choices(app::ui::SourceChooserInputs& chooser) {
    const auto& build = hooks_.build();
    chooser.window_list_present = build.window_list_asked();
    chooser.display_list_present = build.display_list_asked();
    const bool window = show_.shot_draft()->shot.capture_mode == show::CaptureMode::Window;
    const auto& listed = window ? facts_.capture_windows : facts_.capture_displays;
    // An unset list means OBS hasn't answered yet; an empty one that did arrive goes on to
    // picker_items, which settles whether it is Ready or Failed.
    if (!listed) {
        chooser.capture_list = app::ui::CaptureListState::Loading;
        return;
    }
    std::vector<capture_sources::ListItem> items;
    for (const auto& entry : *listed) items.push_back({entry.name, entry.value});
    const bool show_all = build.show_all_windows();
    chooser.show_all_windows = show_all;
    if (window) {
        // The windows of the application chosen in "Application:", when one is.
        const auto& filter = build.capture_app();
        auto by_app = capture_sources::windows_by_app(items, show_all, filter);
        // The first result was narrowed to an application that isn't among those found, so the
        // choice is dropped and both lists are built again.
        if (filter && std::find(by_app.apps.begin(), by_app.apps.end(), *filter) == by_app.apps.end()) {
            hooks_.build().forget_capture_app();  // that application has no window now
            by_app = capture_sources::windows_by_app(items, show_all, filter);
        }
        chooser.capture_apps = std::move(by_app.apps);
        items = std::move(by_app.items);
    }
    auto offered = capture_sources::picker_items(window, items, show_all);
    if (!offered) {
        chooser.capture_list = app::ui::CaptureListState::Failed;
        chooser.capture_failure = offered.error();
        return;
    }
    chooser.capture_list = app::ui::CaptureListState::Ready;
    chooser.capture_items = std::move(*offered);
}

// Gives empty groups both without a connection and when OBS names no input kinds.
app::ui::OfferedKindGroups app::ObsConnectionDesk::offered_kind_groups() const {
    const auto* handle = ctx_.obs_control().handle();
    if (!handle || !ctx_.obs_control().is_connected()) return {};
    const auto kinds = handle->input_kinds();
    return kinds.empty() ? app::ui::OfferedKindGroups{} : app::ui::offered_kind_groups(kinds);
}

// With no draft open the asked marks are cleared, so the next opening asks afresh. The connection
// is tested before either mark is set: a draft opened while OBS is away still gets its lists once
// connected.
void app::ObsConnectionDesk::ask_capture_lists(const app::ui::SourceChooserReports& chooser) {
    auto& build = hooks_.build();
    if (!show_.shot_draft()) {
        build.forget_capture_lists_asked();
        return;
    }
    auto* handle = ctx_.obs_control().handle();
    if (!handle || !ctx_.obs_control().is_connected()) return;
    // The wanted flag comes first in the test, so a row that isn't showing doesn't use up its one
    // request.
    if (chooser.window_list_wanted && build.ask_window_list_once()) obs::probe_window_capture(*handle);
    if (chooser.display_list_wanted && build.ask_display_list_once()) obs::list_displays(*handle);
}

// Returns the counts only when they differ from the last ones returned or a recount was requested;
// otherwise nothing.
std::optional<app::CaptureCounts> app::ObsConnectionDesk::changed_capture_counts(
    std::uint64_t revision, std::pair<bool, bool> connected_and_listed, const std::function<CaptureCounts()>& count) {
    const auto counts = facts_.counted_captures.get(revision, connected_and_listed, count);
    // The exchange runs only when the counts are equal. With equal counts and the flag set, it
    // clears the flag and the counts are still returned; with different counts it is skipped, so
    // the next line clears the flag.
    if (counts == facts_.capture_counts && !std::exchange(facts_.recount_captures, false)) return std::nullopt;
    facts_.recount_captures = false;
    facts_.capture_counts = counts;
    return counts;
}
