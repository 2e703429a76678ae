#pragma once
// What other desks ask of the picture desk: whether the 9:16 monitor is open, and whether a
// portrait scene shows the picture it should.
namespace app {

class PicturePort {
public:
    virtual ~PicturePort() = default;
    virtual bool portrait_monitor_open() const = 0;
    // Whether the portrait scene of that side (B: true) shows the plan it should now and, when
    // asked, OBS has no build of it pending.
    virtual bool portrait_side_ready(bool side, bool wait_for_updates) const = 0;
};

}  // namespace app
