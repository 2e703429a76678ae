// The close dialog's and the exit step's view of the show's file, answered by the App.
#include "app/app.h"

namespace app {

namespace {

class AppShowFiles final : public ShowFiles {
public:
    explicit AppShowFiles(App& app) : app_(app) {}
    bool has_unsaved_changes() const override { return app_.show_has_unsaved_changes(); }
    SaveOutcome save_show() override {
        if (app_.save_show()) return SaveOutcome::Saved;
        return save_in_progress() ? SaveOutcome::Pending : SaveOutcome::Failed;
    }
    bool save_in_progress() const override {
        return app_.show_file().save_as_prompt.has_value() || app_.show_file().show_form_open;
    }
    void delete_recovery_snapshot() override { app_.delete_recovery_snapshot(); }
    void write_recovery_snapshot() override { app_.write_recovery_snapshot(); }
    // The exit step's last write: the wait and the comparison start afresh.
    void write_last_recovery_snapshot() override { app_.write_recovery_snapshot_now(); }

private:
    App& app_;
};

}  // namespace

std::unique_ptr<ShowFiles> show_files_of(App& app) { return std::make_unique<AppShowFiles>(app); }

}  // namespace app
