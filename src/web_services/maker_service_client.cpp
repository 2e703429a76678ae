/*
 * Reads the service origin from the environment at each call, caching nothing.
 */
#include "web_services/maker_service_client.h"

#include <cstdlib>

namespace maker_service {

std::string api_origin() {
    if (const char* value = std::getenv("KORVANE_API_ORIGIN")) return value;
    return std::string(default_api_origin);
}

}  // namespace maker_service
