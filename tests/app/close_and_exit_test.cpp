// Closing the window: the close dialog's rules and answers, and the exit step's order.
#include "app/main_windows/close_dialog.h"
#include "app/main_windows/main_windows_desk.h"
#include "app/show/show_model.h"
#include "app/guests/guest_desk.h"
#include "app/guests/room_life.h"
#include "fakes.h"
#include "headless.h"
#include "room_with_pages.h"

#include <gtest/gtest.h>

using namespace app_test;
using namespace std::chrono_literals;

// A true answer from on_close_requested lets the window go. With no unsaved show and no guest room
// there is nothing to ask, so no dialog has to be drawn first.
TEST(Close, NothingUnsavedClosesAtOnce) {
    Rig rig;
    EXPECT_TRUE(rig.app->on_close_requested());
}

// A false answer only opens the dialog. Its text and buttons appear in the next frame, so each
// check here draws one before it looks.
TEST(Close, UnsavedChangesHoldTheCloseAndAskFirst) {
    Headless ui;
    Rig rig;
    rig.show->unsaved = true;
    EXPECT_FALSE(rig.app->on_close_requested());
    ui.frame(*rig.app);
    EXPECT_TRUE(ui.drawn.has("💾 Save this show before closing?"));
    EXPECT_TRUE(ui.drawn.has("This show has changes that aren't saved yet."));
    // The whole button list of the frame is compared, in order. "Connect to OBS" is in it because
    // this rig never connects, and a button added to either place changes the result.
    EXPECT_EQ(ui.drawn.labels("button"), (std::vector<std::string>{"Cancel", "Close without saving", "Save and close",
                                                                  "Connect to OBS"}));

    // The press lands in a frame that still draws the dialog, so a second frame is needed to see
    // that it has gone.
    ui.frame(*rig.app, {"Cancel"});
    ui.frame(*rig.app);
    EXPECT_FALSE(ui.drawn.has("💾 Save this show before closing?"));
    EXPECT_EQ(rig.host.close_requests, 0);

    // Cancel confirms nothing, so the same unsaved show holds the close a second time.
    EXPECT_FALSE(rig.app->on_close_requested());
    ui.frame(*rig.app, {"Close without saving"});
    // The answer doesn't close the window itself: it asks the host once, and that request comes
    // back through on_close_requested. The show is still unsaved then, so without the confirmed
    // flag the dialog would open again.
    EXPECT_EQ(rig.host.close_requests, 1);
    EXPECT_TRUE(rig.app->main_windows_desk().close_state().confirmed);
    EXPECT_TRUE(rig.app->on_close_requested()) << "a confirmed close is not held back again";
}

TEST(Close, GuestRoomAloneAsksToDisconnectAndWarnsWhileLive) {
    Headless ui;
    Rig rig(room_with_pages());
    ASSERT_TRUE(director_keys_read(*rig.app, ui));
    rig.app->guest_desk().start_guest_room();
    rig.connect_now();
    // The first flag is streaming, the second recording. The news is only queued here and counts
    // once a frame has pumped it.
    rig.obs->news.push_back(app::obs_news::Outputs{true, false});
    ui.frame(*rig.app);  // the pump learns OBS streams
    EXPECT_FALSE(rig.app->on_close_requested());
    ui.frame(*rig.app);
    EXPECT_TRUE(ui.drawn.has("Close Korvane?"));
    EXPECT_TRUE(ui.drawn.has("The guest room is open: closing disconnects it and its guests."));
    EXPECT_TRUE(ui.drawn.has("⚠ OBS is streaming or recording: the guests leave the show."));
    EXPECT_TRUE(ui.drawn.find("Disconnect and close", "button"));
    EXPECT_FALSE(ui.drawn.has("Close without saving"));

    // The dialog is already open and no new close is requested: its title and buttons follow the
    // current state in each frame, while the guest room's line stays.
    rig.show->unsaved = true;
    ui.frame(*rig.app);
    EXPECT_TRUE(ui.drawn.has("💾 Save this show before closing?")) << "unsaved changes decide the buttons";
    EXPECT_TRUE(ui.drawn.has("The guest room is open: closing disconnects it and its guests."));
    EXPECT_FALSE(ui.drawn.has("Disconnect and close"));
}

TEST(Close, ARoomWhosePagesAreInObsAsksFirst) {
    Headless ui;
    Rig rig(room_with_pages());
    ASSERT_TRUE(director_keys_read(*rig.app, ui));
    EXPECT_TRUE(rig.app->on_close_requested()) << "no room: nothing to ask";
    rig.app->guest_desk().start_guest_room();
    EXPECT_TRUE(rig.app->on_close_requested()) << "OBS not connected: its room pages are gone already";
    rig.connect_now();
    ui.frame(*rig.app);
    EXPECT_FALSE(rig.app->on_close_requested());
    ui.frame(*rig.app);
    EXPECT_TRUE(ui.drawn.has("The guest room is open: closing disconnects it and its guests."));
}

TEST(Close, SaveAndCloseClosesOnlyOnceNothingIsUnsaved) {
    Headless ui;
    // finishes_unsaved is read for the Pending rows only. In the third row the save ends with the
    // show still unsaved, so the count of close requests stays at 0; in the second it ends clean
    // and becomes 1.
    struct Case { app::SaveOutcome outcome; bool finishes_unsaved; int closes; } cases[] = {
        {app::SaveOutcome::Saved, false, 1},
        {app::SaveOutcome::Pending, false, 1},
        {app::SaveOutcome::Pending, true, 0},  // the Save As was cancelled
        {app::SaveOutcome::Failed, true, 0},
    };
    for (auto& c : cases) {
        // A new rig for each row starts close_requests at zero and carries no confirmed close over
        // from the row before.
        Rig rig;
        rig.show->unsaved = true;
        rig.show->outcome = c.outcome;
        rig.app->on_close_requested();
        ui.frame(*rig.app, {"Save and close"});
        if (c.outcome == app::SaveOutcome::Pending) {
            ui.frame(*rig.app);
            EXPECT_EQ(rig.host.close_requests, 0) << "waits while the save runs";
            rig.show->saving = false;
            rig.show->unsaved = c.finishes_unsaved;
            ui.frame(*rig.app);
        }
        EXPECT_EQ(rig.host.close_requests, c.closes) << static_cast<int>(c.outcome);
        // The dialog goes away in all four rows, also where the window stays open after a failed
        // or cancelled save.
        EXPECT_FALSE(rig.app->main_windows_desk().close_state().dialog_open);
    }
}

// Both buttons are pressed in one frame. Cancel is drawn first, and the later button must not
// overwrite its answer.
TEST(Close, AnswerRowRecordsOneAnswer) {
    Headless ui;
    app::ui::Recorder rec;
    rec.press = {"Cancel", "Close without saving"};
    app::ui::set_recorder(&rec);
    ImGui::NewFrame();
    ImGui::Begin("row");
    app::CloseChoice choice = app::CloseChoice::None;
    app::close_dialog_buttons(choice, true);
    ImGui::End();
    ImGui::Render();
    // The recorder is a local object, so the pointer to it is cleared before the test returns.
    app::ui::set_recorder(nullptr);
    EXPECT_EQ(choice, app::CloseChoice::Cancel);
}

namespace {
// Calls logged during set-up are dropped first, so the returned list holds just what on_exit did,
// in order.
std::vector<std::string> exit_calls(Rig& rig) {
    rig.calls->clear();
    rig.app->on_exit();
    return *rig.calls;
}
}  // namespace

TEST(Exit, ConnectedAndNothingLiveTakesGuestsOffAndQuitsObs) {
    Headless ui;
    Rig rig;
    rig.connect_now();
    ui.frame(*rig.app);
    rig.app->guest_desk().place_in_live_guests("ab");  // a Live guests place is filled
    // The order matters: the guests' sources and inputs have to be taken off while OBS still runs
    // to receive the calls, so quitting it comes after both.
    EXPECT_EQ(exit_calls(rig), (std::vector<std::string>{
                                   "release_live_guest_sources 1500",
                                   "remove_inputs 2500 __korvane_director __korvane_waiting_director",
                                   "quit_obs", "delete_recovery"}));
}

TEST(Exit, LiveOutputsKeepObsRunning) {
    Headless ui;
    // Streaming with the close confirmed: guests go, OBS stays.
    Rig rig;
    rig.connect_now();
    rig.obs->news.push_back(app::obs_news::Outputs{true, false});
    rig.show->unsaved = true;
    rig.app->on_close_requested();
    // This one frame both pumps the streaming news and takes the answer, which leaves the close
    // confirmed before on_exit runs.
    ui.frame(*rig.app, {"Close without saving"});
    auto calls = exit_calls(rig);
    EXPECT_NE(std::find(calls.begin(), calls.end(), "remove_inputs 2500 __korvane_director __korvane_waiting_director"),
              calls.end());
    EXPECT_EQ(std::find(calls.begin(), calls.end(), "quit_obs"), calls.end());
    EXPECT_EQ(calls.back(), "delete_recovery") << "the operator chose to close without saving";

    // Recording, not confirmed: guests stay, OBS stays, the unsaved show is kept for next time.
    Rig rec;
    rec.connect_now();
    rec.obs->news.push_back(app::obs_news::Outputs{false, true});
    ui.frame(*rec.app);
    rec.show->unsaved = true;
    // No close was requested or confirmed here. The exact list shows that no guest input is
    // removed, OBS isn't told to quit and the recovery copy is written instead of deleted.
    calls = exit_calls(rec);
    EXPECT_EQ(calls, (std::vector<std::string>{"write_recovery"}));
}

// Nothing goes to OBS over a connection that isn't there. Korvane's own OBS (left running by a
// connection that failed, or recording for an earlier run) is asked what it sends out before it
// may quit: it is never made to quit unseen.
TEST(Exit, WithoutAConnectionNothingIsSentAndTheOwnObsIsAskedFirst) {
    Rig rig;
    rig.app->guest_desk().place_in_live_guests("ab");
    auto calls = exit_calls(rig);
    // The filled place is still released, but remove_inputs is absent, and quit_obs_unless_live
    // takes the place of quit_obs. Nothing is unsaved, so the recovery copy is deleted.
    EXPECT_EQ(calls, (std::vector<std::string>{"release_live_guest_sources 1500", "quit_obs_unless_live",
                                               "delete_recovery"}));
}
