// The live stage: each guest on air with the host through four shots on the "Live guests"
// layer's part layers (full picture, PiP, lower third, name band) held by one layout group per
// guest, and the pass that keeps every stage shot in step with the stage look and the canvas.
// Building twice finds what the first build made and changes only what differs.
#include "app/guests/guest_desk.h"
#include "app/controllers.h"
#include "app/desk_context.h"
#include "app/show/edited_copies.h"
#include "app/guests/pip_chooser.h"
#include "app/show/show_model.h"
#include "app/desk_hooks/staging_port.h"
#include "app/ui/widgets.h"

#include "base/unicode_text.h"
#include "graphics/banner.h"
#include "graphics/shape_png.h"
#include "guests/stage.h"

#include <fmt/format.h>
#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <set>

namespace {

// The negated tests also catch NaN. One bad side replaces the whole canvas with the default one,
// so a width and height from different sources are never mixed.
app::Canvas stage_canvas(app::Canvas canvas) {
    if (!(canvas.width > 0) || !(canvas.height > 0)) return {};
    return canvas;
}

// The rect is in fractions of the canvas and passes through unchanged; pixels are worked out only
// where a band picture is drawn.
show::Placement custom_placement_of(const show::NormRect& r) { return show::Placement{show::Placement::Custom{r.x, r.y, r.w, r.h}}; }

// Clamps to at least one pixel, so a sliver such as 0.0004 of 1080 (0.43, rounded to 0) still
// gives 1. NaN fails the first test and also gives 1; the upper test keeps the cast in range.
std::uint32_t band_pixels(double v) {
    const double rounded = std::round(v);
    if (!(rounded >= 1)) return 1;
    if (rounded > std::numeric_limits<std::uint32_t>::max()) return std::numeric_limits<std::uint32_t>::max();
    return static_cast<std::uint32_t>(rounded);
}

// Lets the pass skip shots whose mask already matches, so an unchanged look causes no update.
bool mask_look_differs(const app::Shot& shot, show::MaskShape mask, const show::MaskFit& fit) {
    return shot.mask != mask || !(shot.mask_fit == fit);
}

}  // namespace

// Returns an index into the layers, not a row number. The layer is found by its name among the
// plain layers, so renaming it makes the next call add a new one.
std::size_t app::GuestDesk::live_guests_layer() {
    auto& show = show_;
    for (std::size_t i = 0; i < show.layers.size(); ++i)
        if (show.layers[i].is_plain() && show.layers[i].name_text() == app::live_guests_row_name) return i;
    // Taken before the new layer is pushed, so the new layer's own row can't affect it. With rows
    // 0, 1 and 4 the new layer gets row 5.
    std::uint32_t highest = 0;
    for (const auto& layer : show.layers) highest = std::max(highest, layer.row);
    show.push_layer();
    app::edit_layer_copy(show, show.layers.size() - 1, [&](app::Layer& layer_copy) { layer_copy.name = std::string(app::live_guests_row_name); });
    app::edit_layer_copy(show, show.layers.size() - 1, [&](app::Layer& layer_copy) { layer_copy.row = highest + 1; });
    show.mark_changed();
    return show.layers.size() - 1;
}

// A host name of blanks only becomes "Host". A guest who is no longer listed gives an empty label,
// which callers pass on as the words of the band.
std::string app::GuestDesk::stage_label(const guests::StageKey& key) const {
    if (guests::is_host_key(key)) {
        const auto name = std::string(unicode_text::trim(settings().live_stage.host_name));
        return name.empty() ? "Host" : name;
    }
    const auto* guest = app::listed_guest(settings(), key.payload);
    return guest ? guest->label : std::string();
}

// The result is used as a shot's source_ref, so callers compare the two to tell whether a band is
// out of date. It is empty when no picture could be made.
std::string app::GuestDesk::name_band_image(const std::string& label, const show::NormRect& rect) {
    const auto canvas = stage_canvas(show().obs().canvas_size());
    const auto& stage = settings().live_stage;
    std::string picture = stage.graphic;
    if (picture.empty()) {
        const auto own = show().services().lower_third_picture_path();
        if (!own.empty()) picture = own.string();
    }
    const auto geometry = guests::stage_layout(stage, canvas.width, canvas.height);
    std::optional<banner::BandMask> cut;
    const auto& pip = geometry.pip;
    // Only the band that belongs to the PiP is cut to the PiP's mask; a lower third stays whole.
    // Exact equality works because callers take the rect from the same layout. The size tests
    // protect the divisions below.
    if (rect == geometry.pip_band && stage.pip_mask != show::MaskShape::None && pip.w > 0 && pip.h > 0) {
        const auto box_w = band_pixels(pip.w * canvas.width);
        const auto box_h = band_pixels(pip.h * canvas.height);
        // The band's rect as fractions of the PiP box. A PiP at y 0.7 with height 0.25 and a band
        // at y 0.9 with height 0.05 give an inside y of 0.8 and height of 0.2.
        const show::NormRect inside{(rect.x - pip.x) / pip.w, (rect.y - pip.y) / pip.h, rect.w / pip.w, rect.h / pip.h};
        const auto shape = stage.pip_mask;
        const auto fit = stage.pip_mask_fit;
        // A function can't be compared, so the text beside it spells out the band's rect, the fit,
        // the shape and the box size. A new value captured by the function must go into the text
        // too, or two different cuts would look the same.
        cut = banner::BandMask{
            fmt::format("{},{},{},{}|{},{},{},{},{},{},{},{},{}|{}|{}x{}", inside.x, inside.y, inside.w, inside.h,
                        fit.size, fit.x, fit.y, fit.corner, fit.rotation, fit.stroke, fit.stroke_color[0],
                        fit.stroke_color[1], fit.stroke_color[2], static_cast<int>(shape), box_w, box_h),
            [shape, fit, inside, box_w, box_h](std::uint32_t w, std::uint32_t h) {
                return mask::render_alpha(shape, inside, fit, w, h, static_cast<float>(box_w),
                                          static_cast<float>(box_h));
            }};
    }
    banner::Words words{label, stage.face, stage.bold, stage.italic, stage.color, stage.center, stage.words_size};
    auto made = banner::banner_png(stage.look, words, picture, band_pixels(rect.w * canvas.width),
                                   band_pixels(rect.h * canvas.height), cut);
    return made.value_or(std::string());
}

// Finds or makes the shots for the guest's four slots, gathers them in one off-air group and
// returns that group's id. Returns nothing, and changes nothing, when there is no room or the
// guest isn't listed.
std::optional<app::ShotId> app::GuestDesk::put_guest_on_stage(const std::string& stream_id) {
    if (!settings().vdo_ninja_room) return std::nullopt;
    const auto* listed = app::listed_guest(settings(), stream_id);
    if (!listed) return std::nullopt;
    const guests::Guest guest = *listed;
    const std::string link =
        vdo_ninja::solo_link(*settings().vdo_ninja_room, guest, settings().vdo_ninja_room_password);
    auto& show = show_;

    const std::size_t stage_row = live_guests_layer();
    // The row number, unlike the index, is what ties the part layers to this layer. Layers are
    // added until there are four, one for each slot.
    const std::uint32_t number = show.layers[stage_row].row;
    while (show.custom_part_layers(number).size() < 4) show.add_custom_part_layer(number);
    // Read after the loop so that it includes the layers just added; slot n uses entry n here and
    // in the group's parts below.
    const auto slot_layers = show.custom_part_layers(number);

    const auto& feed = settings().live_host_feed;
    const auto keys = guests::stage_keys(settings().live_stage, settings().live_host_pip,
                                         feed ? std::optional(feed->source_ref) : std::nullopt, stream_id);
    const auto canvas = stage_canvas(show.obs().canvas_size());
    const auto geometry = guests::stage_layout(settings().live_stage, canvas.width, canvas.height);

    std::array<std::optional<app::ShotId>, 4> slots;
    for (std::size_t slot = 0; slot < 4; ++slot) {
        // A slot without a key gets no shot and later no group part.
        if (!keys[slot]) continue;
        const auto& key = *keys[slot];
        const std::string key_text = guests::stage_key_text(key);
        const std::size_t row = slot_layers[slot];
        const auto rect = guests::stage_rect(geometry, key);
        const bool name_band = guests::is_band(key) || guests::is_lower_third(key);

        // Shots already made for this key, matched by the key's text. The search below runs from
        // the newest back and prefers one that is off air, so an on-air shot is reused only when
        // there is no other.
        std::vector<std::size_t> candidates;
        for (std::size_t i = 0; i < show.layers[row].shots.size(); ++i)
            if (show.layers[row].shots[i].stage_of == key_text) candidates.push_back(i);
        for (auto it = candidates.rbegin(); it != candidates.rend() && !slots[slot]; ++it) {
            const auto& shot = show.layers[row].shots[*it];
            if (!show.is_on_air(shot.id)) slots[slot] = shot.id;
        }
        if (!slots[slot] && !candidates.empty()) {
            const auto& on_air = show.layers[row].shots[candidates.back()];
            // A band on air is kept only while its picture is what a fresh one would be.
            if (!name_band || name_band_image(stage_label(key), *rect) == on_air.source_ref) slots[slot] = on_air.id;
        }
        // A reused shot keeps its old place and mask for now; the guest_name_banners call at the
        // end brings it up to date.
        if (slots[slot]) continue;

        app::Shot shot;
        if (guests::is_host_key(key) && !name_band) {
            // Without a host feed the host's picture slot stays empty, while the guest's slots are
            // still built.
            if (!feed) continue;
            shot = app::Shot::make(feed->display_name,
                                   feed->is_ndi ? show::SourceType::NdiSource : show::SourceType::Camera,
                                   feed->source_ref);
        } else if (!name_band) {
            shot = app::Shot::make(guest.label, show::SourceType::BrowserSource, link);
        } else {
            const std::string label = stage_label(key);
            shot = app::Shot::make(label + " name", show::SourceType::Image, name_band_image(label, *rect));
        }
        // The unique name is settled before the input names are refreshed, and both before the
        // shot is created in OBS.
        shot.name = show.unique_shot_name(shot.name);
        shot.refresh_input_names();
        shot.placement = rect ? custom_placement_of(*rect) : show::Placement{show::Placement::Fullscreen{}};
        shot.stage_of = key_text;
        shot.custom_order = static_cast<std::int32_t>(slot);
        shot.custom_stack = name_band ? show::CustomStack::InFrontOfTitles : show::CustomStack::InFrontOfPeople;
        // Must come before create_shot, so that the shot handed to OBS already carries the input
        // it shares with another shot of the same source.
        show.share_input_with_same_source(shot);
        show.obs().create_shot(show.shot_for_obs(shot), std::nullopt);
        // The id is kept before the shot is moved into the layer; after the move the local shot
        // must not be read.
        slots[slot] = shot.id;
        show.add_shot(row, std::move(shot));
        show.mark_changed();
    }

    // The guest's group: the first off-air group of the layer that holds only stage shots.
    std::optional<app::ShotId> chosen;
    // Collects the shots held by groups before anything is regrouped. note_released_shots needs
    // this earlier set, so it can't be gathered after the parts are replaced.
    const auto held_before = [&] {
        std::set<app::ShotId> held;
        for (const auto& g : show.layout_groups)
            for (const auto& p : g.parts)
                if (p.shot) held.insert(*p.shot);
        return held;
    }();
    for (const auto& id : app::live_guests_places(show, link)) {
        // A group on program is never reused, so building a guest again doesn't rearrange what
        // viewers see.
        if (staging_.layout_group_on_program(id)) continue;
        const auto* group = show.group_by_id(id);
        if (chosen || !group || !group->preset.empty()) continue;
        // Empty parts are accepted, and so is a group with no parts at all. A part whose shot
        // can't be found, or is not a stage shot, rules the group out, which leaves mixed groups
        // alone.
        const bool only_stage = std::all_of(group->parts.begin(), group->parts.end(), [&](const app::GroupPart& p) {
            if (!p.shot) return true;
            const auto* s = show.shot_by_id(*p.shot);
            return s && s->stage_of;
        });
        if (only_stage) chosen = id;
    }
    // Reached also when the guest's only group is on program: a second group is then made beside
    // it.
    if (!chosen) {
        app::LayoutGroup group;
        group.name = show.unique_group_name(guest.label);
        group.layer = stage_row;
        // Taken before the move, as the group is looked up again by this id.
        chosen = group.id;
        show.add_group(std::move(group));
        show.mark_changed();
    }

    const auto portrait = guests::portrait_stage(settings().live_stage, canvas.width, canvas.height);
    std::vector<app::GroupPart> parts;
    for (std::size_t slot = 0; slot < 4; ++slot) {
        if (!slots[slot]) continue;
        const auto part = show.layer_layout_part(slot_layers[slot]);
        if (!part) continue;
        app::GroupPart p;
        p.part = part->part;
        p.shot = slots[slot];
        // Only a canvas wider than high gets separate 9:16 places. Slot 0 gets none, and the rect
        // of the other slots is read without a check, so portrait_stage must supply one for their
        // keys.
        if (canvas.width > canvas.height && slot > 0) p.portrait = custom_placement_of(*guests::stage_rect(portrait, *keys[slot]));
        // Slots 2 and 3 are marked as in the portrait picture, slots 0 and 1 are not.
        p.in_portrait = slot >= 2;
        parts.push_back(std::move(p));
    }
    // Looked up after add_group, so the pointer can't date from before the list of groups grew.
    auto* group = show.group_by_id(*chosen);
    // Compares in order, since parts are built in slot order. A field newly set on a part above
    // must be compared here as well, or a change in it alone would not be stored.
    const auto same_parts = [](const std::vector<app::GroupPart>& a, const std::vector<app::GroupPart>& b) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (a[i].part.value != b[i].part.value || a[i].shot != b[i].shot || a[i].portrait != b[i].portrait ||
                a[i].in_portrait != b[i].in_portrait || a[i].placement != b[i].placement)
                return false;
        return true;
    };
    if (group && !same_parts(group->parts, parts)) {
        app::edit_group_copy(show, group->id, [&](app::LayoutGroup& edited) { edited.parts = std::move(parts); });
        show.mark_changed();
    }
    // Runs once the new parts are stored, so shots that dropped out of the group can be told from
    // those in held_before.
    show.services().note_released_shots(held_before);
    guest_name_banners();
    return chosen;
}

// Rebuilds guests who have an off-air group, then updates the remaining stage shots in place.
// Guests without any group are not put on the stage by this.
void app::GuestDesk::rebuild_guest_stages() {
    // The guests are chosen first and built afterwards, because building can add or edit the very
    // groups that decide the choice.
    std::vector<std::string> due;
    if (settings().vdo_ninja_room)
        for (const auto& guest : settings().vdo_ninja_guests) {
            auto link = app::guest_solo_link(settings(), guest.stream_id);
            if (!link) continue;
            auto groups = app::live_guests_places(show(), *link);
            if (std::any_of(groups.begin(), groups.end(),
                            [&](const app::ShotId& g) { return !staging_.layout_group_on_program(g); }))
                due.push_back(guest.stream_id);
        }
    // A guest may have one group off air and still be on program through another, so the guest's
    // own state is checked too. Such a guest keeps the present arrangement until a later rebuild.
    for (const auto& id : due)
        if (!guest_shot_state(id).on_program) put_guest_on_stage(id);
    // Needed even after the builds above, since the list may be empty and guests on program were
    // skipped.
    guest_name_banners();
}

void app::GuestDesk::set_live_host_pip(bool on) {
    // Choosing the current arrangement again must not trigger a rebuild. Otherwise the setting is
    // stored first, because the rebuild reads it to pick each slot's key.
    if (settings().live_host_pip == on) return;
    context_.set_live_host_pip(on);
    rebuild_guest_stages();
}

// Brings existing stage shots in step with the look and canvas without making or removing any. It
// first sets the 9:16 places, then decides one mask per input, then updates each shot. Only
// differences are written, so a second run with nothing changed leaves the show unmarked.
void app::GuestDesk::guest_name_banners() {
    auto& show = show_;
    const auto canvas = stage_canvas(show.obs().canvas_size());
    const auto& stage = settings().live_stage;

    // A. The group parts' places in the 9:16 picture.
    const bool landscape = canvas.width > canvas.height;
    const auto tall = guests::portrait_stage(stage, canvas.width, canvas.height);
    // An entry holding nothing means the part's 9:16 place must be cleared, as on a canvas that
    // isn't landscape. A missing entry means the shot isn't a stage shot and its part is left
    // alone.
    std::map<app::ShotId, std::optional<show::Placement>> portrait_of;
    for (const auto& row : show.layers)
        for (const auto& shot : row.shots)
            if (auto key = shot.stage_of ? guests::parse_stage_key(*shot.stage_of) : std::nullopt) {
                auto rect = guests::stage_rect(tall, *key);
                portrait_of[shot.id] = landscape && rect ? std::optional(custom_placement_of(*rect)) : std::nullopt;
            }
    for (std::size_t g = 0; g < show.layout_groups.size(); ++g)
        for (std::size_t p = 0; p < show.layout_groups[g].parts.size(); ++p)
            if (const auto& part = show.layout_groups[g].parts[p]; part.shot)
                if (auto it = portrait_of.find(*part.shot); it != portrait_of.end() && part.portrait != it->second) {
                    // The group is edited through its id and the part reached by index, so the
                    // reference taken in the condition is not used once the edit starts.
                    app::edit_group_copy(show, show.layout_groups[g].id,
                                         [&](app::LayoutGroup& group) { group.parts[p].portrait = it->second; });
                    show.mark_changed();
                }

    // B–C. The geometry, and the masks of the stage pictures staged anywhere, by input.
    const auto geometry = guests::stage_layout(stage, canvas.width, canvas.height);
    struct Look {
        show::MaskShape mask;
        show::MaskFit fit;
        bool on_program;
    };
    // Keyed by input, because several shots can share one input and it can show only one mask at a
    // time.
    std::map<std::string, Look> looks;
    struct Record {
        guests::StageKey key;
        std::size_t row, index;
        bool on_program;
    };
    std::vector<Record> records;
    for (std::size_t r = 0; r < show.layers.size(); ++r)
        for (std::size_t i = 0; i < show.layers[r].shots.size(); ++i) {
            const auto& shot = show.layers[r].shots[i];
            auto key = shot.stage_of ? guests::parse_stage_key(*shot.stage_of) : std::nullopt;
            if (!key) continue;
            const bool on_program = show.is_on_air(shot.id);
            const bool picture = guests::is_full_picture(*key) || guests::is_pip_picture(*key);
            // Pictures that are neither on program nor in preview don't get a say in the mask.
            if (picture && (on_program || show.is_in_preview(shot.id))) {
                Look look = guests::is_pip_picture(*key) ? Look{stage.pip_mask, stage.pip_mask_fit, on_program}
                                                         : Look{show::MaskShape::None, show::MaskFit{}, on_program};
                auto it = looks.find(shot.input_name);
                if (it == looks.end()) looks.emplace(shot.input_name, look);
                else if (!(it->second.on_program && !on_program)) it->second = look;
            }
            // Keeps indices rather than references, since the updates below may replace the shots.
            // Shots that aren't staged are recorded too, so their places stay current.
            records.push_back({*key, r, i, on_program});
        }

    // D. Each stage shot: its place, its band picture and its mask.
    std::set<std::string> masked;
    for (const auto& record : records) {
        if (record.row >= show.layers.size() || record.index >= show.layers[record.row].shots.size()) continue;
        const app::Shot& shot = show.layers[record.row].shots[record.index];
        const auto rect = guests::stage_rect(geometry, record.key);
        const show::Placement placement = rect ? custom_placement_of(*rect) : show::Placement{show::Placement::Fullscreen{}};
        std::optional<std::string> picture;
        // A band on program keeps its picture, so its words or look don't change in front of
        // viewers; it is redrawn by a later pass once off program.
        if ((guests::is_band(record.key) || guests::is_lower_third(record.key)) && !record.on_program) {
            auto made = name_band_image(stage_label(record.key), *rect);
            // An empty result means drawing failed, and the old picture is then kept rather than
            // lost.
            if (!made.empty() && made != shot.source_ref) picture = std::move(made);
        }
        std::optional<Look> mask;
        // Each input gets its mask at most once in a pass, through the first shot that differs;
        // later shots sharing the input can still be moved.
        if (auto it = looks.find(shot.input_name);
            it != looks.end() && mask_look_differs(shot, it->second.mask, it->second.fit) &&
            !masked.contains(shot.input_name))
            mask = it->second;
        const bool moved = !(placement == shot.placement);
        if (!moved && !picture && !mask) continue;

        app::Shot changed = shot;
        // The old place is saved before the update, because the on-air move needs both its start
        // and its end.
        const show::Placement held = shot.placement;
        changed.placement = placement;
        if (picture) changed.source_ref = *picture;
        if (mask) {
            changed.mask = mask->mask;
            changed.mask_fit = mask->fit;
            masked.insert(shot.input_name);
        }
        if (picture || mask) {
            // Off program, or with the place unchanged, everything can be applied at once.
            if (!record.on_program || !moved) {
                show.update_shot(changed);
                show.apply_shot_change(changed, true);
            } else {
                // On program with a new mask and a new place: the mask is applied with the old
                // place still set, then the move is pushed by itself. Applying the final shot
                // directly would mix the move into the mask change.
                app::Shot before = changed;
                before.placement = held;
                show.update_shot(changed);
                show.apply_shot_change(before, true);
                show.push_on_air_placement(changed, held);
            }
        } else {
            // Only the place differs, so the source and mask are not applied again.
            app::edit_shot_copy(show, shot.id, [&](app::Shot& live) { live.placement = placement; });
            show.push_on_air_placement(changed, held);
        }
        show.mark_changed();
    }
}

namespace app {

void draw_pip_arrangement_chooser(GuestDesk& guests) {
    // Read once for both buttons, so a click on the first can't change how the second is drawn or
    // handled in the same frame. Clicking the arrangement already in use does nothing.
    const bool host_pip = guests.settings().live_host_pip;
    if (ui::selectable("Guest PiP", std::nullopt, !host_pip,
                       "The host full screen, the guest in a corner with their name") &&
        host_pip)
        guests.set_live_host_pip(false);
    ImGui::SameLine();
    if (ui::selectable("Host PiP", std::nullopt, host_pip,
                       "The guest full screen with their name, the host in a corner") &&
        !host_pip)
        guests.set_live_host_pip(true);
}

}  // namespace app
