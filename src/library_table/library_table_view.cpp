/*
 * Draws the media table with ImGui and returns what the user asked for as a list of actions. Each
 * call refreshes the tab's filtered view, draws the filter row and then only the table rows in
 * sight. Clicks, ticks and header presses are noted in local variables during drawing and applied
 * to the tab after the table has ended, so the data being drawn stays put. Presses reported by
 * recorded_press take the same paths as the mouse. The small helpers each draw one cell at the
 * current cursor.
 */
#include "library_table/library_table_view.h"

#include "app/widgets.h"
#include "library/path_keys.h"

#include <fmt/format.h>
#include <imgui.h>

namespace library_table {

namespace {

constexpr const char* dash = dash_text;

// ImGui wants channels from 0 to 1, so 0 to 255 is divided by 255.
ImVec4 palette(int r, int g, int b, int a = 255) { return ImVec4(r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f); }

// Matches the exact text, so a ratio written differently falls through to the grey at the end.
ImVec4 badge_colour(const std::string& text) {
    if (text == "16:9" || text == "21:9" || text == "16:10" || text == "2:1" || text == "2.39:1") return palette(137, 180, 250);
    if (text == "9:16" || text == "3:4" || text == "2:3") return palette(203, 166, 247);
    if (text == "1:1") return palette(166, 227, 161);
    if (text == "4:3" || text == "3:2") return palette(250, 179, 135);
    if (text == "Text") return palette(245, 194, 231);
    if (text == "Banner") return palette(148, 226, 213);
    return palette(127, 132, 156);
}

ImVec4 usage_colour(std::uint8_t state) {
    return state == 2 ? palette(243, 139, 168) : state == 1 ? palette(166, 227, 161) : palette(166, 173, 200);
}

void dash_cell() {
    const float width = ImGui::GetContentRegionAvail().x;
    const float text = ImGui::CalcTextSize(dash).x;
    // Centres the dash by moving the cursor half the spare width. The lower bound of zero keeps it
    // from sliding left out of a cell narrower than the text.
    ImGui::SetCursorPosX(ImGui::GetCursorPosX() + std::max(0.0f, (width - text) / 2));
    ImGui::TextDisabled("%s", dash);
}

void aspect_badge(const std::string& text) {
    const ImVec4 colour = badge_colour(text);
    const ImVec2 size = ImGui::CalcTextSize(text.c_str());
    const ImVec2 at = ImGui::GetCursorScreenPos();
    ImVec4 fill = colour;
    fill.w = 41 / 255.0f;
    // The box goes into the draw list before the text, so the text lies on top. It is 10 wider and
    // 2 taller than the text, and the 5 and 1 added below centre the text in it.
    ImGui::GetWindowDrawList()->AddRectFilled(at, ImVec2(at.x + size.x + 10, at.y + size.y + 2),
                                              ImGui::ColorConvertFloat4ToU32(fill), 4);
    ImGui::SetCursorScreenPos(ImVec2(at.x + 5, at.y + 1));
    ImGui::TextColored(colour, "%s", text.c_str());
}

void fit_badge(std::optional<Fit> fit) {
    if (!fit) return dash_cell();
    const auto [label, hover] = fit_texts(*fit);
    const ImVec4 colour = *fit == Fit::Fills ? palette(166, 227, 161) : *fit == Fit::Banner ? palette(148, 226, 213) : palette(250, 179, 135);
    // The copy into std::string supplies the terminating zero that "%s" relies on.
    ImGui::TextColored(colour, "%s", std::string(label).c_str());
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", std::string(hover).c_str());
}

void usage_badge(const std::optional<Usage>& usage) {
    if (!usage) return dash_cell();
    const ImVec2 at = ImGui::GetCursorScreenPos();
    const float middle = at.y + ImGui::GetTextLineHeight() / 2;
    ImGui::GetWindowDrawList()->AddCircleFilled(ImVec2(at.x + 4, middle), 3.5f, ImGui::ColorConvertFloat4ToU32(usage_colour(usage->state)));
    // The draw list doesn't move the layout cursor, so an empty item reserves the dot's space and
    // SameLine puts the text beside it.
    ImGui::Dummy(ImVec2(8, 8));
    ImGui::SameLine();
    ImGui::TextUnformatted(usage_short_text(*usage).c_str());
    // Refers to the last item, so hovering the text shows the tooltip and hovering the dot
    // doesn't.
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", usage_text(*usage).c_str());
}

const char* kind_emoji(media::MediaKind kind) {
    switch (kind) {
        case media::MediaKind::Video: return "🎬";
        case media::MediaKind::Audio: return "🎵";
        case media::MediaKind::Picture: return "🖼";
        case media::MediaKind::Text: return "📄";
    }
    return "";
}

// Draws one clickable heading and edits the caller's sort column and direction in place. The label
// and arrow are built before the click is handled, so a change shows from the next frame on.
void sortable_header(const char* label, SortColumn column, bool numeric, SortColumn& current, bool& descending) {
    const bool is_current = current == column;
    const std::string text = is_current ? fmt::format("{} {}", label, descending ? "▼" : "▲") : std::string(label);
    // Pushes the heading to the right edge so that it lines up with right-aligned values; when the
    // text is wider than the cell it stays at the left.
    if (numeric) {
        const float width = ImGui::GetContentRegionAvail().x - ImGui::CalcTextSize(text.c_str()).x;
        if (width > 0) ImGui::SetCursorPosX(ImGui::GetCursorPosX() + width);
    }
    // The push and the pop below test the same constant, which keeps ImGui's style stack balanced
    // even when the click changes `current`.
    if (!is_current) ImGui::PushStyleColor(ImGuiCol_Text, ImGui::GetStyleColorVec4(ImGuiCol_TextDisabled));
    const bool clicked = ImGui::Selectable((text + "##sort" + label).c_str(), false, 0, ImGui::CalcTextSize(text.c_str()));
    if (!is_current) ImGui::PopStyleColor();
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("Sort by this column; click again to reverse");
    app::ui::record_item({"header", text, true, "Sort by this column; click again to reverse", "", is_current});
    if (clicked || app::ui::recorded_press(std::string("sort:") + label)) {
        // Pressing the active column flips its direction; pressing another one selects it with
        // that column's own default direction.
        if (is_current) {
            descending = !descending;
        } else {
            current = column;
            descending = default_descending(column);
        }
    }
}

}  // namespace

std::vector<LibraryAction> show(LibraryTab& tab, const TableInputs& inputs) {
    std::vector<LibraryAction> actions;
    // Rebuilt on every call, and only by the rows that are drawn, so a row scrolled out of sight
    // has no anchor.
    tab.anchors.clear();
    // Must run before anything below reads tab.view. It works with the sort order that the
    // previous call stored.
    tab.update_view(inputs.kind_restriction, inputs.canvas);

    // The usage row.
    static const std::pair<const char*, UsageFilter> filters[] = {{"Everything", UsageFilter::Everything},
                                                                  {"Not used yet", UsageFilter::NotUsedYet},
                                                                  {"In use", UsageFilter::InUse},
                                                                  {"Recordings", UsageFilter::Recordings}};
    bool first = true;
    for (const auto& [label, filter] : filters) {
        if (!first) ImGui::SameLine();
        first = false;
        const bool chosen = tab.usage_filter == filter;
        app::ui::record_item({"selectable", label, true, "", "", chosen});
        if (ImGui::Selectable(label, chosen, 0, ImGui::CalcTextSize(label)) || app::ui::recorded_press(label))
            tab.choose_usage_filter(filter);
    }
    const std::string count = std::to_string(tab.view.size());
    // The offset is the content's right edge less the text's width, which places the count at the
    // far right of the filter row.
    ImGui::SameLine(std::max(ImGui::GetCursorPosX(), ImGui::GetWindowContentRegionMax().x - ImGui::CalcTextSize(count.c_str()).x));
    ImGui::TextDisabled("%s", count.c_str());
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("%zu of %zu files", tab.view.size(), tab.items.size());

    // An empty library and a filter without matches get different messages; both return before the
    // table is begun.
    if (tab.items.empty()) {
        ImGui::Dummy(ImVec2(0, 12));
        app::ui::weak_text("No pictures, video or sound here yet.");
        return actions;
    }
    if (tab.view.empty()) {
        ImGui::Dummy(ImVec2(0, 12));
        app::ui::weak_text("Nothing matches.");
        return actions;
    }

    // Requests are held back until the rows are done, because the loop reads tab.items, tab.view
    // and tab.ticked while it draws. Each holds one value, so the last request in a frame wins.
    std::optional<std::pair<std::filesystem::path, bool>> tick_report;
    std::optional<std::filesystem::path> click_report;
    std::optional<std::pair<std::filesystem::path, media::MediaKind>> double_click_report;
    // The headers edit these copies; the tab gets them after the table.
    SortColumn sort = tab.sort_column;
    bool descending = tab.sort_descending;

    // Must equal the number of TableSetupColumn calls below. The eighth column, index 7, exists
    // only while a slide show is edited.
    const int columns = inputs.slide_show_edited ? 8 : 7;
    ImGui::PushStyleColor(ImGuiCol_Header, palette(136, 180, 251, 71));
    // Leaves 22 pixels free under the table, but never makes it lower than 60.
    const ImVec2 size(0, std::max(60.0f, ImGui::GetContentRegionAvail().y - 22));
    if (ImGui::BeginTable("library_table", columns,
                          ImGuiTableFlags_ScrollY | ImGuiTableFlags_RowBg | ImGuiTableFlags_NoSavedSettings |
                              ImGuiTableFlags_SizingFixedFit,
                          size)) {
        // Freezes no columns and one row, so the headings stay in place while the list scrolls.
        ImGui::TableSetupScrollFreeze(0, 1);
        ImGui::TableSetupColumn("##tick", ImGuiTableColumnFlags_WidthFixed, 18);
        ImGui::TableSetupColumn("##thumb", ImGuiTableColumnFlags_WidthFixed, 40);
        ImGui::TableSetupColumn("Name", ImGuiTableColumnFlags_WidthStretch);
        ImGui::TableSetupColumn("Shape", ImGuiTableColumnFlags_WidthFixed, 58);
        ImGui::TableSetupColumn("Fit", ImGuiTableColumnFlags_WidthFixed, 58);
        ImGui::TableSetupColumn("Length", ImGuiTableColumnFlags_WidthFixed, 46);
        ImGui::TableSetupColumn("In use", ImGuiTableColumnFlags_WidthFixed, 58);
        if (inputs.slide_show_edited) ImGui::TableSetupColumn("##slide", ImGuiTableColumnFlags_WidthFixed, 24);

        // The heading row is built by hand, because "Fit" can't be sorted and the first two
        // columns have no heading.
        ImGui::TableNextRow(ImGuiTableRowFlags_Headers, 20);
        ImGui::TableSetColumnIndex(2);
        sortable_header("Name", SortColumn::Name, false, sort, descending);
        ImGui::TableSetColumnIndex(3);
        sortable_header("Shape", SortColumn::Shape, false, sort, descending);
        ImGui::TableSetColumnIndex(4);
        ImGui::TextDisabled("Fit");
        ImGui::TableSetColumnIndex(5);
        sortable_header("Length", SortColumn::Length, true, sort, descending);
        ImGui::TableSetColumnIndex(6);
        sortable_header("In use", SortColumn::InUse, false, sort, descending);

        ImGuiListClipper clipper;
        // The clipper turns the scroll position into row numbers by this height, so it must agree
        // with the 28 given to TableNextRow. A list 560 pixels high then submits about twenty
        // rows, however many files there are.
        clipper.Begin(static_cast<int>(tab.view.size()), 28);
        while (clipper.Step()) {
            for (int row = clipper.DisplayStart; row < clipper.DisplayEnd; ++row) {
                // The view holds indices into tab.items, in display order.
                const LibraryItem& item = tab.items[tab.view[static_cast<std::size_t>(row)]];
                // Lets every row reuse the labels "##tick" and "##row" without their ids clashing.
                // The matching PopID must be reached on every path through the loop body.
                ImGui::PushID(row);
                ImGui::TableNextRow(0, 28);
                const bool selected = tab.focused && library::same_path(*tab.focused, item.path);
                const RowCells cells = row_cells(item, inputs.canvas);

                ImGui::TableSetColumnIndex(0);
                const bool was_ticked = tab.ticked.contains(item.path);
                // Checkbox flips this copy, not the set. A recorded press leaves the copy as it
                // was, so that branch negates was_ticked.
                bool ticked = was_ticked;
                if (ImGui::Checkbox("##tick", &ticked)) tick_report = {item.path, ticked};
                else if (app::ui::recorded_press("tick:" + item.display_name)) tick_report = {item.path, !was_ticked};
                ImGui::TableSetColumnIndex(1);
                ImGui::TextDisabled("%s", kind_emoji(item.kind));
                ImGui::TableSetColumnIndex(2);
                // Taken before the Selectable moves the cursor, so the name can be drawn back at
                // the row's start; the same point serves as the row's anchor.
                const ImVec2 row_top = ImGui::GetCursorScreenPos();
                // The whole row answers clicks; the name is drawn over it.
                const bool clicked = ImGui::Selectable("##row", selected,
                                                       ImGuiSelectableFlags_SpanAllColumns |
                                                           ImGuiSelectableFlags_AllowItemOverlap |
                                                           ImGuiSelectableFlags_AllowDoubleClick,
                                                       ImVec2(0, 22));
                // AllowDoubleClick makes the Selectable answer the second press as well, so a
                // double click arrives with `clicked` set too.
                const bool double_clicked = clicked && ImGui::IsMouseDoubleClicked(ImGuiMouseButton_Left);
                ImGui::SameLine(0, 0);
                ImGui::SetCursorScreenPos(row_top);
                if (item.custom_name) ImGui::TextColored(ImGui::GetStyleColorVec4(ImGuiCol_Text), "%s", item.display_name.c_str());
                else ImGui::TextUnformatted(item.display_name.c_str());
                if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", item.file_name.c_str());
                ImGui::TableSetColumnIndex(3);
                // The dash text doubles as the mark for "nothing to show", so it has to be
                // compared before a badge is drawn around it.
                if (cells.shape == dash) dash_cell();
                else aspect_badge(cells.shape);
                ImGui::TableSetColumnIndex(4);
                fit_badge(fit_of(item, inputs.canvas));
                ImGui::TableSetColumnIndex(5);
                if (cells.length == dash) {
                    dash_cell();
                } else {
                    // Right-aligned like its heading, which is drawn with numeric set.
                    const float width = ImGui::GetContentRegionAvail().x - ImGui::CalcTextSize(cells.length.c_str()).x;
                    if (width > 0) ImGui::SetCursorPosX(ImGui::GetCursorPosX() + width);
                    ImGui::TextUnformatted(cells.length.c_str());
                }
                ImGui::TableSetColumnIndex(6);
                usage_badge(item.usage);
                if (inputs.slide_show_edited) {
                    ImGui::TableSetColumnIndex(7);
                    // Other kinds leave this cell empty, as only pictures can be toggled here.
                    if (item.kind == media::MediaKind::Picture) {
                        const bool in_show = item.slide_position.has_value();
                        if (ImGui::SmallButton(in_show ? "✔" : "✚")) actions.push_back(action::ToggleSlide{item.path});
                        // The formatted string lives until the end of this whole call, so its
                        // pointer stays valid. Storing the pointer in a variable first would leave
                        // it dangling.
                        if (ImGui::IsItemHovered())
                            ImGui::SetTooltip("%s", in_show ? fmt::format("Slide {} of this slide show. Click to take it out.",
                                                                          *item.slide_position).c_str()
                                                            : "Add to the slide show, at the end");
                    }
                }
                tab.anchors.emplace_back(item.display_name, std::pair{row_top.x, row_top.y});
                app::ui::record_item({"row", item.display_name, true, item.file_name,
                                      fmt::format("{} | {} | {} | {}", cells.shape, cells.fit, cells.length, cells.in_use),
                                      selected});
                // The double click is tested first because it also counts as a click; otherwise
                // the row would only be selected.
                if (double_clicked || app::ui::recorded_press("double-click:" + item.display_name))
                    double_click_report = {item.path, item.kind};
                else if (clicked || app::ui::recorded_press("click:" + item.display_name))
                    click_report = item.path;
                ImGui::PopID();
            }
        }
        ImGui::EndTable();
    }
    // Stands outside the BeginTable block because the push came before it: the colour must be
    // popped even when the table isn't drawn.
    ImGui::PopStyleColor();
    // Takes effect in the next call, when update_view runs again.
    tab.sort_column = sort;
    tab.sort_descending = descending;

    if (tick_report) {
        // Unticking removes every entry that same_path accepts as this file, not just an identical
        // key.
        if (tick_report->second) tab.ticked.insert(tick_report->first);
        else std::erase_if(tab.ticked, [&](const auto& path) { return library::same_path(path, tick_report->first); });
    }
    if (click_report)
        if (auto renamed = tab.sync_selection(*click_report)) actions.push_back(std::move(*renamed));
    if (double_click_report) {
        // The selection is synced first, so an action it yields stands before UseInShot in the
        // returned list.
        if (auto renamed = tab.sync_selection(double_click_report->first)) actions.push_back(std::move(*renamed));
        actions.push_back(action::UseInShot{double_click_report->first, double_click_report->second});
    }
    return actions;
}

}  // namespace library_table
