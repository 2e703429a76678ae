/*
 * Gives each decay setting its rate and name; Fast leaves the switch for the final return of 20.
 */
#include "settings/meter_decay.h"

namespace settings {

float decay_rate_db_per_s(MeterDecay decay) {
    switch (decay) {
        case MeterDecay::Medium: return 11.76f;
        case MeterDecay::Slow: return 6.0f;
        case MeterDecay::Fast: break;
    }
    return 20.0f;
}

std::string_view name(MeterDecay decay) { return json::variant_name(decay); }

}  // namespace settings
