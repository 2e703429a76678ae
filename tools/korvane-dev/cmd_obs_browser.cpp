// obs browser-url INPUT URL: points a browser source at a page the way the guest pages do, then
// prints the "url" OBS holds. An address that isn't a web page is refused before anything is sent.
#include "obs_command.h"

#include "obs/browser_url.h"

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/use_future.hpp>

#include <cstdio>

namespace asio = boost::asio;

namespace {

ObsSubcommand browser_url_command(
    "browser-url", "obs browser-url INPUT URL  point a browser source at a page (http/https only)",
    [](const ObsDevOptions& o) {
        if (o.rest.size() != 2) {
            std::fprintf(stderr, "usage: korvane-dev obs browser-url INPUT URL\n");
            return 2;
        }
        const auto& input = o.rest[0];
        auto address = obs::browser_address_for(input, o.rest[1]);
        if (!address) {
            std::fprintf(stderr, "%s\n", address.error().c_str());
            return 1;
        }
        asio::thread_pool pool(2);
        auto client = connect_for_dev(pool, o.connect);
        if (!client) return 1;
        asio::co_spawn(pool, obs::set_browser_url(client, input, *address), asio::use_future).get();
        auto read = asio::co_spawn(pool, client->call("GetInputSettings", {{"inputName", input}}), asio::use_future).get();
        if (!read) {
            std::fprintf(stderr, "couldn't read '%s' back: %s\n", input.c_str(), read.error().text().c_str());
            return 1;
        }
        std::printf("url=%s\n", read->value("inputSettings", nlohmann::json::object()).value("url", "").c_str());
        return 0;
    });

}  // namespace
