/*
 * Strips all trailing slashes from the chosen address, and for display drops everything through
 * the first "://"; an address without it stays whole.
 */
#include "app/ui/maker_site.h"

namespace app {

std::string maker_web_site(const std::optional<std::string>& setting) {
    std::string site(setting.value_or("https://korvane.app"));
    while (!site.empty() && site.back() == '/') site.pop_back();
    return site;
}

std::string shown_address(std::string_view site) {
    if (auto scheme = site.find("://"); scheme != std::string_view::npos) site.remove_prefix(scheme + 3);
    return std::string(site);
}

}  // namespace app
