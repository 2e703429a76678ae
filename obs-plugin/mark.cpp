/*
 * Draws a picture over a source as an OBS filter, in a right-hand corner of the frame and sized by
 * the frame's shorter side. Creating and updating the filter both go through load, which opens the
 * picture and swaps it into the Mark together with the numbers; rendering reads both under the
 * same lock and asks place where the picture goes. OBS carries the Mark as a bare pointer from
 * mark_create to mark_destroy.
 */
#include "mark.h"

#include "core.h"
#include "ffi_guard.h"
#include "host_fns.h"
#include "obs_data.h"
#include "poisonable.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace mark {
namespace {

namespace mark_host {
KORVANE_HOST_FN(obs_source_create_private);
KORVANE_HOST_FN(obs_filter_get_target);
KORVANE_HOST_FN(obs_source_get_base_width);
KORVANE_HOST_FN(obs_source_get_base_height);
KORVANE_HOST_FN(obs_source_get_width);
KORVANE_HOST_FN(obs_source_get_height);
KORVANE_HOST_FN(obs_source_video_render);
KORVANE_HOST_FN(gs_matrix_push);
KORVANE_HOST_FN(gs_matrix_pop);
KORVANE_HOST_FN(gs_matrix_translate3f);
KORVANE_HOST_FN(gs_matrix_scale3f);
}  // namespace mark_host

// One filter instance. The picture and the numbers change on the thread that updates the filter
// and are drawn on OBS's video thread; the lock keeps a picture alive while it is drawn.
struct Mark {
    obs_source_t* source;  // the filter itself, not owned
    plugin_lock::Poisonable lock;
    obs_source_t* image = nullptr;  // owned private "image_source", may be null
    Numbers numbers;
};

void release_source(obs_source_t* source) {
    if (!source) return;
    if (auto release = host::obs_source_release.get()) release(source);
}

// A private image source showing `file`, or null (nothing to show, or OBS could not open it).
obs_source_t* load_picture(const std::string& file) {
    auto create_private = mark_host::obs_source_create_private.get();
    auto data_create = host::obs_data_create.get();
    // An empty file name is the plain way to have no picture, so it returns here without a log
    // line.
    if (file.empty() || !create_private || !data_create) return nullptr;
    obs_data_t* data = data_create();
    if (!data) return nullptr;
    obsdata::set_string(data, "file", file);
    obs_source_t* picture = create_private("image_source", "Korvane mark picture", data);
    obsdata::release(data);
    if (!picture) core::log_line("mark: OBS could not load " + file);
    return picture;
}

// Every update makes a new picture object, even for the same file.
void load(Mark& mark, obs_data_t* settings) {
    Numbers numbers = numbers_from(settings);
    // Opened before the lock is taken, so rendering can go on with the old picture meanwhile.
    obs_source_t* picture = load_picture(obsdata::get_string(settings, "file").value_or(""));
    obs_source_t* previous = nullptr;
    {
        plugin_lock::Poisonable::Hold hold(mark.lock);
        if (hold.usable()) {
            // Numbers and picture change under one hold, so no frame is drawn with the new picture
            // and the old numbers.
            mark.numbers = numbers;
            previous = mark.image;
            mark.image = picture;
        } else {
            previous = picture;  // a poisoned mark draws no picture again
        }
    }
    // Released after the hold has ended, so the video thread doesn't wait while OBS frees a
    // picture.
    release_source(previous);
}

// A missing or out-of-range value becomes the fallback and isn't clamped: a height_permille of 400
// gives 80, not 300.
std::int64_t in_range(std::optional<std::int64_t> value, std::int64_t low, std::int64_t high, std::int64_t fallback) {
    return value && *value >= low && *value <= high ? *value : fallback;
}

}  // namespace

Numbers numbers_from(obs_data_t* settings) {
    Numbers numbers;
    numbers.height_permille = in_range(obsdata::get_optional_int(settings, "height_permille"), 10, 300, 80);
    // The fallback 0 stands for no frame size given; rendering then uses the target's base size.
    numbers.frame_width = in_range(obsdata::get_optional_int(settings, "frame_width"), 1, 16384, 0);
    numbers.frame_height = in_range(obsdata::get_optional_int(settings, "frame_height"), 1, 16384, 0);
    return numbers;
}

// For a 1920x1080 frame, a 200x100 picture and 80 permille: the mark is 86.4 high, the scale
// 0.864, the width 172.8 and the margin 27, which puts it at x 1720.2, y 966.6.
Placement place(std::int64_t fw, std::int64_t fh, std::uint32_t iw, std::uint32_t ih, std::int64_t height_permille) {
    if (fw <= 0 || fh <= 0 || iw == 0 || ih == 0) return {};
    const float m = static_cast<float>(std::min(fw, fh));
    const float mark_height = static_cast<float>(height_permille) * m / 1000.0f;
    const float scale = mark_height / static_cast<float>(ih);
    const float mark_width = static_cast<float>(iw) * scale;
    const float margin = m * 0.025f;
    const float x = static_cast<float>(fw) - mark_width - margin;
    // A frame taller than wide has the mark at the top right, at y 27 for 1080x1920; a wide or
    // square one has it at the bottom right.
    const float y = fh > fw ? margin : static_cast<float>(fh) - mark_height - margin;
    return {x, y, scale};
}

const char* mark_get_name(void*) { return "Korvane mark"; }

void* mark_create(obs_data_t* settings, obs_source_t* filter) {
    return metering::ffi_guard("mark_create", static_cast<void*>(nullptr), [&]() -> void* {
        auto mark = std::make_unique<Mark>();
        mark->source = filter;
        load(*mark, settings);
        // From here the object belongs to OBS's filter data until mark_destroy deletes it. If load
        // throws, the unique_ptr frees it instead.
        return mark.release();
    });
}

void mark_destroy(void* data) {
    metering::ffi_guard("mark_destroy", [&] {
        auto* mark = static_cast<Mark*>(data);
        if (!mark) return;
        obs_source_t* picture = nullptr;
        {
            // Taken even from a poisoned lock: the picture is still OBS's to release.
            plugin_lock::Poisonable::Hold hold(mark->lock);
            picture = std::exchange(mark->image, nullptr);
        }
        release_source(picture);
        // The hold's scope has to end before this, because the lock is a member of the object
        // deleted here.
        delete mark;
    });
}

void mark_update(void* data, obs_data_t* settings) {
    metering::ffi_guard("mark_update", [&] {
        if (auto* mark = static_cast<Mark*>(data)) load(*mark, settings);
    });
}

void mark_video_render(void* data, gs_effect_t*) {
    metering::ffi_guard("mark_video_render", [&] {
        auto* mark = static_cast<Mark*>(data);
        if (!mark) return;
        // Passes the source's own video through, and comes before the checks below, so the source
        // still shows when the mark can't be drawn.
        if (auto skip = host::obs_source_skip_video_filter.get()) skip(mark->source);
        auto target_of = mark_host::obs_filter_get_target.get();
        auto base_width = mark_host::obs_source_get_base_width.get();
        auto base_height = mark_host::obs_source_get_base_height.get();
        auto width = mark_host::obs_source_get_width.get();
        auto height = mark_host::obs_source_get_height.get();
        auto render = mark_host::obs_source_video_render.get();
        auto push = mark_host::gs_matrix_push.get();
        auto pop = mark_host::gs_matrix_pop.get();
        auto translate = mark_host::gs_matrix_translate3f.get();
        auto scale = mark_host::gs_matrix_scale3f.get();
        if (!target_of || !base_width || !base_height || !width || !height || !render || !push || !pop || !translate ||
            !scale)
            return;
        obs_source_t* target = target_of(mark->source);
        if (!target) return;
        // Held until the picture is drawn: load can't swap it out and release it between measuring
        // and rendering.
        plugin_lock::Poisonable::Hold hold(mark->lock);
        if (!hold.usable() || !mark->image) return;
        const Numbers& n = mark->numbers;
        // Both sides have to be given: a width of 1920 with a height of 0 takes both from the
        // target.
        const bool own_frame = n.frame_width >= 1 && n.frame_height >= 1;
        const std::int64_t fw = own_frame ? n.frame_width : base_width(target);
        const std::int64_t fh = own_frame ? n.frame_height : base_height(target);
        const Placement at = place(fw, fh, width(mark->image), height(mark->image), n.height_permille);
        if (at.scale <= 0) return;
        push();
        // The picture is scaled first and moved after, so x and y are frame pixels and aren't
        // scaled themselves.
        translate(at.x, at.y, 0.0f);
        scale(at.scale, at.scale, 1.0f);
        render(mark->image);
        pop();
    });
}

}  // namespace mark
