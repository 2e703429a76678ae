#pragma once
// What other desks ask of the Build desk: what they read of Build's selection, its group chooser,
// its floating window and its counts for the tour; ADD, placeholders and a shot selected as a
// click selects it; the shot draft's capture lists asked once; the rows panel's body, the cue
// Build panel and the Properties tab bodies drawn; and a scripted show's Build steps.
#include "app/app_state.h"
#include "base/result.h"
#include "show_records/live/layers.h"
#include "show_records/live/shot_id.h"
#include "show_records/source_kinds.h"

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace app {

namespace ui {
struct PropertiesBodies;
}

class BuildPort {
public:
    virtual ~BuildPort() = default;

    // The shots picked beside the selected one, and the shots let go.
    virtual const std::vector<ShotId>& multi_selection() const = 0;
    virtual void clear_multi_selection() = 0;
    // The group chooser open, and closed.
    virtual bool group_chooser_open() const = 0;
    virtual void close_group_chooser() = 0;
    // How often a layout group was staged from Build, and saved (the tour counts them).
    virtual std::uint64_t group_stagings() const = 0;
    virtual std::uint64_t group_saves() const = 0;
    // Build floats in its own window; stop_floating puts it back into the side panel.
    virtual bool floats() const = 0;
    virtual void stop_floating() = 0;

    // ADD of a kind in Build; the side-panel tab it leaves showing.
    virtual SideTab add_part_of_kind(show::SourceType kind) = 0;
    virtual void add_placeholder_shot(std::size_t row, show::SourceType kind, std::optional<Shot> box) = 0;
    // The shot at (row, index) selected as a click on its tile selects it.
    virtual void select_clicked_shot(std::size_t row, std::size_t index) = 0;
    // A clicked row's shot made the Build selection: the shot the row has staged, or the one the
    // Build's group gives the row (`box`: where a pending Library pick goes instead).
    virtual void select_staged_shot_in_row(std::size_t row) = 0;
    virtual void select_shot_in_row(std::size_t row, std::size_t box = 0) = 0;

    // The side areas' asks, carried out with the side panel's requests of the frame: an edit of
    // the shot at (row, shot) committed, and the PiP picture opened on a shot.
    virtual void ask_edit_commit(std::size_t row, std::size_t shot, bool live, bool push_staging) = 0;
    virtual void ask_picture_items(const std::pair<std::size_t, std::size_t>& shot) = 0;
    // "🏷 Banner": a lower third's backing and font rows open in its Source tab.
    virtual void open_banner_editor() = 0;
    // The lower third's words field, looked for again by this frame's Properties, and the one
    // found (0: none).
    virtual void forget_words_field() = 0;
    virtual unsigned words_field() const = 0;

    // The shot draft's capture lists: whether each was asked of OBS since the draft opened, true
    // the first time each is asked (once per opening), and forgotten when no draft is open.
    virtual bool window_list_asked() const = 0;
    virtual bool display_list_asked() const = 0;
    virtual bool ask_window_list_once() = 0;
    virtual bool ask_display_list_once() = 0;
    virtual void forget_capture_lists_asked() = 0;
    // The system's own windows offered for window capture.
    virtual bool show_all_windows() const = 0;
    // The application chosen in "Application:" (none: all), and forgotten once it has no window.
    virtual const std::optional<std::string>& capture_app() const = 0;
    virtual void forget_capture_app() = 0;

    // Drawn where the side panel shows Build: the rows panel's body, the cue Build panel, and the
    // selected shot's Source, Look, Play, Audio and Output tabs.
    virtual void rows_panel_body() = 0;
    virtual void draw_cue_build_panel() = 0;
    virtual void properties_source_body(Shot& shot) = 0;
    virtual void properties_tab_bodies(ui::PropertiesBodies& bodies) = 0;

    // A scripted show's Build step (false: not a Build step; with `shift`, a Shift-click's
    // select), and what a step reports of Build.
    virtual korvane::Result<bool> run_build_step(const std::string& name, const nlohmann::json& value, bool shift) = 0;
    virtual std::vector<std::string> build_step_lines() const = 0;
};

}  // namespace app
