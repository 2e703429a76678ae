/*
 * Gives one identifier two distinct names, so neither stream key replaces the other.
 */
#include "show_records/destination.h"

namespace destinations {

std::string key_name(const korvane::Uuid& id, bool portrait) {
    return portrait ? id.to_string() + ":portrait" : id.to_string();
}

}  // namespace destinations
