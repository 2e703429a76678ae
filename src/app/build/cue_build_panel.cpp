/*
 * Draws the Build side panel for one frame, choosing a single face: a guest, a library file, the
 * draft, the selected shot or an empty hint. The draft and the shot are edited as copies and
 * handed back to the show in the same frame. Most of what the user asks for is written to the
 * reports for the caller to act on, while a part's own copy, its stacking order and its layer's
 * group are changed here once the drawing is done. The panel state carries what must last from
 * frame to frame, such as the snapshot, the commit state and half-typed names.
 */
#include "app/build/cue_build_panel.h"
#include "app/show/edited_copies.h"

#include "app/build/draft_content_hint.h"
#include "app/build/group_row.h"
#include "library/path_keys.h"
#include "app/ui/painted.h"
#include "app/ui/tour_anchor_sink.h"

#include "app/show/group_building.h"
#include "app/ui/value_widgets.h"
#include "app/ui/widgets.h"
#include "ui/fonts.h"

#include <fmt/format.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cmath>

namespace app::ui {

namespace {

// Height kept free under the scrolling chooser. The strip's gaps, the Create button and the tool
// row take at least 6 + 26 + 6 + 26 + 4 = 68 points, and the style's spacing between them comes on
// top.
constexpr float draft_strip_height = 90;
constexpr float shot_strip_height = 128;  // the name, its layer's group and the tools
const ImVec4 quiet_text(166 / 255.0f, 173 / 255.0f, 200 / 255.0f, 1);
const ImVec4 hint_text(127 / 255.0f, 132 / 255.0f, 156 / 255.0f, 1);

// A chip one slot wide: normal, secondary (shown, does nothing) or disabled.
bool chip(const char* label, bool enabled, bool acts, const std::string& hover, float width) {
    if (!enabled) ImGui::BeginDisabled();
    // Only a chip that is enabled but does nothing is dimmed here; a disabled one is already
    // dimmed by BeginDisabled. The same condition guards the pop below, so that the style stack
    // stays even.
    if (enabled && !acts) ImGui::PushStyleVar(ImGuiStyleVar_Alpha, 0.6f);
    bool clicked = ImGui::Button(label, ImVec2(width, 26));
    if (enabled && !acts) ImGui::PopStyleVar();
    if (!enabled) ImGui::EndDisabled();
    record_drawn_item({"button", label, enabled, hover, {}, false});
    // ImGui reports no hover on a disabled item unless asked to, and the disabled chip is the one
    // that needs explaining. The \"%s\" keeps a percent sign in the text from being read as a
    // format.
    if (!hover.empty() && ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled)) ImGui::SetTooltip("%s", hover.c_str());
    clicked = clicked || recorded_press(label);
    // A press from recorded_press passes the same test as a click of the mouse, so neither gets
    // through a chip that is disabled or does not act.
    return clicked && enabled && acts;
}

bool draft_content_ready(const Shot& draft, bool capture_chosen) { return draft_has_content(draft, capture_chosen); }

// Needs a draft in the model, since it is read without a test; cue_build_panel calls it only then.
// The chooser is drawn first in a scrolling child and the strip with Create, the tools and Cancel
// stays in place under it.
void draft_face(CueBuildPanelState& state, ShowModel& model, const CueBuildInputs& in, CueBuildReports& reports) {
    // The chooser edits a copy, handed back to the show at once; words its words editor typed
    // into the show's draft meanwhile win over the copy's shot.
    auto draft = *model.shot_draft();
    // The draft's shot as the frame began, kept to tell further down whether something else
    // changed the show's draft while the chooser was drawn.
    const Shot copied = draft.shot;
    // A reference into the copy, so the uses after the chooser see what it changed. The conditions
    // just below are worked out before it: a choice made in this frame enables Create Shot in the
    // next one.
    const auto& shot = draft.shot;
    const bool ready = draft_content_ready(shot, state.chooser.capture_chosen);
    const bool media = (shot.source_type == show::SourceType::Video || shot.source_type == show::SourceType::Audio) &&
                       !shot.source_ref.empty();
    if (media) reports.trim_target = {shot.source_ref, shot.source_type == show::SourceType::Audio};
    const bool can_crop = shot.source_type == show::SourceType::Image && shot.image_mode == show::ImageMode::File &&
                          !shot.source_ref.empty() && !in.cue_parts_mode;

    const float body = std::max(0.0f, ImGui::GetContentRegionAvail().y - draft_strip_height);
    ImGui::BeginChild("##draft_scroll", ImVec2(0, body));
    auto chooser_in = in.chooser;
    chooser_in.private_obs_mode = in.private_obs_mode;
    source_chooser(state.chooser, draft, chooser_in, reports.chooser);
    // When the show's draft no longer equals the shot copied at the start, its shot replaces the
    // copy's whole shot. The draft's other fields keep what the chooser did. The draft is tested
    // again because it was last known to exist before the chooser ran.
    if (model.shot_draft() && !(model.shot_draft()->shot == copied)) draft.shot = model.shot_draft()->shot;
    model.update_draft(draft);
    ImGui::EndChild();
    ImGui::Dummy(ImVec2(0, 6));
    const float width = ImGui::GetContentRegionAvail().x;
    const std::string create_hover = ready ? std::string("Creates this shot in OBS.") : draft_content_hint(shot);
    if (button("✅ Create Shot##draft_create", ready, create_hover.c_str(), ImVec2(width, 26)))
        reports.create = ready;
    // ImGui's item rectangle is that of the last item drawn, so this has to stay directly after
    // the button.
    reports.create_rect = {ImGui::GetItemRectMin(), ImGui::GetItemRectMax()};
    note_anchor("create_shot");
    ImGui::Dummy(ImVec2(0, 6));
    // Four equal slots with three gaps between them: a width of 300 with a spacing of 8 gives (300
    // - 24) / 4 = 69. In a very narrow panel a slot stops shrinking at 24.
    const float slot = std::max(24.0f, (width - 3 * ImGui::GetStyle().ItemSpacing.x) * 0.25f);
    // The callback returns a reason when the file cannot be trimmed and nothing when it can.
    // Without media, or without a callback, there is no reason either; has_media then decides the
    // chip by itself.
    const auto trim_reason = media && in.trim_reason ? in.trim_reason(shot.source_ref, shot.source_type == show::SourceType::Audio)
                                                     : std::nullopt;
    draft_tool_row(slot, can_crop, media, !trim_reason, trim_reason.value_or(""), reports);
    ImGui::Dummy(ImVec2(0, 4));
}

// Works in a fixed order: copy the shot, draw Properties, hand the copy back, settle whether the
// edit is committed, draw the strip, and only then carry out requests that change the group or the
// layer. Keep those changes last, since the drawing above relies on the selected row and shot
// staying where they are.
void shot_face(CueBuildPanelState& state, BuildDesk& build, ShowModel& model, const CueBuildInputs& in,
               CueBuildReports& reports, const PropertiesBodies& bodies) {
    const auto sel = model.selection();
    if (sel.row >= model.layers.size()) return;
    // The selection holds indexes and can outlive its shot. It is cleared so that the next frame
    // shows another face; for this one nothing is drawn.
    if (sel.shot >= model.layers[sel.row].shots.size()) {
        model.clear_selection();
        return;
    }
    // The panel and the tool strip edit a copy of the shot, handed back to the show after each.
    const Shot copied = model.layers[sel.row].shots[sel.shot];
    Shot shot = copied;
    // Taken anew only when another shot is selected, so it keeps the shot as it was when the panel
    // turned to it. state.edited is measured against it.
    if (!state.snapshot || state.snapshot->id != shot.id) state.snapshot = shot;
    // The shot as its editing began: an edit of it on air leaves this in its row for Program.
    if (model.edit_snapshot_of() != shot.id) model.keep_edit_snapshot(shot);
    // The commit state belongs to one shot. Without this reset, a change still waiting on the last
    // shot would count as a change of this one.
    if (state.commits_for != shot.id) {
        state.commits = {};
        state.commits_for = shot.id;
    }
    // The shot before this frame's drawing. The snapshot above may be many frames old, so only
    // this copy can tell whether the body changed something just now.
    const Shot before = shot;
    // Cleared before the body is drawn. While it stays 0, the focus test below cannot answer
    // Words, and an active field counts as another field.
    state.words_field = 0;
    state.edited = shot_changed_since_snapshot(shot, *state.snapshot);

    // The facts Properties reads.
    PropertiesFacts facts;
    facts.private_obs_mode = in.private_obs_mode;
    facts.cameras = in.cameras;
    // The list of other uses of a camera is gathered only for a box that wants a camera, and
    // otherwise stays empty.
    if (shot.box_wants == show::SourceType::Camera) facts.camera_uses = camera_shots_by_device(model, shot.id);
    facts.admitted_guests = in.admitted_guests;
    for (const auto& group : model.layout_groups)
        if (group_holds_shot(model.layout_groups, shot.id, group.id)) facts.sharing_groups.push_back(group.name);
    facts.pinned_group_holds_it = model.pinned_group() && group_holds_shot(model.layout_groups, shot.id, *model.pinned_group());
    // Sound taken from a device has no file to trim, so audio counts only in File mode. The target
    // is also what decides further down whether a reason against trimming is asked for.
    if (shot.source_type == show::SourceType::Video ||
        (shot.source_type == show::SourceType::Audio && shot.audio_capture_mode == show::AudioCaptureMode::File))
        if (!shot.source_ref.empty()) reports.trim_target = {shot.source_ref, shot.source_type == show::SourceType::Audio};

    const float body = std::max(0.0f, ImGui::GetContentRegionAvail().y - shot_strip_height);
    PropertiesRequests requests;
    ImGui::PushStyleVar(ImGuiStyleVar_ScrollbarSize, 6);
    ImGui::PushStyleVar(ImGuiStyleVar_GrabMinSize, 12);
    ImGui::BeginChild("##properties_scroll", ImVec2(0, body));
    shot_properties_panel(state.properties, shot, facts, requests, bodies);
    ImGui::EndChild();
    ImGui::PopStyleVar(2);
    hand_back_shot(model, sel.row, sel.shot, copied, shot);
    // The shot as the first hand-back left it. The second one, after the strip, starts from here
    // and not from the copy made at the top of the frame.
    const Shot handed = shot;
    // The commit rule: a change is committed once no pointer is held and no other field has the focus.
    if (shot_changed_since_snapshot(shot, before)) state.commits.dirty = true;
    const ImGuiID active = ImGui::GetActiveID();
    // ImGui gives 0 when no item is active. The words field is told apart from the others because
    // edit_commit_step takes it as a case of its own.
    const EditFocus focus = active == 0                                      ? EditFocus::None
                            : state.words_field != 0 && active == state.words_field ? EditFocus::Words
                                                                                     : EditFocus::OtherField;
    const auto step = edit_commit_step(state.commits, shot, focus, ImGui::IsMouseDown(0) || ImGui::IsMouseDown(1), in.now);
    reports.commit = step.commit;
    reports.band_edit = step.band_edit;
    reports.repaint_after = step.repaint_after;

    // The strip: where the shot stands, and its part's place in the group's order.
    separator(4);
    // The list of a bus can be shorter than the list of layers, so the row is checked before it is
    // indexed. The shot counts as on Program only when the row there holds this very shot, not
    // another of the same layer.
    const bool on_program = sel.row < model.program().rows.size() && model.program().rows[sel.row] == shot.id;
    const bool in_preview = sel.row < model.preview().rows.size() && model.preview().rows[sel.row] == shot.id;
    text(shot.display_name(sel.shot), std::nullopt, fonts::TextStyle::Body);
    if (on_program || in_preview) {
        ImGui::SameLine();
        // A shot that stands in both is shown as on Program.
        weak_text(on_program ? "● On Program" : "● In Preview", fonts::TextStyle::Small);
    }
    // The layer's OBS group, as its menu in the rows panel also offers it.
    const auto group = group_row(model.layers[sel.row].group);
    std::optional<bool> move;
    // A layer that is no part of a layout gets no order buttons, and `move` stays empty.
    if (model.layer_layout_part(sel.row)) {
        const auto [front, back] = build.part_order_moves(sel.row);
        move = part_order_buttons(front, back);
    }
    ShotToolFacts tools;
    tools.crops_on_picture = in.build_mode && in.cue_parts_mode;
    if (reports.trim_target && in.trim_reason)
        if (auto reason = in.trim_reason(reports.trim_target->first, reports.trim_target->second)) {
            tools.trim_available = false;
            tools.trim_reason = std::move(*reason);
        }
    const float width = ImGui::GetContentRegionAvail().x;
    shot_tool_strip(shot, std::max(24.0f, (width - 3 * ImGui::GetStyle().ItemSpacing.x) / 4), tools, reports);
    hand_back_shot(model, sel.row, sel.shot, handed, shot);

    // The body's requests, after it has been drawn.
    if (requests.own_copy) give_part_own_copy(model, sel.row, sel.shot);
    reports.properties = requests;
    if (move) build.move_part_in_order(sel.row, *move);
    // The menu's answer is compared with the group the layer has, so choosing the same one again
    // does not mark the show as changed.
    if (group && *group != model.layers[sel.row].group) {
        edit_layer_copy(model, sel.row, [&](Layer& layer) { layer.group = *group; });
        model.mark_changed();
    }
}

void empty_face(const CueBuildInputs& in) {
    text("⚙ Properties", std::nullopt, fonts::TextStyle::Heading);
    separator(6);
    ImGui::Dummy(ImVec2(0, 6));
    text("Nothing selected", quiet_text);
    ImGui::Dummy(ImVec2(0, 2));
    text(in.build_mode && in.cue_parts_mode ? "Click a part of the cue, or start its picture with a layout."
                                            : "Click a shot, or ➕ Empty for a new one.",
         hint_text, fonts::TextStyle::Small);
    const ImVec2 room = ImGui::GetContentRegionAvail();
    // The picture is left out when 120 points or less remain under the text.
    if (room.y > 120) {
        // The position is read before Dummy, which takes up the room and moves the cursor on. The
        // picture is then painted over the rectangle just reserved.
        const ImVec2 at = ImGui::GetCursorScreenPos();
        ImGui::Dummy(room);
        record_drawn_item({"picture", "illustration", true, "", {}, false});
        paint_empty_build(ImGui::GetWindowDrawList(), at, room);
    }
}

}  // namespace

// The draft comes before the selection, and a draft without a name is called \"the new part\".
// Empty means there is nothing a file could go to: no shot is selected, or the selected indexes no
// longer exist.
std::optional<std::string> chooser_target_name(const ShowModel& model) {
    if (model.shot_draft()) return model.shot_draft()->shot.name.empty() ? "the new part" : model.shot_draft()->shot.name;
    const auto sel = model.selection();
    if (!sel.is_shot() || sel.row >= model.layers.size() || sel.shot >= model.layers[sel.row].shots.size())
        return std::nullopt;
    return model.layers[sel.row].shots[sel.shot].display_name(sel.shot);
}

namespace {

// The file view works on the Library's tab; the events it collects are the caller's to apply.
void file_view_face(CueBuildPanelState& state, ShowModel& model, const CueBuildInputs& in,
                    const library_table::LibraryTab& tab, CueBuildReports& reports, MediaHost* media) {
    FileFor target;
    target.name = chooser_target_name(model);
    const auto row = model.shot_draft() ? std::optional(model.shot_draft()->row)
                     : model.selection().is_shot() ? std::optional(model.selection().row)
                                                 : std::nullopt;
    // The name is tested first because it is empty for a selection whose shot is gone;
    // layer_layout_part is then not asked about that row.
    target.part_of_group = target.name && row && model.layer_layout_part(*row).has_value();
    // A draft in a cue's Build takes its crop on the monitor picture, as its tool row says.
    target.crops_here = !(model.shot_draft() && in.cue_parts_mode);
    // Points into the show, at the draft's shot or else the selected one, and is used only for the
    // slide-show test below.
    const Shot* shot = model.shot_draft() ? &model.shot_draft()->shot : nullptr;
    if (!shot && model.selection().is_shot() && model.selection().row < model.layers.size() &&
        model.selection().shot < model.layers[model.selection().row].shots.size())
        shot = &model.layers[model.selection().row].shots[model.selection().shot];
    if (shot && shot->source_type == show::SourceType::SlideShow && target.name) {
        target.slide_show = true;
        if (tab.focused) {
            const auto& slides = shot->slideshow.slides;
            // Positions count from 1 for display: a file found at index 2 is slide 3. The loop
            // ends at the first match, so a picture used twice gives its earlier place.
            for (std::size_t i = 0; i < slides.size() && !target.slide_position; ++i)
                if (library::same_path(slides[i].path, *tab.focused)) target.slide_position = i + 1;
        }
    }
    // The height measured in the last frame goes in and the new one comes back in the outcome,
    // because the size of the file's action area is known only after it has been drawn.
    const auto outcome = in.draw_file_view ? in.draw_file_view(target, state.file_action_height, state.pending_removal,
                                                               reports.library_events, media, &state.text_preview)
                                           : FileViewOutcome{};
    if (tab.focused)
        for (const auto& item : tab.items)
            if (library::same_path(item.path, *tab.focused)) {
                const bool media = item.kind == media::MediaKind::Video || item.kind == media::MediaKind::Audio;
                // Asks for the details of the focused file only while it has not been measured.
                // Pictures are passed over, and once `measured` is set the request stops.
                if (media && !item.measured) reports.details_wanted = item.path;
                break;
            }
    // The half point of slack keeps rounding from asking for a redraw again and again: 40 to 40.3
    // is ignored, while 40 to 52 is stored and one more frame is drawn with it.
    if (std::abs(outcome.action_height - state.file_action_height) > 0.5f) {
        state.file_action_height = outcome.action_height;
        reports.redraw = true;
    }
}

}  // namespace

// Tells whether the file view still belongs to what is being edited, so that the panel leaves it
// once the selection moves on. A target made for a draft fits only while there is a draft, and the
// other way round.
bool file_view_fits(const FileViewTarget& target, const BuildSelection& selection, bool draft) {
    if (target.for_draft != draft) return false;
    // A target without a shot was opened with no shot selected, and selecting one ends the fit.
    if (!target.shot) return !selection.is_shot();
    return selection == BuildSelection::of_shot(target.shot->first, target.shot->second);
}

// A shot belongs to a group as a part's picture or as a part's banner. An id that matches no group
// gives false.
bool group_holds_shot(const std::vector<LayoutGroup>& groups, const ShotId& shot, const ShotId& group) {
    for (const auto& g : groups)
        if (g.id == group)
            return std::any_of(g.parts.begin(), g.parts.end(),
                               [&](const GroupPart& part) { return part.shot == shot || part.banner == shot; });
    return false;
}

// Returns true for one place toward the front, false for one toward the back and nothing when
// neither was pressed. The arguments say which way there is room, and a button without room gives
// the reason in its tip.
std::optional<bool> part_order_buttons(bool up, bool down) {
    constexpr const char* no_further = "Already as far as it goes this way.";
    ImGui::Dummy(ImVec2(6, 0));
    ImGui::SameLine();
    label("Stack", "Its place among this group's parts: the Layout row shows them from BOTTOM to TOP. Your own layers "
                   "stay in front of the whole group.");
    ImGui::SameLine();
    const bool raised = button("▲##part_up", up,
                               up ? "One place toward TOP in the Layout row: in front of the part beside it, empty or "
                                    "not. Other groups keep their own order."
                                  : no_further);
    ImGui::SameLine();
    const bool lowered = button("▼##part_down", down,
                                down ? "One place toward BOTTOM in the Layout row: behind the part beside it, empty or "
                                       "not. Other groups keep their own order."
                                     : no_further);
    if (lowered) return false;
    if (raised) return true;
    return std::nullopt;
}

// Draws four chips for the selected shot and only writes to the reports; the shot is not changed.
// A chip that cannot be used stays in its place, with a tip that says why.
void shot_tool_strip(const Shot& shot, float slot, const ShotToolFacts& facts, CueBuildReports& reports) {
    using K = show::SourceType;
    // The states state_chip_button takes here. Muted is for a tool that suits the shot but cannot
    // be used at present, unavailable for one that does not apply.
    constexpr int available = 0, muted = 1, unavailable = 2;
    const auto kind = shot.source_type;
    const bool picture = kind == K::Video || kind == K::Camera || kind == K::ScreenCapture || kind == K::NdiSource ||
                         kind == K::BrowserSource || kind == K::SlideShow ||
                         (kind == K::Image && shot.image_mode == show::ImageMode::File && !shot.source_ref.empty());
    // The crop of a picture is made in the box editor: in a cue's Build over Preview, with "✂ Crop"
    // on the line under it; else the PiP tab's "✂ Crop". This system has no crop window of its own.
    const char* crop_hover = kind == K::SlideShow ? "A slideshow is cropped in the Look tab, under Crop: the same pixels off every slide"
                             : facts.crops_on_picture ? "Crop it on the picture: Crop, on the line under the monitors"
                             : kind == K::LowerThird ? "A lower third's graphic fills its band by itself: nothing to crop"
                             : picture                ? "Crop it in the PiP tab: ✂ Crop"
                                                      : "Crop — nothing to crop on this kind of shot";
    // Drawn as unavailable for every kind, since the crop is made elsewhere; only the tip differs
    // and says where to go. The result of the press is not used.
    state_chip_button("✂", "Crop", slot, unavailable, false, crop_hover);
    ImGui::SameLine();
    const bool media = (kind == K::Video || (kind == K::Audio && shot.audio_capture_mode == show::AudioCaptureMode::File)) &&
                       !shot.source_ref.empty();
    // Media that cannot be trimmed now is muted, and its tip gives the reason from the facts. A
    // shot without media is unavailable.
    const int trim = !media ? unavailable : facts.trim_available ? available : muted;
    const std::string trim_hover = !media                ? std::string("Trim — no media to trim on this kind of shot")
                                   : facts.trim_available ? std::string("Trim…")
                                                          : facts.trim_reason;
    if (state_chip_button("🎵", "Trim", slot, trim, false, trim_hover.c_str()) && trim == available) reports.open_trim = true;
    ImGui::SameLine();
    const bool device = kind == K::Camera || kind == K::ScreenCapture || kind == K::NdiSource ||
                        (kind == K::Audio && shot.audio_capture_mode != show::AudioCaptureMode::File);
    const bool has_input = !shot.input_name.empty();
    // A device whose input has no name yet cannot be opened in OBS, so both are needed.
    const int device_state = device && has_input ? available : unavailable;
    if (state_chip_button("🎛", "Device", slot, device_state, false,
                          device ? "Open this device's own settings in OBS" : "Device — this shot is not a device") &&
        device_state == available)
        reports.open_properties = shot.input_name;
    ImGui::SameLine();
    // Titles and lower thirds are OBS text inputs; scrolling words are a page of Korvane's own.
    const bool words = kind == K::Title || kind == K::LowerThird;
    // Opens the same OBS properties as Device. No kind of shot is both a device and words, so the
    // two chips never compete for the one report.
    const int font_state = words && has_input ? available : unavailable;
    if (state_chip_button("🔤", "Font", slot, font_state, false,
                          words ? "Open this text source's font settings in OBS" : "Font — this shot has no text") &&
        font_state == available)
        reports.open_properties = shot.input_name;
}

// The draft's version of the strip, with the same four-slot width. It has crop, trim, an empty
// slot and Cancel; a chip that cannot act still shows its tip.
void draft_tool_row(float slot, bool can_crop, bool has_media, bool trim_available, const std::string& reason,
                    CueBuildReports& reports) {
    // Chips in another state than 0 only explain themselves.
    const int crop_state = can_crop ? 0 : 2;
    if (state_chip_button("✂", "Crop", slot, crop_state, false,
                          can_crop ? "Adjust crop…" : "Crop — nothing to crop on this kind of shot yet") &&
        crop_state == 0)
        reports.open_crop = true;
    ImGui::SameLine();
    const std::string trim_hover = !has_media ? "Trim — no media to trim yet" : trim_available ? "Adjust trim…" : reason;
    // No media comes before the reason: without a file the chip is unavailable, and with one that
    // cannot be trimmed it is muted and shows `reason`.
    const int trim_state = !has_media ? 2 : trim_available ? 0 : 1;
    if (state_chip_button("🎵", "Trim", slot, trim_state, false, trim_hover.c_str()) && trim_state == 0)
        reports.open_trim = true;
    ImGui::SameLine();
    // Holds the third slot open, so that Cancel stands in the fourth.
    ImGui::Dummy(ImVec2(slot, 26));
    ImGui::SameLine();
    if (chip("Cancel", true, true, "Discard this draft", slot)) reports.discard = true;
}

// The order of the tests is the order of precedence: a guest covers all else, and a focused file
// covers the draft or shot only while file_view_fits agrees. The item width pushed first is popped
// at the end, so a new branch must not return early.
void cue_build_panel(CueBuildPanelState& state, BuildDesk& build, ShowModel& model, const CueBuildInputs& inputs,
                     CueBuildReports& reports, const PropertiesBodies& bodies) {
    ImGui::PushItemWidth(ImGui::GetContentRegionAvail().x);
    if (inputs.guest) {
        reports.face = CueBuildFace::Guest;
        // The name field is filled from the label only when another guest is shown. Doing it in
        // each frame would overwrite what the user is typing.
        if (state.guest_name_of != inputs.guest->stream_id) {
            state.guest_name_of = inputs.guest->stream_id;
            state.guest_name_edit = inputs.guest->label;
        }
        guest_face(*inputs.guest, state.guest_name_edit, reports.guest);
    } else if (inputs.library && inputs.library->focused && inputs.file_view &&
               file_view_fits(*inputs.file_view, model.selection(), model.shot_draft().has_value())) {
        reports.face = CueBuildFace::FileView;
        file_view_face(state, model, inputs, *inputs.library, reports, inputs.media);
    } else if (model.shot_draft()) {
        reports.face = CueBuildFace::Draft;
        draft_face(state, model, inputs, reports);
    } else if (model.selection().is_shot()) {
        reports.face = CueBuildFace::Shot;
        shot_face(state, build, model, inputs, reports, bodies);
    } else {
        reports.face = CueBuildFace::Empty;
        empty_face(inputs);
    }
    ImGui::PopItemWidth();
}

}  // namespace app::ui
