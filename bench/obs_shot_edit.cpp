// A shot edit's OBS work through the App's path (the show model's edit, the App's OBS port and the
// OBS command layer, on the App's own OBS runtime) against the same requests sent by a bare
// obs-websocket client, in one run, on Debian's OBS with the companion plugin. The edits: a video
// shot's size (its box one step bigger or smaller) on a video that plays and on one that has not
// played yet, a crop, a title's words, and for reference the size click sent as the whole
// settings push (against the bare requests of the size click alone).
//
// The bare client sends what a client that knows the shot needs for the same edit, written out
// here as any obs-websocket client would: the new transform of the shot's item in both show
// scenes in one batch (with a read of the source's size first where it is not known), or the
// title's new words; each when the one before was answered. What the App sends beyond it, and
// its own work, is its cost. Each side goes through a relay
// of its own (the hop costs both alike), which notes when OBS answered each request; each edit
// waits for those notes (a client may read a reply before its relay noted it), so no edit is left
// out of the figures. "ratio"
// compares the medians of the time from the edit to OBS's answer to the side's last request
// (goal: at most 1.5); "seen_ratio" the time until the side saw it (the App: its
// UiEvent::ShotUpdated, waited for blocked as the bare side waits for its reply, a hop the App's
// frame does not wait for). "app_lead_ms" is the App's own time before its first request left;
// "app_requests" its op 6 and op 8 messages per edit.
#include "own_home.h"

#include "latency_samples.h"
#include "request_relay.h"

#include "app/show/obs_port_adapter.h"
#include "app/show/edited_copies.h"
#include "app/show/obs_shot_form.h"
#include "app/show/show_model.h"
#include "obs/obs_handle.h"
#include "obs/shots/names.h"
#include "obs/shots/placement.h"
#include "obs/shots/shot_ledger.h"
#include "private_obs/input_kind_candidates.h"
#include "obsws/client.h"
#include "support/connected_handle.h"
#include "support/media_fixtures.h"
#include "support/obs_instance.h"
#include "support/obs_test_client.h"
#include "support/temp_dir.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <chrono>
#include <functional>
#include <optional>
#include <random>
#include <stdexcept>
#include <thread>

using Json = nlohmann::json;
using test_support::ObsInstance;
using test_support::ObsTestClient;
using clock_type = std::chrono::steady_clock;

namespace {

// Two custom boxes a size click steps between, and their pixels on the 1920 x 1080 canvas.
constexpr float small_w = 0.40f, large_w = 0.45f;

show::Placement box_of(float w) { return show::Placement::Custom{0.30f, 0.25f, w, w}; }

// The App's answers for a shot without generated pictures, given without the log lines of the
// model's stand-in services (they would time the log).
struct PlainServices : app::ShowServices {
    bool shot_uses_shared_view(const app::Shot&) override { return false; }
    bool is_solo_link(const std::string&) override { return false; }
    std::optional<std::string> shot_mask_image(const app::Shot&) override { return std::nullopt; }
    std::optional<std::pair<std::string, std::string>> shot_mask_line_image(const app::Shot&) override {
        return std::nullopt;
    }
    std::optional<std::string> scroll_page_for(const app::Shot&) override { return std::nullopt; }
    void render_lower_third(const app::Shot&, app::Shot&) override {}
    std::map<std::string, std::string> camera_shots_by_device(const app::ShotId&) override { return {}; }
};

// One side's figures: from the edit to OBS's answer to its last request (as its relay saw the
// answer go by), and to the side seeing it (the App: its ShotUpdated; bare: the reply read).
struct Timings {
    bench::LatencySamples answered, seen, lead;  // lead: to the first request leaving (App only)
    std::vector<double> requests;                // request messages per edit

    void add(const std::vector<bench::RequestRelay::Exchange>& sent, clock_type::time_point start,
             clock_type::duration took) {
        seen.add(took);
        if (sent.empty() || !sent.back().replied) return;
        answered.add(*sent.back().replied - start);
        lead.add(sent.front().sent - start);
        requests.push_back(static_cast<double>(sent.size()));
    }
};

struct Stage {
    test_support::TempDir media;
    std::unique_ptr<bench::RequestRelay> app_relay, bare_relay;
    std::unique_ptr<ObsTestClient> inspect;  // set-up, and the bare side through its relay
    std::unique_ptr<ObsTestClient> bare;
    test_support::ConnectedHandle connected;
    std::unique_ptr<app::ObsShotPort> port;
    PlainServices services;
    std::unique_ptr<app::ShowModel> model;
    std::mt19937 random{std::random_device{}()};

    Stage() {
        auto& instance = ObsInstance::shared_with_companion();
        app_relay = std::make_unique<bench::RequestRelay>(instance.port());
        bare_relay = std::make_unique<bench::RequestRelay>(instance.port());
        inspect = std::make_unique<ObsTestClient>(instance.port(), instance.password());
        bare = std::make_unique<ObsTestClient>(bare_relay->port(), instance.password());
        for (const char* scene : {"Korvane A", "Korvane B", "Korvane Required"})
            inspect->request("CreateScene", {{"sceneName", scene}});
        obsws::ConnectOptions options;
        options.port = static_cast<std::uint16_t>(app_relay->port());
        options.password = instance.password();
        connected = test_support::connect_handle_to(options);
        std::vector<std::string> kinds;
        const auto listed = inspect->call("GetInputKindList");
        for (const auto& kind : listed["inputKinds"]) kinds.push_back(kind.get<std::string>());
        connected.handle->input_kinds_cell()->set(obs::discover_input_kinds(kinds));
        connected.handle->canvas_cell()->set({1920.0f, 1080.0f});
        inspect->call("SetVideoSettings", {{"baseWidth", 1920}, {"baseHeight", 1080}, {"outputWidth", 1920},
                                           {"outputHeight", 1080}});
        port = std::make_unique<app::ObsShotPort>(*connected.handle);
        model = std::make_unique<app::ShowModel>(*port, services);
        model->set_layers(app::ShowModel::default_layers());
    }

    static Stage& shared() {
        static Stage stage;
        return stage;
    }

    // Makes the shot in OBS as the App does, and gives it the items OBS made; its place in the row.
    std::size_t create(app::Shot shot) {
        const std::size_t index = model->add_shot(0, std::move(shot));
        const auto& made = model->layers.front().shots[index];
        port->create_shot(model->shot_for_obs(made), std::nullopt);
        auto seen = connected.collect_until([&](const auto& events) {
            return std::any_of(events.begin(), events.end(), [](const auto& e) {
                return std::holds_alternative<obs::ui_event::ShotCreated>(e) ||
                       std::holds_alternative<obs::ui_event::Error>(e);
            });
        }, std::chrono::seconds(60));
        for (const auto& e : seen) {
            if (const auto* error = std::get_if<obs::ui_event::Error>(&e)) throw std::runtime_error(error->text);
            if (const auto* created = std::get_if<obs::ui_event::ShotCreated>(&e)) {
                app::edit_shot_copy(*model, 0, index, [&](app::Shot& edited) {
                    edited.item_a = created->item_a;
                    edited.item_b = created->item_b;
                });
            }
        }
        if (!made.item_a || !made.item_b) throw std::runtime_error("OBS made no items for " + made.name);
        return index;
    }
    const app::Shot& shot_at(std::size_t index) { return model->layers.front().shots.at(index); }

    // The edit through the App's path, seen when its ShotUpdated comes (waited for as the bare
    // side waits for its reply: blocked until it comes).
    void app_edit(const app::Shot& edited, Timings& timings) {
        connected.events->drain();
        const auto start = clock_type::now();
        model->apply_shot_change(edited, true);
        for (;;) {
            auto e = connected.events->recv_until(start + std::chrono::seconds(30));
            if (!e) throw std::runtime_error("no ShotUpdated");
            if (const auto* error = std::get_if<obs::ui_event::Error>(&*e)) throw std::runtime_error(error->text);
            if (!std::holds_alternative<obs::ui_event::ShotUpdated>(*e)) continue;
            const auto took = clock_type::now() - start;
            app_relay->wait_for_replies_since(start, std::chrono::seconds(5));
            const auto sent = app_relay->since(start);
            timings.add(sent, start, took);
            if (std::getenv("KORVANE_BENCH_SHOW_REQUESTS")) {
                std::fprintf(stderr, "edit: %.3f ms\n", std::chrono::duration<double, std::milli>(took).count());
                for (const auto& x : sent) {
                    std::string inside;  // a batch's own requests
                    if (x.request.contains("requests"))
                        for (const auto& r : x.request["requests"]) inside += " " + r.value("requestType", std::string());
                    std::fprintf(stderr, "%8.3f ms %8.3f ms %s%s\n",
                                 std::chrono::duration<double, std::milli>(x.sent - start).count(),
                                 x.replied ? std::chrono::duration<double, std::milli>(*x.replied - x.sent).count() : -1.0,
                                 x.type.c_str(), inside.c_str());
                }
            }
            return;
        }
    }

    template <class Send>
    void bare_edit(Timings& timings, Send send) {
        const auto start = clock_type::now();
        send();
        const auto took = clock_type::now() - start;
        bare_relay->wait_for_replies_since(start, std::chrono::seconds(5));
        timings.add(bare_relay->since(start), start, took);
    }

    // Requests sent bare, each when the one before was answered.
    void replay(const std::vector<Json>& requests) {
        for (const auto& d : requests) {
            const bool batch = d.contains("requests");
            Json reply = batch ? bare->request_batch(d["requests"])
                               : bare->request(d["requestType"], d.value("requestData", Json()));
            const auto results = batch ? reply["results"] : Json::array({reply});
            for (const auto& result : results)
                if (!result["requestStatus"].value("result", false))
                    throw std::runtime_error("bare request refused: " + result.dump());
        }
    }
};

// Pairs of one App edit and the bare client's requests for it, in an order drawn anew for each
// pair; the App's edit is first made back and forth untimed. "ratio" compares the times to OBS's
// answer to the last request; "seen_ratio" the times until each side saw it.
using AppEdit = std::function<void(Stage&, int, Timings&)>;
// What the bare client sends for one step of the edit: op 6 requests, or {"requests": [...]} batches.
using BareEdit = std::function<std::vector<Json>(Stage&, int)>;

void edit_against_bare(benchmark::State& state, const AppEdit& app_edit, const BareEdit& bare_edit) {
    auto& stage = Stage::shared();
    Timings app, bare, untimed;
    // Back and forth first: the shot made in OBS if need be, and what an edit of it learns
    // (what OBS holds of it, its source's size or that it has none) learnt, as in a show.
    for (int step : {1, 0, 1, 0, 1}) app_edit(stage, step, untimed);
    int step = 0;
    for (auto _ : state) {
        const bool app_first = stage.random() % 2 == 0;
        for (int side = 0; side < 2; ++side) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            if ((side == 0) == app_first) app_edit(stage, step, app);
            else stage.bare_edit(bare, [&] { stage.replay(bare_edit(stage, step)); });
        }
        ++step;
    }
    state.counters["app_answered_ms"] = app.answered.median_us() / 1000;
    state.counters["app_answered_p90_ms"] = app.answered.p90_us() / 1000;
    state.counters["bare_answered_ms"] = bare.answered.median_us() / 1000;
    state.counters["bare_answered_p90_ms"] = bare.answered.p90_us() / 1000;
    state.counters["ratio"] = bench::ratio(app.answered.median_us(), bare.answered.median_us());
    state.counters["app_seen_ms"] = app.seen.median_us() / 1000;
    state.counters["bare_seen_ms"] = bare.seen.median_us() / 1000;
    state.counters["seen_ratio"] = bench::ratio(app.seen.median_us(), bare.seen.median_us());
    state.counters["app_lead_ms"] = app.lead.median_us() / 1000;
    std::sort(app.requests.begin(), app.requests.end());
    state.counters["app_requests"] = app.requests.empty() ? 0 : app.requests[app.requests.size() / 2];
    std::sort(bare.requests.begin(), bare.requests.end());
    state.counters["bare_requests"] = bare.requests.empty() ? 0 : bare.requests[bare.requests.size() / 2];
}

std::size_t make_video(Stage& stage, const std::string& name) {
    const auto clip = stage.media.path() / (name + ".mp4");
    library_test::make_clip(clip, 640, 360, 20);
    auto made = app::Shot::make(name, show::SourceType::Video, clip.string());
    made.placement = box_of(small_w);
    made.looping = true;
    return stage.create(made);
}

// A video that plays: shown on Program ("Korvane A"), so OBS knows its picture's size.
const app::Shot& video_shot(Stage& stage) {
    static std::optional<std::size_t> index;
    if (index) return stage.shot_at(*index);
    index = make_video(stage, "test video");
    const auto item = *stage.shot_at(*index).item_a;
    stage.inspect->call("SetCurrentProgramScene", {{"sceneName", "Korvane A"}});
    stage.inspect->call("SetSceneItemEnabled", {{"sceneName", "Korvane A"}, {"sceneItemId", item}, {"sceneItemEnabled", true}});
    for (int i = 0; i < 100; ++i) {
        auto t = stage.inspect->call("GetSceneItemTransform", {{"sceneName", "Korvane A"}, {"sceneItemId", item}});
        if (t["sceneItemTransform"]["sourceWidth"].get<double>() > 0) return stage.shot_at(*index);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    throw std::runtime_error("the video never played");
}

// A video that has not played yet: OBS has no picture of it, so it tells no size.
const app::Shot& unplayed_video_shot(Stage& stage) {
    static std::optional<std::size_t> index;
    if (!index) index = make_video(stage, "unplayed video");
    return stage.shot_at(*index);
}

using ShotOf = const app::Shot& (*)(Stage&);

// The clips' size, known to the bare client that made them; none for a video OBS has no picture of.
constexpr std::pair<float, float> clip_size{640.0f, 360.0f};

// The bare client's move of a video shot's items to the box and crop: one batch of the two
// transforms, with a read of the source's size first when the client does not know it.
std::vector<Json> bare_placement(const app::Shot& shot, show::Placement box, show::Crop crop, bool size_known) {
    Json batch = Json::array();
    if (!size_known)
        batch.push_back({{"requestType", "GetSceneItemTransform"}, {"requestData", obs::source_size_request(*shot.item_a, 0)}});
    obs::PlaceArgs args;
    args.placement = std::move(box);
    args.crop = crop;
    args.size_answer = size_known ? std::optional<obs::SourceSize>(clip_size) : std::nullopt;
    for (const auto& [item, side] : {std::pair{*shot.item_a, std::uint8_t{0}}, std::pair{*shot.item_b, std::uint8_t{1}}}) {
        auto placed = obs::placement_at_hand(item, side, 1920.0f, 1080.0f, args);
        if (!placed) throw std::runtime_error("the bare client cannot place " + shot.name);
        batch.push_back({{"requestType", "SetSceneItemTransform"}, {"requestData", obs::transform_request(*placed)}});
    }
    return {Json{{"requests", batch}}};
}

// A size click on the shot: its box one step bigger or smaller.
AppEdit size_click(ShotOf shot_of, bool whole_push = false) {
    return [shot_of, whole_push](Stage& s, int step, Timings& timings) {
        app::Shot edited = shot_of(s);
        edited.placement = box_of(step % 2 ? small_w : large_w);
        s.model->update_shot(edited);
        if (whole_push) s.connected.handle->shot_ledger()->forget(app::obs_shot_id(edited.id));
        s.app_edit(edited, timings);
    };
}
BareEdit bare_size_click(ShotOf shot_of, bool size_known) {
    return [shot_of, size_known](Stage& s, int step) {
        const auto& shot = shot_of(s);
        return bare_placement(shot, box_of(step % 2 ? small_w : large_w), shot.crop, size_known);
    };
}

void BM_VideoSizeClickOverBare(benchmark::State& state) {
    edit_against_bare(state, size_click(video_shot), bare_size_click(video_shot, true));
}
BENCHMARK(BM_VideoSizeClickOverBare)->Iterations(300)->Unit(benchmark::kMillisecond);

// The same for a video that has not played: its size is asked each time (OBS may know it by now),
// in the batch that places it.
void BM_UnplayedVideoSizeClickOverBare(benchmark::State& state) {
    edit_against_bare(state, size_click(unplayed_video_shot), bare_size_click(unplayed_video_shot, false));
}
BENCHMARK(BM_UnplayedVideoSizeClickOverBare)->Iterations(100)->Unit(benchmark::kMillisecond);

// For reference: the same size click when what OBS holds of the shot is not known (the first edit
// over a new connection), which sends the whole settings push, against the bare requests of the
// size click alone.
void BM_VideoSizeClickWholePushOverBare(benchmark::State& state) {
    edit_against_bare(state, size_click(video_shot, true), bare_size_click(video_shot, true));
}
BENCHMARK(BM_VideoSizeClickWholePushOverBare)->Iterations(10)->Unit(benchmark::kMillisecond);

void BM_VideoCropOverBare(benchmark::State& state) {
    edit_against_bare(
        state,
        [](Stage& s, int step, Timings& timings) {
            app::Shot edited = video_shot(s);
            edited.placement = box_of(small_w);
            edited.crop.left = step % 2 ? 0 : 64;
            s.model->update_shot(edited);
            s.app_edit(edited, timings);
        },
        [](Stage& s, int step) {
            show::Crop crop = video_shot(s).crop;
            crop.left = step % 2 ? 0 : 64;
            return bare_placement(video_shot(s), box_of(small_w), crop, true);
        });
}
BENCHMARK(BM_VideoCropOverBare)->Iterations(300)->Unit(benchmark::kMillisecond);

const app::Shot& title_shot(Stage& stage) {
    static std::optional<std::size_t> index;
    if (!index) index = stage.create(app::Shot::make("Opening", show::SourceType::Title, "Good evening"));
    return stage.shot_at(*index);
}

std::string title_words(int step) { return step % 2 ? "Good evening" : "Welcome back, everyone"; }

// The bare client's new words: the text input's "text", its other settings left as they are.
void BM_TitleWordsOverBare(benchmark::State& state) {
    edit_against_bare(
        state,
        [](Stage& s, int step, Timings& timings) {
            app::Shot edited = title_shot(s);
            edited.source_ref = title_words(step);
            s.model->update_shot(edited);
            s.app_edit(edited, timings);
        },
        [](Stage& s, int step) {
            const auto& shot = title_shot(s);
            return std::vector<Json>{{{"requestType", "SetInputSettings"},
                                      {"requestData",
                                       {{"inputName", obs::shot_input_name(app::obs_shot_id(shot.id), shot.name)},
                                        {"inputSettings", {{"text", title_words(step)}}},
                                        {"overlay", true}}}}};
        });
}
BENCHMARK(BM_TitleWordsOverBare)->Iterations(300)->Unit(benchmark::kMillisecond);

}  // namespace
