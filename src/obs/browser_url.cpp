/*
 * Checks an address meant for a browser source and sends it on its way. The handle's method
 * validates first and reports a refusal as an Error event; an address that passes goes to the page
 * host if that takes it, and otherwise a one-shot task sends it to OBS.
 */
#include "obs/browser_url.h"

#include "obs/hosted_pages.h"
#include "obs/one_shot.h"
#include "obs/shots/input_settings.h"
#include "obsws/client.h"

namespace obs {

using json = nlohmann::json;

korvane::Result<std::string> browser_address_for(std::string_view input, std::string_view address) {
    // Returned before the checks below, which deal with web addresses only.
    if (address == blank_page) return std::string(blank_page);
    if (auto refusal = web_address_refusal(address)) return korvane::fail("\"" + std::string(input) + "\": " + *refusal);
    auto whole = web_address_with_scheme(address);
    if (whole.empty()) return korvane::fail("\"" + std::string(input) + "\": no web address to load");
    return whole;
}

boost::asio::awaitable<void> set_browser_url(ClientRef client, std::string input, std::string address) {
    // Without the overlay flag OBS would reset the input's other settings to their defaults before
    // applying the address.
    json data = {{"inputName", std::move(input)}, {"inputSettings", {{"url", std::move(address)}}}, {"overlay", true}};
    co_await client->call("SetInputSettings", std::move(data));
}

void ObsHandle::set_browser_url(std::string input, std::string address) {
    auto whole = browser_address_for(input, address);
    if (!whole) {
        events().send(ui_event::Error{whole.error()});
        return;
    }
    if (point_hosted_page(*this, input, *whole)) return;  // the page runs in Korvane's page host
    one_shot(*this, "set browser url", NotConnected::Silent,
             [input = std::move(input), url = std::move(*whole)](ClientRef client, UiEventSender) {
                 return obs::set_browser_url(std::move(client), input, url);
             });
}

}  // namespace obs
