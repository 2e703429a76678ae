#pragma once
// Pointing a browser source at another page. Only http and https addresses, Korvane's own
// generated pages and its blank page reach OBS; anything else is refused with the reason.
#include "base/result.h"
#include "obs/obs_handle.h"

#include <boost/asio/awaitable.hpp>

#include <string>
#include <string_view>

namespace obs {

// The page Korvane parks a browser source on.
inline constexpr std::string_view blank_page = "about:blank";

// The address as it reaches OBS ("https://" put in front when it names no scheme), or why it
// doesn't ("\"{input}\": web address … not loaded: only http and https pages are shown").
korvane::Result<std::string> browser_address_for(std::string_view input, std::string_view address);

// The task body: "url" overlaid on the input's settings; a refused request changes nothing and
// is not reported (the page simply stays as it was).
boost::asio::awaitable<void> set_browser_url(ClientRef client, std::string input, std::string address);

}  // namespace obs
