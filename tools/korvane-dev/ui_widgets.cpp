// ui widgets: the shared widgets side by side in one frame, drawn through the same functions the
// panels use: level meters through the meter smoothing, channel cards in their three states,
// pills, a media table sorted by a clicked header, a result preview, a layout diagram with an
// edited box, new-group tiles, the side dock with its properties and library panes, and the
// table cells (tick-all, the show list's header, destinations cells) and stage mask rows.
// --sort LABEL clicks that header first; --press LABEL presses an item ("tick_all", "tick:NAME");
// --dump prints the drawn items.
#include "ui_panels.h"

#include "app/audio/meter_ballistics.h"
#include "app/harness/panel_runner.h"
#include "app/pictures/side_dock.h"
#include "app/ui/layout_diagram.h"
#include "app/ui/result_preview.h"
#include "app/ui/shared_widgets.h"
#include "geometry_args.h"
#include "app/ui/media_table.h"
#include "library/sort_columns.h"
#include "panel_show.h"
#include "ui_widget_cells.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdio>

namespace {

// A made-up media file: length is shown in seconds and size in KB, and pictures have a length of
// 0.
struct Row {
    std::string name;
    std::string kind;
    double length;
    std::uint64_t size;
};

// The levels jump up in the first frame and drop to silence after it, so the later frames show
// the fall and the held peaks.
void meters(app::MeterBallistics& smoothing, app::MeterBallistics::Clock::time_point now, bool first) {
    ImGui::TextUnformatted("Meters");
    // The third meter stays at -60 throughout, as a silent one to compare with.
    const float levels[] = {first ? -6.0f : -60.0f, first ? -18.0f : -60.0f, -60.0f};
    ImDrawList* draw = ImGui::GetWindowDrawList();
    for (int i = 0; i < 3; ++i) {
        // The smoothing keeps its state under the names m0 to m2, so these must stay the same from
        // frame to frame. The time comes from the caller and not from a clock read here.
        const auto shown = smoothing.update(fmt::format("m{}", i), settings::MeterDecay::Fast, levels[i], now);
        const ImVec2 at = ImGui::GetCursorScreenPos();
        const float width = 200, height = 10;
        // Maps -60 to 0 dB onto the bar's 200 points: -6 dB gives 0.9, or 180 points, and -18 dB
        // gives 0.7, or 140. Levels outside the range stop at the ends.
        const auto x_of = [&](float db) { return at.x + width * std::clamp((db + 60.0f) / 60.0f, 0.0f, 1.0f); };
        // The order is the layering: the dark track, the level over it, and the peak line on top.
        draw->AddRectFilled(at, ImVec2(at.x + width, at.y + height), IM_COL32(40, 40, 50, 255), 2);
        draw->AddRectFilled(at, ImVec2(x_of(shown.shown_db), at.y + height), IM_COL32(166, 227, 161, 255), 2);
        draw->AddLine(ImVec2(x_of(shown.peak_db), at.y), ImVec2(x_of(shown.peak_db), at.y + height),
                      IM_COL32(249, 226, 175, 255), 2);
        // Drawing through the draw list takes up no room in the layout. The Dummy claims the bar's
        // place, so that the text lands beside it and the next meter below.
        ImGui::Dummy(ImVec2(width, height));
        ImGui::SameLine();
        app::ui::text(fmt::format("{:.1f} dB (peak {:.1f})", shown.shown_db, shown.peak_db));
    }
}

void cards() {
    ImGui::TextUnformatted("Channel cards");
    const std::pair<app::CardState, bool> states[] = {
        {app::CardState::On, true}, {app::CardState::Off, false}, {app::CardState::None, false}};
    int i = 0;
    for (const auto& [state, highlighted] : states) {
        // Every card but the first goes beside the one before it. The test has to come before the
        // i++ in the card's name below.
        if (i > 0) ImGui::SameLine();
        ImGui::BeginGroup();
        app::level_card(fmt::format("card{}", i++), app::state_card_border(state, highlighted), false,
                        [&](float big, float small) {
                            app::ui::button(state == app::CardState::On ? "▶" : "⏸", true, nullptr, ImVec2(big, big));
                            // Prints the two sizes that level_card hands to its contents, so they
                            // can be read in the picture and the dump.
                            app::ui::text(fmt::format("{}/{}", big, small));
                        });
        ImGui::EndGroup();
    }
}

void pills() {
    ImGui::TextUnformatted("Pills");
    // Both pills are placed from this one corner: the first frame covers 0 to 160 points across,
    // the second 170 to 330. The Dummy at the end reserves the same 330 by 60.
    const ImVec2 at = ImGui::GetCursorScreenPos();
    ImDrawList* draw = ImGui::GetWindowDrawList();
    draw->AddRect(at, ImVec2(at.x + 160, at.y + 60), IM_COL32(90, 90, 90, 255));
    app::pill_label(draw, at, ImVec2(at.x + 160, at.y + 60), "Guest 1", IM_COL32(137, 220, 235, 255));
    draw->AddRect(ImVec2(at.x + 170, at.y), ImVec2(at.x + 330, at.y + 60), IM_COL32(90, 90, 90, 255));
    app::pill_label(draw, ImVec2(at.x + 170, at.y), ImVec2(at.x + 330, at.y + 60), "Screen", IM_COL32(249, 226, 175, 255));
    ImGui::Dummy(ImVec2(330, 60));
}

// Sorts the caller's rows in place, so their new order is also what the library pane and the
// printed "row:" lines show. The column and direction live with the caller as well, to last
// between frames.
void sorted_table(std::vector<Row>& rows, std::uint8_t& column, bool& descending) {
    ImGui::TextUnformatted("Sortable table");
    if (!ImGui::BeginTable("##widgets_table", 4, ImGuiTableFlags_Borders | ImGuiTableFlags_RowBg, ImVec2(420, 0)))
        return;
    ImGui::TableNextRow(ImGuiTableRowFlags_Headers);
    const std::pair<const char*, library::MediaColumn> headers[] = {{"Name", library::MediaColumn::Name},
                                                                    {"Kind", library::MediaColumn::Kind},
                                                                    {"Length", library::MediaColumn::Length},
                                                                    {"Size", library::MediaColumn::Size}};
    for (const auto& [label, key] : headers) {
        ImGui::TableNextColumn();
        const bool numeric = key == library::MediaColumn::Length || key == library::MediaColumn::Size;
        // The headers come before the sort, so a click that changes column or descending orders
        // the rows in the same frame.
        bulk_media_window::sortable_header(label, static_cast<std::uint8_t>(key), numeric, column, descending);
    }
    // The stable sort keeps ties in the order they had. By length the two pictures are both 0, so
    // neither jumps over the other from frame to frame.
    std::stable_sort(rows.begin(), rows.end(), [&](const Row& a, const Row& b) {
        const auto key = static_cast<library::MediaColumn>(column);
        // Descending swaps the two sides instead of negating the result. A negated "less" would be
        // true for equal values, which std::sort-style functions don't allow. By size descending
        // the order is bed.wav, intro.mp4, guest-card.png, logo.png.
        auto before = [&](const auto& x, const auto& y) { return descending ? y < x : x < y; };
        switch (key) {
            case library::MediaColumn::Kind: return before(a.kind, b.kind);
            case library::MediaColumn::Length: return before(a.length, b.length);
            case library::MediaColumn::Size: return before(a.size, b.size);
            // Any column value without a case above sorts by name.
            default: return before(a.name, b.name);
        }
    });
    for (const auto& row : rows) {
        ImGui::TableNextRow();
        ImGui::TableNextColumn();
        app::ui::text(row.name);
        ImGui::TableNextColumn();
        app::ui::text(row.kind);
        ImGui::TableNextColumn();
        app::ui::text(fmt::format("{:.1f} s", row.length));
        ImGui::TableNextColumn();
        app::ui::text(fmt::format("{} KB", row.size));
    }
    ImGui::EndTable();
}

void diagram() {
    ImGui::TextUnformatted("Layout diagram");
    const auto layouts = app::guest_layouts();
    // Takes the sixth layout, or the last one when there are fewer. The list has to hold at least
    // one.
    const auto& layout = layouts[std::min<std::size_t>(5, layouts.size() - 1)];
    const ImVec2 at = ImGui::GetCursorScreenPos();
    const ImVec2 end(at.x + 256, at.y + 144);
    auto* draw = ImGui::GetWindowDrawList();
    // The 1920 by 1080 canvas has the same 16:9 shape as the 256 by 144 area it is painted into,
    // so nothing is stretched.
    const auto boxes = app::layout_diagram(layout, show::PipOrientation::Right, 1920, 1080);
    app::paint_box_diagram(draw, at, end, boxes, true);
    if (!boxes.empty()) {
        // The last box plays the edited one. Box edges are fractions of the canvas, so a min_x of
        // 0.5 lands 128 points from the left of the diagram.
        const auto& edited = boxes.back();
        const ImVec2 p0(at.x + edited.min_x * 256, at.y + edited.min_y * 144);
        const ImVec2 p1(at.x + edited.max_x * 256, at.y + edited.max_y * 144);
        app::paint_box_frame(draw, p0, p1, p0, p1, 1);
    }
    ImGui::Dummy(ImVec2(256, 144));
    app::ui::text(layout.name);
}

// Six boxes, so the sixth takes the host's colour again.
void new_group_tiles() {
    ImGui::TextUnformatted("New-group tiles");
    // Each box is a name, then left, top, width and height as fractions of the tile: "4" starts at
    // 0.76 and is 0.2 wide, so it ends at 0.96.
    const std::vector<app::TileBox> six = {{"Main", 0, 0, 1, 1},          {"1", 0.04f, 0.06f, 0.2f, 0.25f},
                                           {"2", 0.04f, 0.36f, 0.2f, 0.25f}, {"3", 0.04f, 0.66f, 0.2f, 0.25f},
                                           {"4", 0.76f, 0.06f, 0.2f, 0.25f}, {"5", 0.76f, 0.36f, 0.2f, 0.25f}};
    app::new_group_tile(120, 68, six, "Main + five pictures");
    ImGui::SameLine();
    // A smaller tile with a name far wider than its 56 points, to show what becomes of long names.
    app::new_group_tile(56, 32, {{"A", 0, 0, 0.5f, 1}, {"B", 0.5f, 0, 0.5f, 1}}, "Side by side with a long name");
}

// A portrait picture in a landscape frame, its fill colour either side (no texture: its place
// stays black).
void result_previews() {
    // Fitted to the frame's height, 1080 by 1920 becomes 607.5 wide, which leaves about 656 on
    // either side for the fill.
    app::ResultPreviewInput input{nullptr, 1080, 1920, {}, show::FillMode{show::FillMode::SolidColor{{137, 180, 250}}}};
    app::result_preview(input, 1920, 1080);
}

}  // namespace

// Draws one frame, one more each for --sort and --press, and then three for the meters. Returns 2
// for bad arguments and 1 when the runner, a press or the picture fails.
int ui_widgets(const std::vector<std::string>& args) {
    const auto opts = geometry_args::options(args, 1, {"--size", "--sort", "--press", "--png"}, {"--dump"});
    if (!opts) return 2;
    const auto [width, height] = panel_size(*opts, {1500, 700});
    std::optional<std::filesystem::path> png;
    if (auto file = opts->value("--png")) png = *file;
    PanelRunner runner(width, height, png);
    if (runner.failure()) {
        std::fprintf(stderr, "ui: %s\n", runner.failure()->c_str());
        return 1;
    }
    std::vector<Row> rows = {{"intro.mp4", "Video", 12.5, 2400}, {"logo.png", "Picture", 0, 80},
                             {"bed.wav", "Sound", 95.0, 16000}, {"guest-card.png", "Picture", 0, 210}};
    // From here to cells is the state that has to outlive a frame. It stands outside body because
    // body runs anew for each one.
    std::uint8_t column = 0;
    bool descending = false;
    app::MeterBallistics smoothing;
    // The clock is read once and then moved on by hand, so the meters' fall doesn't depend on how
    // long the drawing takes.
    auto now = app::MeterBallistics::Clock::now();
    bool first = true;
    app::DockKeep dock;
    WidgetCells cells;
    // Three columns side by side: the small widgets, then the diagram and tiles with the dock
    // under them, then the table cells. Each is a group, because SameLine after EndGroup places
    // the next column beside the whole group and not just beside its last item.
    auto body = [&] {
        ImGui::BeginGroup();
        meters(smoothing, now, first);
        ImGui::Dummy(ImVec2(0, 8));
        cards();
        ImGui::Dummy(ImVec2(0, 8));
        pills();
        ImGui::Dummy(ImVec2(0, 8));
        sorted_table(rows, column, descending);
        ImGui::Dummy(ImVec2(0, 8));
        result_previews();
        ImGui::EndGroup();
        ImGui::SameLine(0, 30);
        ImGui::BeginGroup();
        diagram();
        ImGui::SameLine(0, 20);
        ImGui::BeginGroup();
        new_group_tiles();
        ImGui::EndGroup();
        ImGui::Dummy(ImVec2(0, 8));
        ImGui::TextUnformatted("Side dock");
        ImGui::BeginChild("##dock_room", ImVec2(600, 300), false);
        // Worked out anew in each frame from dock, which keeps properties_share between frames.
        const auto state = app::layout_side_dock(600, dock.properties_share, true, true, false, false);
        // These callbacks are local to the frame and the library one refers to rows, so they are
        // for use within this call alone.
        app::DockBodies bodies;
        bodies.properties = [] {
            app::ui::text("Properties", std::nullopt, fonts::TextStyle::Heading);
            if (ImGui::BeginTable("##dock_details", 2)) {
                app::info_row("Opacity", app::percent_text(0.8));
                app::info_row("Starts at", fmt::format("{}:{}", app::whole_number(7), app::two_digit_whole(5)));
                ImGui::EndTable();
            }
        };
        bodies.library = [&] {
            app::ui::text("📚 Library", std::nullopt, fonts::TextStyle::Heading);
            // The table was drawn earlier in this frame and has sorted rows already, so this pane
            // follows the clicked header at once.
            for (const auto& row : rows) app::ui::text(row.name);
        };
        app::dock_frame("##dock", 600, true, 600, [&] { app::side_dock_body(dock, state, bodies); });
        // EndChild belongs to every BeginChild, whatever that returned, unlike the tables'
        // EndTable.
        ImGui::EndChild();
        ImGui::EndGroup();
        ImGui::SameLine(0, 30);
        ImGui::BeginGroup();
        draw_widget_cells(cells);
        ImGui::EndGroup();
    };
    app::ui::Recorder drawn;
    runner.frame(body, drawn);
    // Cleared right after the opening frame: it alone feeds the loud levels to the meters.
    first = false;
    if (auto sort = opts->value("--sort")) {
        // Replaces the whole set with one entry, "sort:Size" for --sort Size, so that an empty set
        // after the frame means the click was taken.
        drawn.press = {"sort:" + *sort};
        runner.frame(body, drawn);
        // A label still waiting was claimed by no header, and the run ends before anything is
        // printed to standard output.
        if (!drawn.press.empty()) {
            std::fprintf(stderr, "ui: no sortable header \"%s\"\n", sort->c_str());
            return 1;
        }
    }
    if (auto press = opts->value("--press")) {
        // Comes after the sort, so the press acts on the table as already sorted.
        drawn.press = {*press};
        runner.frame(body, drawn);
        if (!drawn.press.empty()) {
            std::fprintf(stderr, "ui: nothing to press called \"%s\"\n", press->c_str());
            return 1;
        }
    }
    // A few frames 100 ms apart, so the meters fall and hold their peaks as on screen.
    for (int i = 0; i < 3; ++i) {
        // Time moves on before each frame, so the three are drawn 100, 200 and 300 ms after the
        // first one.
        now += std::chrono::milliseconds(100);
        runner.frame(body, drawn);
    }
    // Printed with or without --dump, in the order the table's sort left the rows.
    for (const auto& row : rows) fmt::print("row: {}\n", row.name);
    if (opts->flag("--dump"))
        for (const auto& item : drawn.items)
            fmt::print("{}\t{}{}\n", item.kind, item.label, item.value.empty() ? "" : "\t" + item.value);
    // The picture comes from the last of the three frames, with the meters partly fallen.
    if (png && !runner.write_png()) return 1;
    return 0;
}
