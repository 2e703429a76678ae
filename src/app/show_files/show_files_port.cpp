// The close dialog's and the exit step's view of the show's file, answered by the show file desk.
#include "app/controllers.h"
#include "app/show_files/show_file_desk.h"

namespace app {

namespace {

class DeskShowFiles final : public ShowFiles {
public:
    explicit DeskShowFiles(ShowFileDesk& desk) : desk_(desk) {}
    bool has_unsaved_changes() const override { return desk_.show_has_unsaved_changes(); }
    SaveOutcome save_show() override {
        if (desk_.save_show()) return SaveOutcome::Saved;
        return save_in_progress() ? SaveOutcome::Pending : SaveOutcome::Failed;
    }
    bool save_in_progress() const override {
        return desk_.show_file().save_as_prompt.has_value() || desk_.show_file().show_form_open;
    }
    void delete_recovery_snapshot() override { desk_.delete_recovery_snapshot(); }
    void write_recovery_snapshot() override { desk_.write_recovery_snapshot(); }
    // The exit step's last write: the wait and the comparison start afresh.
    void write_last_recovery_snapshot() override { desk_.write_recovery_snapshot_now(); }

private:
    ShowFileDesk& desk_;
};

}  // namespace

std::unique_ptr<ShowFiles> show_files_of(ShowFileDesk& desk) { return std::make_unique<DeskShowFiles>(desk); }

}  // namespace app
