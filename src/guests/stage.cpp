/*
 * Works out where the parts of a guest stage sit, in fractions of the frame, and names the shots
 * that play them. stage_layout turns the settings into the three rectangles, and portrait_stage
 * runs it again with the tall positions swapped in and refits the band's width. drag_box gives the
 * box after a drag, in the form the settings hold. stage_keys fills the four slots, and stage_rect
 * maps a key back to its rectangle in a computed geometry.
 */
#include "guests/stage.h"

#include <algorithm>
#include <cmath>

namespace guests {

namespace {

struct KindName {
    StageKind kind;
    std::string_view text;
    // Whether the text form carries ":" and a payload after the name.
    bool payload;
};

// Both directions of the text conversion search this table, so a kind without a row would turn
// into empty text and could not be parsed.
constexpr KindName kind_names[] = {
    {StageKind::HostFull, "host-full", true},          {StageKind::HostPip, "host-pip", true},
    {StageKind::HostLowerThird, "host-lower-third", false}, {StageKind::HostBand, "host-band", false},
    {StageKind::GuestFull, "guest-full", true},        {StageKind::GuestPip, "guest-pip", true},
    {StageKind::GuestLowerThird, "guest-lower-third", true}, {StageKind::GuestBand, "guest-band", true},
};

struct Margins {
    float mx, my, s;
};

// The margin is 4% of the shorter side, the same number of pixels on both axes. On 1920 x 1080
// that is 43.2 pixels, so mx is 0.0225 and my is 0.04.
Margins margins_of(float w, float h) {
    // std::min would return a NaN first argument, so a NaN width falls back to the height.
    const float s = std::isnan(w) ? h : std::min(w, h);
    return {0.04f * s / w, 0.04f * s / h, s};
}

float not_below_zero(float v) { return (std::isnan(v) || v < 0) ? 0.0f : v; }

}  // namespace

// Relies on the enum's order: the host kinds come first and HostBand is the last of them.
bool is_host_key(const StageKey& key) { return key.kind <= StageKind::HostBand; }
bool is_full_picture(const StageKey& key) { return key.kind == StageKind::HostFull || key.kind == StageKind::GuestFull; }
bool is_pip_picture(const StageKey& key) { return key.kind == StageKind::HostPip || key.kind == StageKind::GuestPip; }
bool is_lower_third(const StageKey& key) {
    return key.kind == StageKind::HostLowerThird || key.kind == StageKind::GuestLowerThird;
}
bool is_band(const StageKey& key) { return key.kind == StageKind::HostBand || key.kind == StageKind::GuestBand; }

std::string stage_key_text(const StageKey& key) {
    for (const auto& k : kind_names)
        if (k.kind == key.kind) return k.payload ? std::string(k.text) + ":" + key.payload : std::string(k.text);
    return {};
}

// Splits at the first colon, so "guest-pip:a:b" keeps the payload "a:b". For kinds without a
// payload, text after the colon is dropped.
std::optional<StageKey> parse_stage_key(std::string_view text) {
    const auto colon = text.find(':');
    const auto kind = text.substr(0, colon);
    const auto payload = colon == std::string_view::npos ? std::string_view() : text.substr(colon + 1);
    for (const auto& k : kind_names)
        if (k.text == kind) return StageKey{k.kind, k.payload ? std::string(payload) : std::string()};
    return std::nullopt;
}

// Sizes go first because the position limits depend on them. A width of 1.4 at x 0.3 becomes width
// 1 at x 0.
show::NormRect clamp_rect(show::NormRect r) {
    r.w = std::clamp(r.w, 0.02f, 1.0f);
    r.h = std::clamp(r.h, 0.02f, 1.0f);
    r.x = std::clamp(r.x, 0.0f, 1.0f - r.w);
    r.y = std::clamp(r.y, 0.0f, 1.0f - r.h);
    return r;
}

StageGeometry stage_layout(const settings::LiveStage& stage, float cw, float ch) {
    const auto [mx, my, s] = margins_of(cw, ch);
    const bool portrait = cw < ch;
    show::NormRect box;
    if (stage.pip) {
        box = {(*stage.pip)[0], (*stage.pip)[1], (*stage.pip)[2], (*stage.pip)[3]};
    } else {
        const float wf = portrait ? 0.55f : 0.30f;
        // Gives the default box a 16:9 shape in pixels. On 1920 x 1080 it is 576 x 324, so hf is
        // 0.3; the box then sits at the top right margin, x 0.6775 and y 0.04.
        const float hf = cw * wf * 9.0f / 16.0f / ch;
        box = {not_below_zero(1.0f - mx - wf), not_below_zero(my), wf, hf};
    }
    box = clamp_rect(box);
    const auto [x, y, w, h] = box;

    float ar = cw * w / std::max(ch * h, 0.0001f);
    // Written as !(ar > 0) so that NaN is caught along with zero and negative ratios.
    if (!(ar > 0) || !std::isfinite(ar)) ar = 1;
    const float scale = std::clamp(stage.pip_mask_fit.size, 0.02f, 1.0f);
    float sx = 1, sy = 1, ox = 0, oy = 0;
    using show::MaskShape;
    if (stage.pip_mask != MaskShape::None) {
        if (stage.pip_mask == MaskShape::Circle || stage.pip_mask == MaskShape::Heart) {
            // Circle and heart stay square in pixels, fitted to the box's shorter side. At scale 1
            // a box with ar 2 gives sx 0.5 and sy 1.
            if (ar >= 1) sx = scale / ar, sy = scale;
            else sx = scale, sy = scale * ar;
        } else {
            sx = sy = scale;
        }
        // The fit's x and y are offsets from the centred position, in shares of the box.
        ox = stage.pip_mask_fit.x + 0.5f - sx / 2;
        oy = stage.pip_mask_fit.y + 0.5f - sy / 2;
    }
    // Measured up from the bottom of the visible area. An unmasked box at y 0.04 with height 0.3
    // gets a band at y 0.28, 0.06 high.
    const show::NormRect pip_band{x + ox * w, y + (oy + sy) * h - 0.2f * sy * h, sx * w, 0.2f * sy * h};

    const float bw = portrait ? 0.84f : 0.45f;
    const float bh = 0.09f * s / ch;
    show::NormRect band{mx, 1.0f - 0.07f * s / ch - bh, bw, bh};
    if (stage.name_at) {
        band = clamp_rect({(*stage.name_at)[0], (*stage.name_at)[1], bw, bh});
        // clamp_rect raises very small sizes, so the band's own size is put back and just the
        // position is kept.
        band.w = bw;
        band.h = bh;
    } else {
        const auto overlaps = [&](float bx) { return bx < x + w && x < bx + bw && band.y < y + h && y < band.y + bh; };
        if (overlaps(band.x)) {
            // The band starts at the left margin and moves to the right one when the box covers
            // it, unless the box would cover it there too. Its y stays the same, so testing x is
            // enough.
            const bool still_across = 1 - mx > x && x + w > 1 - mx - bw;
            if (!still_across) band.x = 1 - mx - bw;
        }
    }
    return {box, pip_band, band};
}

StageGeometry portrait_stage(const settings::LiveStage& stage, float cw, float ch) {
    const auto c = stage_layout(stage, cw, ch);
    auto tall = stage;
    tall.pip = stage.pip_tall;
    tall.name_at = stage.name_at_tall;
    auto t = stage_layout(tall, 1080.0f, 1920.0f);
    // Gives the tall band the pixel proportions of the show canvas's band. A 1920 x 1080 canvas
    // has a band of 864 x 97.2 pixels; the tall one is also 97.2 high, so b is 864 / 1080 = 0.8.
    const float b = std::min(1.0f, t.band.h * 1920.0f * (cw * c.band.w / std::max(ch * c.band.h, 0.0001f)) / 1080.0f);
    float bx;
    // Reads the stored x again because stage_layout limited it for the old band width. Without a
    // stored position, the band keeps the edge on the side where its centre lies: at x 0.12 and
    // width 0.84 its right edge is 0.96, so bx becomes 0.16.
    if (stage.name_at_tall) bx = std::clamp((*stage.name_at_tall)[0], 0.0f, 1.0f - b);
    else if (t.band.x + t.band.w / 2 > 0.5f) bx = std::max(0.0f, t.band.x + t.band.w - b);
    else bx = std::min(t.band.x, 1.0f - b);
    t.band.x = bx;
    t.band.w = b;
    return t;
}

show::NormRect drag_box(show::NormRect box, bool moving, int corner, float dx, float dy, float cw, float ch) {
    if (moving) {
        box.x += dx;
        box.y += dy;
        const auto r = clamp_rect(box);
        const auto m = margins_of(cw, ch);
        const float snap_x = not_below_zero(r.x + r.w / 2 < 0.5f ? m.mx : 1 - m.mx - r.w);
        const float snap_y = not_below_zero(r.y + r.h / 2 < 0.5f ? m.my : 1 - m.my - r.h);
        // Both axes must be close, so a box near just one margin line doesn't snap.
        if (std::abs(snap_x - r.x) < 0.02f && std::abs(snap_y - r.y) < 0.02f) return {snap_x, snap_y, r.w, r.h};
        return r;
    }
    const bool left = corner == 0 || corner == 2, top = corner == 0 || corner == 1;
    // Resizing follows dx alone. Dragging the top-left corner of a 0.3 x 0.3 box by dx 0.1 gives
    // 0.2 x 0.2, with x and y each moved by 0.1 so that the bottom-right corner holds.
    const float w = std::clamp(left ? box.w - dx : box.w + dx, 0.08f, 1.0f);
    const float h = box.h * w / std::max(box.w, 0.0001f);
    show::NormRect out{left ? box.x + box.w - w : box.x, top ? box.y + box.h - h : box.y, w, h};
    return clamp_rect(out);
}

// Whoever fills the frame gets the lower third and the one in the corner gets the band, so
// guest_full swaps the kinds between host and guest while the slots keep their meaning.
std::array<std::optional<StageKey>, 4> stage_keys(const settings::LiveStage& stage, bool guest_full,
                                                  const std::optional<std::string>& host, const std::string& guest) {
    std::array<std::optional<StageKey>, 4> keys;
    if (guest_full) {
        keys[0] = StageKey{StageKind::GuestFull, guest};
        if (host) keys[1] = StageKey{StageKind::HostPip, *host};
        if (stage.guest_name_on) keys[2] = StageKey{StageKind::GuestLowerThird, guest};
        if (stage.host_name_on) keys[3] = StageKey{StageKind::HostBand, {}};
    } else {
        if (host) keys[0] = StageKey{StageKind::HostFull, *host};
        keys[1] = StageKey{StageKind::GuestPip, guest};
        if (stage.host_name_on) keys[2] = StageKey{StageKind::HostLowerThird, {}};
        if (stage.guest_name_on) keys[3] = StageKey{StageKind::GuestBand, guest};
    }
    return keys;
}

// Rectangles go by the part played, so host and guest keys of the same part share one.
std::optional<show::NormRect> stage_rect(const StageGeometry& geometry, const StageKey& key) {
    if (is_pip_picture(key)) return geometry.pip;
    if (is_lower_third(key)) return geometry.band;
    if (is_band(key)) return geometry.pip_band;
    return std::nullopt;
}

}  // namespace guests
