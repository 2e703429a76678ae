// Edit › Undo's desk in the App: it asks nothing of the window beyond the cue desk.
#include "app/app.h"
#include "app/cues/cue_undo_desk.h"

app::CueUndoDesk& App::cue_undo_desk() { return *cue_undo_desk_; }
