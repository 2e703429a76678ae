#pragma once
// What other desks ask of the going live desk: what it keeps while the show goes out (the
// destinations chosen for the show, the streams and recording, the replay buffer).
#include "app/desk_hooks/going_live.h"

namespace app {

class GoingLivePort {
public:
    virtual ~GoingLivePort() = default;
    virtual const GoingLive& going_live() const = 0;
};

}  // namespace app
