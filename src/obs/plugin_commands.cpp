/*
 * Sends single requests to the companion plugin and events to browser pages, through one_shot jobs
 * that capture what they need by value. Plugin answers are checked twice: first whether the
 * request got through at all, then what the plugin itself said in the reply. Page events go two
 * ways, to the pages the handle hosts and through the OBS connection, so their data is copied for
 * the first before it is moved into the second. The render checks take their page host from the
 * handle before the job is queued.
 */
#include "obs/plugin_commands.h"

#include "obs/companion_vendor.h"
#include "obs/guest_sources.h"
#include "obs/json_fields.h"
#include "obs/hidden_inputs.h"
#include "obs/hosted_pages.h"
#include "obs/obs_runtime.h"
#include "obs/one_shot.h"
#include "obsws/client.h"
#include "obs/render_probe.h"

#include <fmt/format.h>

namespace obs {

namespace asio = boost::asio;
using json = nlohmann::json;

namespace {

// The plugin takes the names as one text: "Cam" and "Mic" become "Cam,Mic", and an empty list
// becomes an empty text.
std::string joined_names(const std::vector<std::string>& names) {
    std::string out;
    for (const auto& name : names) {
        if (!out.empty()) out += ',';
        out += name;
    }
    return out;
}

}  // namespace

// The mix's sources go over as one whole list per bus, and up to two events come back: whether the
// plugin is there, then whether it refused.
void set_mix_sources(ObsHandle& handle, std::string bus_id, std::vector<std::string> source_names) {
    json data = {{"bus_id", std::move(bus_id)}, {"source_names", joined_names(source_names)}};
    one_shot(handle, "set mix sources", NotConnected::Report,
             [data = std::move(data)](ClientRef client, UiEventSender events) -> asio::awaitable<void> {
                 auto reply = co_await client->call_vendor(std::string(plugin_vendor), "set_mix_sources", data);
                 if (!reply) {
                     // 600: OBS has no such vendor, so the plugin isn't loaded.
                     if (reply.error().is_status(600)) events.send(ui_event::CompanionPluginMissing{true});
                     else events.send(ui_event::Error{"set mix sources: " + reply.error().text()});
                     co_return;
                 }
                 // Any reply proves the plugin is loaded, even one that refuses the request, so
                 // the missing flag is cleared before "ok" is looked at.
                 events.send(ui_event::CompanionPluginMissing{false});
                 // Only an explicit false counts as a refusal; a reply without "ok" compares
                 // unequal and passes.
                 if (bool_field(*reply, "ok") == false)
                     events.send(ui_event::PluginRequestFailed{
                         "set_mix_sources", text_field(*reply, "error").value_or("no reason given")});
             });
}

void set_mono(ObsHandle& handle, std::string input, std::optional<bool> mono) {
    one_shot(handle, "mono", NotConnected::Silent,
             [input = std::move(input), mono](ClientRef client, UiEventSender events) -> asio::awaitable<void> {
                 json data = {{"input_name", input}};
                 // Leaving the key out is what turns the request into a plain question about the
                 // flag.
                 if (mono) data["mono"] = *mono;
                 auto reply = co_await client->call_vendor(std::string(plugin_vendor), "mono", std::move(data));
                 // Starts with neither flag nor error. A refused request can fill both, since the
                 // flag is read before the reply's "ok" is judged.
                 ui_event::MonoResult result{input, std::nullopt, std::nullopt};
                 if (!reply) {
                     result.error = reply.error().text();
                 } else {
                     result.mono = bool_field(*reply, "mono");
                     if (!reply_ok(*reply)) result.error = text_field(*reply, "error").value_or("no answer");
                 }
                 events.send(std::move(result));
             });
}

// Without the long check the request carries no "window_ms"; with it, the value is 8000.
json mic_check_request(const std::string& input, bool long_check) {
    json data = {{"input_name", input}};
    if (long_check) data["window_ms"] = long_mic_check_ms;
    return data;
}

// One MicCheckStarted goes out per answered or failed request, holding either an id or an error.
// It repeats the input and the long-check flag, so the receiver can match it to what was asked.
void probe_microphone(ObsHandle& handle, std::string input, bool long_check) {
    one_shot(handle, "mic check", NotConnected::Silent,
             [input = std::move(input), long_check](ClientRef client, UiEventSender events) -> asio::awaitable<void> {
                 auto reply = co_await client->call_vendor(std::string(plugin_vendor), "probe_input",
                                                           mic_check_request(input, long_check));
                 ui_event::MicCheckStarted started{input, std::nullopt, std::nullopt, long_check};
                 if (!reply) {
                     started.error = fmt::format("the Companion Plugin has no mic check ({})", reply.error().text());
                 } else if (!reply_ok(*reply)) {
                     started.error = text_field(*reply, "error").value_or("the Companion Plugin could not start the check");
                 } else if (auto id = whole_field(*reply, "probe_id"); id && *id >= 0) {
                     // Reached with an id of 0 or more, which makes the cast to unsigned exact. A
                     // negative or missing id falls to the error below, even when the plugin said
                     // ok.
                     started.probe_id = static_cast<std::uint64_t>(*id);
                 } else {
                     started.error = "the Companion Plugin could not start the check";
                 }
                 events.send(std::move(started));
             });
}

void start_video_feed(ObsHandle& handle, VideoFeedAsk ask) {
    one_shot(handle, "start video feed", NotConnected::Silent,
             [ask](ClientRef client, UiEventSender events) -> asio::awaitable<void> {
                 // This calls the overload that takes a client, not the function around it; its
                 // error, if there is one, travels in the result.
                 auto error = co_await start_video_feed(*client, ask);
                 events.send(ui_event::VideoFeedResult{std::move(error)});
             });
}

void emit_boxes_event(ObsHandle& handle, json sizes) {
    // The hosted pages get their copy first, because the sizes are moved into the job below. This
    // send doesn't depend on the job finding a connection.
    send_hosted_page_event(handle, "korvane-boxes", {{"sizes", sizes}});
    one_shot(handle, "boxes event", NotConnected::Silent,
             [sizes = std::move(sizes)](ClientRef client, UiEventSender) { return emit_guest_box_sizes(client, sizes); });
}

void emit_ladder_event(ObsHandle& handle, std::uint8_t rung) {
    send_hosted_page_event(handle, "korvane-ladder", {{"rung", rung}});
    one_shot(handle, "ladder event", NotConnected::Silent,
             [rung](ClientRef client, UiEventSender) { return emit_bitrate_rung(client, rung); });
}

void emit_browser_event(ObsHandle& handle, std::string id, std::string command, std::optional<json> value) {
    // A command without a value is sent to hosted pages with an explicit null, so the three keys
    // are there in each event. The OBS side gets the optional itself.
    send_hosted_page_event(handle, "korvane-scroll",
                           {{"id", id}, {"cmd", command}, {"value", value ? *value : json(nullptr)}});
    one_shot(handle, "page event", NotConnected::Silent,
             [id = std::move(id), command = std::move(command), value = std::move(value)](ClientRef client,
                                                                                          UiEventSender) {
                 return emit_scroll_command(client, id, command, value);
             });
}

namespace {

// Where this OBS has no browser source, the check's page runs in the handle's page host.
ProbePages probe_pages(ObsHandle& handle) { return {handle.hosted_pages()->host, handle.runtime().blocking_executor()}; }

}  // namespace

// The capture reads the page host and the blocking executor now, so the job doesn't need the
// handle when it runs.
void probe_browser_rendering(ObsHandle& handle) {
    one_shot(handle, "browser render check", NotConnected::Report,
             [pages = probe_pages(handle)](ClientRef client, UiEventSender events) -> asio::awaitable<void> {
                 events.send(co_await probe_browser_rendering(*client, pages));
             });
}

void clear_render_probe_then_check(ObsHandle& handle) {
    one_shot(handle, "browser render check", NotConnected::Silent,
             [pages = probe_pages(handle)](ClientRef client, UiEventSender events) -> asio::awaitable<void> {
                 // Awaited before the check starts, so that the cleanup can't remove the test
                 // source the new check creates.
                 co_await clear_render_probe(*client);
                 events.send(co_await probe_browser_rendering(*client, pages));
             });
}

}  // namespace obs
