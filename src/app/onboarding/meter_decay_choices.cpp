/*
 * Draws the decay rate drop-down and writes a changed pick into `decay`. The entries follow the
 * order of `choices`, so the index the combo gives back also indexes that array.
 */
#include "app/onboarding/meter_decay_choices.h"

#include "app/ui/pick_lists.h"

#include <string>
#include <vector>

namespace app {

bool meter_decay_choices(settings::MeterDecay& decay) {
    using settings::MeterDecay;
    constexpr MeterDecay choices[] = {MeterDecay::Fast, MeterDecay::Medium, MeterDecay::Slow};
    std::vector<ui::PickEntry> entries;
    for (const auto choice : choices) entries.push_back({std::string(settings::name(choice)), choice == decay, {}});
    const auto picked = ui::pick_combo("##meter_decay_rate", std::string(settings::name(decay)), entries, 120);
    // Picking the stored rate again counts as no change.
    if (!picked || choices[*picked] == decay) return false;
    decay = choices[*picked];
    return true;
}

}  // namespace app
