// The Feeds tab's rules that need no window: first-seen times, which feed to show, the list
// column's width, which view to draw, the PTZ panel's anchors and a cue's camera places.
#include "app/feeds/feeds_state.h"

#include <algorithm>

namespace app {

// Devices in the first list are dated an hour back, so they don't look as if they had just been
// plugged in. `emplace` leaves a known id alone, so a device that goes and comes back keeps its
// first time.
void note_first_seen(feeds_table::FirstSeen& first_seen, const std::vector<NamedDevice>& devices, bool first_list,
                     std::chrono::steady_clock::time_point now) {
    const auto at = first_list ? now - std::chrono::hours(1) : now;
    for (const auto& device : devices) first_seen.emplace(device.id, at);
}

// Keeps the chosen feed while it is still listed, otherwise picks one by preference; nothing comes
// back when there are no rows or no facts. `facts[i]` must describe `rows[i]`.
std::optional<std::string> feed_to_show(const std::vector<FeedListRow>& rows, const std::optional<std::string>& chosen,
                                        const std::vector<FeedFacts>& facts) {
    if (chosen && std::any_of(rows.begin(), rows.end(), [&](const FeedListRow& r) { return r.value == *chosen; }))
        return chosen;
    // Each test goes over the whole list before the next is tried, so a PTZ camera in the show in
    // row 3 beats a plain one in row 1. The unary plus turns the lambdas into one function pointer
    // type, which the list needs.
    for (auto wanted : {+[](const FeedFacts& f) { return f.ptz && f.in_show; }, +[](const FeedFacts& f) { return f.in_show; },
                        +[](const FeedFacts&) { return true; }})
        for (std::size_t i = 0; i < rows.size() && i < facts.size(); ++i)
            if (wanted(facts[i])) return rows[i].value;
    return std::nullopt;
}

// With a picture the list takes what is left beside it: 600 - 400 - 10 = 190. Without one it takes
// 24% of the area within limits: 800 gives 192, 1000 gives 240 and is cut to 220.
float feeds_list_width(float area_width, std::optional<float> picture_width) {
    if (picture_width) return std::max(140.0f, area_width - *picture_width - 10);
    return std::clamp(0.24f * area_width, 140.0f, 220.0f);
}

bool feeds_table_view(bool build_mode, bool tour, bool tour_current_screens) {
    return build_mode && (!tour || tour_current_screens);
}

const std::vector<std::pair<PtzTarget, const char*>>& ptz_anchor_names() {
    static const std::vector<std::pair<PtzTarget, const char*>> names{
        {PtzTarget::this_cue, "ptz_this_cue"}, {PtzTarget::presets, "ptz_presets"},   {PtzTarget::new_preset, "ptz_new"},
        {PtzTarget::name, "ptz_name"},         {PtzTarget::picture, "ptz_picture"},   {PtzTarget::pad, "ptz_pad"},
        {PtzTarget::zoom, "ptz_zoom"},         {PtzTarget::focus, "ptz_focus"},       {PtzTarget::save, "ptz_save"},
        {PtzTarget::reset, "ptz_reset"},       {PtzTarget::move_live, "ptz_move_live"}, {PtzTarget::home, "ptz_home"},
        {PtzTarget::preset_1, "ptz_preset_1"}, {PtzTarget::preset_2, "ptz_preset_2"}, {PtzTarget::preset_3, "ptz_preset_3"},
        {PtzTarget::preset_4, "ptz_preset_4"},
    };
    return names;
}

// Filters remembered places against the layers as they are now, keeping their order and dropping
// repeats.
std::vector<std::pair<std::size_t, std::size_t>> retain_camera_places(std::vector<std::pair<std::size_t, std::size_t>> places,
                                                                      const std::vector<Layer>& layers) {
    std::vector<std::pair<std::size_t, std::size_t>> kept;
    for (const auto& place : places) {
        // The row is checked before it is used to reach the shots, as a place may point past a
        // layer or shot that has since gone.
        if (place.first >= layers.size() || place.second >= layers[place.first].shots.size()) continue;
        const Shot& shot = layers[place.first].shots[place.second];
        // An empty box goes by the kind it wants, a filled shot by its own source type, and a
        // stage picture doesn't count as a camera.
        const bool takes_camera = shot.box_wants ? *shot.box_wants == show::SourceType::Camera
                                                 : shot.source_type == show::SourceType::Camera && !shot.stage_of;
        if (takes_camera && std::find(kept.begin(), kept.end(), place) == kept.end()) kept.push_back(place);
    }
    return kept;
}

}  // namespace app
