/*
 * Reads and writes single OBS profile parameters and builds two reports from them, the recording
 * setup and the stream's output settings. Both readers send the same request through
 * read_parameter and differ only in whether they fall back to the default that OBS returns with
 * it. A failed read becomes none or a fixed fallback, so the reports are made even when OBS or the
 * plugin doesn't answer.
 */
#include "obs/profile_parameters.h"

#include "obs/companion_vendor.h"
#include "obs/json_fields.h"
#include "obsws/client.h"

#include <cctype>
#include <charconv>
#include <string_view>

namespace obs {
namespace asio = boost::asio;
using nlohmann::json;

namespace {

// Hands back the whole reply, so that each reader can pick the value, the default or both from a
// single request.
asio::awaitable<obsws::Reply<json>> read_parameter(obsws::Client& client, const std::string& category,
                                                   const std::string& name) {
    json data = {{"parameterCategory", category}, {"parameterName", name}};
    co_return co_await client.call("GetProfileParameter", std::move(data));
}

}  // namespace

asio::awaitable<std::optional<std::string>> get_profile_parameter(obsws::Client& client, std::string category,
                                                                  std::string name) {
    auto reply = co_await read_parameter(client, category, name);
    if (!reply) co_return std::nullopt;
    co_return text_field(*reply, "parameterValue");
}

asio::awaitable<std::optional<std::string>> profile_parameter_or_default(obsws::Client& client, std::string category,
                                                                         std::string name) {
    auto reply = co_await read_parameter(client, category, name);
    if (!reply) co_return std::nullopt;
    // The default is looked at only when the reply has no text value. A failed request returned
    // earlier, so none there says nothing about the default.
    if (auto value = text_field(*reply, "parameterValue")) co_return value;
    co_return text_field(*reply, "defaultParameterValue");
}

asio::awaitable<obsws::Reply<void>> set_profile_parameter(obsws::Client& client, std::string name, std::string value) {
    json data = {{"parameterCategory", "SimpleOutput"}, {"parameterName", name}, {"parameterValue", value}};
    auto reply = co_await client.call("SetProfileParameter", std::move(data));
    if (!reply) co_return obsws::failed(reply.error());
    co_return obsws::Reply<void>{};
}

asio::awaitable<std::optional<ui_event::RecordingSetup>> recording_encoder_setup(obsws::Client& client) {
    std::string vendor(plugin_vendor);
    auto status = co_await client.call_vendor(vendor, "portrait_out_status");
    // none
    ui_event::RecordingSetup setup;
    // The profile is OBS's own and reads without the plugin; only the encoder list is the plugin's.
    if (auto encoders = status ? text_field(*status, "encoders") : std::nullopt) {
        std::size_t start = 0;
        // Splits at commas and drops empty pieces: "a,,b" gives "a" and "b". After a trailing
        // comma `start` equals the size, which substr still allows, and the empty piece ends the
        // loop.
        while (start <= encoders->size()) {
            auto comma = encoders->find(',', start);
            auto piece = encoders->substr(start, comma == std::string::npos ? std::string::npos : comma - start);
            if (!piece.empty()) setup.encoders.push_back(piece);
            if (comma == std::string::npos) break;
            start = comma + 1;
        }
    }
    // The fallbacks apply when OBS gives neither a value nor a default. An empty mode then stands
    // for an unknown one, while encoder and quality get a usable name.
    setup.output_mode = (co_await profile_parameter_or_default(client, "Output", "Mode")).value_or("");
    setup.rec_encoder = (co_await profile_parameter_or_default(client, "SimpleOutput", "RecEncoder")).value_or("x264");
    setup.rec_quality = (co_await profile_parameter_or_default(client, "SimpleOutput", "RecQuality")).value_or("Stream");
    co_return setup;
}

std::optional<std::uint32_t> parse_setting_number(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    std::string_view digits(*text);
    constexpr std::string_view space = " \t\r\n\v\f";
    const auto first = digits.find_first_not_of(space);
    if (first == std::string_view::npos) return std::nullopt;
    // Both ends are trimmed in one step; the check above made sure that there is a character to
    // keep.
    digits = digits.substr(first, digits.find_last_not_of(space) - first + 1);
    if (digits.starts_with('+')) digits.remove_prefix(1);
    // After one "+" a digit must follow, so "+", "++5" and "+ 5" are refused.
    if (digits.empty() || !std::isdigit(static_cast<unsigned char>(digits.front()))) return std::nullopt;
    std::uint32_t value = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // The number must fill the rest of the text: "2500k" stops before the "k" and gives none, and
    // 4294967296 is out of range for 32 bits.
    if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return value;
}

asio::awaitable<void> read_output_settings(obsws::Client& client, const UiEventSender& events) {
    ui_event::OutputSettings settings;
    settings.mode = co_await profile_parameter_or_default(client, "Output", "Mode");
    std::string mode = settings.mode.value_or("");
    // Lower case serves the comparison only; the report keeps OBS's own spelling. The cast matters
    // because tolower is undefined for negative char values.
    for (auto& c : mode) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (mode == "simple") {
        settings.video_bitrate = co_await get_profile_parameter(client, "SimpleOutput", "VBitrate");
        settings.audio_bitrate = co_await get_profile_parameter(client, "SimpleOutput", "ABitrate");
        settings.stream_encoder = co_await get_profile_parameter(client, "SimpleOutput", "StreamEncoder");
        settings.preset = co_await get_profile_parameter(client, "SimpleOutput", "Preset");
    } else {
        // Taken for any mode other than "simple", which includes a mode that couldn't be read.
        settings.adv_encoder = co_await get_profile_parameter(client, "AdvOut", "Encoder");
    }
    events.send(std::move(settings));
}

}  // namespace obs
