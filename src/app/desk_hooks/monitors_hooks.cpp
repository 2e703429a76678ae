// The monitors desk's hooks in the App: the picture editors' state and editors the panes draw,
// Build's row selection and the window host the monitor windows are made with.
#include "app/app.h"
#include "app/build/build_desk.h"
#include "app/desk_hooks/desk_hooks.h"
#include "app/monitors/monitor_desk.h"
#include "app/ui/portrait_edit.h"
#include "app/pictures/picture_desk.h"

app::MonitorDesk& App::monitor_desk() { return *monitor_desk_; }

namespace app {

// A friend of the App's: the window host is its own. The pictures' editors, tiles and edits
// belong to the picture desk.
class MonitorLink final : public MonitorHooks {
public:
    explicit MonitorLink(App& app) : app_(app) {}

    const PictureEditors& picture_editors() const override { return app_.picture_desk().picture_editors(); }
    void set_portrait_monitor_open(bool open) override { app_.picture_desk().set_portrait_monitor_open(open); }
    void tour_pip_editor(const ScreenRect& picture) override { app_.picture_desk().tour_pip_editor(picture); }
    void monitor_portrait_editor(const ui::PortraitCanvas& canvas, PortraitEdit& edit) override {
        app_.picture_desk().monitor_portrait_editor(canvas, edit);
    }
    void picture_editor_overlay(const ScreenRect& picture, const ScreenRect& tools, bool click_taken) override {
        app_.picture_desk().picture_editor_overlay(picture, tools, click_taken);
    }
    std::vector<PictureTile> tall_canvas_tiles(PictureMode mode) override { return app_.picture_desk().tall_canvas_tiles(mode); }
    void apply_portrait_edit(const PortraitEdit& edit) override { app_.picture_desk().apply_portrait_edit(edit); }
    void select_shot_in_row(std::size_t row, bool staged) override {
        if (staged) app_.build().select_staged_shot_in_row(row);
        else app_.build().select_shot_in_row(row);
    }
    window_shell::WindowHost* window_host() override { return app_.host_; }

private:
    App& app_;
};

std::unique_ptr<MonitorHooks> monitor_hooks(App& app) { return std::make_unique<MonitorLink>(app); }

}  // namespace app
