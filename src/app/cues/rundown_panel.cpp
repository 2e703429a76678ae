/*
 * Draws the rundown panel: the rundown's menu, the strip of cue cards, the "+" button and the cue
 * properties row under them. Clicks on cards and menu items are mostly collected as requests while
 * drawing and applied once the strip is done, so the lists being walked do not change under the
 * loops. Renames are the exception and go to the model from within the drawing. What is open,
 * being typed or already scrolled to lives in the panel state between frames, while the requests
 * last one frame.
 */
#include "app/cues/rundown_panel.h"
#include "app/show/edited_copies.h"

#include "app/cues/delete_rundown_item.h"
#include "app/cues/rundown_names.h"
#include "app/ui/cue_properties_row.h"
#include "app/ui/text_fit.h"
#include "app/ui/tour_anchor_sink.h"
#include "app/ui/widgets.h"

#include <fmt/format.h>
#include <imgui.h>

#include <algorithm>

namespace app::ui {

namespace {

// The drawing in cue_card depends on this size: its 98 points of text room are the 112 of width
// less 7 on either side. The panel's narrowest strip is one card wide too.
const ImVec2 card_size{112, 38};
constexpr float strip_height = 38;

// Scales alpha along with the colour, so a card at half strength fades as well as darkens: 58, 31,
// 36 at 0.5 gives 29, 15, 18 with alpha 127.
ImU32 card_rgba(int r, int g, int b, float strength) {
    return IM_COL32(static_cast<int>(r * strength), static_cast<int>(g * strength), static_cast<int>(b * strength),
                    static_cast<int>(255 * strength));
}

ImVec4 panel_rgb(int r, int g, int b) { return ImVec4(r / 255.0f, g / 255.0f, b / 255.0f, 1.0f); }

std::string card_hover_text(const CueCard& card, std::size_t number, bool build) {
    std::vector<std::string> on_air;
    for (const auto& pick : card.picks)
        if (pick.on_air) on_air.push_back(pick.name);
    // Names the picks that are on air already, joined by commas. It stays empty when there are
    // none, and begins with a space so that it can follow the summary directly.
    const std::string kept =
        on_air.empty() ? ""
                       : fmt::format(" {} on air already (grey): it stays up at this TAKE, and Preview doesn't show it "
                                     "again.",
                                     fmt::join(on_air, ", "));
    if (card.live_guests)
        return fmt::format("{} {}: where the show went to its guests. Click to open Live guests here; the rundown moves "
                           "on past it.{}",
                           number, card.name,
                           build ? " Right-click to rename, move or delete it." : " Right-click to remove it.");
    return fmt::format("{} {}: {}.{} Click to put it in Preview.{}", number, card.name, card.summary, kept,
                       build ? " Right-click to copy Preview into it, rename, move or delete it." : "");
}

std::string card_hover(const CueCard& card, std::size_t number, bool build) {
    auto text = card_hover_text(card, number, build);
    if (card.to_connect.empty()) return text;
    return fmt::format("{}\nTo connect: {}.", text, fmt::join(card.to_connect, ", "));
}

// One card drawn at the cursor; answers whether it was clicked.
bool cue_card(const CueCard& card, std::size_t number, bool build) {
    // The part after "##" is not shown by ImGui but counts towards the item's identity, so two
    // cards with equal text stay separate.
    const std::string id = fmt::format("{} {}##card{}", number, card.name, card.id.to_string());
    const auto hover = card_hover(card, number, build);
    // The order decides which state is named when several hold: a cue both on air and edited says
    // ON AIR, and one edited in Preview says EDITED. The badge's colour below tests in the same
    // order and has to change with it.
    const char* badge = card.on_air ? "ON AIR" : card.edited ? "EDITED" : card.in_preview ? "PREVIEW" : nullptr;
    // Taken before the button, which moves the cursor on; all the drawing below is placed from
    // this corner.
    const ImVec2 at = ImGui::GetCursorScreenPos();
    bool clicked = ImGui::InvisibleButton(id.c_str(), card_size);
    // Noted after its button, with the button's own box (a pointer clicks where it says).
    record_drawn_item({"card", visible_label(id), true, hover, badge ? badge : "", card.in_preview});
    const bool hovered = ImGui::IsItemHovered();
    if (recorded_press(visible_label(id))) clicked = true;
    // A cue marked done is drawn at half strength, frame and texts alike, but its badge keeps full
    // colour.
    const float strength = card.done ? 0.5f : 1.0f;
    auto* draw = ImGui::GetWindowDrawList();
    const ImVec2 end(at.x + card_size.x, at.y + card_size.y);
    // Frame and fill know only on air, in Preview and neither. An edited cue has no colour of its
    // own here, so it can carry the EDITED badge inside a green frame.
    if (card.on_air) {
        draw->AddRectFilled(at, end, card_rgba(58, 31, 36, strength), 5);
        draw->AddRect(at, end, card_rgba(190, 60, 60, strength), 5, 0, 2);
    } else if (card.in_preview) {
        draw->AddRectFilled(at, end, card_rgba(31, 58, 36, strength), 5);
        draw->AddRect(at, end, card_rgba(70, 160, 70, strength), 5, 0, 2);
    } else {
        draw->AddRectFilled(at, end, card_rgba(49, 50, 68, strength), 5);
        draw->AddRect(at, end, card_rgba(80, 80, 80, strength), 5, 0, 1);
    }
    ImFont* font = ImGui::GetFont();
    const float size = ImGui::GetFontSize();
    const std::string number_text = std::to_string(number);
    draw->AddText(ImVec2(at.x + 7, at.y + 5), card_rgba(166, 173, 200, strength), number_text.c_str());
    float badge_width = 0;
    if (badge) {
        const ImU32 colour = card.on_air ? IM_COL32(235, 110, 110, 255)
                             : card.edited ? IM_COL32(249, 226, 175, 255)
                                           : IM_COL32(110, 200, 110, 255);
        badge_width = font->CalcTextSizeA(9, FLT_MAX, 0, badge).x;
        draw->AddText(font, 9, ImVec2(end.x - 6 - badge_width, at.y + 7), colour, badge);
    }
    const auto measure = [&](std::string_view text) {
        return font->CalcTextSizeA(size, FLT_MAX, 0, text.data(), text.data() + text.size()).x;
    };
    const float number_width = measure(number_text);
    // The name gets what the number and the badge leave over. With a number 7 wide and a badge 30
    // wide that is 98 - 7 - 5 - 34 = 52 points; the floor of 10 keeps the width positive when
    // little is left.
    const float name_room = std::max(10.0f, 98 - number_width - 5 - (badge ? badge_width + 4 : 0));
    draw->AddText(ImVec2(at.x + 7 + number_width + 5, at.y + 5), card_rgba(205, 214, 244, strength),
                  elide_to_width(card.name, name_room, measure).c_str());
    // The second line, its pieces in their colours, cut with "…" where 98 points run out.
    float x = at.x + 7;
    float room = 98;
    // Each piece uses up room for the next. If the first is 60 wide, 38 remain, so a second one 50
    // wide is shortened to 38 and ends the line.
    for (const auto& piece : card_second_line(card)) {
        const float width = measure(piece.text);
        const bool cut = width > room;
        const std::string shown = cut ? elide_to_width(piece.text, room, measure) : piece.text;
        draw->AddText(ImVec2(x, at.y + 22), card_rgba(piece.r, piece.g, piece.b, strength), shown.c_str());
        if (cut) break;
        x += width;
        room -= width;
    }
    // Passed through "%s" because cue names are free text, and a percent sign in one must not be
    // read as a format.
    if (hovered) ImGui::SetTooltip("%s", hover.c_str());
    return clicked;
}

// The cue menu of a card (Build rules), or the Live guests card's menu (Show rules).
void card_menu(const CueCard& card, std::size_t index, std::size_t count, const CueDesk& cues, bool build,
               std::optional<CueRequest>& request) {
    const std::string popup = "cue_menu" + card.id.to_string();
    // Has to match the visible part of the card's own id, number and name, since the right click
    // is looked up by this label.
    const std::string label = fmt::format("{} {}", index + 1, card.name);
    if (right_clicked(label)) ImGui::OpenPopup(popup.c_str());
    // Anchors the popup's bottom left corner to the card's top left, so it opens upwards. This
    // reads the last item drawn, so the card must still be that item when the menu is called.
    ImGui::SetNextWindowPos(ImGui::GetItemRectMin(), ImGuiCond_Appearing, ImVec2(0, 1));
    if (!ImGui::BeginPopup(popup.c_str())) return;
    ImGui::Dummy(ImVec2(220, 0));
    const bool on_air = card.on_air;
    const auto ask = [&](CueRequestKind kind) {
        request = CueRequest{kind, card.id};
        ImGui::CloseCurrentPopup();
    };
    if (!build) {
        if (button("Remove Live guests cue", !on_air,
                   on_air ? "This cue is on air: TAKE another first" : "Out of the rundown; 👥 Live guests puts one back"))
            ask(CueRequestKind::Delete);
        ImGui::EndPopup();
        return;
    }
    if (!card.live_guests) {
        // While Build proper is on, the cue in Preview follows Preview by itself, so copying into
        // it is refused. That reason is tested before the on-air one and is the text shown when
        // both apply.
        const bool build_proper = cues.hooks().mode() == AppMode::Build && !cues.hooks().tour_screens();
        const char* why = nullptr;
        if (build_proper && card.in_preview) why = "Preview holds this cue already: what you change there is saved into it by itself";
        else if (on_air) why = "This cue is on air: TAKE another first";
        if (button("Copy Preview into this cue", why == nullptr,
                   why ? why : "This cue becomes a copy of what Preview shows now, in place of what it holds. Edit › Undo puts it back."))
            ask(CueRequestKind::CopyPreviewInto);
    }
    if (button("Rename…")) ask(CueRequestKind::Rename);
    note_anchor("cue_rename");
    separator(6);
    // The ends of the list disable the moves: index 0 can't go earlier, and with 5 cards index 4
    // can't go later.
    if (button("Move earlier", index > 0)) ask(CueRequestKind::MoveEarlier);
    if (button("Move later", index + 1 < count)) ask(CueRequestKind::MoveLater);
    separator(6);
    if (button("Delete cue", !on_air, on_air ? "This cue is on air: TAKE another first" : "Its groups and shots stay in the show"))
        ask(CueRequestKind::Delete);
    ImGui::EndPopup();
}

void cue_strip(CueDesk& cues, ShowModel& model, RundownPanelState& panel, bool build, float width,
               std::optional<CueRequest>& request) {
    const auto cards = cue_cards(cues);
    // Leaves room for the scrollbar below the cards, so that it doesn't cover them when it
    // appears.
    ImGui::BeginChild("##cue_strip", ImVec2(width, strip_height + ImGui::GetStyle().ScrollbarSize), false,
                      ImGuiWindowFlags_HorizontalScrollbar | ImGuiWindowFlags_NoBackground);
    if (cards.empty()) weak_text("Stage a picture in Preview, then + saves it as a cue.");
    // Set only while Preview's cue differs from the one last scrolled to. Once that cue has been
    // brought into view, the operator can scroll the strip away without being pulled back on the
    // next frame.
    const std::optional<ShotId> scroll_to =
        cues.preview_cue() && panel.strip_scrolled_to != cues.preview_cue() ? cues.preview_cue() : std::nullopt;
    for (std::size_t i = 0; i < cards.size(); ++i) {
        if (i > 0) ImGui::SameLine();
        const auto& card = cards[i];
        if (panel.cue_rename && panel.cue_rename->first == card.id) {
            // The exchange takes the focus once, on the first frame of the rename; asking for it
            // each frame would keep the field from ever losing it.
            if (std::exchange(panel.cue_rename_focus, false)) ImGui::SetKeyboardFocusHere();
            auto& text = panel.cue_rename->second;
            text_field("cue_rename", text, card_size.x);
            // Escape is tested first because it also deactivates the field, and the branch below
            // would then apply the typed text. It passes an empty name instead.
            if (ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape))) apply_cue_rename(cues, model, panel, card.id, "");
            else if (ImGui::IsItemDeactivated() || ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Enter))) {
                // Copied because `text` refers into the panel state that is handed to the same
                // call.
                const std::string typed = text;
                apply_cue_rename(cues, model, panel, card.id, typed);
            }
            continue;
        }
        // There is one request per frame, and a later one replaces it: a menu choice or "+" drawn
        // after this wins over the click.
        if (cue_card(card, i + 1, build)) request = CueRequest{CueRequestKind::Open, card.id};
        note_anchor_clipped("cue:" + card.name);
        if (scroll_to == card.id) {
            const float left = ImGui::GetItemRectMin().x, right = ImGui::GetItemRectMax().x;
            const float view_left = ImGui::GetWindowPos().x, view_right = view_left + ImGui::GetWindowWidth();
            // The cue counts as scrolled to only when its whole card is in view, with 1 point of
            // tolerance. Until then the strip is centred on it again each frame, as a scroll set
            // now shows its effect in a later one.
            if (left >= view_left - 1 && right <= view_right + 1) panel.strip_scrolled_to = card.id;
            else ImGui::SetScrollHereX(0.5f);
        }
        if (build || card.live_guests) card_menu(card, i, cards.size(), cues, build, request);
    }
    ImGui::EndChild();
}

void rundown_menu(CueDesk& cues, ShowModel& model, RundownPanelState& panel, const RundownPanelInputs& inputs,
                  RundownMenuRequests& requests) {
    const bool build = inputs.build_rules;
    // Needs a valid active rundown; rundown_panel calls this only after checking the index.
    const Rundown& in_view = model.rundowns[model.active_rundown()];
    const std::string name = rundown_display_name(in_view.name);
    if (panel.rundown_rename) {
        if (std::exchange(panel.rundown_rename_focus, false)) ImGui::SetKeyboardFocusHere();
        text_field("rundown_rename", *panel.rundown_rename, 150);
        const bool escape = ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape));
        // Escape counts only while the field has the keyboard or has just lost it, so one meant
        // for something else does not end the rename. It goes before the deactivation test, which
        // would commit the text.
        if (escape && (ImGui::IsItemActive() || ImGui::IsItemDeactivated())) commit_rundown_rename(model, panel, true);
        else if (ImGui::IsItemDeactivated() || (ImGui::IsItemActive() && ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Enter))))
            commit_rundown_rename(model, panel, false);
        return;
    }
    ImFont* font = ImGui::GetFont();
    const auto measure = [&](std::string_view text) {
        return font->CalcTextSizeA(13, FLT_MAX, 0, text.data(), text.data() + text.size()).x;
    };
    const std::string label = fmt::format("{} ▾", elide_to_width(name, 128, measure));
    const std::string hover =
        build ? fmt::format("{}: the rundown in view. Click for the show's other rundowns, a new one, rename or delete.", name)
              : fmt::format("{}: the rundown in view. Click for the show's other rundowns, a new one, its name, or back "
                            "to cue 1.",
                            name);
    if (button(label, true, hover.c_str())) ImGui::OpenPopup("rundown_menu");
    // Above the button: the panel sits at the bottom of the window.
    ImGui::SetNextWindowPos(ImGui::GetItemRectMin(), ImGuiCond_Appearing, ImVec2(0, 1));
    if (!ImGui::BeginPopup("rundown_menu")) return;
    ImGui::Dummy(ImVec2(220, 0));
    const auto close = [] { ImGui::CloseCurrentPopup(); };
    if (button("⏮ Back to cue 1", !in_view.cues.empty(),
               "Cue 1 into Preview and no cue marked done, ready to run the list again. What is on air stays on air.")) {
        requests.back_to_cue_1 = true;
        close();
    }
    separator(6);
    for (std::size_t i = 0; i < model.rundowns.size(); ++i) {
        // The index after "##" keeps two rundowns with the same name and cue count apart.
        const auto line = fmt::format("{}  ({})##rundown{}", rundown_display_name(model.rundowns[i].name),
                                      model.rundowns[i].cues.size(), i);
        if (selectable(line, std::nullopt, i == model.active_rundown())) {
            requests.show_rundown = i;
            close();
        }
    }
    separator(6);
    if (button("+ New rundown", true,
               build ? "Another rundown for this show, its first cue what Preview shows now. No time of its own: a part "
                       "that needs one is a show of its own."
                     : "Another rundown for this show, empty: its cues are made in Build.")) {
        requests.new_rundown = true;
        close();
    }
    if (button("Rename…", true, "This rundown's name")) {
        requests.rename = true;
        close();
    }
    if (inputs.sheet_items) {
        separator(6);
        inputs.sheet_items();
    }
    if (build) {
        separator(6);
        // The delete item sits in a submenu, so it takes a second, deliberate step to reach. It
        // names the rundown in view, the one the deletion is meant for.
        if (ImGui::BeginMenu("Delete…")) {
            delete_rundown_item(model.rundowns, model.active_rundown(), name, requests.delete_confirmed);
            ImGui::EndMenu();
        }
    }
    ImGui::EndPopup();
}

void empty_show_button(CueDesk& cues, const RundownPanelInputs& inputs) {
    const ImVec4 colour = panel_rgb(203, 166, 247);
    ImGui::PushStyleColor(ImGuiCol_Text, colour);
    ImGui::PushStyleColor(ImGuiCol_Button, ImVec4(colour.x * 0.15f, colour.y * 0.15f, colour.z * 0.15f, 0.15f));
    ImGui::PushStyleColor(ImGuiCol_Border, colour);
    ImGui::PushStyleVar(ImGuiStyleVar_FrameBorderSize, 1.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_FrameRounding, 5.0f);
    bool pressed = false;
    if (inputs.build_rules)
        pressed = button("+  Create rundown", true,
                         "A rundown: cues, each a picture of the show prepared ahead. Its first cue is what Preview shows "
                         "now; + adds the next. TAKE plays them in order.",
                         ImVec2(170, 38));
    else
        pressed = button("🔨  Build the rundown", true,
                         "A rundown is made and tested in Build, then played here with TAKE.", ImVec2(170, 38));
    // Popped right after the button so the sentence beside it is drawn in the normal style. The
    // counts must match the three colours and two variables pushed above.
    ImGui::PopStyleVar(2);
    ImGui::PopStyleColor(3);
    ImGui::SameLine();
    text("Prepare each part of the show as a cue, then TAKE them in order.");
    if (!pressed) return;
    if (inputs.build_rules) cues.new_rundown();
    else if (inputs.switch_to_build) inputs.switch_to_build();
}

// The cue the CUE row works on: the one open in Build under Build rules, else the one in Preview.
std::optional<ShotId> row_cue(const CueDesk& cues, const RundownPanelInputs& inputs) {
    if (inputs.build_rules && cues.build_cue()) return cues.build_cue();
    return cues.preview_cue();
}

void cue_row_toggle(CueDesk& cues, RundownPanelState& panel, const RundownPanelInputs& inputs) {
    // Without a cue the button is disabled, and the dereference when opening the row relies on
    // that.
    const Cue* cue = cues.cue_in_view(row_cue(cues, inputs));
    const bool open = panel.cue_row.has_value();
    if (button(open ? "⚙ Cue properties ▴" : "⚙ Cue properties", cue != nullptr,
               cue ? "This cue's name, planned length, background audio and notes"
                   : "Open a cue first: its properties are shown here")) {
        if (open) panel.cue_row.reset();
        else panel.cue_row = cue_row_buffers(*cue);
    }
}

void cue_row_under_strip(CueDesk& cues, ShowModel& model, RundownPanelState& panel, const RundownPanelInputs& inputs) {
    if (!panel.cue_row) return;
    const auto id = row_cue(cues, inputs);
    // Looked up anew each frame, because a request applied just before may have moved or deleted
    // the cue. If it is gone, the row closes.
    const auto at = cues.cue_position(id);
    if (!at) {
        panel.cue_row.reset();
        return;
    }
    // The row edits a copy of the cue, handed back to the show afterwards.
    Cue cue = model.rundowns[model.active_rundown()].cues[*at];
    // The text buffers belong to one cue. When another takes its place, they are refilled before
    // drawing, or the old cue's text would be written into the new one.
    if (panel.cue_row->cue != cue.id) panel.cue_row = cue_row_buffers(cue);
    const bool audio_row_filled = std::ranges::any_of(
        model.layers, [](const Layer& layer) { return layer.audio && !layer.shots.empty(); });
    const std::string name_before = cue.name;
    cue_properties_row(cue, *panel.cue_row, audio_row_filled);
    if (cue.name != name_before) cues.note_cue_renamed();
    // The rundown is edited only on a real difference, so an open row that nobody types in leaves
    // the show unchanged.
    if (cue != model.rundowns[model.active_rundown()].cues[*at])
        edit_rundown_copy(model, model.active_rundown(), [&](Rundown& rundown) { rundown.cues[*at] = std::move(cue); });
}

}  // namespace

void rundown_panel(CueDesk& cues, ShowModel& model, RundownPanelState& panel, const RundownPanelInputs& inputs) {
    if (model.rundowns.empty()) {
        empty_show_button(cues, inputs);
        return;
    }
    RundownMenuRequests requests;
    // With an active index past the list, the menu and the properties button are left out, and no
    // menu request is applied below.
    const bool header = model.active_rundown() < model.rundowns.size();
    if (header) {
        ImGui::BeginGroup();
        rundown_menu(cues, model, panel, inputs, requests);
        cue_row_toggle(cues, panel, inputs);
        ImGui::EndGroup();
        ImGui::SameLine();
    }
    std::optional<CueRequest> request;
    const float spacing = ImGui::GetStyle().ItemSpacing.x;
    // Under Build rules the "+" and its gap are taken off first: 800 points available and a
    // spacing of 8 leave 754 for the strip. It never gets narrower than one card.
    const float width = std::max(112.0f, ImGui::GetContentRegionAvail().x - (inputs.build_rules ? 38 + spacing : 0));
    cue_strip(cues, model, panel, inputs.build_rules, width, request);
    if (inputs.build_rules) {
        ImGui::SameLine();
        // Which of its two texts the "+" shows needs Preview's picks, which reads every row: asked
        // only where the text can be seen (the pointer over the button) or read.
        const ImVec2 plus_size(38, 38), plus_at = ImGui::GetCursorScreenPos();
        const ImVec2 plus_end(plus_at.x + plus_size.x, plus_at.y + plus_size.y);
        const bool hover_read = recorder() || ImGui::IsMouseHoveringRect(plus_at, plus_end, false);
        const char* hover = inputs.build_proper ? "A new cue after the last, empty: pick its layout (or Same as the cue before)"
                            : !hover_read ? ""
                            : cues.preview_picks().empty()
                                ? "Save an empty Preview as the next cue: black, everything off at its TAKE"
                                : "Save the picture the next TAKE puts up (Preview, and what stays on air) as the next cue";
        // Ignored while a cue's name is being typed, so a new cue is not added in the middle of a
        // rename.
        if (button("+", true, hover, plus_size) && !panel.cue_rename) request = CueRequest{CueRequestKind::NewCue, {}};
        note_anchor("cue_plus");
    }
    // Menu requests come before the card's, and the properties row is drawn last, so it shows the
    // cue as these leave it.
    if (header) apply_rundown_requests(cues, model, panel, requests);
    if (request) apply_cue_request(cues, model, panel, *request);
    cue_row_under_strip(cues, model, panel, inputs);
}

}  // namespace app::ui

namespace app {

// Has to keep up with what the panel draws: 64 for the strip alone, 150 with the properties row
// and 250 with its notes open. A null panel counts as a closed row.
float rundown_panel_height(const RundownPanelState* panel) {
    if (!panel || !panel->cue_row) return 64;
    return panel->cue_row->notes_open ? 250 : 150;
}

}  // namespace app
