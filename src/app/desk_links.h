#pragma once
// The hooks through which the feeds, titles, Stream Deck and PTZ desks reach the rest of the
// App, each implemented in the App's `*_link.cpp` for that desk; the App makes them when it makes
// the desk.
#include <memory>

class App;

namespace app {

class DeckHooks;

std::unique_ptr<DeckHooks> deck_hooks(App& app);

}  // namespace app
