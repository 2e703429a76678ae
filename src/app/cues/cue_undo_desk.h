#pragma once
// Edit › Undo in the frame: the Edit menu's item and Ctrl+Z raise this frame's request before the
// top bar is drawn; the cue desk carries it out after the bar.
//
//     app::CueUndoDesk undo(cues);
//     undo.decide_cue_undo();  // before the top bar, whose Edit menu draws undo.edit_menu()
//     undo.carry_out_cue_undo();  // after it
namespace app {

class CueDesk;

class CueUndoDesk {
public:
    explicit CueUndoDesk(CueDesk& cues) : cues_(cues) {}

    void request_cue_undo() { frame_undo_requested_ = true; }
    // The Edit menu's one item.
    void edit_menu();
    // Ctrl+Z, unless a text field or a dialog has the keyboard; a request of the last frame goes.
    void decide_cue_undo();
    void carry_out_cue_undo();

private:
    CueDesk& cues_;
    bool frame_undo_requested_ = false;  // Edit › Undo or Ctrl+Z in this frame
};

}  // namespace app
