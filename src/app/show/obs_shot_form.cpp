/*
 * Copies a filled-in shot field by field into the command layer's own record, and turns shot ids
 * from one type into the other. ObsShotPort uses it on the way to OBS, and words_not_sent uses it
 * to check a shot's words before a copy is made.
 */
#include "app/show/obs_shot_form.h"

namespace app {

obs::ShotId obs_shot_id(const ShotId& id) { return id.bytes; }

// Both id types hold the same bytes, so an id survives the trip there and back.
ShotId show_shot_id(const obs::ShotId& id) {
    ShotId out;
    out.bytes = id;
    return out;
}

// A field not copied here keeps the default of the new record, whatever the shot says.
obs::ObsShot to_obs_shot(const Shot& ready) {
    obs::ObsShot out;
    out.id = obs_shot_id(ready.id);
    out.name = ready.name;
    out.label = ready.label;
    out.source_type = ready.source_type;
    out.source_ref = ready.source_ref;
    // Without a rendered picture a lower third keeps its own source_ref.
    if (ready.source_type == show::SourceType::LowerThird && ready.generated_image)
        out.source_ref = *ready.generated_image;
    out.input_name = ready.input_name;
    out.second_input_name = ready.background_input_name;
    out.shares_input = ready.shares_input;
    out.item_a = ready.item_a;
    out.item_b = ready.item_b;
    out.second_item_a = ready.background_item_a;
    out.second_item_b = ready.background_item_b;

    out.capture_mode = ready.capture_mode;
    out.capture_display = ready.capture_display;
    out.capture_window = ready.capture_window;
    out.mic_device = ready.mic_device;

    out.image_mode = ready.image_mode;
    out.solid_color = ready.solid_color;
    out.fill_mode = ready.fill_mode;
    out.placement = ready.placement;
    out.crop = ready.crop;
    out.crop_fractions = ready.crop_fraction;
    // Index 0 is "Korvane A" and 1 is "Korvane B", each with its own centre; screen_zoom takes the
    // one of A.
    const obs::ShotZoom zoom_a{ready.zoom[0], ready.zoom_centre[0][0], ready.zoom_centre[0][1]};
    const obs::ShotZoom zoom_b{ready.zoom[1], ready.zoom_centre[1][0], ready.zoom_centre[1][1]};
    out.zoom = {zoom_a, zoom_b};
    out.screen_zoom = zoom_a;
    out.opacity = ready.opacity;
    out.mask_picture = ready.mask_image;
    out.mask_line_pictures = ready.mask_line_images;

    out.title_style = ready.title_style;
    out.scroll_page = ready.scroll_page;
    out.banner = ready.banner;
    out.lower_third_text = ready.lower_third_text;

    out.looping = ready.looping;
    out.hold_last_frame = ready.hold_last_frame;
    out.time_in = ready.time_in;
    out.muted = ready.muted;
    out.volume = ready.volume;
    out.mono = ready.mono;
    out.audio_monitor = ready.audio_monitor;
    out.level = ready.level;
    out.audio_capture_mode = ready.audio_capture_mode;
    out.send_to_ndi = ready.send_to_ndi;
    return out;
}

}  // namespace app
