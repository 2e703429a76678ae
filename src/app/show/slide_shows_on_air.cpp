#include "app/show/slide_shows_on_air.h"

#include "app/show/row_queries.h"

#include <algorithm>
#include <chrono>

namespace app {

namespace {

namespace lu = obs::live_update;
using show::SlideTransition;

float slide_seconds_between(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<float>(to - from).count();
}

const std::string& slide_path(const show::SlideShow& slides, std::size_t index) {
    return slides.slides[std::min(index, slides.slides.size() - 1)].path;
}

// The shot a row's entry names, searched in that row only.
const Shot* row_shot(const ShowModel& model, std::size_t row, const StagingSlot& entry) {
    return entry ? model.shot_in_row(row, *entry) : nullptr;
}

StagingSlot entry_of(const Staging& staging, std::size_t row) {
    return row < staging.rows.size() ? staging.rows[row] : std::nullopt;
}

bool timed(const show::SlideShow& slides) {
    if (slides.slides.empty()) return false;
    if (slides.slides.size() == 1) return slides.standby_at_end && !slides.loops;
    return true;
}

SlideState fresh_state(Clock::time_point now, std::size_t index) {
    SlideState state;
    state.slide_started = now;
    state.current = index;
    return state;
}

struct FadeStart {
    ShotId id;
    std::size_t target = 0;
    bool crossfade = false;
};

}  // namespace

void end_slide_timer(const ShowModel& model, SlideTimers& timers, const ShotId& id, obs::LiveUpdateBatch& batch) {
    timers.preview_rolls.erase(id);
    timers.slide_states.erase(id);
    const Shot* shot = model.shot_by_id(id);
    if (shot && shot->source_type == show::SourceType::SlideShow && !shot->slideshow.slides.empty())
        batch.push_back(lu::SetFile{shot->input_name, shot->slideshow.slides.front().path});
}

SlideFrame time_slide_shows(const ShowModel& model, SlideTimers& timers, Clock::time_point now) {
    SlideFrame out;
    // 1. A roll stops once its shot left Preview, or went to Program as well.
    for (const auto& id : timers.preview_rolls) {
        if (!rows::shot_waits_in_preview(model, id)) out.ended.push_back(id);
    }
    for (const auto& id : out.ended) end_slide_timer(model, timers, id, out.batch);

    std::vector<ShotId> jumps_taken, half_switched;
    std::vector<FadeStart> fades;
    std::vector<std::pair<ShotId, std::size_t>> set_slides;
    std::vector<ShotId> done_in_preview;
    std::set<ShotId> seen;

    for (std::size_t row = 0; row < model.layers.size(); ++row) {
        StagingSlot key = entry_of(model.program(), row);
        const bool on_program = key.has_value();
        if (!key) {
            key = entry_of(model.preview(), row);
            if (!key || !timers.preview_rolls.contains(*key)) continue;
        }
        const Shot* shot = row_shot(model, row, key);
        if (!shot || shot->source_type != show::SourceType::SlideShow || !timed(shot->slideshow)) continue;
        const auto& slides = shot->slideshow;
        const std::string& main = shot->input_name;
        const std::string& second = shot->background_input_name;
        seen.insert(shot->id);

        auto found = timers.slide_states.find(shot->id);
        if (found == timers.slide_states.end()) {
            timers.slide_states.emplace(shot->id, fresh_state(now, 0));
            continue;
        }
        const SlideState& state = found->second;

        if (state.fade_started) {
            const float length = std::max(slides.transition_secs(), 0.001f);
            const float p = std::min(1.0f, slide_seconds_between(*state.fade_started, now) / length);
            const std::string& target = slide_path(slides, state.fade_target);
            if (state.crossfade) {
                out.batch.push_back(lu::SetOpacity{main, 1 - p});
                if (p >= 1) {
                    out.batch.push_back(lu::SetFile{main, target});
                    out.batch.push_back(lu::SetOpacity{main, 1});
                    out.batch.push_back(lu::Wait{std::chrono::milliseconds(150)});
                    out.batch.push_back(lu::SetOpacity{second, 0});
                    set_slides.emplace_back(shot->id, state.fade_target);
                }
            } else {
                out.batch.push_back(lu::SetOpacity{main, p < 0.5f ? 1 - 2 * p : 2 * p - 1});
                if (p >= 0.5f && !state.half_switched) {
                    out.batch.push_back(lu::SetFile{main, target});
                    half_switched.push_back(shot->id);
                }
                if (p >= 1) {
                    out.batch.push_back(lu::SetOpacity{main, 1});
                    set_slides.emplace_back(shot->id, state.fade_target);
                }
            }
            continue;
        }
        if (state.held) continue;

        std::optional<std::size_t> go_to;
        std::optional<std::size_t> jump;
        if (auto pending = timers.slide_jumps.find(shot->id); pending != timers.slide_jumps.end()) {
            jump = pending->second;
            jumps_taken.push_back(shot->id);
        }
        if (jump && *jump != state.current) {
            go_to = jump;
        } else if (!timers.manual_slides.contains(shot->id)) {
            const float t = slide_seconds_between(state.slide_started, now);
            if (slides.finished(state.current, t)) {
                if (on_program) out.finished.emplace_back(row, shot->id);
                else done_in_preview.push_back(shot->id);
            } else if (auto next = slides.next_slide(state.current, t); next && *next != state.current) {
                go_to = next;
            }
        }
        if (!go_to) continue;
        const std::string& path = slide_path(slides, *go_to);
        switch (slides.transition) {
        case SlideTransition::Crossfade:
            out.batch.push_back(lu::EnsureOpacityFilter{main});
            out.batch.push_back(lu::SetFile{second, path});
            out.batch.push_back(lu::SetOpacity{second, 1});
            fades.push_back({shot->id, *go_to, true});
            break;
        case SlideTransition::Cut:
            out.batch.push_back(lu::SetFile{main, path});
            set_slides.emplace_back(shot->id, *go_to);
            break;
        case SlideTransition::FadeBlack:
            out.batch.push_back(lu::EnsureOpacityFilter{main});
            fades.push_back({shot->id, *go_to, false});
            break;
        }
    }

    // 4. Slide shows that left the air lose their state; a change half done is undone.
    std::map<ShotId, std::optional<Clock::time_point>> fade_times;
    for (const auto& [id, state] : timers.slide_states) fade_times.emplace(id, state.fade_started);
    for (const auto& [id, fading] : table_ids_outside(fade_times, seen)) {
        timers.slide_states.erase(id);
        timers.manual_slides.erase(id);
        timers.slide_jumps.erase(id);
        if (!fading) continue;
        const Shot* shot = model.shot_by_id(id);
        if (!shot) continue;
        out.batch.push_back(lu::SetOpacity{shot->input_name, shot->opacity});
        if (shot->slideshow.transition == SlideTransition::Crossfade)
            out.batch.push_back(lu::SetOpacity{shot->background_input_name, 0});
    }
    for (const auto& id : jumps_taken) timers.slide_jumps.erase(id);

    // 7. The work lists, in their order.
    for (const auto& id : half_switched)
        if (auto s = timers.slide_states.find(id); s != timers.slide_states.end() && s->second.fade_started)
            s->second.half_switched = true;
    for (const auto& fade : fades)
        if (auto s = timers.slide_states.find(fade.id); s != timers.slide_states.end()) {
            s->second.fade_started = now;
            s->second.fade_target = fade.target;
            s->second.crossfade = fade.crossfade;
            s->second.half_switched = false;
        }
    for (const auto& [id, index] : set_slides) timers.slide_states[id] = fresh_state(now, index);
    for (const auto& id : done_in_preview) out.ended.push_back(id);
    for (const auto& id : done_in_preview) end_slide_timer(model, timers, id, out.batch);
    return out;
}

std::pair<bool, const char*> finish_slide_show(const ShowModel& model, SlideTimers& timers, std::size_t row,
                                               const ShotId& id) {
    if (auto s = timers.slide_states.find(id); s != timers.slide_states.end()) s->second.held = true;
    const StagingSlot waiting = entry_of(model.preview(), row);
    if (!waiting || *waiting == id) return {true, "Slideshow finished - its layer is on standby."};
    return {false,
            "Slideshow finished, but another shot is staged on its layer - holding the last slide rather than clearing "
            "your staging."};
}

}  // namespace app
