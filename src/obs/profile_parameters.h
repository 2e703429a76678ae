#pragma once
// Reading and writing OBS profile parameters, and the recording encoder setup that the
// connection reports (the companion plugin's encoder list and the Simple-mode recording values).
#include "obs/obs_handle.h"
#include "obs/ui_event.h"
#include "obsws/error.h"

#include <boost/asio/awaitable.hpp>

#include <cstdint>
#include <optional>
#include <string>

namespace obsws {
class Client;
}

namespace obs {

// The value, or none when the request fails or no value is set.
boost::asio::awaitable<std::optional<std::string>> get_profile_parameter(obsws::Client& client, std::string category,
                                                                         std::string name);
// The value, else OBS's default value for it, else none.
boost::asio::awaitable<std::optional<std::string>> profile_parameter_or_default(obsws::Client& client,
                                                                                std::string category, std::string name);
// Writes a parameter of the section "SimpleOutput".
boost::asio::awaitable<obsws::Reply<void>> set_profile_parameter(obsws::Client& client, std::string name,
                                                                 std::string value);
// A profile number such as "VBitrate": white space around it and one leading "+" are allowed,
// nothing else; none for a unit after the digits, a sign of minus or more than 32 bits.
std::optional<std::uint32_t> parse_setting_number(const std::optional<std::string>& text);
// The stream's output settings as OutputSettings: the mode (or OBS's default), then in Simple
// mode its bitrates, encoder and preset, else the Advanced mode's encoder. Always sent.
boost::asio::awaitable<void> read_output_settings(obsws::Client& client, const UiEventSender& events);
// OBS's recording values from its profile; the encoder list stays empty when the plugin doesn't
// answer "portrait_out_status".
boost::asio::awaitable<std::optional<ui_event::RecordingSetup>> recording_encoder_setup(obsws::Client& client);

}  // namespace obs
