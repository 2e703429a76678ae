/*
 * Brings the filters on one OBS source in line with a shot: a sync takes a filter list, has_filter
 * tells what is there, and upsert_filter, create_filter or a removal request makes the difference
 * good. Nothing is kept between calls, so a list is a snapshot that may be out of date by the time
 * a request goes out. The first refused request ends a sync with its error, and steps already done
 * stay done. A caller with several sources can read their lists with filter_lists, pick one out
 * with listed_for and hand it to the syncs.
 */
#include "obs/shots/look_filters.h"
#include "obsws/client.h"
#include "obsws/protocol.h"

#include "graphics/lower_third_png.h"

#include <algorithm>
#include <cmath>

namespace obs {
namespace {

namespace asio = boost::asio;
using json = nlohmann::json;

// obs-websocket answers with this status for a missing source as well as for a missing filter, so
// remove_filter also counts as done when the source itself is gone.
constexpr int not_found = 600;

// Drops the reply's data and keeps only whether the request succeeded, or its error.
Outcome filter_step(const obsws::Reply<json>& reply) {
    if (!reply) return obsws::failed(reply.error());
    return {};
}

// With overlay true OBS merges these settings into the filter's present ones, so keys not named
// here keep their values; false would first reset the filter to its defaults.
asio::awaitable<Outcome> set_filter_settings(obsws::Client& client, const std::string& source,
                                             const std::string& filter, const json& settings) {
    json data = {{"sourceName", source}, {"filterName", filter}, {"filterSettings", settings}, {"overlay", true}};
    co_return filter_step(co_await client.call("SetSourceFilterSettings", std::move(data)));
}

}  // namespace

namespace {

// A refused read stays an error, while a reply without a proper array counts as a source with no
// filters, so has_filter can walk the result without checking it.
FilterList filters_in(const obsws::Reply<json>& reply) {
    if (!reply) return obsws::failed(reply.error());
    auto filters = reply->value("filters", json::array());
    return filters.is_array() ? filters : json::array();
}

}  // namespace

asio::awaitable<FilterList> filter_list(obsws::Client& client, const std::string& source) {
    json data = {{"sourceName", source}};
    co_return filters_in(co_await client.call("GetSourceFilterList", std::move(data)));
}

asio::awaitable<FilterLists> filter_lists(obsws::Client& client, std::vector<std::string> sources) {
    // Sorting first is what lets unique drop every repeat, since it only compares neighbours: {b,
    // a, b} becomes {a, b}, and each source is asked about once.
    std::sort(sources.begin(), sources.end());
    sources.erase(std::unique(sources.begin(), sources.end()), sources.end());
    FilterLists lists;
    if (sources.size() == 1) {  // a batch of one costs OBS more than the request itself
        lists.emplace(sources.front(), co_await filter_list(client, sources.front()));
        co_return lists;
    }
    if (sources.empty()) co_return lists;
    std::vector<obsws::BatchRequest> batch;
    for (const auto& source : sources) batch.push_back({"GetSourceFilterList", json{{"sourceName", source}}});
    auto answered = co_await client.call_batch(std::move(batch));
    // Results are matched to sources by position, as the batch was built in the same order. If the
    // whole batch failed, every source gets that error.
    for (std::size_t n = 0; n < sources.size(); ++n) {
        if (!answered) lists.emplace(sources[n], obsws::failed(answered.error()));
        else if (n < answered->size()) lists.emplace(sources[n], filters_in((*answered)[n].reply));
        // A list OBS sent no result for is read again by its sync.
    }
    co_return lists;
}

// A list given here is used even when it holds an error, which the sync then returns without
// asking OBS again; only a null pointer leads to a read. The pointer must stay valid until the
// list has been copied.
asio::awaitable<FilterList> listed_or_read(obsws::Client& client, const std::string& source, const FilterList* listed) {
    if (listed) co_return *listed;
    co_return co_await filter_list(client, source);
}

const FilterList* listed_for(const FilterLists& lists, const std::string& source) {
    auto found = lists.find(source);
    return found == lists.end() ? nullptr : &found->second;
}

bool has_filter(const json& filters, std::string_view name) {
    return std::any_of(filters.begin(), filters.end(), [&](const json& f) {
        return f.is_object() && f.contains("filterName") && f["filterName"] == name;
    });
}

// With stretch on, OBS fits the picture to the source's size, so a mask needs the right
// proportions and not the exact pixels.
json mask_filter_settings(std::string_view effect, const std::string& path) {
    return json{{"type", effect}, {"image_path", path}, {"stretch", true}};
}

json create_filter_request(const std::string& source, const std::string& filter, const std::string& kind,
                           const json& settings) {
    return {{"sourceName", source}, {"filterName", filter}, {"filterKind", kind}, {"filterSettings", settings}};
}

std::optional<json> opacity_filter_settings(float opacity) {
    // The comparison is false for NaN, so a NaN opacity gets past it and becomes 0, fully
    // transparent, below. An opacity of 0.9995 counts as opaque and needs no filter.
    if (opacity >= 0.999f) return std::nullopt;
    return json{{"opacity", std::isnan(opacity) ? 0.0f : std::clamp(opacity, 0.0f, 1.0f)}};
}

asio::awaitable<Outcome> upsert_filter(json settings, std::string source, std::string filter, std::string kind,
                                       obsws::Client& client, bool exists) {
    if (exists) co_return co_await set_filter_settings(client, source, filter, settings);
    auto reply = co_await client.call("CreateSourceFilter", create_filter_request(source, filter, kind, settings));
    // The filter may have appeared since the list was read; its settings are then overwritten,
    // which is why they were not moved into the create request.
    if (!reply && reply.error().is_status(obsws::status::resource_already_exists))
        co_return co_await set_filter_settings(client, source, filter, settings);
    co_return filter_step(reply);
}

asio::awaitable<Outcome> remove_filter(obsws::Client& client, std::string source, std::string filter) {
    json data = {{"sourceName", source}, {"filterName", filter}};
    auto reply = co_await client.call("RemoveSourceFilter", std::move(data));
    if (!reply && reply.error().is_status(not_found)) co_return Outcome{};
    co_return filter_step(reply);
}

asio::awaitable<Outcome> create_filter(obsws::Client& client, std::string source, std::string filter, std::string kind) {
    json data = {{"sourceName", source}, {"filterName", filter}, {"filterKind", kind}};
    auto reply = co_await client.call("CreateSourceFilter", std::move(data));
    if (!reply && reply.error().is_status(obsws::status::resource_already_exists)) co_return Outcome{};
    co_return filter_step(reply);
}

asio::awaitable<Outcome> sync_opacity_filter(obsws::Client& client, std::string source, float opacity,
                                             const FilterList* listed) {
    auto filters = co_await listed_or_read(client, source, listed);
    if (!filters) co_return obsws::failed(filters.error());
    bool exists = has_filter(*filters, "Opacity");
    auto settings = opacity_filter_settings(opacity);
    // An opaque shot has its filter removed instead of set to 1, and without one no request is
    // sent.
    if (!settings) {
        if (exists) co_return co_await remove_filter(client, source, "Opacity");
        co_return Outcome{};
    }
    co_return co_await upsert_filter(std::move(*settings), source, "Opacity", "color_filter_v2", client, exists);
}

asio::awaitable<Outcome> sync_mask_filter(obsws::Client& client, std::string source, std::optional<std::string> picture,
                                          const FilterList* listed) {
    auto filters = co_await listed_or_read(client, source, listed);
    if (!filters) co_return obsws::failed(filters.error());
    bool exists = has_filter(*filters, "Mask");
    if (!picture) {
        if (exists) co_return co_await remove_filter(client, source, "Mask");
        co_return Outcome{};
    }
    auto settings = mask_filter_settings("mask_alpha_filter.effect", *picture);
    co_return co_await upsert_filter(std::move(settings), source, "Mask", "mask_filter_v2", client, exists);
}

asio::awaitable<Outcome> sync_mask_line_filters(obsws::Client& client, std::string source,
                                                std::optional<std::pair<std::string, std::string>> pictures,
                                                const FilterList* listed) {
    auto filters = co_await listed_or_read(client, source, listed);
    if (!filters) co_return obsws::failed(filters.error());
    bool has_one = has_filter(*filters, "Mask line 1");
    bool has_two = has_filter(*filters, "Mask line 2");
    bool complete = has_one && has_two;
    if (!(complete && pictures)) {
        // A half pair is always cleared before anything is added, so line 1 stays first.
        if (has_one) {
            auto removed = co_await remove_filter(client, source, "Mask line 1");
            if (!removed) co_return removed;
        }
        if (has_two) {
            auto removed = co_await remove_filter(client, source, "Mask line 2");
            if (!removed) co_return removed;
        }
    }
    if (!pictures) co_return Outcome{};
    auto first = mask_filter_settings("blend_mul_filter.effect", pictures->first);
    // After the clearing above the source has both filters or neither, so `complete` answers for
    // each of the two calls.
    auto made = co_await upsert_filter(std::move(first), source, "Mask line 1", "mask_filter_v2", client, complete);
    if (!made) co_return made;
    auto second = mask_filter_settings("blend_add_filter.effect", pictures->second);
    co_return co_await upsert_filter(std::move(second), source, "Mask line 2", "mask_filter_v2", client, complete);
}

// The mask is 1024 wide and takes the box's proportions: a 1920 by 270 box has aspect 7.11, giving
// 1024 / 7.11 = 144. The aspect is kept at 0.01 or more, so the height is at most 102400. A zero
// height makes the aspect infinite and the result 1; zero by zero makes it NaN, which std::max
// lets through, hence the separate check.
std::uint32_t rounded_corner_mask_height(float width, float height) {
    double aspect = std::max(static_cast<double>(width) / height, 0.01);
    if (std::isnan(aspect)) aspect = 0.01;
    double h = std::round(1024.0 / aspect);
    if (!(h >= 1.0)) return 1;
    return h >= 4294967295.0 ? 4294967295u : static_cast<std::uint32_t>(h);
}

asio::awaitable<Outcome> sync_rounded_corners(obsws::Client& client, std::string source, float width, float height,
                                              float radius) {
    // std::clamp would hand a NaN back, so that case is turned into square corners first.
    float r = std::isnan(radius) ? 0.0f : std::clamp(radius, 0.0f, 0.5f);
    auto mask = mask::lower_third_png(1024, rounded_corner_mask_height(width, height), r);
    // Without a mask picture there is nothing to point the filter at, so it ends here before OBS
    // is asked anything.
    if (!mask) co_return Outcome{};
    auto settings = mask_filter_settings("mask_alpha_filter.effect", mask->string());
    auto filters = co_await filter_list(client, source);
    if (!filters) co_return obsws::failed(filters.error());
    bool exists = has_filter(*filters, "Rounded Corners");
    co_return co_await upsert_filter(std::move(settings), source, "Rounded Corners", "mask_filter_v2", client, exists);
}

// The shot is held by reference across the requests, so the caller must keep it alive until this
// finishes. While the shot is sent, a filter that is already there is left untouched, with no
// settings written.
asio::awaitable<Outcome> sync_ndi_send_filters(obsws::Client& client, const ObsShot& shot, const FilterList* listed) {
    auto filters = co_await listed_or_read(client, shot.input_name, listed);
    if (!filters) co_return obsws::failed(filters.error());
    bool video = has_filter(*filters, "Send to NDI");
    bool audio = has_filter(*filters, "Send to NDI (Audio)");
    bool sound_only = shot.source_type == show::SourceType::Audio;
    if (shot.send_to_ndi) {
        if (!sound_only && !video) co_return co_await create_filter(client, shot.input_name, "Send to NDI", "ndi_filter");
        if (sound_only && !audio)
            co_return co_await create_filter(client, shot.input_name, "Send to NDI (Audio)", "ndi_audiofilter");
        co_return Outcome{};
    }
    for (const char* name : {"Send to NDI", "Send to NDI (Audio)"}) {
        if (!(std::string_view(name) == "Send to NDI" ? video : audio)) continue;
        json data = {{"sourceName", shot.input_name}, {"filterName", name}};
        auto removed = filter_step(co_await client.call("RemoveSourceFilter", std::move(data)));
        if (!removed) co_return removed;
    }
    co_return Outcome{};
}

}  // namespace obs
