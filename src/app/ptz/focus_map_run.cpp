/*
 * Builds a map of the best focus for each area of the picture by stepping the lens through the
 * camera's range. A run first compares reference stills taken at one lens position to find areas
 * that move, then takes one still per focus step and scores its areas. When the steps are used up,
 * finish turns the samples into a map, sets the lens from it and hands over the result. As in the
 * focus check, still_due and take_still alternate through the waiting flag, so stills that were
 * not asked for are dropped.
 */
#include "app/ptz/focus_map_run.h"

#include "app/ptz/focus_check.h"
#include "app/ptz/focus_math.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace app {

using namespace std::chrono_literals;

namespace {

// In brightness levels of 0 to 255, as the mean change per block between two reference stills.
constexpr float area_moving_above = 6.0f;

// The buffer must hold four bytes for each pixel, since still_luma indexes it without a check of
// its own.
bool whole_still(const obs::StillPicture& still) {
    return still.width >= 8 && still.height >= 8 &&
           still.rgba.size() >= std::size_t(still.width) * std::size_t(still.height) * 4;
}

// The weights add up to 1000, so white stays 255. The division is on integers and drops the
// fraction: pure red gives 299 * 255 / 1000 = 76.
double still_luma(const obs::StillPicture& still, std::size_t column, std::size_t row) {
    const auto* p = &still.rgba[(row * still.width + column) * 4];
    return double((299 * p[0] + 587 * p[1] + 114 * p[2]) / 1000);
}

// Areas are numbered row by row, 8 across and 5 down. In a 640 by 360 still, column 320 and row
// 180 give row 2 and column 4, so area 2 * 8 + 4 = 20. block_grid positions work too, with the
// grid's size as width and height.
std::size_t area_of(std::size_t column, std::size_t row, std::size_t width, std::size_t height) {
    return std::min<std::size_t>(4, row * 5 / height) * 8 + std::min<std::size_t>(7, column * 8 / width);
}

// Rounds up so that a partial block at the edge counts: 96 pixels make 12 blocks and 100 make 13.
std::size_t blocks_across(std::uint32_t size) { return (std::size_t(size) + 7) / 8; }

}  // namespace

// The figure is the variance of a Laplacian: each pixel is weighed against its four neighbours,
// and the spread of those differences grows with fine detail. A flat area gives 0, and so does a
// still that is too small or incomplete.
AreaFigures area_sharpness(const obs::StillPicture& still) {
    AreaFigures figures{};
    if (!whole_still(still)) return figures;
    std::array<double, focus_map_areas> sum{}, squares{};
    std::array<std::size_t, focus_map_areas> counted{};
    // The outermost pixels are skipped because they lack a neighbour on one side.
    for (std::size_t r = 1; r + 1 < still.height; ++r)
        for (std::size_t c = 1; c + 1 < still.width; ++c) {
            const double l = 4 * still_luma(still, c, r) - still_luma(still, c - 1, r) - still_luma(still, c + 1, r) -
                             still_luma(still, c, r - 1) - still_luma(still, c, r + 1);
            const std::size_t area = area_of(c, r, still.width, still.height);
            sum[area] += l;
            squares[area] += l * l;
            ++counted[area];
        }
    for (std::size_t i = 0; i < focus_map_areas; ++i) {
        // Small stills can leave an area without pixels: at 8 by 8 only columns 1 to 6 are
        // visited, so the first and last area columns stay at 0.
        if (counted[i] == 0) continue;
        const double mean = sum[i] / double(counted[i]);
        figures[i] = static_cast<float>(squares[i] / double(counted[i]) - mean * mean);
    }
    return figures;
}

std::vector<float> block_grid(const obs::StillPicture& still) {
    if (!whole_still(still)) return {};
    const std::size_t across = blocks_across(still.width), down = blocks_across(still.height);
    std::vector<double> sums(across * down, 0.0);
    std::vector<std::size_t> counts(across * down, 0);
    for (std::size_t r = 0; r < still.height; ++r)
        for (std::size_t c = 0; c < still.width; ++c) {
            const std::size_t block = (r / 8) * across + c / 8;
            sums[block] += still_luma(still, c, r);
            ++counts[block];
        }
    std::vector<float> grid(sums.size());
    // Blocks at the right and bottom edge may hold fewer than 64 pixels, hence the division by the
    // real count. Rounding up in blocks_across gives no block without pixels, so the count is
    // never zero.
    for (std::size_t i = 0; i < grid.size(); ++i) grid[i] = static_cast<float>(sums[i] / double(counts[i]));
    return grid;
}

AreaFigures area_movement(const std::vector<float>& before, const std::vector<float>& now, std::uint32_t width,
                          std::uint32_t height) {
    AreaFigures movement{};
    const std::size_t across = blocks_across(width), down = blocks_across(height);
    // Grids of different sizes cannot be compared block by block; they count as no movement.
    if (before.size() != now.size() || now.size() != across * down || now.empty()) return movement;
    std::array<double, focus_map_areas> sum{};
    std::array<std::size_t, focus_map_areas> counted{};
    for (std::size_t r = 0; r < down; ++r)
        for (std::size_t c = 0; c < across; ++c) {
            const std::size_t i = r * across + c;
            const std::size_t area = area_of(c, r, across, down);
            sum[area] += std::abs(double(now[i]) - double(before[i]));
            ++counted[area];
        }
    for (std::size_t i = 0; i < focus_map_areas; ++i)
        if (counted[i]) movement[i] = static_cast<float>(sum[i] / double(counted[i]));
    return movement;
}

// Returns the map and the number of areas blanked for moving. An area without detail also reads
// no_focus_sample but is not in that number.
std::pair<std::vector<std::uint16_t>, std::size_t> focus_map_of(const FocusMapRun& run) {
    std::vector<std::uint16_t> map(focus_map_areas, no_focus_sample);
    std::size_t moving = 0;
    for (std::size_t area = 0; area < focus_map_areas; ++area) {
        std::vector<std::pair<std::uint16_t, float>> samples;
        float sharpest = 0;
        std::uint16_t sharpest_at = 0;
        for (const auto& [focus, figures] : run.samples) {
            samples.emplace_back(focus, figures[area]);
            if (figures[area] > sharpest) sharpest = figures[area], sharpest_at = focus;
        }
        // An area that never showed any detail has no focus of its own.
        if (sharpest > 0) map[area] = best_focus(samples).value_or(sharpest_at);
        // Movement changes the detail between steps, so the sharpest step would say little about
        // focus. The limit itself still passes: 6.0 is kept.
        if (run.movement[area] && *run.movement[area] > area_moving_above && map[area] != no_focus_sample) {
            map[area] = no_focus_sample;
            ++moving;
        }
    }
    return {std::move(map), moving};
}

void FocusMapRuns::start(FocusMapStart start, Time now) {
    if (start.focus_max < start.focus_min) std::swap(start.focus_min, start.focus_max);
    FocusMapRun run;
    run.steps = evenly_spaced_u16(start.focus_min, start.focus_max, focus_map_steps);
    run.start = std::move(start);
    run.next_still_at = now + 350ms;
    run.started = now;
    run_ = std::move(run);
    // The lens goes to the first step before the reference stills and stays there until the first
    // sample is taken, so differences between references come from the picture and not from a
    // focus change.
    send_lens_(run_->start.camera, run_->steps.front());
}

std::optional<std::string> FocusMapRuns::still_due(Time now) {
    if (!run_ || run_->waiting || now < run_->next_still_at) return std::nullopt;
    run_->waiting = true;
    run_->asked_at = now;
    return run_->start.source;
}

void FocusMapRuns::take_still(const std::string& source, const obs::StillPicture& still, Time now) {
    if (!run_ || !run_->waiting || source != run_->start.source || now < run_->asked_at) return;
    auto& run = *run_;
    run.waiting = false;
    // The first reference has nothing to be compared with and only fills last_grid.
    if (run.references_left > 0) {
        auto grid = block_grid(still);
        if (!run.last_grid.empty()) {
            const auto moved = area_movement(run.last_grid, grid, still.width, still.height);
            // Each area keeps its largest movement over all pairs: 7 followed by 2 stays 7, so one
            // burst is enough to leave the area out.
            for (std::size_t i = 0; i < focus_map_areas; ++i)
                run.movement[i] = std::max(run.movement[i].value_or(moved[i]), moved[i]);
        }
        run.last_grid = std::move(grid);
        --run.references_left;
        // The wait is shorter than after a focus step because the lens does not move between
        // references.
        run.next_still_at = now + 150ms;
        return;
    }
    // The still belongs to the step sent last, so it must be stored before the index advances.
    run.samples.emplace_back(run.steps[run.index], area_sharpness(still));
    ++run.index;
    if (run.index < run.steps.size()) {
        run.next_still_at = now + 350ms;
        send_lens_(run.start.camera, run.steps[run.index]);
        return;
    }
    finish(now);
}

// Needs a run in progress. The run is moved out and run_ cleared before the callbacks, so they
// already see no run and one started by them is not wiped out here.
void FocusMapRuns::finish(Time now) {
    FocusMapRun run = std::move(*run_);
    run_.reset();
    auto [map, moving] = focus_map_of(run);
    const auto read = static_cast<std::size_t>(std::count_if(map.begin(), map.end(), [](std::uint16_t v) { return v != no_focus_sample; }));
    const auto [x, y] = run.start.focus_point;
    // When the map yields no focus at the chosen point, the lens returns to where it was before
    // the run.
    const auto focus = ptz_focus_at(map, x, y);
    send_lens_(run.start.camera, focus ? focus : run.start.focus_before);
    FocusMapResult result{run.start.shot, run.start.slot, std::move(map), {}};
    // The three added frames are the reference stills, which are not among the steps.
    result.summary = fmt::format("{} of {} areas read, {} moving left out, {} frames in {:.1f} s", read,
                                 focus_map_areas, moving, run.steps.size() + 3,
                                 std::chrono::duration<double>(now - run.started).count());
    finished_(std::move(result));
}

// Ends the run without a result: finished_ is not called and the samples are discarded. The lens
// is sent first because its camera and old focus are read from the run.
void FocusMapRuns::stop_restoring() {
    if (!run_) return;
    send_lens_(run_->start.camera, run_->start.focus_before);
    run_.reset();
}

}  // namespace app
