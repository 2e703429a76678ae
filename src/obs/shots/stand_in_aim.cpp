#include "obs/shots/stand_in.h"

namespace obs {

// The aim window follows the simulated camera's pose, which the PTZ code keeps; until that code
// sets the crop, the stand-in shows its whole picture.
boost::asio::awaitable<void> ensure_stand_in_aim(obsws::Client&, std::string) { co_return; }

}  // namespace obs
