// Reading and changing OBS's video settings. A change first lets go of everything that holds
// OBS's video (the plugin's monitor feeds, which it makes again after, the NDI outputs), because
// OBS keeps its old format while its video is in use; any other running output (a stream, a recording, the replay
// buffer …) is the operator's to stop, so the change is not asked for at all while one runs.
// It then reads back what OBS really took, which the canvas size always follows, and starts
// the paused outputs again.
#include "obs/video_settings.h"

#include "base/async_mutex.h"
#include "base/result.h"
#include "obs/companion_vendor.h"
#include "obs/json_fields.h"
#include "obs/obs_handle.h"
#include "obs/one_shot.h"
#include "obs/video_outputs.h"
#include "obsws/client.h"

#include <boost/asio/steady_timer.hpp>
#include <boost/asio/this_coro.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <fmt/format.h>

#include <algorithm>
#include <limits>

namespace obs {

namespace asio = boost::asio;
using json = nlohmann::json;

namespace {

std::optional<std::uint32_t> u32_field(const json& reply, const char* key) {
    auto value = whole_field(reply, key);
    if (!value || *value < 0 || *value > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
    return static_cast<std::uint32_t>(*value);
}

// Reads OBS's settings; on success the canvas follows OBS's base size.
asio::awaitable<std::optional<ui_event::VideoSettings>> read_back(obsws::Client& client, const Shared<CanvasSize>& canvas) {
    auto reply = co_await client.call("GetVideoSettings");
    if (!reply) co_return std::nullopt;
    auto read = read_video_settings(*reply);
    if (read) canvas->set(CanvasSize{static_cast<float>(read->base_width), static_cast<float>(read->base_height)});
    co_return read;
}

// The video change cell is true for the whole change, however the task ends.
struct SwitchingFlag {
    explicit SwitchingFlag(std::shared_ptr<std::atomic<bool>> flag) : flag_(std::move(flag)) { flag_->store(true); }
    ~SwitchingFlag() { flag_->store(false); }
    SwitchingFlag(const SwitchingFlag&) = delete;
    SwitchingFlag& operator=(const SwitchingFlag&) = delete;
    std::shared_ptr<std::atomic<bool>> flag_;
};

// The running outputs other than NDI's; each running NDI output joins `paused` (once).
std::vector<ui_event::VideoOutput> outputs_in_the_way(const std::vector<ui_event::VideoOutput>& running,
                                                      std::vector<std::string>& paused) {
    std::vector<ui_event::VideoOutput> in_the_way;
    for (const auto& output : running) {
        if (output.kind != ndi_output_kind) in_the_way.push_back(output);
        else if (std::find(paused.begin(), paused.end(), output.name) == paused.end()) paused.push_back(output.name);
    }
    return in_the_way;
}

std::string outputs_running_text(const std::vector<ui_event::VideoOutput>& outputs) {
    std::string names;
    for (const auto& output : outputs) names += (names.empty() ? "" : ", ") + output.name;
    return fmt::format("OBS's video is in use by {}", names);
}

// The change itself. The companion plugin makes it on OBS's UI thread and lets go of its feeds'
// views around it; OBS's own request resets the video from obs-websocket's thread while OBS's
// window reads what the reset frees, which now and then ended OBS. An OBS without the plugin
// gets that request, after the feeds are stopped.
asio::awaitable<korvane::Result<void>> reset_video(obsws::Client& client, const ui_event::VideoSettings& wanted) {
    std::string vendor(plugin_vendor);
    json asked = {{"base_width", wanted.base_width},       {"base_height", wanted.base_height},
                  {"output_width", wanted.output_width},   {"output_height", wanted.output_height},
                  {"fps_numerator", wanted.fps_numerator}, {"fps_denominator", wanted.fps_denominator}};
    auto reset = co_await client.call_vendor(vendor, "reset_video", std::move(asked));
    if (reset) {
        if (reset->value("ok", false)) co_return korvane::Result<void>{};
        co_return korvane::fail(reset->value("error", std::string("the companion plugin refused the change")));
    }
    // obs-websocket refused the vendor request itself: no plugin, or one without the request.
    if (reset.error().kind != obsws::Error::Kind::Status) co_return korvane::fail(reset.error().text());
    co_await client.call_vendor(vendor, "stop_video_feed");
    json request = video_settings_request(wanted);
    auto set = co_await client.call("SetVideoSettings", std::move(request));
    if (!set) co_return korvane::fail(set.error().text());
    co_return korvane::Result<void>{};
}

}  // namespace

std::optional<ui_event::VideoSettings> read_video_settings(const json& reply) {
    auto fps_numerator = u32_field(reply, "fpsNumerator");
    auto fps_denominator = u32_field(reply, "fpsDenominator");
    auto base_width = u32_field(reply, "baseWidth");
    auto base_height = u32_field(reply, "baseHeight");
    auto output_width = u32_field(reply, "outputWidth");
    auto output_height = u32_field(reply, "outputHeight");
    if (!fps_numerator || !fps_denominator || !base_width || !base_height || !output_width || !output_height)
        return std::nullopt;
    return ui_event::VideoSettings{*fps_numerator, *fps_denominator, *base_width,
                                   *base_height,   *output_width,    *output_height};
}

json video_settings_request(const ui_event::VideoSettings& wanted) {
    return {{"baseWidth", wanted.base_width},       {"baseHeight", wanted.base_height},
            {"outputWidth", wanted.output_width},   {"outputHeight", wanted.output_height},
            {"fpsNumerator", wanted.fps_numerator}, {"fpsDenominator", wanted.fps_denominator}};
}

bool video_settings_match(const ui_event::VideoSettings& wanted, const ui_event::VideoSettings& read) {
    return wanted.fps_numerator == read.fps_numerator && wanted.fps_denominator == read.fps_denominator &&
           wanted.base_width == read.base_width && wanted.base_height == read.base_height &&
           wanted.output_width == read.output_width && wanted.output_height == read.output_height;
}

std::string video_kept_text(std::uint32_t output_width, std::uint32_t output_height) {
    return fmt::format("OBS kept {}×{}: its video was still in use. Try again.", output_width, output_height);
}

void ObsHandle::refresh_video_settings() {
    one_shot(*this, "refresh video settings", NotConnected::Silent,
             [canvas = canvas_, video_lock = video_lock_](ClientRef client, UiEventSender events) -> asio::awaitable<void> {
                 // OBS reads its settings out of the video that a change frees.
                 auto held = co_await video_lock->lock();
                 if (!held) co_return;
                 if (auto read = co_await read_back(*client, canvas)) events.send(*read);
             });
}

void ObsHandle::set_video_settings(std::vector<std::string> outputs_to_pause, std::uint32_t base_width,
                                   std::uint32_t base_height, std::uint32_t output_width, std::uint32_t output_height,
                                   std::uint32_t fps_numerator, std::uint32_t fps_denominator) {
    ui_event::VideoSettings wanted{fps_numerator, fps_denominator, base_width, base_height, output_width, output_height};
    one_shot(*this, "set video settings", NotConnected::Silent,
             [outputs = std::move(outputs_to_pause), wanted, canvas = canvas_, switching = video_switching_,
              video_lock = video_lock_](ClientRef client, UiEventSender events) -> asio::awaitable<void> {
                 SwitchingFlag flag(switching);
                 // No request that reads OBS's video is in flight while it is made anew.
                 auto held = co_await video_lock->lock();
                 if (!held) co_return;
                 // OBS's own list of what runs now decides, before anything is stopped: only NDI
                 // outputs pause for a change; anything else must be stopped by the operator.
                 auto paused = outputs;
                 if (auto running = co_await read_video_outputs(*client)) {
                     auto in_the_way = outputs_in_the_way(*running, paused);
                     if (!in_the_way.empty()) {
                         auto text = outputs_running_text(in_the_way);
                         events.send(ui_event::VideoSwitchFailed{std::move(text), std::move(in_the_way)});
                         co_return;
                     }
                 }
                 // Whatever stops here may not be running; only the read-back tells whether the change took.
                 for (const auto& output : paused) {
                     json data = {{"outputName", output}};
                     co_await client->call("StopOutput", std::move(data));
                 }
                 if (!paused.empty()) {
                     asio::steady_timer release(co_await asio::this_coro::executor, std::chrono::milliseconds(300));
                     co_await release.async_wait(asio::use_awaitable);
                 }

                 auto set = co_await reset_video(*client, wanted);
                 if (!set) {
                     auto text = fmt::format("Set video settings failed: {}", set.error());
                     events.send(ui_event::Error{text});
                     events.send(ui_event::VideoSwitchFailed{text, {}});
                 }
                 if (auto read = co_await read_back(*client, canvas)) {
                     if (set && !video_settings_match(wanted, *read))
                         events.send(ui_event::VideoSwitchFailed{
                             video_kept_text(read->output_width, read->output_height), {}});
                     events.send(*read);
                 }

                 for (const auto& output : paused) {
                     json data = {{"outputName", output}};
                     auto started = co_await client->call("StartOutput", std::move(data));
                     if (!started)
                         events.send(ui_event::Error{fmt::format(
                             "Failed to resume '{}' after applying video settings: {} — it may need restarting "
                             "manually (OBS's Tools › NDI Output…).",
                             output, started.error().text())});
                 }
             });
}

}  // namespace obs
