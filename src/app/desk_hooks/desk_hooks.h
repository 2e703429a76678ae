#pragma once
// The hooks through which the feeds, guests, going-live, monitors, titles, Stream Deck, PTZ and
// onboarding desks reach the rest of the App, each implemented in this folder's `*_hooks.cpp`
// for that desk; the App makes them when it makes the desk.
#include <memory>

class App;

namespace app {

class AudioDesk;
class BuildHooks;
class DeckHooks;
class FeedsHooks;
class GoingLiveHooks;
class OnboardingHooks;
class GuestHooks;
class MonitorHooks;
class ObsConnectionHooks;
class PictureHooks;
class PtzHooks;
class RundownSheetHooks;
class TitleHooks;

std::unique_ptr<AudioDesk> make_audio_desk(App& app);  // after the staging and cue desks
std::unique_ptr<BuildHooks> build_hooks(App& app);
std::unique_ptr<DeckHooks> deck_hooks(App& app);
std::unique_ptr<FeedsHooks> feeds_hooks(App& app);
std::unique_ptr<GoingLiveHooks> going_live_hooks(App& app);
std::unique_ptr<OnboardingHooks> onboarding_hooks(App& app);
std::unique_ptr<GuestHooks> guest_hooks(App& app);
std::unique_ptr<MonitorHooks> monitor_hooks(App& app);
std::unique_ptr<ObsConnectionHooks> obs_connection_hooks(App& app);
std::unique_ptr<PictureHooks> picture_hooks(App& app);
std::unique_ptr<PtzHooks> ptz_hooks(App& app);
std::unique_ptr<RundownSheetHooks> rundown_sheet_hooks(App& app);
std::unique_ptr<TitleHooks> title_hooks(App& app);

}  // namespace app
