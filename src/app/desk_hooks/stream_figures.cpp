/*
 * Turns streaming statistics into a stop signal and scores, and plans which cameras get a separate
 * recording file and audio track. iso_guard_sample keeps the previous skipped total and a short
 * window in the caller's IsoGuard, so it has to see the samples in order; the load and figure
 * functions are plain arithmetic. For the plan, cameras on Program are sorted by size and turned
 * into named entries with tracks. plan_iso then compares them with what IsoPlanState remembers, so
 * that only changes are sent on.
 */
#include "app/desk_hooks/stream_figures.h"
#include "app/desk_hooks/iso_plan.h"
#include "app/show/row_queries.h"
#include "show_records/geometry.h"
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <utility>

namespace app {

namespace {

constexpr std::size_t iso_window = 3;

// Infinities and NaN become 0, the worst figure; clamping alone would not catch NaN.
double figure(double value) { return std::isfinite(value) ? std::clamp(value, 0.0, 100.0) : 0.0; }

}  // namespace

std::optional<std::uint32_t> iso_guard_sample(IsoGuard& guard, std::uint32_t render_skipped,
                                              std::uint32_t output_skipped, bool guarding) {
    // Added in 64 bits and then capped, so two large counters can't wrap round to a small total.
    const std::uint64_t sum = std::uint64_t{render_skipped} + output_skipped;
    const auto skipped = static_cast<std::uint32_t>(std::min<std::uint64_t>(sum, std::numeric_limits<std::uint32_t>::max()));
    // The total is stored even while not guarding, so the first guarded sample counts only what
    // was skipped since the sample before it, not everything since the counters began.
    const auto previous = std::exchange(guard.skipped_total, skipped);
    if (!guarding) {
        guard.window.clear();
        return std::nullopt;
    }
    if (previous) {
        // A total that drops, as after a counter reset, counts as no increase instead of wrapping
        // to a huge one.
        guard.window.push_back(skipped > *previous ? skipped - *previous : 0);
        while (guard.window.size() > iso_window) guard.window.pop_front();
    }
    const std::uint64_t total = std::accumulate(guard.window.begin(), guard.window.end(), std::uint64_t{0});
    // Increases of 2, 2 and 2 make 6 and trip the guard; 3, 2 and 0 make 5 and don't; a single 4
    // does at once.
    const bool behind = total > 5 || std::any_of(guard.window.begin(), guard.window.end(), [](auto n) { return n > 3; });
    if (!behind) return std::nullopt;
    // Emptied so that the skips just answered for can't trip the guard again at the next sample.
    guard.window.clear();
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(total, std::numeric_limits<std::uint32_t>::max()));
}

std::optional<double> render_load(double render_ms, double fps) {
    // Written as !(x > 0) so that NaN is turned away along with zero and negative values.
    if (!(render_ms > 0) || !(fps > 0) || !std::isfinite(render_ms) || !std::isfinite(fps)) return std::nullopt;
    // At 50 fps a frame has 20 ms, so 10 ms of rendering is a load of 50 %.
    return render_ms / (1000.0 / fps) * 100.0;
}

// A load of 75 gives 50, and from 100 on the figure stays at 0.
double render_figure(double median_load) {
    if (median_load <= 50) return 100;
    return figure(100 - 2 * (median_load - 50));
}

double encode_figure(double encode_loss_percent) { return figure(100 - 20 * encode_loss_percent); }

double upload_figure(double output_loss_percent, double congestion) {
    const double loss = figure(100 - 20 * output_loss_percent);
    // Tested first because figure makes 0 of a NaN, and the smaller value would then be 0 whatever
    // the loss.
    if (std::isnan(congestion)) return loss;
    // With 1 % lost (80) and a congestion of 0.3 (50) the answer is 50; a congestion of 0.6 or
    // more gives 0.
    return std::min(loss, figure(100 - congestion / 0.6 * 100));
}

// ---- the separate-file plan (iso_plan.h) ----

namespace {

// Bytes from 128 up pass, which keeps UTF-8 letters whole.
bool unsafe(unsigned char c) {
    switch (c) {
        case '/': case '\\': case ':': case '*': case '?': case '"': case '<': case '>': case '|': return true;
        default: return c < 32 || c == 127;
    }
}

std::string without_edge_space(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n\v\f");
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n\v\f");
    return text.substr(first, last - first + 1);
}

bool has_device(const Shot& shot) { return shot.source_type == show::SourceType::Camera && !shot.source_ref.empty(); }

// A camera's microphone counts once it is paired and its input exists.
bool mic_in_use(const Shot& shot) {
    return shot.source_type == show::SourceType::Camera && shot.mic_device && !shot.background_input_name.empty();
}

// For a camera this is its microphone's input, not the camera's own. Without a microphone in use
// there is none, and plan_iso then matches no input to that camera's track.
std::optional<std::string> audio_source_of(const Shot& shot) {
    using K = show::SourceType;
    switch (shot.source_type) {
        case K::Video: case K::Audio: case K::NdiSource: case K::BrowserSource: return shot.input_name;
        case K::Camera:
            if (mic_in_use(shot)) return shot.background_input_name;
            return std::nullopt;
        default: return std::nullopt;
    }
}

// Sounding shots whose inputs get tracks: media, audio, NDI and web pages with a source, and
// cameras whose microphone is in use.
bool feeds_tracks(const Shot& shot) {
    using K = show::SourceType;
    switch (shot.source_type) {
        case K::Video: case K::Audio: case K::NdiSource: case K::BrowserSource: return !shot.source_ref.empty();
        case K::Camera: return mic_in_use(shot);
        default: return false;
    }
}

std::vector<std::string> names_of(const std::vector<IsoSource>& list) {
    std::vector<std::string> names;
    for (const auto& source : list) names.push_back(source.entry.name);
    return names;
}

}  // namespace

std::string iso_file_safe(const std::string& name) {
    std::string out;
    // Control characters 128..159 arrive as UTF-8 C2 80..C2 9F.
    for (std::size_t i = 0; i < name.size(); ++i) {
        const auto c = static_cast<unsigned char>(name[i]);
        if (c == 0xC2 && i + 1 < name.size()) {
            const auto next = static_cast<unsigned char>(name[i + 1]);
            if (next >= 0x80 && next <= 0x9F) {
                out += '-';
                ++i;
                continue;
            }
        }
        out += unsafe(c) ? '-' : name[i];
    }
    // Trimmed after the replacements, so "A/B: 1" gives "A-B- 1", and a name of nothing but spaces
    // comes out empty, for which the caller needs a substitute.
    return without_edge_space(out);
}

// With "Cam" and "Cam 2" taken, "Cam" becomes "Cam 3".
std::string unique_iso_name(const std::string& name, const std::vector<std::string>& taken) {
    auto used = [&](const std::string& candidate) { return std::find(taken.begin(), taken.end(), candidate) != taken.end(); };
    if (!used(name)) return name;
    for (std::size_t n = 2;; ++n)
        if (auto candidate = fmt::format("{} {}", name, n); !used(candidate)) return candidate;
}

std::vector<IsoSource> iso_camera_specs(const std::vector<const Shot*>& cameras) {
    std::vector<IsoSource> out;
    std::vector<std::string> names;
    for (const Shot* shot : cameras) {
        if (out.size() == most_iso_cameras) break;
        const std::size_t p = out.size();
        auto name = iso_file_safe(shot->name);
        if (name.empty()) name = fmt::format("Camera {}", p + 1);
        // A name taken already gets its place in the list; a place that is taken too (cameras
        // named "A 3", "A", "A") counts on, so no two files share a name.
        if (std::ranges::find(names, name) != names.end()) {
            std::size_t n = p + 1;
            while (std::ranges::find(names, fmt::format("{} {}", name, n)) != names.end()) ++n;
            name = fmt::format("{} {}", name, n);
        }
        names.push_back(name);
        // Camera tracks begin at 2, since track 1 is part of each mask plan_iso makes. Only the
        // first camera in the list isn't marked smaller, so the order of the input matters.
        obs::IsoEntry entry{shot->id.to_string().substr(0, 8), shot->input_name, std::move(name),
                            static_cast<std::uint8_t>(p + 2), 1080u, p > 0};
        out.push_back({std::move(entry), audio_source_of(*shot)});
    }
    return out;
}

// The returned pointers lead into model.layers and hold only while those shots stay where they
// are. An input shown by several shots is counted once, by its first row, even if a later one is
// larger; equal areas keep their row order.
std::vector<const Shot*> program_cameras_by_size(const ShowModel& model) {
    struct Sized {
        const Shot* shot;
        float area;
    };
    std::vector<Sized> found;
    for (std::size_t row = 0; row < model.layers.size() && row < model.program().rows.size(); ++row) {
        const auto& slot = model.program().rows[row];
        if (!slot) continue;
        for (const auto& shot : model.layers[row].shots) {
            if (shot.id != *slot || !has_device(shot)) continue;
            const bool taken = std::any_of(found.begin(), found.end(),
                                           [&](const Sized& s) { return s.shot->input_name == shot.input_name; });
            if (taken) continue;
            const auto box = show::anchored_box(shot.placement, 1920.0f, 1080.0f);
            found.push_back({&shot, box.w * box.h});
        }
    }
    std::stable_sort(found.begin(), found.end(), [](const Sized& a, const Sized& b) { return a.area > b.area; });
    std::vector<const Shot*> out;
    for (const auto& s : found) out.push_back(s.shot);
    return out;
}

std::optional<IsoSend> plan_iso(IsoPlanState& state, const ShowModel& model, const IsoPlanInputs& inputs,
                                Clock::time_point now) {
    if (state.planned_at && now - *state.planned_at < iso_plan_every) return std::nullopt;
    state.planned_at = now;
    const bool wanted = inputs.separate_files;
    // Nothing to do while files are unwanted and none are planned. If they are switched off with
    // sources still planned, the call goes on, so that outside a recording an empty list is sent
    // to clear them.
    if (state.sources ? (!wanted && state.sources->empty()) : !wanted) return std::nullopt;

    std::vector<IsoSource> wished;
    if (!inputs.stopped && wanted) wished = iso_camera_specs(program_cameras_by_size(model));

    std::vector<IsoSource> list;
    std::vector<std::string> started;
    // While OBS records, files being written go on, whether or not more are wanted.
    if (inputs.recording) {
        // Files being written go on: sources are only added while OBS records.
        list = state.sources.value_or(std::vector<IsoSource>{});
        for (auto& source : wished) {
            if (list.size() >= most_iso_cameras) break;
            const bool present = std::any_of(list.begin(), list.end(), [&](const IsoSource& s) {
                return s.entry.source == source.entry.source;
            });
            if (present) continue;
            // A new source goes above the highest track in the list: with 2 and 3 taken it gets 4,
            // and the running files keep theirs. Starting from 1 gives the first source track 2.
            std::uint8_t highest = 1;
            for (const auto& s : list) highest = std::max(highest, s.entry.track);
            source.entry.track = static_cast<std::uint8_t>(highest + 1);
            source.entry.name = unique_iso_name(source.entry.name, names_of(list));
            source.entry.smaller = !list.empty();
            started.push_back(source.entry.name);
            list.push_back(std::move(source));
        }
    } else {
        list = std::move(wished);
    }

    IsoSend send;
    send.wanted = wanted;
    // The first plan counts as changed even when its list is empty; storing it then keeps the next
    // call from sending the same list again.
    const bool changed = !state.sources || *state.sources != list;
    if (changed) {
        std::vector<obs::IsoEntry> entries;
        for (const auto& source : list) entries.push_back(source.entry);
        send.entries = std::move(entries);
        send.names = std::move(started);
        state.sources = list;
    }
    if (wanted) {
        auto mask_for = [&](const std::string& input) {
            // The mask starts with track 1. An input that is the sound of the camera on track 3
            // gets 1 | 1 << 2 = 5, and a track outside 1 to 6 adds no bit.
            std::uint8_t mask = 1;
            for (const auto& source : list)
                if (source.audio_source == input && source.entry.track >= 1 && source.entry.track <= 6)
                    mask |= static_cast<std::uint8_t>(1u << (source.entry.track - 1));
            return mask;
        };
        for (const auto& layer : model.layers)
            for (const auto& shot : layer.shots) {
                if (!feeds_tracks(shot)) continue;
                for (const auto* input : {&shot.input_name, &rows::sound_input(shot)}) {
                    if (input->empty()) continue;
                    const auto mask = mask_for(*input);
                    // track_masks holds the mask last sent for each input, so only new inputs and
                    // changed masks go out. When both names of a shot are the same, the second
                    // pass finds the mask already stored.
                    auto [at, added] = state.track_masks.try_emplace(*input, mask);
                    if (!added && at->second == mask) continue;
                    at->second = mask;
                    send.tracks.push_back({*input, mask});
                }
            }
    }
    if (!changed && send.tracks.empty()) return std::nullopt;
    return send;
}

}  // namespace app
