/*
 * Turns a show's cast into the guest room's list, leaving out each slot's place number; an empty
 * cast gives an empty list.
 */
#include "settings/cast_slot.h"

namespace settings {

std::vector<guests::Guest> guests_from_cast(const std::vector<CastSlot>& cast) {
    std::vector<guests::Guest> guests;
    guests.reserve(cast.size());
    for (const auto& slot : cast) guests.push_back({slot.stream_id, slot.label});
    return guests;
}

}  // namespace settings
