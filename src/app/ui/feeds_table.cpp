// The Feeds table's rows (listed feeds, then the ones shots use that OBS no longer lists), the
// type each feed is shown as, and the table itself.
#include "app/ui/feeds_table.h"

#include "app/ui/text_fit.h"
#include "app/ui/table_cells.h"
#include "app/ui/widgets.h"
#include "base/unicode_text.h"
#include "library/path_keys.h"
#include "ui/fonts.h"

#include <fmt/format.h>
#include <imgui.h>

#include <algorithm>
#include <array>
#include <string_view>

using namespace std::chrono_literals;

namespace feeds_table {

namespace {

constexpr const char* feeds_table_icon(FeedKind kind) { return kind == FeedKind::Camera ? "📷" : "📡"; }
constexpr const char* kind_noun(FeedKind kind) { return kind == FeedKind::Camera ? "camera" : "NDI source"; }

// The use a listed feed shows: the one furthest on air, the later of equals.
std::optional<library_table::Usage> usage_of(const std::vector<FeedUse>& uses, FeedKind kind, const std::string& id) {
    // The comparison uses >=, so of two shots in the same on-air state the one later in `uses`
    // wins. This relies on the states being ordered from least to furthest on air.
    const FeedUse* best = nullptr;
    for (const auto& use : uses)
        if (use.kind == kind && use.source_ref == id && (!best || use.usage.state >= best->usage.state)) best = &use;
    if (!best) return std::nullopt;
    return best->usage;
}

// Appends one kind's rows: first the listed feeds in the order of the list, then the missing ones
// sorted by id. Rows already in `out` stay, which lets rows() call it once for each kind.
void rows_of_kind(std::vector<FeedRow>& out, FeedKind kind, const DeviceList& listed, const std::vector<FeedUse>& uses,
                  const FirstSeen& first_seen, std::chrono::steady_clock::time_point now) {
    for (const auto& entry : listed) {
        FeedRow row;
        row.name = entry.name;
        row.id = entry.id;
        // device_kind answers the type first and the shorter name second, so the order inside the
        // tie matters: both are strings and a swap would still compile.
        std::tie(row.type_text, row.display_name) = device_kind(kind, entry.name, entry.id);
        row.usage = usage_of(uses, kind, entry.id);
        row.kind = kind;
        const auto seen = first_seen.find(entry.id);
        // A feed counts as new for strictly less than 120 s: at 119 s it is new, at 120 s it no
        // longer is. An id without a first-seen time is never new.
        row.is_new = seen != first_seen.end() && now - seen->second < 120s;
        out.push_back(std::move(row));
    }
    // A feed a shot uses but OBS doesn't list stays, once, under the first shot that uses it.
    std::vector<const FeedUse*> missing;
    // Collects pointers into `uses`, which must stay unchanged until the rows are made. A shot
    // with an empty source_ref has no feed chosen and gives no row.
    for (const auto& use : uses)
        if (use.kind == kind && !use.source_ref.empty() &&
            std::none_of(listed.begin(), listed.end(), [&](const app::NamedDevice& d) { return d.id == use.source_ref; }))
            missing.push_back(&use);
    // Sorting brings equal ids together for the duplicate check below, and a stable sort keeps the
    // shots of one id in show order. With b (Shot 1), a (Shot 2), b (Shot 3) the order becomes a,
    // b, b: the rows are "Shot 2's feed" and "Shot 1's feed", and the last b is skipped.
    std::stable_sort(missing.begin(), missing.end(),
                     [](const FeedUse* a, const FeedUse* b) { return a->source_ref < b->source_ref; });
    for (std::size_t i = 0; i < missing.size(); ++i) {
        if (i > 0 && missing[i]->source_ref == missing[i - 1]->source_ref) continue;
        FeedRow row;
        // No listed device supplies a name here, so the shot's name stands in for both names. The
        // id is still the real one, and name_cell shows it in the tooltip.
        row.name = row.display_name = fmt::format("{}'s feed", missing[i]->usage.shot_name);
        row.id = missing[i]->source_ref;
        row.type_text = "—";
        row.usage = missing[i]->usage;
        row.kind = kind;
        // This flag makes name_cell draw the warning, row_line say "missing" and show() leave out
        // the "Use" button.
        row.listed = false;
        out.push_back(std::move(row));
    }
}

bool text_has(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

// The camera's type by what its name and id say, the first rule that holds.
std::string camera_type(const std::string& name, const std::string& id) {
    // Both texts are lowercased once, so the parts in the rules must be written in lower case or
    // they can never match.
    const std::string n = library::lowercase(name);
    const std::string i = library::lowercase(id);
    struct Rule {
        bool on_id;
        std::string_view part;
        const char* type;
    };
    // The order decides between rules that both fit: a camera named "HDMI to USB" is a "Capture
    // card", because "hdmi" stands before the "usb" rules. Specific names therefore belong above
    // the general USB ones. The array's size must equal the number of rules: a spare entry would
    // have an empty part, which every text contains, and a null type.
    static constexpr std::array<Rule, 21> rules{{
        {false, "virtual", "Virtual"},       {false, "ndi webcam", "Virtual"},    {false, "obs ", "Virtual"},
        {true, "root#", "Virtual"},          {false, "iphone", "Phone"},           {false, "ipad", "Phone"},
        {false, "desk view", "Phone"},       {false, "facetime", "Built-in"},      {false, "built-in", "Built-in"},
        {false, "integrated", "Built-in"},   {false, "cam link", "Capture card"},  {false, "capture", "Capture card"},
        {false, "ultrastudio", "Capture card"}, {false, "blackmagic", "Capture card"}, {false, "elgato", "Capture card"},
        {false, "avermedia", "Capture card"}, {false, "magewell", "Capture card"}, {false, "hdmi", "Capture card"},
        {true, "usb#", "USB"},               {true, "vid_", "USB"},                {false, "usb", "USB"},
    }};
    for (const auto& rule : rules)
        if (text_has(rule.on_id ? i : n, rule.part)) return rule.type;
    return "Other";
}

// The In use cell: a dot in the use's colour and the short place, or a dim dash.
void feed_usage_badge(const std::optional<library_table::Usage>& usage) {
    if (!usage) {
        ImGui::TextDisabled("—");
        return;
    }
    app::ui::usage_badge_body(
        {usage->state, library_table::usage_short_text(*usage), library_table::usage_text(*usage)});
}

// Shared by the "New" tag and the "✓ Here" mark.
const ImVec4 new_green(166 / 255.f, 227 / 255.f, 161 / 255.f, 1);
const ImVec4 missing_orange(250 / 255.f, 179 / 255.f, 135 / 255.f, 1);

// Draws a missing feed as one orange line and stops there. A listed feed gets its icon and
// shortened name, with the full name in the tooltip.
void name_cell(const FeedRow& row) {
    const std::string kind_label = row.kind == FeedKind::Camera ? "📷 Camera" : "📡 NDI";
    if (!row.listed) {
        const auto text = fmt::format("⚠ {} · not connected", row.display_name);
        // The text goes through "%s" because names come from outside: a "%" in one would otherwise
        // be read as a format directive.
        ImGui::TextColored(missing_orange, "%s", text.c_str());
        if (ImGui::IsItemHovered())
            ImGui::SetTooltip("A shot uses this %s, but OBS doesn't list it now: unplugged, renamed, or its machine is "
                              "off. It is: %s",
                              kind_noun(row.kind), row.id.c_str());
        return;
    }
    const auto text = fmt::format("{} {}", feeds_table_icon(row.kind), row.display_name);
    const auto hover = fmt::format("{}\n{}", row.name, kind_label);
    float room = ImGui::GetContentRegionAvail().x;
    if (row.is_new) {
        // "New" at the cell's right end, the name in what is left of it.
        const float x = ImGui::GetCursorPosX();
        ImGui::PushFont(fonts::font(fonts::TextStyle::Small));
        const float tag = ImGui::CalcTextSize("New").x;
        // In a cell narrower than the tag the offset stops at 0, so the tag never starts left of
        // the cell.
        ImGui::SetCursorPosX(x + std::max(0.0f, room - tag));
        ImGui::TextColored(new_green, "New");
        if (ImGui::IsItemHovered()) ImGui::SetTooltip("Appeared in the last two minutes.");
        ImGui::PopFont();
        // The tag is drawn first, then the cursor goes back to the cell's start on the same line.
        // With 200 px of room and a tag 24 px wide, the tag starts at 176 and the name gets 170,
        // which leaves a gap of 6.
        ImGui::SameLine();
        ImGui::SetCursorPosX(x);
        room = std::max(0.0f, room - tag - 6);
    }
    // Measured after the small font was popped, so the width is worked out in the same font the
    // name is drawn in.
    ImGui::TextUnformatted(app::elide_to_width(text, room, app::measure_with(ImGui::GetFont())).c_str());
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", hover.c_str());
}

}  // namespace

// A list that is present but empty differs from one not given yet: every feed of that kind that a
// shot uses then becomes a missing row. Without a list nothing can be called missing, so the kind
// is left out.
std::vector<FeedRow> rows(const std::optional<DeviceList>& cameras, const std::optional<DeviceList>& ndi_sources,
                          const std::vector<FeedUse>& uses, const FirstSeen& first_seen,
                          std::chrono::steady_clock::time_point now) {
    std::vector<FeedRow> out;
    if (cameras) rows_of_kind(out, FeedKind::Camera, *cameras, uses, first_seen, now);
    if (ndi_sources) rows_of_kind(out, FeedKind::Ndi, *ndi_sources, uses, first_seen, now);
    return out;
}

// Splits an NDI name at its first " (" when it ends with ")". For "STUDIO (Cam 1)" the split is at
// 6 and the length is 14, so the type is "on STUDIO" and the name is the 5 characters from 8, "Cam
// 1". A name of another form stays whole under the type "NDI".
std::pair<std::string, std::string> device_kind(FeedKind kind, const std::string& name, const std::string& id) {
    if (kind == FeedKind::Ndi) {
        // "MACHINE (Source)": the machine is the type, the source the name.
        const auto open = name.find(" (");
        if (open != std::string::npos && name.size() > open + 2 && name.ends_with(')'))
            return {fmt::format("on {}", name.substr(0, open)), name.substr(open + 2, name.size() - open - 3)};
        return {"NDI", name};
    }
    std::string display = name;
    for (std::string_view suffix : {" Camera", " camera"})
        if (name.ends_with(suffix)) {
            // "Front Camera" becomes "Front". When only blanks would be left, the full name stays,
            // so the row never loses its label.
            const std::string rest = name.substr(0, name.size() - suffix.size());
            if (!unicode_text::is_blank(rest)) display = rest;
            break;
        }
    // The type is found from the full name, not the shortened one, so the removed suffix can't
    // affect which rule matches.
    return {camera_type(name, id), display};
}

// A listed row gives its full name here, not the shortened one the table draws, for example "📷
// Desk Camera ✥ | USB | — | new". A row that isn't listed says "missing" whatever is_new holds.
std::string row_line(const FeedRow& row, bool ptz) {
    const std::string name = row.listed ? row.name : row.display_name;
    return fmt::format("{} {}{} | {} | {} | {}", feeds_table_icon(row.kind), name, ptz ? " ✥" : "", row.type_text,
                       row.usage ? library_table::usage_text(*row.usage) : "—",
                       !row.listed ? "missing" : row.is_new ? "new" : "listed");
}

// Draws the rows in the order given and reports a click only in the frame it happens. Without
// `pick_kind` there is no fourth column, so the result is always empty. Mind the order in the
// pairs: the result is (name, id), while `current` is (id, shot name).
std::optional<std::pair<std::string, std::string>> show(const std::vector<FeedRow>& rows,
                                                        std::optional<FeedKind> pick_kind,
                                                        const std::map<std::string, std::string>& busy,
                                                        const std::optional<std::pair<std::string, std::string>>& current) {
    std::optional<std::pair<std::string, std::string>> pick;
    const int columns = pick_kind ? 4 : 3;
    const ImGuiTableFlags flags = ImGuiTableFlags_RowBg | ImGuiTableFlags_ScrollY | ImGuiTableFlags_SizingFixedFit;
    const float height = std::max(0.0f, ImGui::GetContentRegionAvail().y);
    // The header's 20, 24 for each row and 4 to spare: three rows ask for 96. The table takes that
    // or the height left in the panel, whichever is smaller, and scrolls beyond it.
    const float rows_height = 20 + 24.0f * static_cast<float>(rows.size()) + 4;
    if (!ImGui::BeginTable("feeds_table", columns, flags, ImVec2(0, std::min(height, rows_height)))) return pick;
    // Keeps the header row in view while the rows scroll.
    ImGui::TableSetupScrollFreeze(0, 1);
    ImGui::TableSetupColumn("Name", ImGuiTableColumnFlags_WidthStretch | ImGuiTableColumnFlags_NoResize);
    ImGui::TableSetupColumn("Type", ImGuiTableColumnFlags_WidthFixed | ImGuiTableColumnFlags_NoResize, 84);
    ImGui::TableSetupColumn("In use", ImGuiTableColumnFlags_WidthFixed | ImGuiTableColumnFlags_NoResize, 84);
    if (pick_kind) ImGui::TableSetupColumn("", ImGuiTableColumnFlags_WidthFixed | ImGuiTableColumnFlags_NoResize, 44);
    ImGui::TableNextRow(ImGuiTableRowFlags_Headers, 20);
    for (int column = 0; column < columns; ++column) {
        ImGui::TableSetColumnIndex(column);
        ImGui::TableHeader(ImGui::TableGetColumnName(column));
    }
    // Only rows in view are drawn, and only those reach record_item. The clipper works out
    // positions from a fixed height of 24, so it must agree with the height given to TableNextRow
    // below, or rows would drift while scrolling.
    ImGuiListClipper clipper;
    clipper.Begin(static_cast<int>(rows.size()), 24);
    while (clipper.Step())
        for (int index = clipper.DisplayStart; index < clipper.DisplayEnd; ++index) {
            const auto& row = rows[static_cast<std::size_t>(index)];
            // The row's index keeps the widget ids of two rows apart even when they share a feed
            // id.
            ImGui::PushID(index);
            ImGui::TableNextRow(ImGuiTableRowFlags_None, 24);
            ImGui::TableSetColumnIndex(0);
            name_cell(row);
            ImGui::TableSetColumnIndex(1);
            ImGui::PushFont(fonts::font(fonts::TextStyle::Small));
            ImGui::TextUnformatted(
                app::elide_to_width(row.type_text, ImGui::GetContentRegionAvail().x, app::measure_with(ImGui::GetFont()))
                    .c_str());
            ImGui::PopFont();
            if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", row.type_text.c_str());
            ImGui::TableSetColumnIndex(2);
            feed_usage_badge(row.usage);
            app::ui::record_item({"row", feeds_table_icon(row.kind) + std::string(" ") + row.name, true, "",
                                  row_line(row, false), false});
            if (pick_kind) {
                ImGui::TableSetColumnIndex(3);
                // Tested before `listed`, so the place's own feed shows the mark even when it is
                // missing. Rows of the other kind, and other missing rows, leave the cell empty.
                if (current && row.kind == *pick_kind && row.id == current->first) {
                    ImGui::PushFont(fonts::font(fonts::TextStyle::Small));
                    ImGui::TextColored(new_green, "✓ Here");
                    ImGui::PopFont();
                    if (ImGui::IsItemHovered())
                        ImGui::SetTooltip("%s shows this %s already.", current->second.c_str(), kind_noun(*pick_kind));
                } else if (row.kind == *pick_kind && row.listed) {
                    // A feed in `busy` keeps its button, greyed, with the reason passed along.
                    // `enabled` is tested again after the button so that a busy feed can't become
                    // the pick.
                    const auto reason = busy.find(row.id);
                    const bool enabled = reason == busy.end();
                    // The recorder presses "Use" by the feed's id.
                    if (app::ui::button("Use##" + row.id, enabled, enabled ? nullptr : reason->second.c_str()) && enabled)
                        pick = std::pair{row.name, row.id};
                }
            }
            ImGui::PopID();
        }
    ImGui::EndTable();
    return pick;
}

}  // namespace feeds_table
