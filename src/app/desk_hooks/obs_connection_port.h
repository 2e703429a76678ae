#pragma once
// What other desks ask of the OBS connection desk: the connection as the window keeps it, OBS's
// own facts and media reports, the monitor feed's last failure, the shots an earlier run left
// live, the device and Screen Capture lists, the folder paths shown in the form, and the
// connection's row and "🖥 Show OBS" button drawn where the main window puts them.
#include "app/app_state.h"
#include "app/desk_hooks/media_reports.h"
#include "app/desk_hooks/obs_facts.h"
#include "app/show/capture_counts.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace app {

namespace ui {
struct SourceChooserInputs;
struct SourceChooserReports;
struct OfferedKindGroups;
}  // namespace ui

class ObsConnectionPort {
public:
    virtual ~ObsConnectionPort() = default;

    virtual const ObsView& obs_view() const = 0;
    virtual const ObsFacts& obs_facts() const = 0;
    virtual const MediaReports& media_reports() const = 0;
    // The monitor feed's last failure, none while it works.
    virtual const std::optional<std::string>& feed_error() const = 0;

    // The shots an earlier run left live on Program; emptied once the operator dealt with them.
    virtual const std::vector<std::string>& live_leftovers() const = 0;
    virtual void take_live_leftovers(std::vector<std::string> names) = 0;

    // The folder settings' paths shown again in the connection form: the path as kept there.
    virtual const std::string& fill_obs_path_field(std::string path) = 0;
    virtual const std::string& fill_ffmpeg_path_field(std::string path) = 0;

    // The top panel's connection row and the menu bar's "🖥 Show OBS".
    virtual void obs_connect_row() = 0;
    virtual void show_obs_button() = 0;

    // Cameras, NDI sources and audio inputs asked of OBS again.
    virtual void ask_device_lists() = 0;
    // The shot draft's chooser: the kinds the connected OBS can make, its Screen Capture choices,
    // and the lists asked once per opening.
    virtual ui::OfferedKindGroups offered_kind_groups() const = 0;
    virtual void capture_choices(ui::SourceChooserInputs& chooser) = 0;
    virtual void ask_capture_lists(const ui::SourceChooserReports& chooser) = 0;
    // The screen captures waiting on those lists, counted again (by `count`) once the show's
    // revision, the connection or the display list moved: the new count, or none while it is
    // the one kept and no recount was asked for.
    virtual std::optional<CaptureCounts> changed_capture_counts(std::uint64_t revision,
                                                                std::pair<bool, bool> connected_and_listed,
                                                                const std::function<CaptureCounts()>& count) = 0;
};

}  // namespace app
