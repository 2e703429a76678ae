#pragma once
// What other desks ask of the onboarding desk: what it read of the set-up and of OBS's reports,
// whether a guided tour runs, the Preflight switch of a portrait show to 16:9 and the tour's
// count of the 9:16 monitor's changes.
#include "app/desk_hooks/onboarding_facts.h"

namespace app {

class OnboardingPort {
public:
    virtual ~OnboardingPort() = default;
    // None before the set-up was first used.
    virtual const Onboarding* onboarding_if_made() const = 0;
    virtual bool tour_running() const = 0;
    virtual void make_show_16x9() = 0;
    // Something was dragged in the tall picture: the tour's 9:16 step waits for it.
    virtual void count_portrait_change() = 0;
};

}  // namespace app
