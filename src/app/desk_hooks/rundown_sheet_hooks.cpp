// The rundown sheet desk's hooks in the App: the frame's repaint.
#include "app/app.h"
#include "app/cues/rundown_sheet_desk.h"

app::RundownSheetDesk& App::rundown_sheet_desk() { return *rundown_sheet_desk_; }
const app::RundownSheetDesk& App::rundown_sheet_desk() const { return *rundown_sheet_desk_; }

namespace app {

// A friend of the App's: the repaint request is the frame's own.
class RundownSheetLink final : public RundownSheetHooks {
public:
    explicit RundownSheetLink(App& app) : app_(app) {}
    void request_repaint_after(std::chrono::milliseconds delay) override { app_.request_repaint_after(delay); }

private:
    App& app_;
};

std::unique_ptr<RundownSheetHooks> rundown_sheet_hooks(App& app) { return std::make_unique<RundownSheetLink>(app); }

}  // namespace app
