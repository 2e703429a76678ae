// Preflight's destinations area: every site the operator can stream to, those selected for the
// show first and the others under a header that folds them away, as tiles or as a list. A click
// on a site opens it in the details area below.
#include "app/going_live/going_live_desk.h"
#include "settings/app_settings.h"

#include "app/going_live/destination_panel_views.h"
#include "app/ui/table_cells.h"
#include "app/ui/text_fit.h"
#include "app/ui/widgets.h"
#include "ui/colors.h"
#include "ui/fonts.h"

#include <fmt/format.h>
#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace {

namespace c = app::destination_colours;

ImU32 u32(std::uint32_t rgb, float alpha = 1.0f) { return ImGui::GetColorU32(colors::rgb(rgb, alpha)); }

// What was clicked while one frame was drawn. It is only collected here and acted on after the
// last site is drawn, so the selection and the fold don't change halfway through.
struct Clicks {
    std::optional<app::SiteEntry> entry;
    bool header = false;
};

// False for an entry that holds no id and when no site is selected, so neither is drawn as opened.
bool entry_is(const app::SiteEntry& entry, const std::optional<korvane::Uuid>& id) {
    const auto* own = std::get_if<korvane::Uuid>(&entry);
    return own && id && *own == *id;
}

}  // namespace

namespace app {

// "▾ Other sites" / "▸ Other sites · N"; true when clicked.
bool other_sites_header(GoingLiveDesk& desk, std::size_t count, bool unfolded) {
    // The count is given only while folded, when the sites themselves can't be seen.
    const std::string label = unfolded ? std::string("▾ Other sites") : fmt::format("▸ Other sites · {}", count);
    const bool clicked = ui::selectable(label + "##other_sites", colors::rgb(c::hint), false,
                                        unfolded ? "Fold them away" : "Show them, to choose one for this show or set one up");
    if (ImGui::IsItemHovered()) ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
    // Noted before the Dummy, which would otherwise become the last item and give the wrong area.
    desk.note_anchor_clipped("dest_other_sites", last_item_area());
    ImGui::Dummy(ImVec2(0, 2));
    return clicked;
}

}  // namespace app

namespace {

// One 96 × 36 tile; true when clicked.
bool site_tile(app::GoingLiveDesk& desk, const app::SiteEntry& entry, const app::KeyCache& cache) {
    // An invisible button gives the tile its place and its click, and everything visible is
    // painted over it through the draw list. An entry without facts draws nothing and is never
    // clicked.
    const auto& live = desk.going_live();
    const auto* id = std::get_if<korvane::Uuid>(&entry);
    const bool ready = id && live.ready_destinations.contains(*id);
    const auto facts = app::tile_facts(entry, desk.settings().destinations, cache, ready, live.unread_keys);
    if (!facts) return false;
    const bool opened = entry_is(entry, live.selected_destination);
    // An entry that holds no id is told apart by its name.
    const std::string tile_id = id ? id->to_string() : facts->name;
    const ImVec2 at = ImGui::GetCursorScreenPos();
    const ImVec2 size(96, 36);
    bool clicked = ImGui::InvisibleButton(("##tile" + tile_id).c_str(), size);
    app::ui::record_drawn_item({"tile", facts->name, true, facts->tooltip, facts->set_up ? "set up" : "not set up", opened});
    const bool hovered = ImGui::IsItemHovered();
    // A press reported under the site's name counts just like a click of the mouse.
    if (app::ui::recorded_press(facts->name)) clicked = true;
    auto* draw = ImGui::GetWindowDrawList();
    const ImVec2 end(at.x + size.x, at.y + size.y);
    const std::uint32_t platform = app::platform_colour(facts->platform);
    draw->AddRectFilled(at, end, u32(hovered ? 0x45475a : 0x313244), 6);
    // The opened site has a border 2 thick in its platform's colour; the others have a thin grey
    // one.
    if (opened) draw->AddRect(at, end, u32(platform), 6, 0, 2);
    else draw->AddRect(at, end, u32(0x585b70), 6, 0, 1);
    // The name, in the platform colour, or in the muted text colour for a site that is not set up
    // (a dimmed platform colour is unreadable on the dark tile): beside the site's icon when it has
    // one, else centred.
    ImFont* font = fonts::font(fonts::TextStyle::Body);
    void* icon = id ? desk.site_icon(*id) : nullptr;
    const float font_size = icon ? 13 : 14;
    // Measures at the size the name is drawn in, 13 beside an icon and 14 without, since the
    // window's current size could cut it in the wrong place.
    auto width_of = [&](std::string_view t) { return font->CalcTextSizeA(font_size, FLT_MAX, 0, t.data(), t.data() + t.size()).x; };
    const ImU32 name_colour = facts->set_up ? u32(platform) : u32(0xa6adc8);
    if (icon) {
        const ImVec2 icon_at(at.x + 8, at.y + (size.y - 18) / 2);
        draw->AddImage(icon, icon_at, ImVec2(icon_at.x + 18, icon_at.y + 18));
        const float left = icon_at.x + 18 + 6;
        // The name starts 8 + 18 + 6 = 32 from the tile's left and stops 6 before its right edge,
        // so 58 of the 96 are left for it.
        const std::string name = app::elide_to_width(facts->name, end.x - 6 - left, width_of);
        const ImVec2 text = font->CalcTextSizeA(font_size, FLT_MAX, 0, name.c_str());
        draw->AddText(font, font_size, ImVec2(left, at.y + (size.y - text.y) / 2), name_colour, name.c_str());
    } else {
        // 84 of the 96 leaves at least 6 free on either side of the centred name.
        const std::string name = app::elide_to_width(facts->name, 84, width_of);
        const ImVec2 text = font->CalcTextSizeA(font_size, FLT_MAX, 0, name.c_str());
        draw->AddText(font, font_size, ImVec2(at.x + (size.x - text.x) / 2, at.y + (size.y - text.y) / 2), name_colour,
                      name.c_str());
    }
    if (facts->ready) {
        ImFont* small = fonts::font(fonts::TextStyle::Small);
        // The tick is measured first, so that it ends 5 from the right edge whatever its width in
        // the font.
        const ImVec2 tick = small->CalcTextSizeA(11, FLT_MAX, 0, "✓");
        draw->AddText(small, 11, ImVec2(end.x - 5 - tick.x, at.y + 3), u32(c::good), "✓");
    }
    if (hovered) {
        ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
        // Passed through "%s" so that a percent sign in the text isn't read as a format.
        ImGui::SetTooltip("%s", facts->tooltip.c_str());
    }
    desk.note_anchor_clipped("site:" + facts->name, app::last_item_area());
    return clicked;
}

// Lays the tiles out in lines, starting a new one when the next tile wouldn't fit, or shows the
// given text when there are none. That early return comes before the style is pushed, so push and
// pop stay paired.
void site_tile_row(app::GoingLiveDesk& desk, const std::vector<app::SiteEntry>& entries, const char* empty,
                   const app::KeyCache& cache, Clicks& clicks) {
    if (entries.empty()) {
        app::ui::text(empty, colors::rgb(c::quiet));
        return;
    }
    // The horizontal 10 must match the 10 in the fit test below, or tiles would wrap too early or
    // run into the margin.
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(10, 10));
    // The framed area's margin stays free on the right.
    const float right = ImGui::GetCursorScreenPos().x + ImGui::GetContentRegionAvail().x - 12;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (i > 0) {
            // The right edge of the tile just drawn, in the same screen coordinates as right. With
            // lines from 0 to 430, the third tile ends at 308 and a fourth fits, as 308 + 106 =
            // 414; that one ends at 414, and a fifth would need 520, so it goes to the next line.
            const float last = ImGui::GetItemRectMax().x;
            if (last + 10 + 96 <= right) ImGui::SameLine();
        }
        if (site_tile(desk, entries[i], cache)) clicks.entry = entries[i];
    }
    ImGui::PopStyleVar();
}

// The selected sites are drawn whether or not the others are folded; the fold hides only the
// second group.
void site_tiles(app::GoingLiveDesk& desk, const app::SiteEntries& entries, const app::KeyCache& cache, bool unfolded,
                Clicks& clicks) {
    app::ui::text("Selected for this show", colors::rgb(c::hint), fonts::TextStyle::Small);
    site_tile_row(desk, entries.selected, "None yet. Click a site, then tick Selected for this show.", cache, clicks);
    ImGui::Dummy(ImVec2(0, 10));
    clicks.header = app::other_sites_header(desk, entries.others.size(), unfolded);
    if (unfolded) site_tile_row(desk, entries.others, "Every site is selected.", cache, clicks);
}

// Draws one site as a table row: a selectable across all the columns takes the click, and the
// cells are drawn on top of it. in_show comes from the group the caller is drawing and isn't
// looked up here.
void site_row(app::GoingLiveDesk& desk, const app::SiteEntry& entry, bool in_show, const app::KeyCache& cache,
              Clicks& clicks) {
    const auto& live = desk.going_live();
    const auto cells = app::destination_key_cells(entry, desk.settings().destinations, cache, live.unread_keys);
    // Returns before the row is begun, so an entry without cells leaves no blank line.
    if (!cells) return;
    const auto* id = std::get_if<korvane::Uuid>(&entry);
    const bool opened = entry_is(entry, live.selected_destination);
    const bool ready = id && live.ready_destinations.contains(*id);
    ImGui::TableNextRow(0, 22);
    ImGui::TableNextColumn();
    // Each row's selectable has the same label, "##row", so the pushed id is what tells them
    // apart. PushID hashes the text during the call, so the temporary string lives long enough.
    ImGui::PushID(id ? id->to_string().c_str() : cells->name.c_str());
    const ImVec2 cell = ImGui::GetCursorPos();
    bool clicked = ImGui::Selectable("##row", opened, ImGuiSelectableFlags_SpanAllColumns | ImGuiSelectableFlags_AllowItemOverlap,
                                     ImVec2(0, 20));
    app::ui::record_item({"site", cells->name, true, cells->set_up ? "" : "Not set up yet. Click to set it up.",
                          fmt::format("{} | {}", cells->landscape.text, cells->portrait.text), opened});
    if (app::ui::recorded_press(cells->name)) clicked = true;
    if (!cells->set_up && ImGui::IsItemHovered()) ImGui::SetTooltip("Not set up yet. Click to set it up.");
    // The selectable has moved the cursor on, so it is put back to the cell's start, 2 lower, to
    // draw the name over it.
    ImGui::SetCursorPos(ImVec2(cell.x, cell.y + 2));
    app::ui::site_cell({cells->name, id ? desk.site_icon(*id) : nullptr,
                        app::ui::opaque(app::platform_colour(cells->platform)), cells->set_up, colors::rgb(c::quiet)});
    ImGui::TableNextColumn();
    app::ui::text_cell(cells->landscape.text, colors::rgb(cells->landscape.colour));
    ImGui::TableNextColumn();
    app::ui::text_cell(cells->portrait.text, colors::rgb(cells->portrait.colour));
    ImGui::TableNextColumn();
    app::ui::check_cell(in_show, colors::rgb(c::tick));
    ImGui::TableNextColumn();
    app::ui::check_cell(ready, colors::rgb(c::tick));
    ImGui::PopID();
    if (clicked) clicks.entry = entry;
}

void site_list(app::GoingLiveDesk& desk, const app::SiteEntries& entries, const app::KeyCache& cache, bool unfolded,
               Clicks& clicks) {
    // Folded sites aren't counted: with 2 selected and 5 others, there are 2 rows while folded and
    // 7 while unfolded.
    std::size_t rows = entries.selected.size() + (unfolded ? entries.others.size() : 0);
    const float height = 20 + app::destinations_list_height(rows, unfolded);
    const auto flags = ImGuiTableFlags_ScrollY | ImGuiTableFlags_RowBg | ImGuiTableFlags_BordersInnerH;
    // When BeginTable returns false nothing may be drawn in the table and EndTable must not be
    // called, so the function leaves at once.
    if (!ImGui::BeginTable("destinations_list", 5, flags, ImVec2(ImGui::GetContentRegionAvail().x - 12, height))) return;
    // Keeps the row of column labels in place while the sites scroll under it.
    ImGui::TableSetupScrollFreeze(0, 1);
    ImGui::TableSetupColumn("Site", ImGuiTableColumnFlags_WidthStretch);
    ImGui::TableSetupColumn("▭ Landscape", ImGuiTableColumnFlags_WidthFixed, 104);
    ImGui::TableSetupColumn("▯ Portrait", ImGuiTableColumnFlags_WidthFixed, 104);
    ImGui::TableSetupColumn("In show", ImGuiTableColumnFlags_WidthFixed, 52);
    ImGui::TableSetupColumn("Ready", ImGuiTableColumnFlags_WidthFixed, 44);
    ImGui::TableNextRow(ImGuiTableRowFlags_Headers);
    // This header row is filled by hand, so the labels must keep the order of the columns set up
    // above. A new column needs a label here and a cell in site_row as well.
    for (const char* label : {"Site", "▭ Landscape", "▯ Portrait", "In show", "Ready"}) {
        ImGui::TableNextColumn();
        app::ui::header_label(label);
    }
    for (const auto& entry : entries.selected) site_row(desk, entry, true, cache, clicks);
    // The fold header takes a table row of its own between the two groups, in the first column.
    ImGui::TableNextRow(0, 22);
    ImGui::TableNextColumn();
    // The other sites' fold header; the table's fold toggle collects its click.
    clicks.header = app::other_sites_header(desk, entries.others.size(), unfolded) || clicks.header;
    if (unfolded)
        for (const auto& entry : entries.others) site_row(desk, entry, false, cache, clicks);
    ImGui::EndTable();
}

}  // namespace

// Draws the sites as tiles or as a table, then acts on the clicks that the drawing collected.
void app::GoingLiveDesk::destinations_list(bool editable) {
    // A cache that isn't there yet is drawn as an empty one.
    const app::KeyCache cache = live_.stream_key_cache.value_or(app::KeyCache{});
    const auto entries = site_entries();
    // Worked out once from the stored choice and whether any site is selected, then used for the
    // whole frame, so the fold header, the rows and the child area agree.
    const bool unfolded = app::other_sites_unfolded(live_.other_sites_unfolded, !entries.selected.empty());
    Clicks clicks;
    if (live_.destinations_tiles) {
        // Unfolded tiles get an area of a fixed height to scroll in. unfolded doesn't change
        // during the frame, so each BeginChild has its EndChild, which ImGui requires whatever
        // BeginChild returns.
        if (unfolded) ImGui::BeginChild("##site_tiles", ImVec2(ImGui::GetContentRegionAvail().x - 12, 222));
        site_tiles(*this, entries, cache, unfolded, clicks);
        if (unfolded) ImGui::EndChild();
    } else {
        site_list(*this, entries, cache, unfolded, clicks);
    }
    // Reverses what was drawn, not what was stored, so a click always changes what the operator
    // sees.
    if (clicks.header) live_.other_sites_unfolded = !unfolded;
    // Left until the drawing is over, because the tiles and rows read the selected site while they
    // are drawn.
    if (clicks.entry) select_destination(*clicks.entry, editable);
}
