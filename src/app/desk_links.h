#pragma once
// The hooks through which the feeds, titles, Stream Deck and PTZ desks reach the rest of the
// App, each implemented in the App's `*_link.cpp` for that desk; the App makes them when it makes
// the desk.
#include <memory>

class App;

namespace app {

class DeckHooks;
class FeedsHooks;
class ObsConnectionHooks;
class PtzHooks;

std::unique_ptr<DeckHooks> deck_hooks(App& app);
std::unique_ptr<FeedsHooks> feeds_hooks(App& app);
std::unique_ptr<ObsConnectionHooks> obs_connection_hooks(App& app);
std::unique_ptr<PtzHooks> ptz_hooks(App& app);

}  // namespace app
