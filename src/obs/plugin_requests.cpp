/*
 * Turns calls to the companion plugin into coroutines over the obs-websocket client, each sending
 * one vendor request and sorting the outcome into no answer, a refusal or a usable reply. Device
 * lists are filtered entry by entry through device_entry, which leans on whole_number for numeric
 * values. The keyframe request races a timer and ends in log lines built by keyframe_log_lines. No
 * state is kept between calls, so they need no set order.
 */
#include "obs/json_fields.h"
#include "obs/plugin_requests.h"
#include "obsws/client.h"

#include "diagnostics/log.h"
#include "obs/companion_vendor.h"

#include <boost/asio/experimental/awaitable_operators.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/this_coro.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <fmt/format.h>

#include <charconv>

namespace obs {

namespace asio = boost::asio;
using json = nlohmann::json;

namespace {

bool is_blank_text(const std::string& text) { return text.find_first_not_of(" \t\r\n\f\v") == std::string::npos; }

// A decimal whole number with an optional sign that fits 64 bits.
std::optional<std::int64_t> whole_number(const std::string& text) {
    std::string_view digits = text;
    if (!digits.empty() && digits.front() == '+') {
        digits.remove_prefix(1);
        // std::from_chars takes a leading minus but no plus, so the plus is stripped by hand. A
        // digit must follow, or "+-5" would be read as -5.
        if (digits.empty() || digits.front() < '0' || digits.front() > '9') return std::nullopt;
    }
    std::int64_t value = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc{} || end != digits.data() + digits.size()) return std::nullopt;
    return value;
}

}  // namespace

std::optional<DeviceEntry> device_entry(const json& element, bool values_are_ints) {
    if (!element.is_object()) return std::nullopt;
    auto name = element.find("name");
    auto value = element.find("value");
    if (name == element.end() || !name->is_string() || is_blank_text(name->get<std::string>())) return std::nullopt;
    if (value == element.end() || !value->is_string() || value->get_ref<const std::string&>().empty()) return std::nullopt;
    DeviceEntry entry{name->get<std::string>(), *value};
    if (values_are_ints) {
        // A value that doesn't parse keeps its string form and the entry stays: "+7" becomes 7,
        // "auto" stays "auto".
        if (auto number = whole_number(value->get<std::string>())) entry.value = *number;
    }
    return entry;
}

asio::awaitable<std::optional<std::vector<DeviceEntry>>> list_devices(obsws::Client& client, std::string kind,
                                                                      std::string property,
                                                                      std::optional<json> settings) {
    json data = {{"kind", kind}, {"property", property}};
    // The settings travel as JSON text inside a string field, not as a nested object.
    if (settings) data["settings"] = settings->dump();
    std::string vendor(plugin_vendor);
    auto reply = co_await client.call_vendor(vendor, "list_devices", std::move(data));
    if (!reply || !reply->is_object() || !reply_ok(*reply)) co_return std::nullopt;
    auto ints = reply->find("values_are_ints");
    // A missing or non-boolean flag counts as false, leaving the values as strings.
    bool values_are_ints = ints != reply->end() && ints->is_boolean() && ints->get<bool>();
    auto devices = reply->find("devices");
    if (devices == reply->end() || !devices->is_array()) co_return std::nullopt;
    std::vector<DeviceEntry> entries;
    // An unusable element is skipped without failing the list, so an empty result still means the
    // plugin answered.
    for (const auto& element : *devices)
        if (auto entry = device_entry(element, values_are_ints)) entries.push_back(std::move(*entry));
    co_return entries;
}

// The returned text is the error; an empty optional means success.
asio::awaitable<std::optional<std::string>> set_source_showing(obsws::Client& client, std::string source, bool showing) {
    json data = {{"source", source}, {"showing", showing}};
    std::string vendor(plugin_vendor);
    auto reply = co_await client.call_vendor(vendor, "set_source_showing", std::move(data));
    if (!reply) co_return fmt::format("the Companion Plugin didn't answer ({})", reply.error().text());
    if (!reply_ok(*reply)) co_return "the Companion Plugin refused";
    co_return std::nullopt;
}

std::vector<std::string> keyframe_log_lines(const json& reply) {
    std::vector<std::string> lines;
    std::vector<std::string> set;
    for (const char* name : {"simple_video_stream", "simple_video_recording"}) {
        auto it = reply.find(name);
        if (it != reply.end() && it->is_string() && it->get<std::string>() == "set") set.emplace_back(name);
    }
    // With both encoders set, the line ends "simple_video_stream and simple_video_recording". A
    // reply that sets just one and isn't ok yields this line and the next.
    if (!set.empty()) lines.push_back(fmt::format("Keyframes every 2 s on OBS's {}", fmt::join(set, " and ")));
    if (!reply_ok(reply)) lines.push_back(fmt::format("Keyframes not all set: {}", reply.dump()));
    return lines;
}

asio::awaitable<void> set_stream_keyframes(obsws::Client& client, std::chrono::milliseconds limit) {
    using namespace asio::experimental::awaitable_operators;
    asio::steady_timer timer(co_await asio::this_coro::executor, limit);
    std::string vendor(plugin_vendor);
    // Whichever finishes first cancels the other; index 0 is the plugin's reply, index 1 the
    // timer.
    auto outcome = co_await (client.call_vendor(vendor, "stream_keyframes") || timer.async_wait(asio::use_awaitable));
    if (outcome.index() == 1) {
        diagnostics::log("Keyframes not set: no answer from the plugin in 2 s");
        co_return;
    }
    auto& reply = std::get<0>(outcome);
    if (!reply) {
        diagnostics::log(fmt::format("Keyframes not set ({}): OBS keeps its encoder's own interval", reply.error().text()));
        co_return;
    }
    for (const auto& line : keyframe_log_lines(*reply)) diagnostics::log(line);
}

}  // namespace obs
