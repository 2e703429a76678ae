#include "platform/session_bus.h"

#include <sys/stat.h>

#include <cstdlib>
#include <string_view>

namespace session_bus {

namespace {
constexpr std::string_view disabled_address = "disabled:";
}

bool present() {
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address && *address) return std::string_view(address) != disabled_address;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (!runtime || !*runtime) return false;
    struct stat bus {};
    return ::stat((std::string(runtime) + "/bus").c_str(), &bus) == 0 && S_ISSOCK(bus.st_mode);
}

std::map<std::string, std::optional<std::string>> child_environment() {
    if (present()) return {};
    return {{"DBUS_SESSION_BUS_ADDRESS", std::string(disabled_address)}};
}

}  // namespace session_bus
