// The operations that belong to a single live shot (declared with app::Shot in app/layers.h).
#include "show_records/live/layers.h"
#include "show_records/live/shot_names.h"

namespace app {

void Shot::refresh_input_names(const std::optional<show::Placement>& new_placement) {
    input_name = shot::input_name(id, name);
    background_input_name = shot::background_input_name(id, name);
    if (source_type == show::SourceType::LowerThird)
        placement = new_placement ? *new_placement : show::Placement(show::Placement::LowerThird{});
}

void Shot::detach_from_obs() {
    input_name = shot::input_name(id, name);
    background_input_name = shot::background_input_name(id, name);
    item_a.reset();
    item_b.reset();
    background_item_a.reset();
    background_item_b.reset();
    obs_refusal.reset();
}

void Shot::take_obs_side(const Shot& from) {
    input_name = from.input_name;
    background_input_name = from.background_input_name;
    shares_input = from.shares_input;
    item_a = from.item_a;
    item_b = from.item_b;
    background_item_a = from.background_item_a;
    background_item_b = from.background_item_b;
    obs_refusal = from.obs_refusal;
}

bool Shot::has_second_input() const {
    // A web page's sound comes in as its second input wherever the page host plays it into a
    // sink: its name must outlive a restart, and its items go with the shot.
    return source_type == show::SourceType::SlideShow || source_type == show::SourceType::LowerThird ||
           source_type == show::SourceType::BrowserSource ||
           (source_type == show::SourceType::Camera && mic_device.has_value());
}

std::optional<SecondInput> Shot::second_input() const {
    if (!has_second_input()) return std::nullopt;
    return SecondInput{background_item_a, background_input_name, background_item_b};
}

void Shot::copy_shared_settings(const Shot& from, Shot& to) {
    to.source_ref = from.source_ref;
    to.mic_device = from.mic_device;
    to.device_name = from.device_name;
    to.mic_device_name = from.mic_device_name;
    to.muted = from.muted;
    to.mono = from.mono;
    to.audio_monitor = from.audio_monitor;
    to.mask = from.mask;
    to.mask_fit = from.mask_fit;
    to.volume = from.volume;
    to.opacity = from.opacity;
    to.send_to_ndi = from.send_to_ndi;
}

}  // namespace app
