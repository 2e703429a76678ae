/*
 * Holds the fixed wording of the window as constants: connecting to and installing OBS, closing
 * and saving a show, and waiting for the keyring or for the show to be put back. Code that shows
 * or compares a text should name the constant, so that rewording it here changes both sides. A
 * "{}" is a gap filled in order by the caller, so a rewording must keep the number and order of
 * the gaps. Where a text serves as an ImGui label it is also the widget's ID, so two equal labels
 * in one window clash. The entries of phases go by position, so they must stay in the order of the
 * enum.
 */
#pragma once
// The window's own texts, in one place: the tests and the guided tour compare them.
#include "app/desk_hooks/platform_wording.h"

namespace app::texts {

// Connection stages, by ObsConnectionPhase.
inline constexpr const char* phases[] = {
    "Starting OBS…",
    "Waiting for OBS to finish starting — answer any OBS dialogs",
    "Setting up Korvane's scenes in OBS…",
    "OBS is waiting on a window of its own — answer it, and Korvane carries on",
    "Connecting…",
};
inline constexpr const char* connect_to_obs = "Connect to OBS";
// The gap takes the number of the attempt: on the third try it reads "Reconnecting… (attempt 3)".
inline constexpr const char* reconnecting = "Reconnecting… (attempt {})";
inline constexpr const char* card_intro = "Korvane checks that OBS is ready, then starts it for you.";
inline constexpr const char* quit_obs_to_finish = "⚠ Quit OBS Studio to finish setup";
// Promises that no further press is needed, so it fits only where something keeps watching for OBS
// to close.
inline constexpr const char* carries_on_after_quit = "This carries on by itself once OBS has closed.";
inline constexpr const char* connected_finishing = "Connected — finishing setup…";
inline constexpr const char* show_obs = "🖥 Show OBS";
// The same button has two hovers: this one speaks of a dialog that holds up connecting, the menu's
// one of OBS's own settings.
inline constexpr const char* show_obs_card_hover =
    "Brings OBS to the front, to answer any dialog it's showing. Switch back from the Dock or taskbar.";
inline constexpr const char* show_obs_menu_hover =
    "Brings OBS's own window to the front, for Settings and anything Korvane doesn't surface. Switch back from "
    "the Dock or taskbar.";
inline constexpr const char* installing_obs = "Installing OBS, then connecting…";
inline constexpr const char* install_obs = "Install OBS for Korvane";
// The size is plain text, not worked out from the download, so it has to be edited by hand when
// the download grows or shrinks.
inline constexpr const char* install_obs_hover =
    "Downloads OBS (about 200 MB) for Korvane alone, checks it is the one Korvane expects, and connects. It runs "
    "out of sight, and leaves any OBS you install yourself alone.";
inline constexpr const char* install_failed = "⚠ Install failed. Try again.";
// For a control that is off until OBS is installed; it must turn on without a restart or another
// press for this to hold.
inline constexpr const char* install_obs_first = "Install OBS first — this turns on by itself once it's there.";
inline constexpr const char* websocket_turned_on = "Turned on OBS's WebSocket server so Korvane can connect.";
// This line and the next tell apart the two ways a first run gets to connecting: after installing
// OBS, or after waiting for a running OBS to close.
inline constexpr const char* first_run_connect_installed = "First run: Korvane's OBS installed, connecting";
inline constexpr const char* first_run_connect_after_quit = "Setup finished once OBS closed, connecting";

// The OBS version notice of the top panel.
inline constexpr const char* notice_not_found =
    "⚠ OBS Studio not found. Install {} — Korvane needs OBS running on this computer.";
// The wording comes from platform_wording, as does get_obs_old_os_hover, so both are changed there
// and not here.
inline constexpr const char* notice_cant_run = platform_wording::notice_cant_run;
// Two gaps: first the version that was found, then the oldest one accepted. Swapped, the sentence
// would still read well but say the opposite.
inline constexpr const char* notice_too_old = "⚠ OBS {} is too old for Korvane — {} or newer is required.";
// Again two gaps, the running version first and the tested one second. This one only informs,
// while the notice above states a requirement.
inline constexpr const char* notice_newer =
    "OBS {} is newer than the version Korvane has been tested against ({}). It should work — tell us if anything "
    "misbehaves.";
inline constexpr const char* get_obs_old_os = "Get OBS {}";
inline constexpr const char* get_obs_old_os_hover = platform_wording::get_obs_old_os_hover;
// The gap is the last part of the address, so it needs the exact tag of the release and not a
// display name.
inline constexpr const char* release_page = "https://github.com/obsproject/obs-studio/releases/tag/{}";

// The close dialog.
inline constexpr const char* close_title_unsaved = "💾 Save this show before closing?";
inline constexpr const char* close_title_plain = "Close Korvane?";
// This line and the two after it each state one fact in a full sentence, so they can stand
// together when a show is unsaved, its guest room is open and OBS is live.
inline constexpr const char* close_unsaved_line = "This show has changes that aren't saved yet.";
inline constexpr const char* close_room_line = "The guest room is open: closing disconnects it and its guests.";
inline constexpr const char* close_live_line = "⚠ OBS is streaming or recording: the guests leave the show.";
inline constexpr const char* cancel = "Cancel";
// The buttons name what happens to the work or the guests, so the choice is clear without reading
// the lines above them.
inline constexpr const char* close_without_saving = "Close without saving";
inline constexpr const char* save_and_close = "Save and close";
inline constexpr const char* disconnect_and_close = "Disconnect and close";

// "Unsaved changes": what stands between unsaved work and another show.
inline constexpr const char* unsaved_title = "Unsaved changes";
// The gap starts the sentence, which is why unsaved_untitled_name has a capital: "This untitled
// show has changes that aren't saved."
inline constexpr const char* unsaved_line = "{} has changes that aren't saved.";
inline constexpr const char* unsaved_untitled_name = "This untitled show";
// For a show that has a file to go back to; the next text is for one that has none, where leaving
// loses the whole show.
inline constexpr const char* unsaved_reopen_line = "Reopening it goes back to the saved show. Those changes are lost.";
// Names the Save Show command in words, so it must follow if that command is renamed.
inline constexpr const char* unsaved_no_file_line = "It has never been saved. To keep it, cancel and use Save Show first.";
inline constexpr const char* go_back_to_saved = "Go back to the saved show";
inline constexpr const char* dont_save = "Don't save";
inline constexpr const char* save_changes = "Save changes";
inline constexpr const char* save_then_continue = "Save, then continue";

// "💾 Save Show As…".
inline constexpr const char* save_as_title = "💾 Save Show As…";
inline constexpr const char* save_as_line =
    "Saves what is on screen as a separate show under a new name. The show you started from is left exactly as it "
    "was saved.";
inline constexpr const char* save_show_button = "Save show";
inline constexpr const char* give_it_a_name = "Give it a name first";

// Start Stream with no ▭ destination for the show and no server in OBS's stream settings.
inline constexpr const char* nothing_to_stream_to =
    "Nothing to stream to: switch on a ▭ destination in Monitors > Preflight Checklist > Streaming, or set a server "
    "in OBS's stream settings.";

// The keyring while the App's secrets wait for it.
inline constexpr const char* keyring_waiting =
    "Waiting for the keyring: it may be locked and asking for its password in a window of its own.";
// The wait over: the keyring answered, or stayed locked (its prompt cancelled).
inline constexpr const char* keyring_answered = "The keyring answered.";
// Quotes the words of key_locked instead of using the constant, so the two have to be reworded
// together.
inline constexpr const char* keyring_stayed_locked =
    "The keyring stayed locked: its password wasn't given, and the keys it holds show ⚠ keyring locked.";
inline constexpr const char* key_waits = "⏳ waiting for the keyring";
inline constexpr const char* key_waits_hover =
    "The keyring hasn't answered yet. If it asks for its password, answer it, and this carries on.";
// A key the keyring couldn't be read for: it may well be there, and the keyring is asked again.
inline constexpr const char* key_locked = "⚠ keyring locked";
inline constexpr const char* key_unread = "⚠ keyring didn't answer";
// Starts with a space because it is put after another sentence; without it the two would run
// together.
inline constexpr const char* key_unread_hover_after = " Korvane asks it again in a moment.";
inline constexpr const char* stream_waits_for_keys = "⏳ Waiting for keys…";
// Says that the stream starts by itself once the keys are read, so the press that began the wait
// has to be remembered.
inline constexpr const char* stream_waits_for_keys_hover =
    "Start Stream waits for the stream keys from the keyring, and starts once they are read. If the keyring asks for "
    "its password, answer it.";
inline constexpr const char* stream_still_waits_for_keys = "Start Stream is still waiting for the keys from the keyring.";
inline constexpr const char* test_waits_for_keys = "The test is still waiting for the keys from the keyring.";
// An OBS Korvane started again shows its own saved Program until the show is put back.
inline constexpr const char* outputs_wait_for_show = "⏳ Putting the show back in OBS…";
inline constexpr const char* outputs_wait_for_connection = "⏳ Connecting to OBS…";
// Speaks for both Start Stream and Start Record, so the two have to be held back and released
// under the same condition.
inline constexpr const char* outputs_wait_for_show_hover =
    "OBS shows the Program it saved itself until Korvane has connected to it and put the cue on air back. Start "
    "Stream and Start Record wait for that, so nothing else goes out.";
inline constexpr const char* outputs_wait_for_show_status =
    "Start Stream and Start Record wait until Korvane has put the cue on air back on OBS's Program.";
inline constexpr const char* room_waits_for_keyring =
    "The guest room starts once the keyring gives its director keys. If the keyring asks for its password, answer it.";

// The window title.
inline constexpr const char* untitled_show = "Untitled show";

}  // namespace app::texts
