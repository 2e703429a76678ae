#include "obs/shots/shot_batch.h"

#include "obs/connection_locks.h"
#include "obs/scene_job.h"
#include "private_obs/scene_names.h"
#include "obs/shots/build.h"
#include "obs/shots/input_kinds.h"
#include "obs/shots/input_settings.h"
#include "obs/shots/look_filters.h"
#include "obs/shots/placement.h"
#include "obs/shots/names.h"
#include "obs/shots/perf_report.h"
#include "obs/shots/save_hold.h"
#include "obs/shots/shot_jobs.h"
#include "obs/shots/stand_in_input.h"
#include "obsws/client.h"
#include "obsws/protocol.h"

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/deferred.hpp>
#include <boost/asio/experimental/parallel_group.hpp>
#include <boost/asio/this_coro.hpp>
#include <boost/asio/use_awaitable.hpp>

#include <chrono>
#include <memory>

namespace obs {
namespace {

namespace asio = boost::asio;
using json = nlohmann::json;

// Enough to keep a job well inside its time limit, and its batch far below obs-websocket's
// longest message.
constexpr std::size_t shots_per_job = 25;
// Room for the input events of a chunk's own creations and whatever else OBS reports meanwhile;
// past it the names are read afresh.
constexpr std::size_t event_room = 4096;

struct Planned {
    ObsShot shot;
    std::string kind;
};

// The input names the jobs of one call share: read by the first, then kept current from OBS's
// input events (the jobs run one after another, so no lock).
struct KnownInputs {
    std::shared_ptr<obsws::EventStream> stream;
    std::uint64_t dropped_seen = 0;
    std::optional<InputNames> names;
};

void follow_input_events(KnownInputs& known) {
    while (auto event = known.stream->try_next()) {
        const auto& data = event->data;
        auto name = [&](const char* key) { return data.value(key, json()).is_string() ? data[key].get<std::string>() : ""; };
        if (event->type == "InputCreated") known.names->insert(name("inputName"));
        else if (event->type == "InputRemoved") known.names->erase(name("inputName"));
        else if (event->type == "InputNameChanged") {
            known.names->erase(name("oldInputName"));
            known.names->insert(name("inputName"));
        }
    }
}

asio::awaitable<const InputNames*> current_names(obsws::Client& client, KnownInputs& known) {
    if (known.names && known.stream->dropped() == known.dropped_seen) {
        follow_input_events(known);
        co_return &*known.names;
    }
    // Events that came before the list are in it already.
    while (known.stream->try_next()) {
    }
    known.dropped_seen = known.stream->dropped();
    known.names = co_await existing_input_names(client);
    co_return &*known.names;
}

std::optional<ItemId> item_of(const obsws::Reply<json>& reply) {
    if (!reply) return std::nullopt;
    auto id = reply->value("sceneItemId", json());
    if (!id.is_number_integer()) return std::nullopt;
    return id.get<ItemId>();
}

// One batched shot's place in the batch: its input and items, then the settings-pass steps the
// batch carries for it (its transforms take the items' ids from the batch's variables).
struct InBatch {
    Planned* planned = nullptr;
    std::size_t input = 0;  // its CreateInput; its CreateSceneItem follows
    std::optional<std::size_t> transform[2];
    std::vector<std::pair<std::size_t, const char*>> filters;  // request, the step's warning label
    DoneInBatch done;
};

// What the batch can carry of a shot's settings pass: the placements known without OBS's answer
// about the source's size and, on a shot whose input gets no sound or NDI filter before them,
// its opacity and mask.
void add_settings_steps(std::vector<obsws::BatchRequest>& requests, InBatch& entry, CanvasSize canvas) {
    const auto& shot = entry.planned->shot;
    const std::string variable[2] = {"a" + std::to_string(entry.input), "b" + std::to_string(entry.input)};
    for (std::uint8_t side : {std::uint8_t{0}, std::uint8_t{1}}) {
        auto placement = placement_at_hand(0, side, canvas.width, canvas.height, place_args(shot, side, canvas));
        if (!placement) continue;
        auto data = transform_request(*placement);
        data.erase("sceneItemId");  // from the variable; without it the request fails alone
        entry.transform[side] = requests.size();
        entry.done.placement[side] = true;
        requests.push_back({"SetSceneItemTransform", std::move(data), {{"sceneItemId", variable[side]}}});
    }
    if (shot.source_type == show::SourceType::Audio || carries_sound(shot) || shot.send_to_ndi ||
        (takes_mask(shot) && shot.mask_line_pictures))
        return;
    entry.done.look_filters = true;
    if (auto opacity = opacity_filter_settings(shot.opacity)) {
        entry.filters.emplace_back(requests.size(), "opacity");
        requests.push_back({"CreateSourceFilter",
                            create_filter_request(shot.input_name, "Opacity", "color_filter_v2", *opacity)});
    }
    if (takes_mask(shot) && shot.mask_picture) {
        entry.filters.emplace_back(requests.size(), "mask");
        requests.push_back({"CreateSourceFilter",
                            create_filter_request(shot.input_name, "Mask", "mask_filter_v2",
                                                  mask_filter_settings("mask_alpha_filter.effect", *shot.mask_picture))});
    }
}

obsws::Reply<void> step_of(const obsws::Reply<json>& reply) {
    if (!reply) return obsws::failed(reply.error());
    return {};
}

// The batched shots' inputs with their hidden items in "Korvane A", their items in "Korvane B"
// and what the batch can carry of their settings passes, then the plugin's rescan. A shot OBS
// refused is reported; one whose input turned out to exist, or the whole chunk when the batch
// itself failed, is left in `alone` for the one-shot build.
asio::awaitable<std::vector<std::pair<InBatch, ShotItems>>> make_inputs(obsws::Client& client,
                                                                        const UiEventSender& events,
                                                                        std::vector<Planned*> batched,
                                                                        CanvasSize canvas,
                                                                        std::vector<Planned*>& alone) {
    std::vector<std::pair<InBatch, ShotItems>> made;
    std::vector<obsws::BatchRequest> requests;
    std::vector<InBatch> entries;
    requests.reserve(batched.size() * 5 + 1);
    entries.reserve(batched.size());
    for (auto* planned : batched) {
        const auto& shot = planned->shot;
        InBatch entry;
        entry.planned = planned;
        entry.input = requests.size();
        const auto at = std::to_string(entry.input);
        json input = {{"sceneName", std::string(scene_a)},
                      {"inputName", shot.input_name},
                      {"inputKind", planned->kind},
                      {"sceneItemEnabled", false}};
        if (auto settings = shot_input_settings(shot, planned->kind, canvas)) input["inputSettings"] = *settings;
        requests.push_back({"CreateInput", std::move(input), nullptr, {{"a" + at, "sceneItemId"}}});
        requests.push_back({"CreateSceneItem",
                            {{"sceneName", std::string(scene_b)}, {"sourceName", shot.input_name}, {"sceneItemEnabled", false}},
                            nullptr,
                            {{"b" + at, "sceneItemId"}}});
        add_settings_steps(requests, entry, canvas);
        entries.push_back(std::move(entry));
    }
    const std::size_t expected = requests.size();
    requests.push_back({"CallVendorRequest", {{"vendorName", "korvane"}, {"requestType", "rescan_now"}}});  // not looked at
    auto guard = co_await connection_locks(client).input_creation.lock();
    if (!guard) {
        alone.insert(alone.end(), batched.begin(), batched.end());
        co_return made;
    }
    auto results = co_await client.call_batch(std::move(requests));
    if (!results || results->size() < expected) {
        // Built alone, each shot finds what the batch made and gets its own error.
        alone.insert(alone.end(), batched.begin(), batched.end());
        co_return made;
    }
    for (auto& entry : entries) {
        auto* planned = entry.planned;
        const auto& input = (*results)[entry.input].reply;
        const auto& item_b = (*results)[entry.input + 1].reply;
        if (!input) {
            if (input.error().is_status(obsws::status::resource_already_exists)) alone.push_back(planned);
            else report_refused_build(events, planned->shot, planned->kind, input.error());
            continue;
        }
        auto a = item_of(input);
        auto b = item_of(item_b);
        if (!a) {
            report_refused_build(events, planned->shot, planned->kind, obsws::Error::decode("CreateInput gave no sceneItemId"));
            continue;
        }
        if (!item_b) {
            report_refused_build(events, planned->shot, planned->kind, item_b.error());
            continue;
        }
        if (!b) {
            report_refused_build(events, planned->shot, planned->kind,
                                 obsws::Error::decode("CreateSceneItem gave no sceneItemId"));
            continue;
        }
        ShotItems items;
        items.item_a = *a;
        items.item_b = *b;
        for (std::uint8_t side : {std::uint8_t{0}, std::uint8_t{1}})
            if (entry.transform[side])
                note_step_failure(items.warnings, "placement", step_of((*results)[*entry.transform[side]].reply));
        for (const auto& [at, label] : entry.filters) note_step_failure(items.warnings, label, step_of((*results)[at].reply));
        made.emplace_back(std::move(entry), std::move(items));
    }
    co_return made;
}

asio::awaitable<void> settings_pass_of(obsws::Client& client, const InBatch* entry, ShotItems* items, CanvasSize canvas) {
    co_await settings_pass(entry->planned->shot, client, canvas, *items, entry->done);
}

// The made shots' settings passes side by side (many requests in flight, not one round trip after
// another): each touches only its own shot's input, items and filters.
asio::awaitable<void> settings_passes(obsws::Client& client, std::vector<std::pair<InBatch, ShotItems>>& made,
                                      CanvasSize canvas) {
    if (made.empty()) co_return;
    auto executor = co_await asio::this_coro::executor;
    using Operation = decltype(asio::co_spawn(executor, settings_pass_of(client, nullptr, nullptr, canvas), asio::deferred));
    std::vector<Operation> operations;
    operations.reserve(made.size());
    for (auto& [entry, items] : made)
        operations.push_back(asio::co_spawn(executor, settings_pass_of(client, &entry, &items, canvas), asio::deferred));
    co_await asio::experimental::make_parallel_group(std::move(operations))
        .async_wait(asio::experimental::wait_for_all(), asio::use_awaitable);
}

// A shot built on its own, as create_shot builds it: its hosted page opened first, if any.
asio::awaitable<void> build_alone(ObsHandle& obs, const ClientRef& client, const UiEventSender& events,
                                  ShotLedger& ledger, Planned& planned, KnownInputs& known, CanvasSize canvas,
                                  std::optional<std::string> mic_kind) {
    if (!co_await open_page_of(obs, client, events, planned.shot, planned.kind, mic_kind)) co_return;
    const InputNames* names = co_await current_names(*client, known);
    co_await run_shot_build(*client, events, ledger, planned.shot, std::nullopt, planned.kind, canvas, mic_kind, *names);
}

asio::awaitable<void> make_chunk(ObsHandle& obs, ClientRef client, UiEventSender events, ShotLedger& ledger,
                                 std::vector<Planned> chunk, KnownInputs& known, CanvasSize canvas,
                                 std::optional<std::string> mic_kind) {
    auto started = std::chrono::steady_clock::now();
    const InputNames names = *co_await current_names(*client, known);
    std::vector<Planned*> batched, alone;
    for (auto& planned : chunk) {
        bool batch = !opens_hosted_page(planned.shot, planned.kind) && made_in_batch(planned.shot, names);
        (batch ? batched : alone).push_back(&planned);
    }
    std::vector<std::pair<InBatch, ShotItems>> made;
    if (!batched.empty()) made = co_await make_inputs(*client, events, std::move(batched), canvas, alone);
    // Known at once, whether or not this connection hears of input events.
    for (auto& [entry, items] : made) known.names->insert(entry.planned->shot.input_name);
    co_await settings_passes(*client, made, canvas);
    for (auto& [entry, items] : made) {
        note_build(ledger, *client, entry.planned->shot, items.warnings.empty());
        report_built(events, entry.planned->shot, items);
    }
    for (auto* planned : alone) co_await build_alone(obs, client, events, ledger, *planned, known, canvas, mic_kind);
    report_time(events, "create_shots", std::to_string(chunk.size()) + " shots", started);
}

}  // namespace

bool made_in_batch(const ObsShot& shot, const InputNames& existing) {
    using show::SourceType;
    if (shot.source_type == SourceType::LowerThird || shot.source_type == SourceType::SlideShow) return false;
    if (shot.shares_input || shot.mic_device || shot_uses_shared_view(shot)) return false;
    if (shot.source_type == SourceType::Camera && is_stand_in_ref(shot.source_ref)) return false;
    return !existing.contains(shot.input_name);
}

void create_shots(ObsHandle& obs, std::vector<ObsShot> shots) {
    auto events = obs.events();
    auto client = obs.client();
    if (!client) {
        events.send(ui_event::Error{not_connected_text});
        return;
    }
    auto canvas = obs.canvas_size();
    auto kinds = obs.input_kinds();
    auto mic_kind = audio_input_kind(kinds);
    auto known = std::make_shared<KnownInputs>();
    known->stream = client->events(event_room);

    std::vector<Planned> chunk;
    auto queue_chunk = [&] {
        if (chunk.empty()) return;
        // The one-shot build's limit for each shot of the chunk.
        auto limit = obs.options().long_scene_job_limit * static_cast<long>(chunk.size());
        obs.queue_scene_job({[&obs, client, events, ledger = obs.shot_ledger(), chunk = std::move(chunk), known, canvas,
                              mic_kind, turn = std::make_shared<SaveHoldTurn>(*client)]() mutable -> asio::awaitable<void> {
                                 co_await turn->hold(*client);
                                 co_await make_chunk(obs, client, events, *ledger, std::move(chunk), *known, canvas,
                                                     mic_kind);
                                 co_await turn->leave(*client);
                             },
                             limit});
        chunk.clear();
    };
    for (auto& shot : shots) {
        auto kind = creation_kind(shot, kinds, events, Making::many);
        if (!kind) continue;
        chunk.push_back({std::move(shot), std::move(*kind)});
        if (chunk.size() == shots_per_job) queue_chunk();
    }
    queue_chunk();
}

}  // namespace obs
