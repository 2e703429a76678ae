/*
 * Turns two differently shaped replies, the plugin's and OBS's own, into one list of running video
 * outputs without the plugin's feeds. The reader tries the plugin first and falls back to OBS. In
 * the results, no value means the answer is unknown, while an empty list means nothing relevant
 * runs.
 */
#include "obs/video_outputs.h"

#include "obs/companion_vendor.h"
#include "obs/json_fields.h"
#include "obsws/client.h"

#include <algorithm>

namespace obs {

namespace asio = boost::asio;
using json = nlohmann::json;

namespace {

// The plugin's own feed outputs: the video change stops and restarts them itself.
constexpr std::string_view feed_kind = "korvane_video_feed";

std::vector<ui_event::VideoOutput> without_feeds(std::vector<ui_event::VideoOutput> outputs) {
    // Matches on kind alone, so an output whose kind was missing, stored as "", stays in the list.
    std::erase_if(outputs, [](const ui_event::VideoOutput& output) { return output.kind == feed_kind; });
    return outputs;
}

}  // namespace

std::optional<std::vector<ui_event::VideoOutput>> video_outputs_of_plugin_reply(const json& reply) {
    if (!reply_ok(reply)) return std::nullopt;
    std::vector<ui_event::VideoOutput> outputs;
    auto list = reply.find("outputs");
    // Still counts as an answer, so the reader does not go on to ask OBS.
    if (list == reply.end() || !list->is_array()) return outputs;
    for (const auto& element : *list) {
        auto name = text_field(element, "name");
        if (!name) continue;
        outputs.push_back({*name, text_field(element, "kind").value_or("")});
    }
    return without_feeds(std::move(outputs));
}

std::optional<std::vector<ui_event::VideoOutput>> video_outputs_of_output_list(const json& reply) {
    if (!reply.is_object()) return std::nullopt;
    auto list = reply.find("outputs");
    // Unlike the plugin's reply, a missing list here is unknown, not empty.
    if (list == reply.end() || !list->is_array()) return std::nullopt;
    std::vector<ui_event::VideoOutput> outputs;
    for (const auto& element : *list) {
        auto name = text_field(element, "outputName");
        // An output that does not state whether it is active counts as stopped.
        if (!name || !bool_field(element, "outputActive").value_or(false)) continue;
        const auto flags = element.find("outputFlags");
        // Only an explicit false drops the output: {"OBS_OUTPUT_VIDEO": false} is skipped, while
        // an empty flags object is kept.
        if (flags != element.end() && flags->is_object() && !bool_field(*flags, "OBS_OUTPUT_VIDEO").value_or(true))
            continue;
        outputs.push_back({*name, text_field(element, "outputKind").value_or("")});
    }
    return without_feeds(std::move(outputs));
}

asio::awaitable<std::optional<std::vector<ui_event::VideoOutput>>> read_video_outputs(obsws::Client& client) {
    // Both a failed call and a reply that is not ok fall through to OBS's list.
    if (auto reply = co_await client.call_vendor(std::string(plugin_vendor), "list_video_outputs"))
        if (auto outputs = video_outputs_of_plugin_reply(*reply)) co_return outputs;
    auto listed = co_await client.call("GetOutputList");
    if (!listed) co_return std::nullopt;
    co_return video_outputs_of_output_list(*listed);
}

}  // namespace obs
