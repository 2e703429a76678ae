/*
 * Turns the rundown in view into cards for the strip, then carries the strip's and the menu's
 * requests back into the show. Cards are rebuilt from the model and the cue desk on each call, so
 * a change shows up the next time they are asked for. Requests name a cue by id, and its position
 * is looked up again when they are applied. Edits to names, picks and order go through a copy of
 * the rundown, while the cue desk keeps the markers and the undo step. Text being typed waits in
 * the panel state until a commit function takes it.
 */
#include "app/cues/cue_cards.h"
#include "app/show/edited_copies.h"

#include "app/show/cue_labels.h"
#include "app/show/cue_shot_ids.h"
#include "app/cues/rundown_names.h"
#include "base/unicode_text.h"

#include <fmt/format.h>

#include <algorithm>

namespace app {

namespace {

// Starts from the picks already dropped from the cue, which are no longer in its list, and adds
// those whose group or shot the model can't find: 1 dropped and 2 unknown ids give 3.
std::size_t missing_picks(const ShowModel& model, const Cue& cue) {
    std::size_t missing = cue.dropped_picks;
    for (const auto& pick : cue.picks) {
        const bool found = pick.kind == CuePick::Kind::Group ? model.group_by_id(pick.id) != nullptr
                                                             : model.find_shot(pick.id).has_value();
        if (!found) ++missing;
    }
    return missing;
}

// Preview shows other picks than the cue's: another number, or a pick the cue lacks.
bool picks_differ(const std::vector<CuePick>& preview, const std::vector<CuePick>& cue) {
    // With equal sizes, looking up each Preview pick in the cue is enough. Order does not count:
    // Preview B, A against a cue of A, B is no difference.
    if (preview.size() != cue.size()) return true;
    return std::ranges::any_of(preview, [&](const CuePick& pick) { return std::ranges::find(cue, pick) == cue.end(); });
}

// The names of the cue's boxes that wait for a camera or a guest, a group's parts included.
std::vector<std::string> boxes_to_connect(const ShowModel& model, const Cue& cue) {
    std::vector<std::string> names;
    // Boxes are told apart by name, so two waiting boxes with the same name count once in the
    // card's "to connect" number.
    for (const auto& entry : cue_shot_ids(model, cue))
        if (entry.waiting && std::ranges::find(names, entry.name) == names.end()) names.push_back(entry.name);
    return names;
}

// Null when the active index is past the end, which includes a show with no rundowns. The pointer
// leads into the model's own list, so don't keep it across a change to that list.
const Rundown* viewed_rundown(const ShowModel& model) {
    return model.active_rundown() < model.rundowns.size() ? &model.rundowns[model.active_rundown()] : nullptr;
}

}  // namespace

bool build_rules(const CueHooks& hooks) { return hooks.mode() == AppMode::Build || hooks.tour_screens(); }

// The gone count is only a prefix; after it the first case that applies wins: boxes to connect,
// then the room's guests, then the picks. With 2 gone and 1 box waiting the line reads "⚠ 2 gone ·
// ⚠ 1 to connect" and no pick names follow.
std::vector<CardLineSegment> card_second_line(const CueCard& card) {
    std::vector<CardLineSegment> line;
    if (card.missing > 0) line.push_back({fmt::format("⚠ {} gone · ", card.missing), 166, 173, 200});
    if (!card.to_connect.empty()) {
        line.push_back({fmt::format("⚠ {} to connect", card.to_connect.size()), 230, 160, 40});
        return line;
    }
    if (card.live_guests) {
        line.push_back({"👥 the room's guests", 249, 226, 175});
        return line;
    }
    if (card.picks.empty()) line.push_back({"black", 166, 173, 200});
    for (std::size_t i = 0; i < card.picks.size(); ++i) {
        if (i > 0) line.push_back({" · ", 166, 173, 200});
        const auto& pick = card.picks[i];
        if (pick.on_air) line.push_back({pick.name, 108, 112, 134});
        else line.push_back({pick.name, 186, 194, 222});
    }
    return line;
}

std::vector<CueCard> cue_cards(const CueDesk& cues) {
    const auto& model = cues.model();
    std::vector<CueCard> cards;
    if (model.active_rundown() >= model.rundowns.size()) return cards;
    const auto& desk = cues.staging();
    const auto& list = model.rundowns[model.active_rundown()].cues;
    // Stays empty when the cue on Program is not in this rundown, and then no card is marked done.
    // With Program at index 2, cards 0 and 1 are done.
    const auto program_at = cues.cue_position(cues.program_cue());
    std::optional<std::vector<CuePick>> preview;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Cue& cue = list[i];
        CueCard card;
        card.name = cue.name;
        card.id = cue.id;
        card.summary = cue_summary(model, desk.groups(), cue);
        card.missing = missing_picks(model, cue);
        card.on_air = cues.program_cue() == cue.id;
        card.in_preview = cues.preview_cue() == cue.id;
        if (card.in_preview) {
            // Preview's picks are worked out at most once per call, and only if some card is in
            // Preview.
            if (!preview) preview = cues.preview_picks();
            card.edited = picks_differ(*preview, cue.picks);
        }
        card.edited = card.edited || cues.edited_cue() == cue.id;
        card.done = program_at && i < *program_at;
        card.live_guests = cue.live_guests;
        for (const auto& label : cue_pick_list(model, desk.groups(), cue)) card.picks.push_back({label.label, label.on_program});
        card.to_connect = boxes_to_connect(model, cue);
        cards.push_back(std::move(card));
    }
    return cards;
}

void apply_cue_request(CueDesk& cues, ShowModel& model, RundownPanelState& panel, const CueRequest& request) {
    // Handled before the lookup below, since this request carries no cue and would be dropped
    // there.
    if (request.kind == CueRequestKind::NewCue) {
        cues.new_cue_from_preview();
        return;
    }
    const Rundown* rundown = viewed_rundown(model);
    const auto at = cues.cue_position(request.cue);
    if (!rundown || !at) return;
    // The cue stands in the model's list until the list is changed, through a copy of the rundown.
    const auto index = model.active_rundown();
    const Cue& cue = rundown->cues[*at];
    auto change_list = [&](auto&& change) {
        edit_rundown_copy(model, index, [&](Rundown& edited) { change(edited.cues); });
    };
    switch (request.kind) {
        case CueRequestKind::Open: cues.open_cue_and_select(cue.id); return;
        case CueRequestKind::CopyPreviewInto: {
            if (cue.live_guests) {
                cues.say("A Live guests cue has no picture to update: its guests are put up live.");
                return;
            }
            const auto& desk = cues.staging();
            auto picks = cues.preview_picks();
            // Unlike the card's edited mark, this comparison minds the order: the same picks in
            // another order are still copied.
            if (picks == cue.picks) {
                cues.say(fmt::format("\"{}\" is what Preview shows already.", cue.name));
                return;
            }
            const auto before = cue_summary(model, desk.groups(), cue);
            // Has to come before the list changes, because the undo step keeps the cue's picks as
            // they are at this moment.
            cues.set_cue_undo(cue.id, std::nullopt, std::string(),
                              fmt::format("{} replaced by a copy of Preview", before));
            change_list([&](std::vector<Cue>& list) {
                list[*at].picks = std::move(picks);
                // The new picks replace the whole cue, so the old dropped ones must not go on
                // counting as gone on its card.
                list[*at].dropped_picks = 0;
            });
            // Looked up afresh, since the edit may have replaced the list that `cue` refers to.
            const Cue& copied = model.rundowns[index].cues[*at];
            cues.say(fmt::format("Edit › Undo puts \"{}\" back: it is a copy of Preview now ({}), in place of {}.",
                                 copied.name, cue_summary(model, desk.groups(), copied), before));
            cues.mark_preview_cue(copied.id);
            return;
        }
        case CueRequestKind::Rename:
            panel.cue_rename = std::pair{cue.id, cue.name};
            panel.cue_rename_focus = true;
            return;
        case CueRequestKind::MoveEarlier:
            if (*at > 0) change_list([&](std::vector<Cue>& list) { std::swap(list[*at], list[*at - 1]); });
            return;
        case CueRequestKind::MoveLater:
            // The last cue stays where it is: at index 2 of 3, 3 < 3 is false.
            if (*at + 1 < rundown->cues.size())
                change_list([&](std::vector<Cue>& list) { std::swap(list[*at], list[*at + 1]); });
            return;
        case CueRequestKind::Delete: {
            // Copied out first, because `cue` refers to the element about to be erased and the id
            // is still needed to clear the markers afterwards.
            const ShotId id = cue.id;
            change_list([&](std::vector<Cue>& list) { list.erase(list.begin() + static_cast<std::ptrdiff_t>(*at)); });
            cues.forget_cue(id);
            return;
        }
        case CueRequestKind::NewCue: return;
    }
}

void apply_cue_rename(CueDesk& cues, ShowModel& model, RundownPanelState& panel, const ShotId& id,
                      const std::string& text) {
    // Ends the rename whatever follows, so an empty or unchanged name also closes it. Neither of
    // those reaches the count of renames below.
    panel.cue_rename.reset();
    const std::string name{unicode_text::trim(text)};
    const Rundown* rundown = viewed_rundown(model);
    const auto at = cues.cue_position(id);
    if (name.empty() || !rundown || !at || rundown->cues[*at].name == name) return;
    edit_rundown_copy(model, model.active_rundown(), [&](Rundown& edited) { edited.cues[*at].name = name; });
    cues.note_cue_renamed();
}

void apply_rundown_requests(CueDesk& cues, ShowModel& model, RundownPanelState& panel,
                            const RundownMenuRequests& requests) {
    // Narrower than build_rules: a guided tour with its own screens does not count, so switching
    // rundowns then opens no cue.
    const bool build_proper = cues.hooks().mode() == AppMode::Build && !cues.hooks().tour_screens();
    if (requests.show_rundown && *requests.show_rundown < model.rundowns.size() &&
        *requests.show_rundown != model.active_rundown()) {
        model.show_rundown(*requests.show_rundown);
        cues.forget_next_cue();
        if (build_proper) {
            const auto& list = model.rundowns[model.active_rundown()].cues;
            // Live guests cues are passed over; a rundown holding nothing else is shown without
            // opening a cue.
            auto first = std::ranges::find_if(list, [](const Cue& cue) { return !cue.live_guests; });
            if (first != list.end()) cues.open_cue(first->id);
        }
    }
    if (requests.back_to_cue_1) {
        if (const Rundown* rundown = viewed_rundown(model); rundown && !rundown->cues.empty()) {
            cues.open_cue(rundown->cues.front().id);
            cues.forget_program_cue();
            cues.forget_next_cue();
            panel.strip_scrolled_to.reset();
            cues.say("Back to cue 1, in Preview. What is on air stays on air until the next TAKE.");
        }
    }
    if (requests.new_rundown) cues.new_rundown();
    if (requests.rename && viewed_rundown(model)) {
        panel.rundown_rename = rundown_display_name(model.rundowns[model.active_rundown()].name);
        panel.rundown_rename_focus = true;
    }
    if (requests.delete_confirmed && viewed_rundown(model)) {
        // A copy, because the closing message needs the name and the cue count after the rundown
        // is removed.
        const auto gone = model.rundowns[model.active_rundown()];
        model.remove_rundown(model.active_rundown());
        // Keeps the index inside the shortened list: with index 2 and two rundowns left, min(2, 1)
        // shows the last one. The empty case is split off because size() - 1 would wrap around at
        // zero.
        model.show_rundown(model.rundowns.empty() ? 0 : std::min(model.active_rundown(), model.rundowns.size() - 1));
        cues.forget_next_cue();
        cues.say(fmt::format("Rundown \"{}\" deleted, {} cues with it.", rundown_display_name(gone.name),
                             gone.cues.size()));
    }
}

void commit_rundown_rename(ShowModel& model, RundownPanelState& panel, bool cancelled) {
    // Takes the text and ends the rename in one step, on a cancel too, so a second call finds
    // nothing to commit.
    auto typed = std::exchange(panel.rundown_rename, std::nullopt);
    if (cancelled || !typed) return;
    const std::string name{unicode_text::trim(*typed)};
    if (viewed_rundown(model) && !name.empty())
        edit_rundown_copy(model, model.active_rundown(), [&](Rundown& rundown) { rundown.name = name; });
}

}  // namespace app
