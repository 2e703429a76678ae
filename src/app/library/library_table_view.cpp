/*
 * Draws the media listing as a table or as tiles and turns what the operator does there into a
 * list of actions for the caller. show draws the search and filter rows, has the tab update its
 * view, and then draws the view's entries, which are indexes into the tab's items. In the table,
 * clicks and ticks are first noted in a RowReports and applied to the tab when drawing is over, so
 * ticks and selection hold still while rows are drawn. The sort choice and dragged column widths
 * are likewise stored after the rows.
 */
#include "app/library/library_table_view.h"

#include "app/ui/duration_label.h"
#include "app/ui/table_cells.h"
#include "app/ui/widgets.h"
#include "app/library/library_filter_row.h"
#include "app/library/library_tiles.h"
#include "app/ui/media_table.h"
#include "library/path_keys.h"

#include <fmt/format.h>
#include <imgui.h>

namespace library_table {

namespace {

constexpr const char* dash = dash_text;
// One key for reading the widths and for storing dragged ones, so a drag is found again on the
// next frame.
constexpr const char* widths_id = "library_cols";

ImVec4 palette(int r, int g, int b, int a = 255) { return ImVec4(r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f); }

void fit_badge(std::optional<Fit> fit) {
    if (!fit) return bulk_media_window::dash_cell();
    const auto [label, hover] = fit_texts(*fit);
    const ImVec4 colour = *fit == Fit::Fills ? palette(166, 227, 161) : *fit == Fit::Banner ? palette(148, 226, 213) : palette(250, 179, 135);
    ImGui::TextColored(colour, "%s", std::string(label).c_str());
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", std::string(hover).c_str());
}

void usage_badge(const std::optional<Usage>& usage) {
    if (!usage) return bulk_media_window::dash_cell();
    app::ui::usage_badge_body({usage->state, usage_short_text(*usage), usage_text(*usage)});
}

// Tick box, thumbnail, Name, then Shape, Fit, Length and In use, which the operator can widen;
// the slide-show button last while a slide show is being edited.
bulk_media_window::ColumnPlan column_plan(bool slide_show_edited) {
    bulk_media_window::ColumnPlan plan;
    // These widths follow the order of the names in draw_table and of the column numbers used by
    // the cells: 0 and 1 are fixed, 2 is Name, flexible but at least 70, 3 to 6 can be narrowed to
    // 30, and 7 exists while a slide show is edited. A column added here has to be added in those
    // places too.
    plan.leading = {18, 40};
    plan.flexible_min = 70;
    plan.defaults = {58, 58, 40, 58};
    plan.minimums = {30, 30, 30, 30};
    if (slide_show_edited) plan.trailing = {24};
    return plan;
}

// The usage row: a chip a filter, and at its right the count of the files shown.
void usage_filter_row(LibraryTab& tab) {
    static const std::pair<const char*, UsageFilter> filters[] = {{"Everything", UsageFilter::Everything},
                                                                  {"Not used yet", UsageFilter::NotUsedYet},
                                                                  {"In use", UsageFilter::InUse},
                                                                  {"Recordings", UsageFilter::Recordings}};
    bool first = true;
    for (const auto& [label, filter] : filters) {
        if (!first) ImGui::SameLine();
        first = false;
        const bool chosen = tab.usage_filter == filter;
        const bool picked = ImGui::Selectable(label, chosen, 0, ImGui::CalcTextSize(label));
        app::ui::record_drawn_item({"selectable", label, true, "", "", chosen});
        if (picked || app::ui::recorded_press(label))
            tab.choose_usage_filter(filter);
    }
    const std::string count = std::to_string(tab.view.size());
    ImGui::SameLine(std::max(ImGui::GetCursorPosX(), ImGui::GetWindowContentRegionMax().x - ImGui::CalcTextSize(count.c_str()).x));
    ImGui::TextDisabled("%s", count.c_str());
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("%zu of %zu files", tab.view.size(), tab.items.size());
}

// What the operator did to the rows this frame; applied once the whole table is drawn.
struct RowReports {
    std::optional<std::pair<std::filesystem::path, bool>> ticked;
    std::optional<std::filesystem::path> clicked;
    std::optional<std::pair<std::filesystem::path, media::MediaKind>> double_clicked;
};

// Takes the tab as const and writes a report in place of changing the ticks. ImGui's checkbox
// flips the local copy; a recorded press does not touch that copy and so asks for the opposite of
// was_ticked.
void tick_cell(const LibraryTab& tab, const LibraryItem& item, RowReports& reports) {
    ImGui::TableSetColumnIndex(0);
    const bool was_ticked = tab.ticked.contains(item.path);
    bool ticked = was_ticked;
    if (ImGui::Checkbox("##tick", &ticked)) reports.ticked = {item.path, ticked};
    else if (app::ui::recorded_press("tick:" + item.display_name)) reports.ticked = {item.path, !was_ticked};
    app::ui::record_item({"checkbox", "tick:" + item.display_name, true, "", {}, was_ticked, app::ui::last_item_box()});
}

void thumb_cell(const TableInputs& inputs, const LibraryItem& item) {
    ImGui::TableSetColumnIndex(1);
    const ImVec2 thumb = ImGui::GetCursorScreenPos();
    std::optional<app::PictureTexture> texture;
    if (inputs.poster) texture = inputs.poster(item.path, item.kind);
    // The draw list paints without taking up layout room, so the Dummy below reserves the same 36
    // by 22.
    paint_thumb(ImGui::GetWindowDrawList(), thumb, ImVec2(thumb.x + 36, thumb.y + 22), texture, item.kind, 2);
    ImGui::Dummy(ImVec2(36, 22));
}

// A picture's button that puts it into the slide show being edited or takes it out.
void slide_cell(const LibraryItem& item, std::vector<LibraryAction>& actions) {
    // Column 7 is in the table just while a slide show is edited, so the caller checks that before
    // calling. Files that are not pictures leave the cell blank.
    ImGui::TableSetColumnIndex(7);
    if (item.kind != media::MediaKind::Picture) return;
    const bool in_show = item.slide_position.has_value();
    if (ImGui::SmallButton(in_show ? "✔" : "✚")) actions.push_back(action::ToggleSlide{item.path});
    app::ui::record_item({"button", (in_show ? "✔ " : "✚ ") + item.display_name, true, "", {}, in_show,
                          app::ui::last_item_box()});
    if (ImGui::IsItemHovered())
        ImGui::SetTooltip("%s", in_show ? fmt::format("Slide {} of this slide show. Click to take it out.",
                                                      *item.slide_position).c_str()
                                        : "Add to the slide show, at the end");
}

void table_row(LibraryTab& tab, const TableInputs& inputs, const LibraryItem& item, RowReports& reports,
               std::vector<LibraryAction>& actions) {
    ImGui::TableNextRow(0, 28);
    const bool selected = tab.focused && library::same_path(*tab.focused, item.path);
    const RowCells cells = row_cells(item, inputs.canvas);

    tick_cell(tab, item, reports);
    thumb_cell(inputs, item);
    ImGui::TableSetColumnIndex(2);
    // Kept so the name can be drawn back at the start of the row's Selectable. That one spans the
    // columns, and AllowItemOverlap lets the slide button drawn later still take its own clicks.
    const ImVec2 row_top = ImGui::GetCursorScreenPos();
    // The whole row answers clicks; the name is drawn over it.
    const bool clicked = ImGui::Selectable("##row", selected,
                                           ImGuiSelectableFlags_SpanAllColumns | ImGuiSelectableFlags_AllowItemOverlap |
                                               ImGuiSelectableFlags_AllowDoubleClick,
                                           ImVec2(0, 22));
    // Read at once, as the name drawn next becomes the last item. The box serves both the anchor
    // and the record of the row.
    const app::ui::DrawnItem::Box row_box = app::ui::last_item_box();
    const bool double_clicked = clicked && ImGui::IsMouseDoubleClicked(ImGuiMouseButton_Left);
    ImGui::SameLine(0, 0);
    ImGui::SetCursorScreenPos(row_top);
    if (item.custom_name) ImGui::TextColored(ImGui::GetStyleColorVec4(ImGuiCol_Text), "%s", item.display_name.c_str());
    else ImGui::TextUnformatted(item.display_name.c_str());
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", item.file_name.c_str());
    ImGui::TableSetColumnIndex(3);
    if (cells.shape == dash) bulk_media_window::dash_cell();
    else bulk_media_window::aspect_badge(cells.shape);
    ImGui::TableSetColumnIndex(4);
    fit_badge(fit_of(item, inputs.canvas));
    ImGui::TableSetColumnIndex(5);
    if (cells.length == dash) {
        bulk_media_window::dash_cell();
    } else {
        app::ui::duration_label(item.length.value_or(0));
    }
    ImGui::TableSetColumnIndex(6);
    usage_badge(item.usage);
    if (inputs.slide_show_edited) slide_cell(item, actions);
    tab.anchors.push_back({item.display_name, row_box.min_x, row_box.min_y, row_box.max_x, row_box.max_y});
    app::ui::record_item({"row", item.display_name, true, item.file_name,
                          fmt::format("{} | {} | {} | {}", cells.shape, cells.fit, cells.length, cells.in_use),
                          selected, row_box});
    // A double click is reported in place of the click, and show selects the file for it as well,
    // so the selection is not lost.
    if (double_clicked || app::ui::recorded_press("double-click:" + item.display_name))
        reports.double_clicked = {item.path, item.kind};
    else if (clicked || app::ui::recorded_press("click:" + item.display_name))
        reports.clicked = item.path;
}

// The table of the files shown, with its sortable headers and the column widths it keeps.
void draw_table(LibraryTab& tab, const TableInputs& inputs, RowReports& reports, std::vector<LibraryAction>& actions) {
    // Working copies for the sortable headers, which share one column number and one direction.
    // They go back into the tab at the end; a header pressed now does not reorder the view this
    // frame draws.
    auto sort = static_cast<std::uint8_t>(tab.sort_column);
    bool descending = tab.sort_descending;

    const auto plan = column_plan(inputs.slide_show_edited);
    const auto widths = bulk_media_window::column_widths(widths_id, plan);
    std::vector<std::string> names = {"##tick", "##thumb", "Name", "Shape", "Fit", "Length", "In use"};
    if (inputs.slide_show_edited) names.push_back("##slide");
    // The premultiplied (38, 50, 70, 71) of the focused row, as a straight colour.
    ImGui::PushStyleColor(ImGuiCol_Header, palette(136, 180, 251, 71));
    const ImVec2 table_top = ImGui::GetCursorScreenPos();
    std::optional<std::vector<float>> dragged;
    // Leaves 22 below the table but keeps it at least 60 high: 400 of room gives 378, while 70
    // gives 60 and not 48.
    const ImVec2 size(0, std::max(60.0f, ImGui::GetContentRegionAvail().y - 22));
    ImGui::PushID("library_table");
    if (ImGui::BeginTable("library_table", static_cast<int>(names.size()),
                          ImGuiTableFlags_ScrollY | ImGuiTableFlags_RowBg | ImGuiTableFlags_NoSavedSettings |
                              ImGuiTableFlags_SizingFixedFit,
                          size)) {
        ImGui::TableSetupScrollFreeze(0, 1);
        bulk_media_window::exact_columns(names, widths);

        ImGui::TableNextRow(ImGuiTableRowFlags_Headers, 20);
        ImGui::TableSetColumnIndex(2);
        bulk_media_window::sortable_header("Name", static_cast<std::uint8_t>(SortColumn::Name), false, sort, descending);
        ImGui::TableSetColumnIndex(3);
        bulk_media_window::sortable_header("Shape", static_cast<std::uint8_t>(SortColumn::Shape), false, sort, descending);
        ImGui::TableSetColumnIndex(4);
        ImGui::TextDisabled("Fit");
        ImGui::TableSetColumnIndex(5);
        bulk_media_window::sortable_header("Length", static_cast<std::uint8_t>(SortColumn::Length), true, sort, descending);
        ImGui::TableSetColumnIndex(6);
        bulk_media_window::sortable_header("In use", static_cast<std::uint8_t>(SortColumn::InUse), false, sort, descending);

        ImGuiListClipper clipper;
        // The clipper works out which rows are in view from this height, so it has to match the 28
        // that table_row gives a row. Rows it skips are not drawn and leave neither an anchor nor
        // a request for a poster.
        clipper.Begin(static_cast<int>(tab.view.size()), 28);
        while (clipper.Step()) {
            for (int row = clipper.DisplayStart; row < clipper.DisplayEnd; ++row) {
                // The row's number sets apart ids such as ##tick and ##row, which repeat from row
                // to row.
                ImGui::PushID(row);
                table_row(tab, inputs, tab.items[tab.view[static_cast<std::size_t>(row)]], reports, actions);
                ImGui::PopID();
            }
        }
        dragged = bulk_media_window::column_dividers(plan, widths, table_top, size.y);
        ImGui::EndTable();
    }
    ImGui::PopID();
    if (dragged) bulk_media_window::store_column_widths(widths_id, *dragged);
    ImGui::PopStyleColor();
    tab.sort_column = static_cast<SortColumn>(sort);
    tab.sort_descending = descending;
}

}  // namespace

std::vector<LibraryAction> show(LibraryTab& tab, const TableInputs& inputs) {
    std::vector<LibraryAction> actions;
    // Cleared before the early returns, so a listing with nothing to draw leaves no places from
    // the last frame behind.
    tab.anchors.clear();
    search_row(tab, inputs.kind_restriction);
    // Comes after the search row, so that text typed in this frame can count, and before the usage
    // row, which shows the size of the updated view.
    tab.update_view(inputs.kind_restriction, inputs.canvas);
    chips_row(tab);
    usage_filter_row(tab);

    if (tab.items.empty()) {
        ImGui::Dummy(ImVec2(0, 12));
        app::ui::weak_text("No pictures, video or sound here yet.");
        return actions;
    }
    // Files exist but the filters leave none. The rows that set the filters are drawn already, so
    // the operator can still loosen them.
    if (tab.view.empty()) {
        ImGui::Dummy(ImVec2(0, 12));
        app::ui::weak_text("Nothing matches.");
        return actions;
    }

    RowReports reports;
    if (tab.view_mode == ViewMode::Tiles) {
        TileReports tiles;
        draw_tiles(tab, inputs, tiles);
        reports.clicked = std::move(tiles.clicked);
        reports.double_clicked = std::move(tiles.double_clicked);
    } else {
        draw_table(tab, inputs, reports, actions);
    }

    if (reports.ticked) {
        const auto& [path, ticked] = *reports.ticked;
        // Unticking removes each kept path that same_path takes for this one, so a differently
        // written path to the same file does not stay ticked.
        if (ticked) tab.ticked.insert(path);
        else std::erase_if(tab.ticked, [&](const auto& kept) { return library::same_path(kept, path); });
    }
    if (reports.clicked)
        if (auto renamed = tab.sync_selection(*reports.clicked)) actions.push_back(std::move(*renamed));
    // Selecting the file can yield an action of its own, which is queued before UseInShot.
    // library_tab runs the actions in order, so that one is carried out first.
    if (reports.double_clicked) {
        if (auto renamed = tab.sync_selection(reports.double_clicked->first)) actions.push_back(std::move(*renamed));
        actions.push_back(action::UseInShot{reports.double_clicked->first, reports.double_clicked->second});
    }
    return actions;
}

}  // namespace library_table
