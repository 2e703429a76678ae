/*
 * Asks the companion plugin for OBS's main window through a one-off connection, either as an
 * awaitable or as a blocking callback. Both forms build the same vendor call in main_window_send
 * and differ just in who runs it.
 */
#include "obs/main_window_request.h"

#include "obs/companion_vendor.h"
#include "obsws/client.h"

namespace obs {

namespace {

OneOffSend main_window_send() {
    return [](obsws::Client& client) {
        return client.call_vendor(std::string(plugin_vendor), private_obs::main_window_request_type,
                                  private_obs::main_window_request_data());
    };
}

}  // namespace

boost::asio::awaitable<korvane::Result<nlohmann::json>> request_main_window(std::uint16_t port, std::string password,
                                                                           MainWindowRequestLimits limits) {
    return one_off_request(port, std::move(password), main_window_send(), limits);
}

private_obs::MainWindowRequest one_off_main_window_request(MainWindowRequestLimits limits) {
    // Blocks the calling thread until the request ends, so the password reference must stay valid
    // that long.
    return [limits](std::uint16_t port, const std::string& password) {
        return one_off_request_blocking(port, password, main_window_send(), limits);
    };
}

}  // namespace obs
