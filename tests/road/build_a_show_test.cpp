// The first road: a new operator connects, makes a show, names it, builds it and closes the window
// three ways, and is asked about an unsaved change when reopening it, in Korvane's real window with
// its own OBS and the real pointer and keyboard.
#include "obs_inputs.h"
#include "road_steps.h"

#include "support/eventually.h"

#include <fstream>

using namespace road;
using test_support::eventually;

namespace {

// Ctrl+Q, and the close dialog it brings up.
bool close_dialog_up(Road& road) {
    road.window().key("ctrl+q");
    return road.window().wait_for(item("Save and close", "Save this show before closing"), 20s).has_value();
}

// File › Open Show…, the open show picked and reopened in the Pre-show window (if still up, there).
bool open_road_show(Road& road) {
    auto& w = road.window();
    if (!w.find(item("Reopen Road Show", "Pre-show")) && !file_menu(road, "📂 Open Show…")) return false;
    return w.click(of_kind("Road Show", "show", "Pre-show")) && w.click(item("Reopen Road Show", "Pre-show"));
}

const char* const unsaved = "Unsaved changes";

// Opening the open show again with a change unsaved, and the dialog that asks about it.
bool unsaved_dialog_up(Road& road) {
    return open_road_show(road) && road.window().wait_for(item("Go back to the saved show", unsaved), 20s).has_value();
}

}  // namespace

TEST(OperatorsRoad, BuildsNamesAndClosesAShow) {
    Road road;
    road.start();
    auto& w = road.window();
    connect(road);

    ROAD_STEP(road, "an empty show", w.click(item("An empty show", "Start")), w.last_error());

    // File › Save Show As…: the name typed into the dialog, Enter saves it.
    ROAD_STEP(road, "save as", file_menu(road, "💾 Save Show As…"), w.last_error());
    ROAD_STEP(road, "save-as dialog", w.wait_for(item("Name", "Save Show As"), 20s), "no Name field in the dialog");
    w.type("Road Shoe");
    w.key("BackSpace");
    w.type("w");
    ROAD_STEP(road, "name typed", field_holds(road, of_kind("Name", "field", "Save Show As"), "Road Show"),
              "the Name field does not hold the typed name: " +
                  (w.find(of_kind("Name", "field", "Save Show As")) ? w.find(of_kind("Name", "field", "Save Show As"))->value : "none"));
    w.key("Return");
    ROAD_STEP(road, "saved", eventually([&] {
                  auto file = road.open_show_file();
                  return file && file->stem() == "Road Show" && fs::exists(*file);
              }, 30s),
              "the settings name no saved \"Road Show\"");
    ROAD_STEP(road, "save-as dialog gone", w.wait_gone(item("Name", "Save Show As"), 10s), "the Save As dialog stayed");

    // Build: a full-screen layout gives the cue its Main part.
    ROAD_STEP(road, "build mode", w.click(of_kind("Build", "button", "top_panel")), w.last_error());
    ROAD_STEP(road, "full screen layout", w.click(of_kind("Full screen", "tile")), w.last_error());
    ROAD_STEP(road, "main part", w.wait_for(of_kind("Choose… ▾", "chip", "Build"), 30s),
              "no Main part in the cue after choosing Full screen");
    // The layout offers its Main part's kinds at once; the operator puts the menu away for now.
    ROAD_STEP(road, "main's kinds", w.wait_for(of_kind("Video", "selectable", "Popup"), 20s), "no kinds offered for Main");
    w.key("Escape");
    ROAD_STEP(road, "main's kinds put away", w.wait_gone(of_kind("Video", "selectable", "Popup"), 10s),
              "Escape left the kinds' menu up");

    // Every shot as OBS holds it: the reopened show must bring each back the same.
    const auto shots_before = shots_in_obs(road);

    // The close dialog: Cancel and Escape keep the window, Save and close saves and quits.
    ROAD_STEP(road, "close dialog", close_dialog_up(road), "Ctrl+Q with unsaved changes brought no close dialog");
    ROAD_STEP(road, "close: cancel", w.click(item("Cancel", "Save this show before closing")), w.last_error());
    ROAD_STEP(road, "close: cancelled", w.wait_gone(item("Save and close", "Save this show"), 10s) && road.running(),
              "Cancel did not put the dialog away");
    ROAD_STEP(road, "close dialog again", close_dialog_up(road), "the second Ctrl+Q brought no close dialog");
    w.key("Escape");
    ROAD_STEP(road, "close: escape", w.wait_gone(item("Save and close", "Save this show"), 10s) && road.running(),
              "Escape did not put the dialog away");
    ROAD_STEP(road, "close dialog a third time", close_dialog_up(road), "the third Ctrl+Q brought no close dialog");
    ROAD_STEP(road, "close: save and close", w.click(item("Save and close", "Save this show before closing")),
              w.last_error());
    ROAD_STEP(road, "quit", road.ended_within(60s), "Korvane did not end after Save and close");
    const auto saved_shots = shot_names(road.show_on_disk());
    ROAD_STEP(road, "saved on quit", has(saved_shots, "Main"), "the saved show has no Main shot");
    const auto saved_picks = cue_picks_on_disk(road.show_on_disk());
    ROAD_STEP(road, "the cue saved", saved_picks.size() == 1 && saved_picks[0]["shots"] == nlohmann::json{"Main"},
              "the saved show's cues should be one that picks Main: " + saved_picks.dump());

    // Reopened: the show comes back from the Pre-show window with its Main part.
    road.stop();
    road.start();
    connect(road);
    ROAD_STEP(road, "open the saved show", open_saved_show(road, "Road Show"), w.last_error());
    put_away_preflight(road);
    ROAD_STEP(road, "build mode after reopening", w.click(of_kind("Build", "button", "top_panel")), w.last_error());
    ROAD_STEP(road, "reopened", w.wait_for(of_kind("Choose… ▾", "chip", "Build"), 60s), "the reopened show has no Main part");
    // What was reopened is the show saved: its shots and cues in the file, each shot back in OBS
    // as it was, each cue staging its shots from its card.
    ROAD_STEP(road, "the shots on disk", shot_names(road.show_on_disk()) == saved_shots,
              "the reopened show's file no longer names the shots it was saved with");
    const auto reopened_picks = cue_picks_on_disk(road.show_on_disk());
    ROAD_STEP(road, "the cues on disk", reopened_picks == saved_picks,
              "the reopened show's cues differ from those saved:\n  saved:    " + saved_picks.dump() +
                  "\n  reopened: " + reopened_picks.dump());
    nlohmann::json shots_after;
    ROAD_STEP(road, "every shot back in OBS as it was",
              eventually([&] { return (shots_after = shots_in_obs(road)) == shots_before; }, 60s),
              "the reopened show's shots in OBS differ from those it was saved with:\n  before: " + shots_before.dump() +
                  "\n  after:  " + shots_after.dump());
    ASSERT_NO_FATAL_FAILURE(every_cue_stages(road, picks_with_inputs(saved_picks, shots_before), "after reopening"));

    // Reopening with a change unsaved asks first: Escape and Cancel keep the change and the file,
    // Save changes writes it, Go back to the saved show drops it.
    const auto saved = test_support::read_file(*road.open_show_file());
    ROAD_STEP(road, "a cue not saved", w.click(hovering("+", "A new cue")), w.last_error());
    ROAD_STEP(road, "unsaved dialog", unsaved_dialog_up(road), "reopening with a change unsaved asked nothing: " + w.last_error());
    w.key("Escape");
    ROAD_STEP(road, "unsaved: escape", w.wait_gone(item("Go back to the saved show", unsaved), 10s),
              "Escape did not put the dialog away");
    ROAD_STEP(road, "unsaved dialog again", unsaved_dialog_up(road), "the change was lost to Escape: " + w.last_error());
    ROAD_STEP(road, "unsaved: cancel", w.click(item("Cancel", unsaved)), w.last_error());
    ROAD_STEP(road, "unsaved: cancelled", w.wait_gone(item("Go back to the saved show", unsaved), 10s),
              "Cancel did not put the dialog away");
    EXPECT_EQ(test_support::read_file(*road.open_show_file()), saved) << "Escape or Cancel wrote the show";
    ROAD_STEP(road, "unsaved dialog a third time", unsaved_dialog_up(road), "the change was lost to Cancel: " + w.last_error());
    ROAD_STEP(road, "unsaved: save changes", w.click(item("Save changes", unsaved)), w.last_error());
    ROAD_STEP(road, "the change saved", eventually([&] { return test_support::read_file(*road.open_show_file()) != saved; }, 20s),
              "Save changes left the show file as it was");
    const auto with_cue = test_support::read_file(*road.open_show_file());
    ROAD_STEP(road, "another cue", w.click(hovering("+", "A new cue")), w.last_error());
    ROAD_STEP(road, "unsaved dialog a fourth time", unsaved_dialog_up(road), "the second cue left no unsaved change: " + w.last_error());
    ROAD_STEP(road, "unsaved: go back", w.click(item("Go back to the saved show", unsaved)), w.last_error());
    ROAD_STEP(road, "unsaved: gone back", w.wait_gone(item("Go back to the saved show", unsaved), 10s),
              "Go back to the saved show did not put the dialog away");
    put_away_preflight(road);
    EXPECT_EQ(test_support::read_file(*road.open_show_file()), with_cue) << "Go back to the saved show wrote the show";
    // Nothing is left unsaved: the show opens again without a question.
    ROAD_STEP(road, "reopen once more", open_road_show(road), w.last_error());
    ROAD_STEP(road, "opened without a question",
              w.wait_gone(item("Reopen Road Show", "Pre-show"), 20s) && !w.find(item("Go back to the saved show", unsaved)),
              "the dropped cue still counted as an unsaved change");
    put_away_preflight(road);
    ROAD_STEP(road, "build mode once more", w.click(of_kind("Build", "button", "top_panel")), w.last_error());

    // Close without saving leaves the file as it was.
    const auto before = test_support::read_file(*road.open_show_file());
    ROAD_STEP(road, "a new cue", w.click(hovering("+", "A new cue")), w.last_error());
    ROAD_STEP(road, "close dialog after a new cue", close_dialog_up(road), "a new cue left no unsaved change");
    ROAD_STEP(road, "close: without saving", w.click(item("Close without saving", "Save this show")), w.last_error());
    ROAD_STEP(road, "quit without saving", road.ended_within(60s), "Korvane did not end");
    EXPECT_EQ(test_support::read_file(*road.open_show_file()), before) << "Close without saving changed the show file";
}

// The rows and their header are Show's on a tour's own screens only: there, the side strip offers
// "🔨 Build", and the header's layout picker asks for a new layout group in its pop-up, which
// Escape and its ✕ put away and Make group makes.
TEST(OperatorsRoad, MakesALayoutGroupFromTheRowsHeaderOnTheToursScreens) {
    Road road;
    road.start();
    auto& w = road.window();
    ASSERT_NO_FATAL_FAILURE(connected_tour(road));
    ROAD_STEP(road, "show's build tab", w.click(item("🔨 Build", "picture_editors")), w.last_error());
    const auto group_popup = item("Make group", "New layout group");
    auto pick_solo = [&](const std::string& time) {
        WidgetQuery picker = of_kind("📐 ", "button");
        picker.prefix = true;
        ROAD_STEP(road, "the layout picker" + time, w.click(picker), w.last_error());
        ROAD_STEP(road, "solo" + time, w.click(of_kind("Solo", "layout")), w.last_error());
        ROAD_STEP(road, "the new group pop-up" + time, w.wait_for(group_popup, 10s).has_value(),
                  "picking Solo asked nothing: " + test_support::describe_widgets(w.widgets()));
    };
    {
        WidgetQuery picker = of_kind("📐 ", "button");
        picker.prefix = true;
        ROAD_STEP(road, "the layout picker opens", w.click(picker) && w.wait_for(of_kind("Solo", "layout"), 10s).has_value(),
                  "the picker showed no layouts: " + w.last_error());
        ROAD_STEP(road, "a second click closes it", w.click(picker) && w.wait_gone(of_kind("Solo", "layout"), 10s),
                  "a click on the open picker left its layouts up: " + w.last_error());
    }
    pick_solo("");
    if (HasFatalFailure()) return;
    ROAD_STEP(road, "only empty, chosen", w.find(of_kind("EMPTY", "card")) && w.find(of_kind("EMPTY", "card"))->selected,
              "the pop-up of a layout with no group doesn't offer EMPTY chosen");
    w.key("Escape");
    ROAD_STEP(road, "pop-up: escape", w.wait_gone(group_popup, 10s), "Escape left the pop-up up");
    pick_solo(" again");
    if (HasFatalFailure()) return;
    ROAD_STEP(road, "pop-up: close", w.click(of_kind("✕", "button", "New layout group")), w.last_error());
    ROAD_STEP(road, "pop-up: closed", w.wait_gone(group_popup, 10s), "✕ left the pop-up up");
    pick_solo(" a third time");
    if (HasFatalFailure()) return;
    ROAD_STEP(road, "make group", w.click(group_popup), w.last_error());
    ROAD_STEP(road, "pop-up: made", w.wait_gone(group_popup, 10s), "Make group left the pop-up up");
    WidgetQuery solo_picker = of_kind("📐 Solo", "button");
    solo_picker.prefix = true;
    ROAD_STEP(road, "the show's layout is Solo", w.wait_for(solo_picker, 20s).has_value(),
              "Make group left the show without the layout: " + test_support::describe_widgets(w.widgets()));
}
