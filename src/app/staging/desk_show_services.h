#pragma once
// The show model's staging hooks answered by a staging desk: what the model asks of staging
// (push, stage a shot or a whole group, unstage, retired inputs, rows left dark, the groups of a
// row that goes, shots the groups let go of, edits waiting for air) goes to the desk once it
// exists.
#include "app/desk_hooks/cue_port.h"
#include "app/show/show_model.h"
#include "app/staging/staging_desk.h"

namespace app {

class DeskShowServices : public ShowServices {
public:
    // Set once the desk exists (it is made after the model it works on).
    StagingDesk* desk = nullptr;
    // Set once the cue desk exists: it knows the cue the operator works on.
    CuePort* cues = nullptr;

    void push_staging_to_obs() override {
        if (desk) desk->push_staging_to_obs();
    }
    void restack_scenes() override { push_staging_to_obs(); }
    void sync_audio_monitoring() override {
        if (desk) desk->sync_audio_monitoring();
    }
    void stage_shot(std::size_t row, std::size_t index) override {
        if (desk) desk->stage_shot(row, index);
    }
    void stage_layout_group(const ShotId& group) override {
        if (desk) desk->stage_layout_group(group);
    }
    bool unstage_preview_row(std::size_t row) override { return desk && desk->unstage_preview_row(row); }
    void remove_retired_inputs() override {
        if (desk) desk->remove_retired_inputs();
    }
    void leave_dark_at_take(std::size_t row) override {
        if (desk) desk->leave_dark_at_take(row);
    }
    void detach_row_from_layout_groups(std::size_t row) override {
        if (desk) desk->detach_row_from_layout_groups(row);
    }
    void note_released_shots(const std::set<ShotId>& held_before) override {
        if (desk) desk->note_released_shots(held_before, "show model");
    }
    void shot_removed(std::size_t row, std::size_t index, const Shot& shot) override {
        if (cues) cues->keep_removed_shot(row, index, shot);
    }
    bool layout_group_on_program(const ShotId& group) override { return desk && desk->layout_group_on_program(group); }
    bool in_pre_edit_group_copies(const ShotId& shot) override { return desk && desk->in_pre_edit_group_copies(shot); }
    // An automatic group save while a cue is open in Build: the group's earlier parts are the step.
    void set_cue_undo(const LayoutGroup& before, const std::vector<ShotId>& released, const std::string& what) override {
        (void)released;
        if (cues && cues->build_cue())
            cues->set_cue_undo(*cues->build_cue(), CueUndoGroup{before.id, before.name, before.parts}, std::string(), what);
    }
    std::map<std::string, std::string> camera_shots_by_device(const ShotId& leaving_out) override {
        return cues ? cues->camera_conflicts(leaving_out) : std::map<std::string, std::string>{};
    }
};

}  // namespace app
