#pragma once
// The picture editors in the window: the PiP picture opened on a shot and its box editor over
// Build's Preview, the side panel that holds the Properties and PiP tabs, the portrait (9:16)
// picture kept in OBS's portrait scenes while it is wanted, the tall tiles' stills as textures
// and the shots' input stills asked of OBS every 3 s. It keeps the side panel: the chosen side
// tab and its body, the dock's keep, and the main window's columns it docks in. What only the
// rest of the window knows (the textures, Build, the monitors) it asks of PictureHooks.
//
//     app::PictureDesk pictures(context, show, staging, cues, show_files, ..., std::move(picture_hooks));
//     pictures.portrait_upkeep();        // every frame
//     pictures.draw_picture_editors();   // the side panel
#include "app/app_state.h"
#include "app/ui/picture_editors.h"
#include "app/ui/portrait_plan.h"
#include "app/pictures/side_dock.h"
#include "app/ui/column_widths.h"
#include "app/desk_hooks/pictures_port.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace app {

class AudioPort;
class BuildPort;
class CuePort;
class DeskContext;
class ShowModel;
class FeedsPort;
class GoingLivePort;
class GuestPort;
class LibraryPort;
class MonitorPort;
class ObsConnectionPort;
class OnboardingPort;
class ShowFilePort;
class StagingPort;
class StillTextures;
class TextureCache;
class TextureHost;
class TitlePort;
struct PictureTile;
struct PortraitEdit;
struct PortraitRefresh;
struct ScreenRect;
struct Shot;
struct TileSources;
namespace ui {
struct PortraitCanvas;
}

class PictureHooks {
public:
    virtual ~PictureHooks() = default;
    // The OBS layer's verdict on a shot: it shows through the plugin's shared view.
    virtual bool shot_uses_shared_view(const Shot& shot) = 0;
    // Build's rows and selection; made at first use.
    virtual BuildPort& build() = 0;
    // The monitors, and their "▯ Parts" window opened or closed.
    virtual const MonitorPort& monitors() const = 0;
    virtual void set_portrait_parts_open(bool open) = 0;
    // The pictures of files as textures, and the host that makes textures in this context.
    virtual TextureCache& textures() = 0;
    virtual TextureHost& texture_host() = 0;
    // Where a named spot of this frame is (its top-left), if it was drawn.
    virtual std::optional<std::pair<float, float>> anchor(const std::string& name) = 0;
    // A guided tour runs from a show without current screens.
    virtual bool tour_screens() const = 0;
    // The right margin Build's area leaves (0: none).
    virtual float build_right_margin() = 0;
    // The 9:16 monitor's picture of a scene (0: A, 1: B), when it has one.
    virtual std::optional<void*> portrait_monitor(int index) = 0;
    // The next frame comes at most this long from now.
    virtual void request_repaint_after(std::chrono::milliseconds delay) = 0;
    // The audio strip is shown wide, and the monitors are mock ones (the dock's debug line).
    virtual bool audio_expanded() = 0;
    virtual bool mock_monitors() = 0;
};

class PictureDesk : public PicturePort {
public:
    PictureDesk(DeskContext& context, ShowModel& show, StagingPort& staging, CuePort& cues, ShowFilePort& show_files,
                OnboardingPort& onboarding, GoingLivePort& going_live, ObsConnectionPort& obs_connection,
                TitlePort& titles, GuestPort& guests, LibraryPort& library, AudioPort& audio, FeedsPort& feeds,
                std::unique_ptr<PictureHooks> hooks);
    ~PictureDesk();

    const PictureEditors& picture_editors() const { return editors_; }

    // Which pictures Build's Preview shows on a wide canvas; the 9:16 monitor opens for a shape
    // with the portrait picture in it.
    PreviewShape preview_shape() const { return editors_.preview_shape; }
    void show_preview_shape(PreviewShape shape) {
        editors_.preview_shape = shape;
        editors_.tall_monitor_open = shape != PreviewShape::Landscape;
    }
    // The PiP picture and its multi-selection closed.
    void close_pip_picture() {
        editors_.pip.picture.reset();
        editors_.pip.multi.clear();
    }
    bool pip_picture_open() const { return editors_.pip.picture.has_value(); }
    // The PiP tab shown in the side panel, on one of its views.
    void open_pip_view(PipTabView view);
    // The selected shot's Look tab in Build (look_tab_editors.cpp): the box editor's strip height
    // while the open picture edits the shot's box (none otherwise), the strip drawn under the
    // tab's rows, and the row's part of the selected group put into the 9:16 picture or taken out.
    std::optional<float> box_strip_height(const ShotId& shot) const;
    void draw_box_strip(const ShotId& shot, const ScreenRect& rect);
    void set_selected_part_in_portrait(bool in_portrait);

    // The canvas is wider than tall and the show makes a 9:16 picture beside it.
    bool portrait_room() const;
    // The 9:16 monitor: Build opens it and leaving Build puts it back as it was.
    bool portrait_monitor_open() const override { return editors_.tall_monitor_open; }
    void set_portrait_monitor_open(bool open) { editors_.tall_monitor_open = open; }
    // The portrait (9:16) picture of Build, Preview or Program as its portrait scene shows it.
    PortraitPlan portrait_picture_plan(PictureMode mode) const;
    // Whether the portrait scene of that side (B: true) shows the plan it should now and, when
    // asked, OBS has no build of it pending.
    bool portrait_side_ready(bool side, bool wait_for_updates) const override;
    // The portrait scenes kept to their plans while the portrait picture is wanted.
    void portrait_upkeep();
    bool portrait_wanted() const;
    TileSources portrait_sources() const;  // the stills, sizes and canvas the tall tiles are made of
    // The tall picture of a mode as the portrait editor and the 9:16 monitor paint it, its
    // stills made textures.
    std::vector<PictureTile> tall_canvas_tiles(PictureMode mode);
    // A tall-picture edit applied to the shots or the Build group's parts it names; the portrait
    // scenes then follow quickly for a second.
    void apply_portrait_edit(const PortraitEdit& edit);
    void take_portrait_synced(bool side, std::uint64_t build, bool retry);
    // The portrait editor over the 9:16 monitor, its pointer hold kept from frame to frame.
    void monitor_portrait_editor(const ui::PortraitCanvas& canvas, PortraitEdit& edit);

    // The PiP picture opened on a shot (none: the draft), replacing the open one when there is
    // something to select; outside plain Build the side panel turns to PiP.
    bool build_picture_items(std::optional<std::pair<std::size_t, std::size_t>> shot);
    // The box editor over Build's Preview picture, in step with Build's selection; `click_taken`
    // when the layout areas took this frame's click.
    void picture_editor_overlay(const ScreenRect& picture, const ScreenRect& tools, bool click_taken);
    // Under a tour's own screens only the picture the PiP tab opened is edited over Preview.
    void tour_pip_editor(const ScreenRect& picture);
    // Each frame while the PiP picture is open: its boxes' pictures, image files or OBS stills.
    void pip_textures_upkeep();
    // The side panel of the selected shot: Properties and the PiP tab.
    void draw_picture_editors();
    // The side panel's chosen tab; `open_side_tab` also shows it in front of a selected shot's
    // properties (`library_first`).
    SideTab side_tab() const { return side_tab_; }
    void show_side_tab(SideTab tab) { side_tab_ = tab; }
    void open_side_tab(SideTab tab) {
        side_tab_ = tab;
        library_first_ = true;
    }
    // A tab that closes gives its place to the Library, when it is the one shown.
    void close_side_tab(SideTab tab) {
        if (side_tab_ == tab) side_tab_ = SideTab::Library;
    }
    // The selected shot's Properties in front of the Library.
    void show_properties() {
        editors_.tab = PictureEditors::Tab::Properties;
        library_first_ = false;
    }
    // The PiP editor opened on its Crop tab for the shot at (row, index), in front of the
    // Library; false when its picture items couldn't be made.
    bool crop_in_pip_editor(std::size_t row, std::size_t index);
    // What the dock keeps from frame to frame, and whether it floats over the window's lower
    // right corner rather than taking a column.
    const DockKeep& side_dock() const { return dock_; }
    bool side_dock_floats(const ColumnLayout& columns) const;
    // The side column's edge dragged this far: its share of the window follows.
    void drag_side_column(float drag);
    // The main window's side, centre and strip columns for this frame (app::column_widths), and
    // what they are worked out from (side_columns.cpp).
    ColumnLayout column_widths() const;
    ColumnInputs column_inputs() const;

    // The tall tiles' stills as textures (made at first use): an input's latest still as a texture
    // (none without a still), the ones no painter asked for since the last sweep given back, and
    // all given back with the window's context (none: no texture was made).
    std::optional<PictureTexture> input_still_texture(const std::string& input);
    void sweep_tile_textures(TextureHost& host);
    void release_tile_textures(TextureHost* host);

    // A still of every created shot input every 3 s; `hurry_input_stills` brings the next
    // round to within a moment.
    void input_stills_upkeep();
    void hurry_input_stills();

private:
    // The side panel's panes (side_panes.cpp): the chosen side tab's body, and the selected
    // shot's editors (its Properties, its PiP tab, or the cue Build panel in Build).
    void side_tab_body();
    void shot_editors_body();
    StillTextures& tile_textures();

    DeskContext& context_;
    ShowModel& show_;
    StagingPort& staging_;
    CuePort& cues_;
    ShowFilePort& show_files_;
    OnboardingPort& onboarding_;
    GoingLivePort& going_live_;
    ObsConnectionPort& obs_connection_;
    TitlePort& titles_;
    GuestPort& guests_;
    LibraryPort& library_;
    AudioPort& audio_;
    FeedsPort& feeds_;
    std::unique_ptr<PictureHooks> hooks_;
    PictureEditors editors_;
    SideTab side_tab_ = SideTab::Library;
    bool library_first_ = false;  // the side panel shows the Library even while a shot is selected
    DockKeep dock_;
    std::shared_ptr<StillTextures> tile_textures_;  // the tall tiles' stills, swept each frame
    std::shared_ptr<PortraitRefresh> portrait_;     // made at first use
    struct InputStillRounds {
        std::optional<Clock::time_point> polled_at, round_started;
        std::shared_ptr<std::atomic<bool>> running;
    } input_stills_;
};

}  // namespace app
