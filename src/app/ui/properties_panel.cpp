/*
 * Draws the properties of one shot from top to bottom, anew in each frame. shot_properties_panel
 * is the entry: it lays out the header, the picker of a waiting box and the notice of shared
 * groups, settles which tab is open, then draws the tab row and that tab's content. What the user
 * asks for goes into PropertiesRequests for the caller to act on, while a tab change is written
 * into PropertiesChoice and acts in the same frame. The tab contents come in as functions, so this
 * code knows none of their rows.
 */
#include "app/ui/properties_panel.h"

#include "app/ui/part_camera_picker.h"
#include "app/not_available.h"
#include "app/show/refused_shot.h"
#include "app/ui/painted.h"
#include "app/ui/pick_lists.h"
#include "app/ui/placement_rows.h"
#include "app/ui/value_widgets.h"
#include "app/ui/widgets.h"
#include "ui/colors.h"
#include "ui/fonts.h"

#include <fmt/format.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>

namespace app::ui {
namespace {

constexpr const char* still_creating = "Still creating in OBS…";

const char* tab_body_name(PropertiesTab tab) {
    switch (tab) {
        case PropertiesTab::Source: return "The Source tab";
        case PropertiesTab::Look: return "The Look tab";
        case PropertiesTab::Play: return "The Play tab";
        case PropertiesTab::Audio: return "The Audio tab";
        case PropertiesTab::Output: return "The Output tab";
    }
    return "The Source tab";
}

// The open tab's content, or the line that says it is not in this build.
void tab_body(PropertiesTab tab, Shot& shot, const PropertiesBodies& bodies) {
    const std::function<void(Shot&)>* body = nullptr;
    switch (tab) {
        case PropertiesTab::Source: body = &bodies.source; break;
        case PropertiesTab::Look: body = &bodies.look; break;
        case PropertiesTab::Play: body = &bodies.play; break;
        case PropertiesTab::Audio: body = &bodies.audio; break;
        case PropertiesTab::Output: body = &bodies.output; break;
    }
    if (body && *body) {
        (*body)(shot);
        return;
    }
    note_not_available(tab_body_name(tab));
    weak_text(not_available_text(tab_body_name(tab)));
}

}  // namespace

// A tab that doesn't apply is dimmed by colour alone and not disabled in ImGui, so its tooltip
// still shows.
bool section_tab_button(const std::string& label, const char* id, bool applies, bool is_open, const std::string& hover,
                        float width) {
    using colors::mocha::blue, colors::mocha::surface0, colors::mocha::surface1, colors::mocha::surface2,
        colors::mocha::text;
    record_item({"button", label, applies, hover, fmt::format("{:.1f}", width), is_open});
    // Open wins over applies: an open tab that doesn't apply still gets the open fill, the blue
    // outline and the full text colour.
    const ImVec4 fill = is_open ? surface2 : applies ? surface0 : ImVec4(0, 0, 0, 0);
    const ImVec4 outline = is_open ? blue : applies ? surface1 : surface0;
    ImGui::PushStyleColor(ImGuiCol_Text, applies || is_open ? text : surface2);
    ImGui::PushStyleColor(ImGuiCol_Button, fill);
    ImGui::PushStyleColor(ImGuiCol_Border, outline);
    ImGui::PushStyleVar(ImGuiStyleVar_FrameBorderSize, 1.0f);
    bool clicked = ImGui::Button(fmt::format("{}##{}", label, id).c_str(), ImVec2(width, 26));
    ImGui::PopStyleVar();
    ImGui::PopStyleColor(3);
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", hover.c_str());
    if (recorded_press(label)) clicked = true;
    return clicked;
}

// Each width is measured from its label: one 40 wide with a frame padding of 8 needs 40 + 16 + 2 =
// 58. The room is taken from the cursor, so this must be called before the first button of the row
// is drawn.
std::array<TabPlace, 5> section_tab_places() {
    const auto& style = ImGui::GetStyle();
    std::array<float, 5> needed{};
    // The label, its padding and the outline on both sides.
    for (std::size_t i = 0; i < needed.size(); ++i)
        needed[i] = ImGui::CalcTextSize(tab_label(properties_tabs[i]).c_str()).x + style.FramePadding.x * 2 + 2;
    // Within what the window shows: its content region may reach under its edge.
    const float shown = ImGui::GetCurrentWindowRead()->ClipRect.Max.x - ImGui::GetCursorScreenPos().x;
    return tab_places(std::min(ImGui::GetContentRegionAvail().x, shown), style.ItemSpacing.x, needed);
}

void before_section_tab(std::size_t index, const std::array<TabPlace, 5>& places) {
    if (index > 0 && !places[index].new_line) ImGui::SameLine();
}

void properties_tab_row(const Shot& shot, PropertiesTab& open, bool private_obs_mode) {
    const auto places = section_tab_places();
    for (std::size_t i = 0; i < properties_tabs.size(); ++i) {
        const auto tab = properties_tabs[i];
        before_section_tab(i, places);
        const bool applies = tab_applies(tab, shot, private_obs_mode);
        // The button stands first in the test because the call also draws it; with `applies`
        // first, a tab that doesn't apply would vanish from the row.
        if (section_tab_button(tab_label(tab), "properties_tab", applies, tab == open,
                               tab_hover(tab, shot, private_obs_mode), places[i].width) &&
            applies)
            open = tab;
    }
}

// The names are joined for the hover text: groups A, B and C read "A, B, C: a change here changes
// all of them."
void shared_groups_notice(const std::vector<std::string>& names, bool pinned_group_holds_it, bool& own_copy) {
    std::string joined;
    for (const auto& name : names) joined += (joined.empty() ? "" : ", ") + name;
    const std::string hover = fmt::format("{}: a change here changes all of them.", joined);
    text(fmt::format("🔗 Shared by {} groups", names.size()), colors::mocha::sky, fonts::TextStyle::Body, hover.c_str());
    // The copy is made for the pinned group, so the button is left out when that group doesn't
    // hold the shot.
    if (!pinned_group_holds_it) return;
    ImGui::SameLine();
    if (button("Own copy", true,
               "Make this group's own copy: a shot with its own settings for the selected group; the others keep this "
               "one. On Windows a second shot of the same camera is black."))
        own_copy = true;
}

void placeholder_rows(const Shot& shot, const PropertiesFacts& facts, PropertiesRequests& requests) {
    const bool camera = shot.box_wants == show::SourceType::Camera;
    if (!camera && shot.box_wants != show::SourceType::BrowserSource) return;
    ImGui::Dummy(ImVec2(0, 6));
    paint_icon(IconKind::Ring, ImVec4(230 / 255.0f, 160 / 255.0f, 40 / 255.0f, 1), 13);
    ImGui::SameLine();
    if (camera) {
        label("Camera:");
        ImGui::SameLine();
        // An empty optional stands in for a null pointer, so "no list given" and "not arrived yet"
        // go the same way: the list is asked for again in each frame until it is there.
        static const std::optional<std::vector<NamedDevice>> not_asked;
        const auto& cameras = facts.cameras ? *facts.cameras : not_asked;
        bool clicked = false;
        auto picked = camera_chooser_combo("##placeholder_camera", "Not chosen yet", 220,
                                           "Its camera, chosen here or in Feeds: now, or in Show when it is there. Until "
                                           "then the cue shows its name.",
                                           cameras, facts.camera_uses, std::nullopt, clicked);
        if (clicked || !cameras) requests.camera_list_wanted = true;
        if (picked) requests.placeholder_camera = std::move(*picked);
        return;
    }
    label("Guest:");
    ImGui::SameLine();
    // One entry per admitted guest, its name as its hover text; with none, a line to read only.
    std::vector<PickEntry> guests;
    for (const auto& [name, stream] : facts.admitted_guests) guests.push_back({name, false, name});
    if (guests.empty()) guests.push_back({"No guest admitted yet", false, "", true});
    const auto picked = pick_combo("##placeholder_guest", "Not here yet", guests, 220,
                                   "A guest admitted to the show (Live guests), put in this place. Until then the cue "
                                   "shows its name; name it for who is expected.");
    // An entry's index is also its guest's index. With no guests the line "No guest admitted yet"
    // has index 0, and 0 < 0 fails, so even a pick of it asks for nothing.
    if (picked && *picked < facts.admitted_guests.size()) requests.placeholder_guest = facts.admitted_guests[*picked].second;
}

void shot_properties_panel(PropertiesChoice& choice, Shot& shot, const PropertiesFacts& facts,
                           PropertiesRequests& requests, const PropertiesBodies& bodies) {
    ImGui::PushID("shot_properties");
    labelled_control_row("⚙ Properties", 380, [&] {
        if (bodies.header_control) bodies.header_control();
    });
    separator(6);
    placeholder_rows(shot, facts, requests);
    if (facts.sharing_groups.size() >= 2) shared_groups_notice(facts.sharing_groups, facts.pinned_group_holds_it, requests.own_copy);
    ImGui::Dummy(ImVec2(0, 6));
    // The open tab is settled before the row and the body are drawn, as both read choice.tab. A
    // click in the row then shows the new tab's body in the same frame.
    choose_first_tab(choice, shot.id, shot.source_type);
    properties_tab_row(shot, choice.tab, facts.private_obs_mode);
    ImGui::Dummy(ImVec2(0, 4));
    // A shot without its items is still being made, unless OBS refused it: then it says why.
    const auto not_in_obs = [&] {
        // Once the items exist, a blank line as high as the "Still creating" line takes its place,
        // so the rows under it don't jump up. creating_note_line remembers for which shot and tab
        // the line was shown; another shot or tab drops it and gets no gap.
        const std::pair shown{shot.id, choice.tab};
        if (choice.creating_note_line != shown) choice.creating_note_line.reset();
        if (shot.item_a) {
            if (choice.creating_note_line) {
                ImGui::PushFont(fonts::font(fonts::TextStyle::Body));
                ImGui::Dummy(ImVec2(0, ImGui::GetTextLineHeight()));
                ImGui::PopFont();
            }
            return;
        }
        if (shot.obs_refusal) {
            ImGui::PushTextWrapPos(0);
            text(refused_shot_text(*shot.obs_refusal), colors::status_amber);
            ImGui::PopTextWrapPos();
        } else {
            text(still_creating, ImVec4(1, 1, 0, 1));
            choice.creating_note_line = shown;
        }
    };
    // On Source the note goes below the rows, so they stay in place whether it shows or not. On
    // the other tabs the rows begin under it, where its blank line matters.
    if (choice.tab == PropertiesTab::Source) {
        tab_body(PropertiesTab::Source, shot, bodies);
        not_in_obs();
        ImGui::Dummy(ImVec2(0, 15));
    } else {
        not_in_obs();
        tab_body(choice.tab, shot, bodies);
    }
    ImGui::PopID();
}

}  // namespace app::ui
