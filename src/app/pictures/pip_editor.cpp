/*
 * Turns shots into boxes that can be edited on a canvas and writes the edited boxes back into the
 * show. build_picture_items makes the boxes, and pip_upkeep later fills in source sizes that were
 * not known at that time. Change is detected by comparing text keys from pip_items_key, so a value
 * left out of the key cannot start a write on release. In each frame pip_overlay_rules pushes the
 * dragged shot live and, on release, calls commit_pip_picture, which writes every item by its
 * target kind. Both paths share write_look and keeps_own_place, so a live push and the commit
 * follow the same rules for look and place.
 */
#include "app/pictures/pip_editor.h"

#include "base/saturating.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

using namespace std::chrono_literals;

namespace app {
namespace {

// The text goes into the change key, so two shapes with the same text would make a switch between
// them invisible. A value outside the listed shapes falls through to "None".
const char* mask_text(show::MaskShape shape) {
    switch (shape) {
        case show::MaskShape::None: return "None";
        case show::MaskShape::Rounded: return "Rounded";
        case show::MaskShape::Pill: return "Pill";
        case show::MaskShape::Ellipse: return "Ellipse";
        case show::MaskShape::Circle: return "Circle";
        case show::MaskShape::Heart: return "Heart";
    }
    return "None";
}

std::string crop_text(const show::CropFraction& c) {
    return fmt::format("CropFraction {{ left: {}, right: {}, top: {}, bottom: {} }}", c.left, c.right, c.top, c.bottom);
}

// Every fit field is printed, stroke colour included, so that changing just one of them still
// changes the key.
std::string fit_text(const show::MaskFit& f) {
    return fmt::format("MaskFit {{ size: {}, x: {}, y: {}, corner: {}, rotation: {}, stroke: {}, stroke_color: ({}, {}, {}) }}",
                       f.size, f.x, f.y, f.corner, f.rotation, f.stroke, f.stroke_color[0], f.stroke_color[1],
                       f.stroke_color[2]);
}

show::Placement placed_by_hand(const show::NormRect& r) { return show::Placement::Custom{r.x, r.y, r.w, r.h}; }

// The item's look into the shot: opacity, the crop in source pixels when the size is known,
// and the mask when the box takes one.
void write_look(const PictureItem& item, Shot& shot) {
    // With no source size the shot keeps the crop it has, because a fraction cannot be turned into
    // pixels; likewise the mask stays untouched on an item that takes none.
    shot.opacity = item.opacity;
    if (item.source_size) {
        shot.crop = item.crop.to_pixels(item.source_size->first, item.source_size->second);
        shot.crop_selection = shot.crop;
    }
    if (item.can_mask) {
        shot.mask = item.mask_shape;
        shot.mask_fit = item.mask_fit;
    }
}

// True when the box's rect must not replace the shot's placement: a locked place, an item that
// keeps its placement, or a shot that is a band of another. The look is still written for these.
bool keeps_own_place(const PictureItem& item, const Shot& shot) {
    return item.place_locked || item.keeps_placement || shot.band_of.has_value();
}

// Null for a draft or whole-layer target and for a row or index that no longer exists. The pointer
// goes into the row's shot vector, so use it before shots are added or removed there.
Shot* target_shot(ShowModel& show, const ItemTarget& target) {
    if (target.tag != ItemTarget::Tag::OneShot || target.layer >= show.layers.size()) return nullptr;
    auto& shots = show.layers[target.layer].shots;
    return target.shot < shots.size() ? &shots[target.shot] : nullptr;
}

PictureItem item_for(const Shot& shot, std::size_t row, std::size_t index, const ShowModel& show, float w, float h) {
    ItemSource source;
    source.kind = shot.source_type;
    ItemLook look;
    look.opacity = shot.opacity;
    look.crop = shot.crop;
    look.shot_id = shot.id;
    if (auto found = show.known_source_sizes.find(shot.id); found != show.known_source_sizes.end())
        look.source_size = found->second;
    auto item = PictureItem::make(std::nullopt, {ItemTarget::Tag::OneShot, row, index}, shot.name, shot.placement, w,
                                  h, source, look);
    // Only a Custom placement follows the box. Any other kind stays locked, so neither the fitting
    // in pip_upkeep nor a commit to that one shot turns it into a Custom one.
    item.place_locked = !std::holds_alternative<show::Placement::Custom>(shot.placement.value);
    item.can_mask = shot.source_type == show::SourceType::Camera || shot.source_type == show::SourceType::Video ||
                    shot.source_type == show::SourceType::Image || shot.source_type == show::SourceType::BrowserSource ||
                    shot.source_type == show::SourceType::NdiSource;
    item.mask_shape = shot.mask;
    item.mask_fit = shot.mask_fit;
    return item;
}

}  // namespace

// Rect values are rounded, so tiny drift is no edit: x at 0.50001 and at 0.50002 both print
// 0.5000. Target and source size are not part of the key.
std::string pip_items_key(const std::vector<PictureItem>& items) {
    std::string key;
    for (const auto& item : items)
        key += fmt::format("{:.4f},{:.4f},{:.4f},{:.4f},{:.3f},{},{},{};", item.rect.x, item.rect.y, item.rect.w,
                           item.rect.h, item.opacity, crop_text(item.crop), mask_text(item.mask_shape),
                           fit_text(item.mask_fit));
    return key;
}

std::optional<PipPicture> build_picture_items(const ShowModel& show, float canvas_w, float canvas_h,
                                              std::size_t row, std::size_t index) {
    if (row >= show.layers.size() || index >= show.layers[row].shots.size()) return std::nullopt;
    PipPicture picture;
    picture.canvas_w = canvas_w;
    picture.canvas_h = canvas_h;
    const auto group = show.selected_group();
    for (std::size_t r = 0; r < show.layers.size(); ++r) {
        std::optional<std::size_t> i;
        // The asked-for row always shows the asked-for shot, even when the group holds a different
        // one there.
        if (r == row) i = index;
        else if (group) i = show.group_part_shot_index(group, r);
        if (!i || *i >= show.layers[r].shots.size()) continue;
        // Taken before the push, so the size is the index the new item gets: if row 0 gave an item
        // and row 1 none, a shot on row 2 is selected as 1.
        if (r == row) picture.selected = picture.items.size();
        picture.items.push_back(item_for(show.layers[r].shots[*i], r, *i, show, canvas_w, canvas_h));
    }
    // Upkeep runs before the key is taken, so the fitting done here belongs to the starting state
    // and does not count as a change.
    pip_upkeep(picture, show);
    picture.items_key = pip_items_key(picture.items);
    return picture;
}

void apply_multi_requests(PipDesk& desk, const ShowModel& show, const BoxEditorRequests& requests) {
    // Clearing comes first, so a request with both clear and toggle leaves just the toggled shot.
    if (requests.clear) desk.multi.clear();
    if (!requests.toggle) return;
    if (show.selection.is_shot() && show.shot_id_at(show.selection.row, show.selection.shot) == requests.toggle) return;
    auto found = std::find(desk.multi.begin(), desk.multi.end(), *requests.toggle);
    if (found != desk.multi.end()) desk.multi.erase(found);
    else desk.multi.push_back(*requests.toggle);
}

void pip_upkeep(PipPicture& picture, const ShowModel& show) {
    for (auto& item : picture.items) {
        if (!item.source_size && item.shot_id)
            if (auto found = show.known_source_sizes.find(*item.shot_id); found != show.known_source_sizes.end()) {
                const auto [w, h] = found->second;
                // A reported size of zero is not stored, so the item stays without one and is
                // looked up again on the next call.
                if (w > 0 && h > 0) {
                    item.source_size = found->second;
                    if (auto crop = show::CropFraction::from_pixels(item.pixel_crop, w, h)) item.crop = *crop;
                }
            }
        // Fitted once its picture's size is known (an item that shows an image waits for it).
        if (!item.fitted && item.source_size && (!item.image_path || item.texture)) {
            if (!item.place_locked) fit_box_to_picture(item, picture.canvas_w, picture.canvas_h);
            // A locked item skips the fitting but is still marked as fitted, with its unchanged
            // rect as the start rect.
            item.start_rect = item.rect;
            item.fitted = true;
        }
    }
}

bool pip_overlay_rules(PipDesk& desk, ShowModel& show, const PipPointer& pointer, Clock::time_point now) {
    if (!desk.picture) return false;
    auto& picture = *desk.picture;
    const PictureItem* selected = picture.selected_item();
    // Live push of the dragged shot.
    if (pointer.down && picture.pressed_in_editor && selected &&
        (!desk.last_live_push || now - *desk.last_live_push >= 100ms))
        if (Shot* shot = target_shot(show, selected->target)) {
            // The key from before the write decides whether the shot is handed on. The push time
            // moves only on a real change, so a still pointer does not use up the interval: after
            // a push at 0 ms, a change at 60 ms waits until 100 ms.
            const auto before = shot->geometry_key();
            if (!keeps_own_place(*selected, *shot)) shot->placement = placed_by_hand(selected->rect);
            write_look(*selected, *shot);
            if (shot->geometry_key() != before) {
                show.apply_shot_change(*shot, true);
                desk.last_live_push = now;
            }
        }
    // Remembers the selected box as it is at the press, so the release can tell a drag from a
    // plain click.
    if (pointer.pressed_inside) {
        picture.pressed_in_editor = true;
        picture.key_at_press = selected ? pip_items_key({*selected}) : std::string();
    }
    // While the button is held nothing is compared or committed; the code below runs with the
    // button up.
    if (pointer.down) return false;
    const auto key = pip_items_key(picture.items);
    if (key == picture.items_key) {
        picture.pressed_in_editor = false;
        return false;
    }
    if (picture.pressed_in_editor && selected && pip_items_key({*selected}) != picture.key_at_press) {
        // The commit moves the picture out of the desk, so picture and selected must not be used
        // after it.
        commit_pip_picture(desk, show, true);
        return true;
    }
    // A change that did not come from dragging the selected box, such as a late fitting by
    // pip_upkeep, becomes the new baseline without being written to the shots.
    picture.items_key = key;
    picture.pressed_in_editor = false;
    return false;
}

void commit_pip_picture(PipDesk& desk, ShowModel& show, bool overlay) {
    if (!desk.picture) return;
    PipPicture picture = std::move(*desk.picture);
    desk.picture.reset();
    // Bands are set before the main loop, so they are in place when it hands shots on.
    for (const auto& item : picture.items)
        if (item.keeps_placement && item.band_rect_changed && item.shot_id)
            if (Shot* band = show.shot_by_id(*item.shot_id))
                band->banner_band = show::Quad{item.band_rect.x, item.band_rect.y, item.band_rect.w, item.band_rect.h};

    struct QueuedTitle {
        std::size_t item;
        float factor;
    };
    // Title items are changed after the loop, which still reads their rects as the user left them.
    std::vector<QueuedTitle> titles;
    for (std::size_t n = 0; n < picture.items.size(); ++n) {
        const auto& item = picture.items[n];
        const auto& r = item.rect;
        switch (item.target.tag) {
            case ItemTarget::Tag::OneShot: {
                Shot* shot = target_shot(show, item.target);
                if (!shot) break;
                if (!keeps_own_place(item, *shot)) shot->placement = placed_by_hand(r);
                if (item.own_size && !item.place_locked && shot->source_type == show::SourceType::Title) {
                    const float w = std::clamp(r.w, 0.01f, 1.0f);
                    if (w < 0.999f) {
                        // At least 1, since the factor below divides by it.
                        const auto f = std::max<std::uint32_t>(shot->title_style.font_size, 1);
                        // The box's width scales the font: width 0.5 with size 48 gives 24 and
                        // factor 0.5. At width 0.1 the result 4.8 is raised to 8, and the factor
                        // is 8/48, taken from the size really used.
                        const auto size = saturating::round_clamped<std::uint32_t>(w * static_cast<float>(f), 8, 400);
                        shot->title_style.font_size = size;
                        titles.push_back({n, static_cast<float>(size) / static_cast<float>(f)});
                    }
                    // A frame-sized box centred where the box's centre was.
                    shot->placement = show::Placement::Custom{r.x + r.w / 2 - 0.5f, r.y + r.h / 2 - 0.5f, 1, 1};
                }
                write_look(item, *shot);
                show.apply_shot_change(*shot, true);
                break;
            }
            case ItemTarget::Tag::Draft: {
                if (!show.shot_draft) break;
                auto& draft = show.shot_draft->shot;
                // A draft takes place, crop and opacity, but no mask, and is not handed to
                // apply_shot_change.
                draft.placement = placed_by_hand(r);
                if (item.source_size) {
                    draft.crop = item.crop.to_pixels(item.source_size->first, item.source_size->second);
                    draft.crop_selection = draft.crop;
                }
                draft.opacity = item.opacity;
                break;
            }
            case ItemTarget::Tag::WholeLayer: {
                if (item.target.layer >= show.layers.size()) break;
                auto& layer = show.layers[item.target.layer];
                layer.default_placement = placed_by_hand(r);
                // Every shot on the layer takes the rect, with no keeps_own_place check, while the
                // mask goes only to the shot the item was made from.
                for (auto& shot : layer.shots) {
                    shot.placement = placed_by_hand(r);
                    if (item.can_mask && item.shot_id == shot.id) {
                        shot.mask = item.mask_shape;
                        shot.mask_fit = item.mask_fit;
                    }
                }
                // A second loop, so all shots of the layer hold their new place before the first
                // one is handed on.
                for (const auto& shot : layer.shots) show.apply_shot_change(shot, true);
                show.place_person_name_bands(item.target.layer, placed_by_hand(r), true);
                break;
            }
        }
    }
    for (const auto& t : titles) {
        auto& item = picture.items[t.item];
        const auto r = item.rect;
        // The item gets the same full-frame rect as its shot: x 0.2 and width 0.4 become x -0.1
        // and width 1, centre still 0.4. With width 1 the next commit does not shrink the font
        // again.
        item.rect = {r.x + r.w / 2 - 0.5f, r.y + r.h / 2 - 0.5f, 1, 1};
        const bool same_texture = item.texture && item.texture_scale && item.texture_scale->width == item.texture->width &&
                                  item.texture_scale->height == item.texture->height;
        // While the texture keeps its size the factors multiply: 0.5 and then 0.8 give 0.4. A
        // texture of another size starts over with the latest factor alone.
        if (same_texture) item.texture_scale->scale *= t.factor;
        else if (item.texture) item.texture_scale = TextureScale{t.factor, item.texture->width, item.texture->height};
        else item.texture_scale = TextureScale{t.factor, 0, 0};
    }
    show.edit_snapshot.reset();
    show.edit_snapshot_of.reset();
    if (overlay) {
        // The key is taken after the title rects changed, so the next frame compares against what
        // was really committed.
        picture.items_key = pip_items_key(picture.items);
        picture.pressed_in_editor = false;
        desk.picture = std::move(picture);
    }
}

}  // namespace app
