#pragma once
// What every desk is handed by the App that owns it: the status line, the settings to read and
// the owner's operations on them, the clock, the live show model to read, OBS control and the
// window's mode. A desk that changes the show is handed the model itself besides, and changes it
// only through the model's operations. A desk takes what it asks of another subsystem through a
// hooks interface of its own (implemented in the App's `desk_hooks/*_hooks.cpp` for it) or
// through that subsystem's desk, never through the App's internals, so a desk's files include
// this header and the desks they use, not the App's.
#include "app/app_state.h"
#include "app/settings_owner.h"
#include "app/ui/tour_marks.h"

#include <string>

namespace app {

class ObsControl;
class ShowModel;
struct StatusLine;

class DeskContext : public SettingsOwner {
public:
    virtual ~DeskContext() = default;

    // The status line: every outcome an operator should see goes here.
    virtual void set_status(std::string text, bool is_error) = 0;
    void say(std::string text) { set_status(std::move(text), false); }
    // The status line as it stands, to read.
    virtual const StatusLine& status_line() const = 0;

    // The clock the frame reads (a test may step it).
    virtual Clock::time_point now() const = 0;

    // The live show, to read.
    virtual const ShowModel& show() const = 0;

    // OBS control: the connection's handle when there is one.
    virtual ObsControl& obs_control() = 0;

    virtual AppMode mode() const = 0;

    // Where a panel notes the rectangles the guided tour may light.
    virtual TourMarks& tour_marks() = 0;
};

}  // namespace app
