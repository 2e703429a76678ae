#pragma once
// The show model's staging hooks answered by a staging desk: what the model asks of staging
// (push, stage, unstage, retired inputs, rows left dark) goes to the desk once it exists.
#include "app/show/show_model.h"
#include "app/staging/staging_desk.h"

namespace app {

class DeskShowServices : public ShowServices {
public:
    // Set once the desk exists (it is made after the model it works on).
    StagingDesk* desk = nullptr;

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
    bool unstage_preview_row(std::size_t row) override { return desk && desk->unstage_preview_row(row); }
    void remove_retired_inputs() override {
        if (desk) desk->remove_retired_inputs();
    }
    void leave_dark_at_take(std::size_t row) override {
        if (desk) desk->take_state.rows_not_carried.insert(row);
    }
};

}  // namespace app
