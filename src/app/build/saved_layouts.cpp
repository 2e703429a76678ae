/*
 * Turns layouts into groups of boxes on a row, and groups back into layouts kept in the settings.
 * apply_layout_choice resolves a built-in or saved layout and hands it to new_group_from_layout,
 * which makes a placeholder shot for each box, groups the shots, and stages the group once OBS has
 * made them. save_group_as_layout goes the other way, reading the same shot fields that were
 * written there (label, place, wanted kind, mask, stacking, name band), so the two must change
 * together. The settings can be absent, so each use of them tests the pointer first. Shots and
 * groups are followed by id, because their positions can move while the model is edited.
 */
#include "app/build/saved_layouts.h"
#include "app/show/edited_copies.h"

#include "app/build/rows_list_rules.h"
#include "app/show/band_picture.h"
#include "app/show/box_content.h"
#include "base/unicode_text.h"
#include "settings/app_settings.h"

#include <fmt/format.h>

#include <algorithm>

namespace app {

namespace {

// The row a new group goes on: the one asked for (a new one past the end), else the first plain
// row that is not "Live guests", else a new one.
std::size_t row_for_group(ShowModel& model, std::optional<std::size_t> asked) {
    // An asked row is taken whatever it holds; new_group_from_layout refuses one with a role or a
    // tag. An index past the end makes one row, however far past it is: with 5 layers, both 5 and
    // 9 give the new row 5.
    if (asked && *asked < model.layers.size()) return *asked;
    if (!asked)
        for (std::size_t r = 0; r < model.layers.size(); ++r)
            if (model.layers[r].is_plain() && !is_live_guests_row(model.layers[r])) return r;
    model.push_layer();
    return model.layers.size() - 1;
}

// Whether a box in front covers the middle of box i, where its label would be hidden. Rects are x,
// y, width, height, and edges count as inside. For a full picture (0, 0, 1, 1) the centre is (0.5,
// 0.5): a later box (0.25, 0.25, 0.5, 0.5) covers it, one at (0.7, 0.7, 0.25, 0.25) doesn't. Boxes
// from count on aren't placed, so they aren't tested.
bool centre_inside_later_box(const layout_shot::LayoutChoice& layout, std::size_t i, std::size_t count) {
    const auto& r = layout.boxes[i].rect;
    const float cx = r[0] + r[2] / 2, cy = r[1] + r[3] / 2;
    for (std::size_t j = i + 1; j < count; ++j) {
        const auto& o = layout.boxes[j].rect;
        if (cx >= o[0] && cx <= o[0] + o[2] && cy >= o[1] && cy <= o[1] + o[3]) return true;
    }
    return false;
}

// The kind a box asks for; none leaves it open to any content. save_group_as_layout maps the kinds
// back to jobs, so a new job needs an entry in both places.
std::optional<show::SourceType> wanted_kind(settings::BoxJob job) {
    if (job == settings::BoxJob::Camera) return show::SourceType::Camera;
    if (job == settings::BoxJob::Guest) return show::SourceType::BrowserSource;
    return std::nullopt;
}

}  // namespace

// Null when the run keeps no settings; otherwise it points into the live settings and is not a
// copy.
const std::vector<show::LayoutTemplate>* BuildDesk::layout_templates() const {
    const auto* settings = hooks_->app_settings();
    return settings ? &settings->layout_templates : nullptr;
}

const layout_shot::BuiltInLayout* built_in_layout_at(std::size_t index) {
    const auto general = layout_shot::general_layouts();
    if (index < general.size()) return &general[index];
    const auto ttrpg = layout_shot::ttrpg_layouts();
    // One index runs through both lists, general layouts first: with 8 general ones, index 10 is
    // number 2 of the second list. The subtraction can't wrap, as a smaller index has already
    // returned.
    if (index - general.size() < ttrpg.size()) return &ttrpg[index - general.size()];
    return nullptr;
}

void BuildDesk::apply_layout_choice(LayoutSource source, std::size_t index, std::optional<std::size_t> row,
                                    std::optional<ShotId> group) {
    layout_shot::LayoutChoice choice;
    if (source == LayoutSource::Mine) {
        const auto* settings = app_settings();
        if (!settings || index >= settings->my_layouts.size()) return;
        choice = settings->my_layouts[index];
    } else {
        const auto* layout = built_in_layout_at(index);
        if (!layout) return;
        // Built-in layouts are arranged for the show's current PiP side; a saved layout is used
        // just as it was saved.
        const bool top = model_->guest_layout().pip_orientation == show::PipOrientation::Top;
        choice = layout_shot::layout_choice_for_preset(*layout, top);
    }
    // Naming a group is what asks for reuse. Whether it really is refilled depends on its parts
    // being empty; if not, a new group is made on the row.
    new_group_from_layout(choice, group.has_value(), group, row);
}

void BuildDesk::new_group_from_layout(const layout_shot::LayoutChoice& layout, bool reuse, std::optional<ShotId> group_id,
                                      std::optional<std::size_t> asked_row) {
    auto& model = *model_;
    // A group whose parts all hold nothing is refilled where it stands.
    const LayoutGroup* refill = nullptr;
    // A group with no parts at all passes too, since none_of is true for an empty list. That is
    // how a group from make_empty_group gets its boxes. One filled part is enough to leave the
    // group alone and make a new one.
    if (reuse && group_id)
        if (const auto* g = model.group_by_id(*group_id);
            g && std::none_of(g->parts.begin(), g->parts.end(), [](const GroupPart& p) { return p.shot.has_value(); }))
            refill = g;
    const std::size_t row = refill ? static_cast<std::size_t>(refill->layer) : row_for_group(model, asked_row);
    if (row >= model.layers.size()) return;
    if (model.layers[row].role || model.layers[row].group) return;
    // Part layers are found by this number, and 0 means the row has none yet, so it gets the
    // highest in use plus one: numbers 3, 0, 1 give the unnumbered row 4. This must come before
    // the number is read below.
    if (model.layers[row].row == 0) {
        std::uint32_t top = 0;
        for (const auto& l : model.layers) top = std::max(top, l.row);
        app::edit_layer_copy(model, row, [&](app::Layer& layer_copy) { layer_copy.row = top + 1; });
    }
    const auto number = model.layers[row].row;
    // Boxes past the group limit are dropped. There must then be at least as many part layers as
    // boxes, because the loop below puts one box on each.
    const std::size_t count = std::min(layout.boxes.size(), max_group_parts);
    while (model.custom_part_layers(number).size() < count) model.add_custom_part_layer(number);

    std::vector<GroupPart> parts;
    std::vector<std::pair<ShotId, std::optional<settings::SavedBand>>> named;
    std::size_t box = 0;
    for (auto part_row : model.custom_part_layers(number)) {
        if (box >= count) break;
        const auto played = model.layer_layout_part(part_row);
        // A layer that plays no part, or a name band, is passed over without using up a box, which
        // is why box is counted apart from the layers.
        if (!played || played->name_band) continue;
        const auto& b = layout.boxes[box];
        const bool label_shown = !centre_inside_later_box(layout, box, count);
        // Boxes open to any content get a unique name; camera and guest boxes keep the layout's
        // label as their name. All start as a picture showing the label, left blank where a later
        // box would cover it.
        Shot shot = Shot::make(b.job == settings::BoxJob::Any ? model.unique_shot_name(b.label) : b.label,
                               show::SourceType::Image,
                               band_picture(model, label_shown ? std::optional<std::string>(b.label) : std::nullopt,
                                            b.rect[2], b.rect[3]));
        shot.placement = show::Placement::Custom{b.rect[0], b.rect[1], b.rect[2], b.rect[3]};
        // Kept apart from the name, which may have been made unique or be changed later; saving
        // the group and layout_place_of_shot look for this label first.
        shot.box_label = b.label;
        shot.box_wants = wanted_kind(b.job);
        shot.mask = b.mask;
        shot.mask_fit = b.mask_fit;
        shot.custom_stack = b.stack;
        // A layout lists its boxes back to front: a later box (a PiP) stacks over an earlier one
        // (the main picture), which the rows' own priorities, newest lowest, would turn round.
        shot.custom_order = static_cast<std::int32_t>(box);
        shot.refresh_input_names();
        model.obs().create_shot(model.shot_for_obs(shot), std::nullopt);
        model.restage_once_created(shot.id);
        if (b.named) named.emplace_back(shot.id, b.band);
        GroupPart part;
        part.part = played->part;
        part.shot = shot.id;
        parts.push_back(part);
        // The shot is moved away here, so its id has to be copied into the part and the named
        // list, and OBS given it, before this.
        model.add_shot(part_row, std::move(shot));
        ++box;
    }
    const auto name = model.unique_group_name(layout.name);
    ShotId id;
    if (refill) {
        // Taken before the edit, after which the refill pointer isn't read again.
        id = refill->id;
        edit_group_copy(model, id, [&](LayoutGroup& group) {
            group.name = name;
            group.parts = std::move(parts);
            group.order.clear();
        });
    } else {
        LayoutGroup group;
        group.name = name;
        group.parts = std::move(parts);
        group.layer = row;
        id = group.id;
        model.add_group(std::move(group));
        // A refilled group isn't counted, as no new one was made.
        model.count_group_made();
    }
    model.ensure_custom_layers();
    model.mark_changed();
    model.pin_group(id);
    // Name bands for the named boxes; the selection stays what it was.
    const auto selection = model.selection();
    // Each shot is looked up again by id, since adding a band can add shots or layers and shift
    // the places of the others.
    for (const auto& [shot, band] : named)
        if (const auto at = find_shot(model.layers, shot)) {
            // Stays empty for a box that is named but has no saved band, so no saved look is
            // handed on.
            std::optional<BandLook> look;
            if (band) {
                look = BandLook{};
                look->band = band->place;
                look->picture = band->graphic;
                look->style = band->style;
                look->banner = band->banner;
            }
            add_part_with_shot(model, at->row, at->index, look);
        }
    model.restore_selection(selection);
    // Boxes OBS has not made yet would each refuse to stage: the group waits for them.
    const auto* made_group = model.group_by_id(id);
    // Parts without a shot, or whose shot is gone, don't hold the group back, and a group with no
    // parts counts as made and is staged at once.
    const bool all_made = made_group && std::all_of(made_group->parts.begin(), made_group->parts.end(), [&](const GroupPart& part) {
        const Shot* shot = part.shot ? model.shot_by_id(*part.shot) : nullptr;
        return !shot || shot->item_a.has_value();
    });
    if (all_made) {
        stage_layout_group(id);
    } else {
        model.stage_group_once_created(id);
        cue_holds_waiting_group(id);
    }
    // Parts follow the layout's back-to-front order, so the first is the rearmost box, usually the
    // main picture. The test for empty parts must come before front().
    if (const auto* made = model.group_by_id(id); made && !made->parts.empty())
        await_box_content(made->parts.front().shot);
    status(fmt::format("{}: choose what goes in each box, on its tile.", layout.name));
}

void BuildDesk::make_empty_group(std::size_t row) {
    auto& model = *model_;
    if (row >= model.layers.size()) return;
    // The same rule as for a row chosen automatically: a plain row that isn't "Live guests". It is
    // tested before anything is changed, so a refusal leaves the model as it was.
    if (!model.layers[row].is_plain() || is_live_guests_row(model.layers[row])) {
        status("An empty group goes on a plain picture row.");
        return;
    }
    if (model.layers[row].row == 0) {
        std::uint32_t top = 0;
        for (const auto& l : model.layers) top = std::max(top, l.row);
        app::edit_layer_copy(model, row, [&](app::Layer& layer_copy) { layer_copy.row = top + 1; });
    }
    LayoutGroup group;
    group.name = model.unique_group_name("Group");
    group.layer = row;
    // The id and name are copied out because the group is moved into the model before they are
    // used.
    const auto id = group.id;
    const auto name = group.name;
    model.add_group(std::move(group));
    model.count_group_made();
    model.ensure_custom_layers();
    model.mark_changed();
    model.pin_group(id);
    status(fmt::format("\"{}\": an empty group. + ADD in the Layout row puts its parts in.", name));
}

void BuildDesk::save_group_as_layout(const ShotId& group_id, const std::string& typed) {
    auto& model = *model_;
    const auto name = std::string(unicode_text::trim(typed));
    if (name.empty()) return;
    const auto* group = model.group_by_id(group_id);
    if (!group) return;
    const auto canvas = model.obs().canvas_size();
    std::vector<const Shot*> shots;
    for (const auto& part : group->parts) {
        if (!part.shot) continue;
        const auto at = find_shot(model.layers, *part.shot);
        if (!at) continue;
        const auto* shot = shot_at(model.layers, *at);
        // Name bands aren't boxes of their own; they are saved below with the shot they belong to.
        if (shot && !shot->band_of) shots.push_back(shot);
    }
    // Back to front, as new_group_from_layout expects: it numbers the boxes 0, 1, 2 in list order,
    // so the stacking comes back the same. Shots with equal order keep the order of their parts.
    std::stable_sort(shots.begin(), shots.end(),
                     [](const Shot* a, const Shot* b) { return a->custom_order < b->custom_order; });
    settings::SavedLayout layout{name, {}};
    for (const auto* s : shots) {
        settings::SavedBox box;
        box.label = s->box_label.value_or(s->name);
        const auto r = show::normalised_rect(s->placement, canvas.width, canvas.height);
        box.rect = {r.x, r.y, r.w, r.h};
        // What the box was made for decides first, even if it now holds something else. The
        // content is looked at only when no kind was asked for, and then a browser source counts
        // as a guest only when its address is a solo link. Anything else keeps the default job.
        if (s->box_wants == show::SourceType::Camera)
            box.job = settings::BoxJob::Camera;
        else if (s->box_wants == show::SourceType::BrowserSource)
            box.job = settings::BoxJob::Guest;
        else if (!s->box_wants && s->source_type == show::SourceType::BrowserSource &&
                 model.services().is_solo_link(s->source_ref))
            box.job = settings::BoxJob::Guest;
        else if (!s->box_wants && s->source_type == show::SourceType::Camera)
            box.job = settings::BoxJob::Camera;
        box.stack = s->custom_stack;
        box.mask = s->mask;
        box.mask_fit = s->mask_fit;
        for (const auto& layer : model.layers) {
            // The first matching title in layer order is the one saved; the break below ends the
            // search through the layers. Backing shots are tied to the same box but aren't the
            // band itself.
            const auto found = std::find_if(layer.shots.begin(), layer.shots.end(), [&](const Shot& b) {
                return b.band_of == s->id && b.source_type == show::SourceType::LowerThird && !b.backing;
            });
            if (found == layer.shots.end()) continue;
            settings::SavedBand band;
            band.place = found->banner_band.value_or(settings::default_band_place);
            band.banner = found->banner;
            band.style = found->title_style;
            band.graphic = found->source_ref;
            box.band = band;
            break;
        }
        box.named = box.band.has_value();
        layout.boxes.push_back(std::move(box));
    }
    if (layout.boxes.empty()) {
        status("This group has no boxes to save yet.");
        return;
    }
    const auto* settings = hooks_->app_settings();
    if (!settings) {
        status("Layouts of your own need the settings, which this run does not keep.");
        return;
    }
    const auto boxes = layout.boxes.size();
    // Must be read before keep_my_layout adds the layout, or the name would be found every time.
    // Names are compared exactly, so "Duo" and "duo" are two layouts.
    const bool replaced = std::any_of(settings->my_layouts.begin(), settings->my_layouts.end(),
                                      [&](const settings::SavedLayout& kept) { return kept.name == layout.name; });
    if (!hooks_->keep_my_layout(layout)) {
        status(fmt::format("Layout \"{}\" not saved: the settings file could not be written.", name));
        return;
    }
    status(replaced ? fmt::format("Layout \"{}\" saved again ({} boxes), in CHOOSE A LAYOUT › Mine.", name, boxes)
                    : fmt::format("Layout \"{}\" saved ({} boxes): CHOOSE A LAYOUT › Mine, in any show.", name, boxes));
}

void BuildDesk::delete_saved_layout(std::size_t index) {
    const auto* settings = hooks_->app_settings();
    if (!settings || index >= settings->my_layouts.size()) return;
    // Copied, as the messages below name the layout after its entry may be gone.
    const auto name = settings->my_layouts[index].name;
    if (!hooks_->delete_my_layout(index)) {
        status(fmt::format("Layout \"{}\" not deleted: the settings file could not be written.", name));
        return;
    }
    status(fmt::format("Layout \"{}\" deleted from Mine. Groups made with it stay.", name));
}

std::optional<show::Placement> layout_place_of_shot(const ShowModel& model, std::size_t row, std::size_t index,
                                                    const std::vector<settings::SavedLayout>& mine) {
    if (row >= model.layers.size() || index >= model.layers[row].shots.size()) return std::nullopt;
    const Shot& shot = model.layers[row].shots[index];
    // Applies to a shot that fills the screen and has no seat; one with its own placement gets no
    // answer and so keeps it.
    if (!std::holds_alternative<show::Placement::Fullscreen>(shot.placement.value) || shot.seat) return std::nullopt;
    const std::string& box = shot.box_label ? *shot.box_label : shot.name;
    for (const auto& group : model.layout_groups) {
        const bool holds = std::any_of(group.parts.begin(), group.parts.end(),
                                       [&](const GroupPart& part) { return part.shot == shot.id; });
        if (!holds) continue;
        // The layout is found by the group's present name and the box by its label. When neither
        // the built-in nor the saved layouts give a rect, the search goes on to the next group
        // holding the shot.
        if (const auto rect = layout_shot::layout_box_rect(group.name, box, mine))
            return show::Placement::Custom{(*rect)[0], (*rect)[1], (*rect)[2], (*rect)[3]};
    }
    return std::nullopt;
}

void BuildDesk::rename_group(const ShotId& group_id, const std::string& typed) {
    const auto name = std::string(unicode_text::trim(typed));
    // A blank name or a group that no longer exists changes nothing and doesn't mark the show as
    // changed.
    if (name.empty() || !model_->group_by_id(group_id)) return;
    edit_group_copy(*model_, group_id, [&](LayoutGroup& group) { group.name = name; });
    model_->mark_changed();
}

}  // namespace app
