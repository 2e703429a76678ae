/*
 * Turns shots into editable boxes and writes the edited boxes back. build_picture_items gathers
 * the boxes into a PipPicture, pip_upkeep adds picture sizes as they become known, and
 * pip_overlay_rules runs while the pointer works on them, handing over to commit_pip_picture on
 * release. Edits are found by comparing text keys from pip_items_key, so the stored key has to be
 * renewed after each change that is not a user's drag. Shots are edited as copies and go back
 * through the ShowModel: first update_shot, then apply_shot_change.
 */
#include "app/ui/pip_editor.h"
#include "app/show/edited_copies.h"

#include "app/show/group_building.h"
#include "app/show/row_queries.h"
#include "app/show/group_staging.h"
#include "base/saturating.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

using namespace std::chrono_literals;

namespace app {
namespace {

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

// Plain "{}" prints a float with as many digits as it needs to read back the same, so the
// slightest crop change gives another key, while pip_items_key rounds the rect.
std::string crop_text(const show::CropFraction& c) {
    return fmt::format("CropFraction {{ left: {}, right: {}, top: {}, bottom: {} }}", c.left, c.right, c.top, c.bottom);
}

std::string fit_text(const show::MaskFit& f) {
    return fmt::format("MaskFit {{ size: {}, x: {}, y: {}, corner: {}, rotation: {}, stroke: {}, stroke_color: ({}, {}, {}) }}",
                       f.size, f.x, f.y, f.corner, f.rotation, f.stroke, f.stroke_color[0], f.stroke_color[1],
                       f.stroke_color[2]);
}

show::Placement placed_by_hand(const show::NormRect& r) { return show::Placement::Custom{r.x, r.y, r.w, r.h}; }

// The item's look into the shot: opacity, the crop in source pixels when the size is known,
// and the mask when the box takes one.
void write_look(const PictureItem& item, Shot& shot) {
    shot.opacity = item.opacity;
    // Without a known size the fractions cannot be turned into pixels, so the shot keeps the crop
    // it already has instead of losing it.
    if (item.source_size) {
        shot.crop = item.crop.to_pixels(item.source_size->first, item.source_size->second);
        shot.crop_selection = shot.crop;
    }
    if (item.can_mask) {
        shot.mask = item.mask_shape;
        shot.mask_fit = item.mask_fit;
    }
}

// True when the box must not be written into the shot's placement: the shot was not placed by hand
// (item_for locks it), the item is a name band, or the shot itself is the band of someone. Writing
// it anyway would turn such a placement into Custom.
bool keeps_own_place(const PictureItem& item, const Shot& shot) {
    return item.place_locked || item.keeps_placement || shot.band_of.has_value();
}

// Null for a draft or whole-layer target, and for indices past the end, since an item keeps the
// row and index it was built with while the show can change. The pointer leads into the show's own
// vectors, so callers copy the shot before they update the show.
const Shot* target_shot(const ShowModel& show, const ItemTarget& target) {
    if (target.tag != ItemTarget::Tag::OneShot || target.layer >= show.layers.size()) return nullptr;
    const auto& shots = show.layers[target.layer].shots;
    return target.shot < shots.size() ? &shots[target.shot] : nullptr;
}

using show::SourceType;

bool overlays_row(const Layer& layer) { return layer.group && *layer.group == "Overlays"; }
bool plain_picture_row(const Layer& layer) { return !layer.role && !layer.group; }
bool person_row(const Layer& layer) { return layer.role.has_value(); }
bool custom_placed(const Shot& shot) { return std::holds_alternative<show::Placement::Custom>(shot.placement.value); }
bool full_screen(const Shot& shot) { return std::holds_alternative<show::Placement::Fullscreen>(shot.placement.value); }
bool words_kind(SourceType kind) {
    return kind == SourceType::Title || kind == SourceType::ScrollText || kind == SourceType::LowerThird;
}
bool graphic_kind(SourceType kind) {
    return kind == SourceType::Audio || kind == SourceType::Title || kind == SourceType::LowerThird;
}

// The preview's list of rows can be shorter than the layers; a row past its end counts as not
// staged.
bool staged_in_preview(const ShowModel& show, std::size_t row, const Shot& shot) {
    return row < show.preview().rows.size() && show.preview().rows[row] == shot.id;
}

// The shots a layout group's parts name, their name bands among them.
std::set<ShotId> group_shots(const ShowModel& show, const std::optional<ShotId>& group_id) {
    // Stays empty when no group is given or its id is no longer found, so a lookup in it then
    // simply fails.
    std::set<ShotId> shots;
    const LayoutGroup* group = group_id ? show.group_by_id(*group_id) : nullptr;
    if (!group) return shots;
    for (const auto& part : group->parts) {
        if (part.shot) shots.insert(*part.shot);
        if (part.banner) shots.insert(*part.banner);
    }
    for (const auto& pick : layout_group_picks(show, *group))
        if (pick.shot) shots.insert(*pick.shot);
    return shots;
}

PictureItem item_for(const Shot& shot, ItemTarget target, std::string label, const ShowModel& show, float w, float h) {
    ItemSource source;
    source.kind = shot.source_type;
    if (shot.source_type == SourceType::Image || shot.source_type == SourceType::SlideShow ||
        shot.source_type == SourceType::LowerThird)
        source.image_path = shot.source_ref;
    // False just for an image or slide show whose fill mode is something other than None; every
    // other source kind gets true.
    source.fills = !((shot.source_type == SourceType::Image || shot.source_type == SourceType::SlideShow) &&
                     !std::holds_alternative<show::FillMode::None>(shot.fill_mode.value));
    ItemLook look;
    look.opacity = shot.opacity;
    look.crop = shot.crop;
    look.shot_id = shot.id;
    if (auto found = show.known_source_sizes().find(shot.id); found != show.known_source_sizes().end())
        look.source_size = found->second;
    auto item = PictureItem::make(std::nullopt, target, std::move(label), shot.placement, w, h, source, look);
    // A placement that is not Custom is locked, so committing changes the look of the shot but
    // leaves its placement alone. Callers may lift this afterwards, as is done for the draft.
    item.place_locked = !custom_placed(shot);
    item.mask_shape = shot.mask;
    item.mask_fit = shot.mask_fit;
    return item;
}

PictureItem item_for(const Shot& shot, std::size_t row, std::size_t index, const ShowModel& show, float w, float h) {
    return item_for(shot, {ItemTarget::Tag::OneShot, row, index}, shot.name, show, w, h);
}

// The 0.001 slack absorbs float rounding, and a box reaching beyond the canvas passes too: x =
// -0.2 with w = 1.4 ends at 1.2, which is past 0.999.
bool covers_canvas(const show::NormRect& r) {
    return r.x <= 0.001f && r.y <= 0.001f && r.x + r.w >= 0.999f && r.y + r.h >= 0.999f;
}

}  // namespace

// Rounding keeps tiny float noise from looking like an edit: x = 0.50001 and x = 0.50002 both
// print as 0.5000. Items are joined in order, so adding, removing or reordering boxes changes the
// key as well.
std::string pip_items_key(const std::vector<PictureItem>& items) {
    std::string key;
    for (const auto& item : items)
        key += fmt::format("{:.4f},{:.4f},{:.4f},{:.4f},{:.3f},{},{},{};", item.rect.x, item.rect.y, item.rect.w,
                           item.rect.h, item.opacity, crop_text(item.crop), mask_text(item.mask_shape),
                           fit_text(item.mask_fit));
    return key;
}

// A slide show gives none here even though item_for hands its source_ref on as an image path.
std::optional<std::string> shot_image_file(const Shot& shot) {
    if (shot.source_ref.empty()) return std::nullopt;
    if (shot.source_type == SourceType::Image && shot.image_mode != show::ImageMode::SolidColor) return shot.source_ref;
    if (shot.source_type == SourceType::LowerThird) return shot.source_ref;
    return std::nullopt;
}

PictureKey picture_key(const ShowModel& show, const std::optional<ShotId>& shot_id, const std::optional<std::string>& image) {
    PictureKey key;
    const Shot* shot = shot_id ? show.shot_by_id(*shot_id) : nullptr;
    // A shot still being drafted is not found by shot_by_id, so its id is compared with the
    // draft's before giving up.
    if (!shot && show.shot_draft() && shot_id && show.shot_draft()->shot.id == *shot_id) shot = &show.shot_draft()->shot;
    if (shot) {
        key.image_path = shot_image_file(*shot);
        if (!shot->input_name.empty()) key.input = shot->input_name;
    } else if (image && !image->empty()) {
        // The caller's image counts only when no shot was found; a found shot without a file does
        // not fall back to it.
        key.image_path = image;
    }
    return key;
}

PictureOpen picture_open_for(const ShowModel& show, const GroupStagingState& groups,
                             std::optional<std::pair<std::size_t, std::size_t>> shot, bool plain_build, float canvas_w,
                             float canvas_h) {
    PictureOpen open;
    open.shot = shot;
    open.group = show.pinned_group();
    // A pinned group wins outright. The focused one is looked up only when nothing is pinned and
    // no plain shot is selected, so a plain shot opens without a group around it.
    if (!open.group && !plain_shot_selected(show)) open.group = focused_layout_group(show, groups);
    open.plain_build = plain_build;
    if (canvas_w > 0 && canvas_h > 0) open.canvas_w = canvas_w, open.canvas_h = canvas_h;
    return open;
}

std::optional<PipPicture> build_picture_items(ShowModel& show, const PictureOpen& open) {
    // Both sides must be positive; if either is not, width and height fall back together to 1920 x
    // 1080, so the aspect ratio is never mixed from two sources.
    const float cw = open.canvas_w > 0 && open.canvas_h > 0 ? open.canvas_w : 1920.0f;
    const float ch = open.canvas_w > 0 && open.canvas_h > 0 ? open.canvas_h : 1080.0f;

    // 1. The crop handles need real sizes: each shot OBS holds is asked once (an unknown answer
    // is not asked again every time the picture opens).
    if (show.obs().is_connected())
        for (const auto& layer : show.layers)
            for (const auto& shot : layer.shots)
                if (shot.item_a && show.ask_source_size_once(shot.id)) show.obs().set_item_transforms(shot.id, *shot.item_a);

    // Null when nothing is to be opened or the row or index no longer exists. Later steps compare
    // shot addresses with this pointer, so show.layers must not be changed while the picture is
    // being built.
    const auto open_shot = [&]() -> const Shot* {
        if (!open.shot || open.shot->first >= show.layers.size()) return nullptr;
        const auto& shots = show.layers[open.shot->first].shots;
        return open.shot->second < shots.size() ? &shots[open.shot->second] : nullptr;
    }();
    const LayoutGroup* group = open.group ? show.group_by_id(*open.group) : nullptr;
    const auto in_group = group_shots(show, open.group);

    PipPicture picture;
    picture.canvas_w = cw;
    picture.canvas_h = ch;
    // Bands are held back here and appended after all the other boxes of the rows.
    std::vector<PictureItem> bands;
    std::map<std::size_t, std::size_t> person_items;  // person row → its item

    // 5. Free boxes of the plain picture rows.
    for (std::size_t r = 0; r < show.layers.size(); ++r) {
        const auto& layer = show.layers[r];
        if (!plain_picture_row(layer)) continue;
        for (std::size_t i = 0; i < layer.shots.size(); ++i) {
            const Shot& shot = layer.shots[i];
            if (!custom_placed(shot) || shot.band_of) continue;
            // The shot to open gets its box even when it is neither in the group nor staged. For
            // the others an open group decides alone, and Preview is asked only without one.
            const bool counts = &shot == open_shot || (group ? in_group.contains(shot.id) : staged_in_preview(show, r, shot));
            if (counts) picture.items.push_back(item_for(shot, r, i, show, cw, ch));
        }
    }
    // 6. Person rows, and their name bands.
    if (!group || !group->preset.empty())
        for (std::size_t r = 0; r < show.layers.size(); ++r) {
            const auto& layer = show.layers[r];
            if (!person_row(layer) || overlays_row(layer) || layer.shots.empty()) continue;
            // A person row gives at most one box of its own: the shot the pinned group's part
            // names, or the row's first shot when there is none or the index is too high. The
            // empty row was skipped above, so index 0 exists.
            std::size_t index = show.group_part_shot_index(show.pinned_group(), r).value_or(0);
            if (index >= layer.shots.size()) index = 0;
            const Shot& shot = layer.shots[index];
            if (group)
                if (auto band = group_staged_shot_for_layer(show, group->id, r))
                    if (auto found = show.find_shot(band->second); found && found->first == band->first) {
                        const Shot& band_shot = show.layers[found->first].shots[found->second];
                        auto item = item_for(band_shot, {ItemTarget::Tag::OneShot, found->first, found->second},
                                             layer.name.value_or("") + " name", show, cw, ch);
                        // Marks the item as a name band: its placement is not written back, it
                        // takes no mask, it is not picked as the selected box, and commit stores
                        // its band_rect instead.
                        item.keeps_placement = true;
                        bands.push_back(std::move(item));
                    }
            if (custom_placed(shot)) {
                person_items[r] = picture.items.size();
                picture.items.push_back(
                    item_for(shot, {ItemTarget::Tag::OneShot, r, index}, layer.name.value_or(shot.name), show, cw, ch));
            }
        }
    // 7. The shot to open, when no box shows it: a shot placed by hand on a row of neither kind
    // above (a layout group's row, where a size click leaves it) gets its own too, or it could
    // never be cropped. Its box is its own place then, not the frame.
    std::optional<std::size_t> own_item;
    const auto shows_open = [&](const PictureItem& item) { return open_shot && item.shot_id == open_shot->id; };
    const bool open_shown = std::any_of(picture.items.begin(), picture.items.end(), shows_open) ||
                            std::any_of(bands.begin(), bands.end(), shows_open);
    if (open_shot && !open_shown && open_shot->source_type != SourceType::Audio) {
        own_item = picture.items.size();
        auto item = item_for(*open_shot, open.shot->first, open.shot->second, show, cw, ch);
        const bool corner = std::holds_alternative<show::Placement::Corner>(open_shot->placement.value);
        // A shot placed by hand never fills the frame here. Otherwise it does, except a corner
        // placement in plain Build; a title, scroll text or lower third fills it even from a
        // corner.
        item.fills_frame = !custom_placed(*open_shot) && (!(open.plain_build && corner) || words_kind(open_shot->source_type));
        picture.items.push_back(std::move(item));
    }
    // 8. Name bands last.
    for (auto& band : bands) picture.items.push_back(std::move(band));
    // 9. A box that covers the whole canvas is the frame itself in plain Build: not placed by
    // hand, not cropped.
    if (open.plain_build)
        for (auto& item : picture.items) {
            const Shot* shot = item.shot_id ? show.shot_by_id(*item.shot_id) : nullptr;
            // Titles are exempt because commit_pip_picture stores a resized title as a frame-sized
            // box: one centred on the canvas becomes {0, 0, 1, 1} and would otherwise be taken for
            // the frame.
            const bool title = shot && shot->source_type == SourceType::Title;
            if (!title && !item.keeps_placement && covers_canvas(item.rect)) item.fills_frame = true;
        }
    // 10. Name bands follow their person; masks for the kinds that take one.
    for (auto& item : picture.items) {
        const Shot* shot = item.shot_id ? show.shot_by_id(*item.shot_id) : nullptr;
        if (!shot) continue;
        if (shot->band_of && !shot->backing) {
            item.follows_person = shot->band_of;
            // A band without a stored area gets the full width of the bottom 22 %: from y = 0.78
            // down to 1, which is about 842 to 1080 on a canvas 1080 high.
            const auto q = shot->banner_band.value_or(show::Quad{0, 0.78f, 1, 0.22f});
            item.band_rect = {q[0], q[1], q[2], q[3]};
        }
        item.can_mask = !item.keeps_placement && show::takes_mask(shot->source_type, shot->image_mode);
    }
    // 11. The selected item.
    std::optional<std::size_t> selected = own_item;
    if (!selected && open_shot) {
        const auto r = open.shot->first;
        const bool person = person_row(show.layers[r]);
        for (std::size_t n = 0; n < picture.items.size() && !selected; ++n) {
            const auto& t = picture.items[n].target;
            // On a person row any index matches, because the row's one box may show another shot
            // than the open one. Name bands are passed over, since they can sit on the same row.
            if (t.layer == r && (person || t.shot == open.shot->second) && !picture.items[n].keeps_placement) selected = n;
        }
    }
    if (!selected) {
        // With no matching box and no draft there is nothing to select, and the boxes gathered so
        // far are dropped.
        if (!show.shot_draft()) return std::nullopt;
        const Shot& draft = show.shot_draft()->shot;
        selected = picture.items.size();
        picture.items.push_back(item_for(draft, {ItemTarget::Tag::Draft, show.shot_draft()->row, 0},
                                         draft.name.empty() ? "New Shot" : draft.name, show, cw, ch));
        // item_for locks any placement that is not Custom, but the draft's box must be movable
        // whatever it starts from; its commit writes the place without asking for the lock.
        picture.items.back().place_locked = false;
    }
    picture.selected = *selected;

    // 12. The backdrop: the topmost full-screen picture of the cue, from the last row down.
    auto counts = [&](std::size_t r, const Shot& shot) {
        return &shot == open_shot || (group ? in_group.contains(shot.id) : staged_in_preview(show, r, shot));
    };
    auto has_picture = [&](const Shot& shot) {
        return shot_image_file(shot).has_value() || show.input_stills().find(shot.input_name) != nullptr;
    };
    // r is unsigned, so it is tested before it is lowered: with 3 rows the body sees 2, 1, 0, and
    // with none it does not run.
    for (std::size_t r = show.layers.size(); r-- > 0 && !picture.backdrop;) {
        const auto& layer = show.layers[r];
        if (overlays_row(layer)) continue;
        for (const auto& shot : layer.shots) {
            if (!full_screen(shot) || words_kind(shot.source_type) || !counts(r, shot)) continue;
            // This shot already has a box of its own in the items, so as a backdrop it would show
            // twice.
            if (own_item && &shot == open_shot) continue;
            if (!has_picture(shot)) break;  // the search goes on a row further down
            BackdropPicture backdrop;
            backdrop.shot_id = shot.id;
            backdrop.own_size = graphic_kind(shot.source_type);
            picture.backdrop = backdrop;
            break;
        }
    }
    // 13. Full-screen words drawn over it.
    const std::optional<ShotId> open_id = open_shot ? std::optional(open_shot->id) : std::nullopt;
    const auto words_over = [](std::size_t, const Shot& shot) {
        BackdropPicture overlay;
        overlay.shot_id = shot.id;
        overlay.own_size = true;
        return std::optional(overlay);
    };
    // Rows are walked upwards here, the reverse of the backdrop search, so words of later rows end
    // up later in the list.
    for (std::size_t r = 0; r < show.layers.size(); ++r) {
        const auto& layer = show.layers[r];
        if (overlays_row(layer)) continue;
        for (const auto& shot : layer.shots) {
            if (own_item && &shot == open_shot) continue;
            if (auto overlay = rows::full_screen_text_picture(r, shot, open_id, group ? &in_group : nullptr, show.preview(),
                                                              words_over))
                picture.layer_pictures.push_back(*overlay);
        }
    }
    // Fitting can change a box, so it runs before the key is taken; otherwise the next comparison
    // would see the fit as a change.
    pip_upkeep(picture, show);
    picture.items_key = pip_items_key(picture.items);
    return picture;
}

std::optional<PipPicture> build_picture_items(ShowModel& show, float canvas_w, float canvas_h, std::size_t row,
                                              std::size_t index) {
    PictureOpen open;
    open.shot = std::pair{row, index};
    if (!plain_shot_selected(show)) open.group = show.selected_group();
    open.canvas_w = canvas_w;
    open.canvas_h = canvas_h;
    // Unlike the form above, which can open on the draft, a row or index out of range gives no
    // picture at all.
    if (row >= show.layers.size() || index >= show.layers[row].shots.size()) return std::nullopt;
    return build_picture_items(show, open);
}

void apply_multi_requests(PipDesk& desk, const ShowModel& show, const BoxEditorRequests& requests) {
    // Clearing goes first, so a request that asks for both leaves just the toggled shot in the
    // selection.
    if (requests.clear) desk.multi.clear();
    if (!requests.toggle) return;
    if (show.selection().is_shot() && show.shot_id_at(show.selection().row, show.selection().shot) == requests.toggle) return;
    auto found = std::find(desk.multi.begin(), desk.multi.end(), *requests.toggle);
    if (found != desk.multi.end()) desk.multi.erase(found);
    else desk.multi.push_back(*requests.toggle);
}

void pip_upkeep(PipPicture& picture, const ShowModel& show) {
    for (auto& item : picture.items) {
        if (!item.source_size && item.shot_id)
            if (auto found = show.known_source_sizes().find(*item.shot_id); found != show.known_source_sizes().end()) {
                const auto [w, h] = found->second;
                // A size with a zero or negative side counts as still unknown, and the item is
                // looked at again on the next call.
                if (w > 0 && h > 0) {
                    item.source_size = found->second;
                    if (auto crop = show::CropFraction::from_pixels(item.pixel_crop, w, h)) item.crop = *crop;
                }
            }
        // Fitted once its picture's size is known (an item that shows an image waits for it).
        if (!item.fitted && item.source_size && (!item.image_path || item.texture)) {
            // A locked box keeps its place and is merely marked as fitted. The mark makes this
            // happen once, so a box the user has resized since is not pulled back to its picture's
            // shape.
            if (!item.place_locked) fit_box_to_picture(item, picture.canvas_w, picture.canvas_h);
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
        if (const Shot* found = target_shot(show, selected->target)) {
            // The show is updated on a copy each time this block runs, but the change is handed on
            // only if the geometry key differs. Only a real push restarts the 100 ms, so after a
            // pause the first movement goes out at once; after a push at 0 ms the next can follow
            // from 100 ms on.
            Shot edited = *found;
            Shot* shot = &edited;
            const auto before = shot->geometry_key();
            if (!keeps_own_place(*selected, *shot)) shot->placement = placed_by_hand(selected->rect);
            write_look(*selected, *shot);
            show.update_shot(selected->target.layer, selected->target.shot, edited);
            if (shot->geometry_key() != before) {
                show.apply_shot_change(*shot, true);
                desk.last_live_push = now;
            }
        }
    // Comes after the live push, which needs pressed_in_editor, so a fresh press does not push in
    // its own frame. The selected box's key is kept to tell a drag of it from changes made
    // elsewhere.
    if (pointer.pressed_inside) {
        picture.pressed_in_editor = true;
        picture.key_at_press = selected ? pip_items_key({*selected}) : std::string();
    }
    // Everything below concerns the pointer being up; while it is down no commit happens.
    if (pointer.down) return false;
    const auto key = pip_items_key(picture.items);
    if (key == picture.items_key) {
        picture.pressed_in_editor = false;
        return false;
    }
    if (picture.pressed_in_editor && selected && pip_items_key({*selected}) != picture.key_at_press) {
        // The commit moves the picture out of the desk and back in, so `picture` and `selected` no
        // longer refer to anything valid afterwards; return without touching them.
        commit_pip_picture(desk, show, true);
        return true;
    }
    // Boxes changed without a drag of the selected one, for instance when pip_upkeep fitted a box
    // to a size that arrived late. The new state becomes the baseline and nothing is written to
    // the shots.
    picture.items_key = key;
    picture.pressed_in_editor = false;
    return false;
}

void commit_pip_picture(PipDesk& desk, ShowModel& show, bool overlay) {
    if (!desk.picture) return;
    // The desk has no picture while the shots are written; only the overlay case puts it back at
    // the end.
    PipPicture picture = std::move(*desk.picture);
    desk.picture.reset();
    for (const auto& item : picture.items)
        if (item.keeps_placement && item.band_rect_changed && item.shot_id)
            edit_shot_copy(show, *item.shot_id, [&](Shot& band) {
                band.banner_band = show::Quad{item.band_rect.x, item.band_rect.y, item.band_rect.w, item.band_rect.h};
            });

    struct QueuedTitle {
        std::size_t item;
        float factor;
    };
    // Collected during the loop and worked off after it, because the boxes on screen are reset
    // only once every shot has been written.
    std::vector<QueuedTitle> titles;
    for (std::size_t n = 0; n < picture.items.size(); ++n) {
        const auto& item = picture.items[n];
        const auto& r = item.rect;
        switch (item.target.tag) {
            case ItemTarget::Tag::OneShot: {
                const Shot* found = target_shot(show, item.target);
                if (!found) break;
                Shot edited = *found;
                Shot* shot = &edited;
                if (!keeps_own_place(item, *shot)) shot->placement = placed_by_hand(r);
                if (item.own_size && !item.place_locked && shot->source_type == show::SourceType::Title) {
                    // The box's width acts as a scale for the font. With size 96, w = 0.5 gives 48
                    // and a factor of 0.5; w = 0.05 gives 4.8, which is raised to 8, so the factor
                    // is 8 / 96. From 0.999 upwards the font stays as it is.
                    const float w = std::clamp(r.w, 0.01f, 1.0f);
                    if (w < 0.999f) {
                        // At least 1, so the division for the factor below cannot be by zero.
                        const auto f = std::max<std::uint32_t>(shot->title_style.font_size, 1);
                        const auto size = saturating::round_clamped<std::uint32_t>(w * static_cast<float>(f), 8, 400);
                        shot->title_style.font_size = size;
                        titles.push_back({n, static_cast<float>(size) / static_cast<float>(f)});
                    }
                    // A frame-sized box centred where the box's centre was.
                    shot->placement = show::Placement::Custom{r.x + r.w / 2 - 0.5f, r.y + r.h / 2 - 0.5f, 1, 1};
                }
                write_look(item, *shot);
                show.update_shot(item.target.layer, item.target.shot, edited);
                show.apply_shot_change(*shot, true);
                break;
            }
            case ItemTarget::Tag::Draft: {
                // The draft takes the box, crop and opacity through its own copy; no
                // apply_shot_change follows, as it is not yet a shot on a row.
                edit_draft_copy(show, [&](ShotDraft& copy) {
                    auto& draft = copy.shot;
                    draft.placement = placed_by_hand(r);
                    if (item.source_size) {
                        draft.crop = item.crop.to_pixels(item.source_size->first, item.source_size->second);
                        draft.crop_selection = draft.crop;
                    }
                    draft.opacity = item.opacity;
                });
                break;
            }
            case ItemTarget::Tag::WholeLayer: {
                if (item.target.layer >= show.layers.size()) break;
                Layer layer = show.layers[item.target.layer];
                layer.default_placement = placed_by_hand(r);
                // Every shot of the row gets the same box, whatever its own placement was, but the
                // mask goes only to the shot the item stands for.
                for (auto& shot : layer.shots) {
                    shot.placement = placed_by_hand(r);
                    if (item.can_mask && item.shot_id == shot.id) {
                        shot.mask = item.mask_shape;
                        shot.mask_fit = item.mask_fit;
                    }
                }
                show.update_layer(item.target.layer, layer);
                // Shots are handed on after the whole layer is stored, so the model already holds
                // the new places when each change is applied.
                for (const auto& shot : layer.shots) show.apply_shot_change(shot, true);
                show.place_person_name_bands(item.target.layer, placed_by_hand(r), true);
                break;
            }
        }
    }
    for (const auto& t : titles) {
        auto& item = picture.items[t.item];
        const auto r = item.rect;
        // The box grows back to frame size around the same centre, matching the placement stored
        // above: x = 0.1, w = 0.5 has its centre at 0.35 and becomes x = -0.15. Left narrow, it
        // would shrink the font again at the next commit.
        item.rect = {r.x + r.w / 2 - 0.5f, r.y + r.h / 2 - 0.5f, 1, 1};
        const bool same_texture = item.texture && item.texture_scale && item.texture_scale->width == item.texture->width &&
                                  item.texture_scale->height == item.texture->height;
        // While the texture keeps its size the factors add up by multiplication: 0.5 and then 0.8
        // show it at 0.4. A texture of another size starts over with the latest factor alone.
        if (same_texture) item.texture_scale->scale *= t.factor;
        else if (item.texture) item.texture_scale = TextureScale{t.factor, item.texture->width, item.texture->height};
        else item.texture_scale = TextureScale{t.factor, 0, 0};
    }
    show.drop_edit_snapshot();
    if (overlay) {
        // Taken after the title boxes were reset, so the next frame finds the key unchanged and
        // does not commit a second time.
        picture.items_key = pip_items_key(picture.items);
        picture.pressed_in_editor = false;
        desk.picture = std::move(picture);
    }
}

}  // namespace app
