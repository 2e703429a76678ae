/*
 * Draws a loaded or saved show's structure as a top-down chart: show, content, layer columns, the
 * two scenes and the outputs. Heights are fixed offsets from the top, and opening a layer's shot
 * list pushes what lies below it down by one shared amount. structure_chart_size repeats that
 * arithmetic to reserve the space, so the two must change together. Shapes go to the window's draw
 * list; invisible buttons over the layers take the clicks, which are reported through `toggle`
 * while the caller keeps the mark.
 */
#include "app/show_structure/structure_chart.h"

#include "app/ui/widgets.h"
#include "base/unicode_text.h"
#include "ui/fonts.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace app {

namespace {

constexpr ImU32 chart_rgb(int r, int g, int b) { return IM_COL32(r, g, b, 255); }

const ImU32 chart_text_colour = chart_rgb(205, 214, 244);
const ImU32 chart_box_fill = chart_rgb(49, 50, 68);
const ImU32 chart_layer_fill = chart_rgb(24, 24, 37);
const ImU32 chart_overlay_fill = chart_rgb(30, 30, 46);
const ImU32 chart_list_fill = chart_rgb(17, 17, 27);
const ImU32 chart_line_colour = chart_rgb(108, 112, 134);
const ImU32 chart_lavender = chart_rgb(180, 190, 254);
const ImU32 chart_blue = chart_rgb(137, 180, 250);
const ImU32 chart_mauve = chart_rgb(203, 166, 247);
const ImU32 chart_overlay_outline = chart_rgb(88, 91, 112);
const ImU32 chart_teal = chart_rgb(148, 226, 213);
const ImU32 chart_red = chart_rgb(243, 139, 168);
const ImU32 chart_green = chart_rgb(166, 227, 161);
const ImU32 chart_soft_grey = chart_rgb(166, 173, 200);

// With the 18 between boxes this makes the step of 150 written out in row_box_x; change them
// together.
constexpr float chart_box_w = 132;
constexpr std::size_t chart_most_layers = 8;

ImU32 role_colour(std::uint32_t role) {
    if (role <= 1) return chart_rgb(137, 220, 235);
    if (role == 2) return chart_mauve;
    return chart_rgb(127, 132, 156);
}

// Left edge of box j of a row of r boxes centred on x.
float row_box_x(float x, std::size_t j, std::size_t r) {
    const auto n = static_cast<float>(r);
    // For three boxes the row is 2 * 18 + 3 * 132 = 432 wide, so the left edges are x - 216, x -
    // 66 and x + 84.
    return x - ((n - 1) * 18 + n * chart_box_w) / 2 + 150 * static_cast<float>(j);
}

ImFont* chart_font() { return fonts::font(fonts::TextStyle::Body); }

void centred_text(ImDrawList* list, float size, float cx, float cy, ImU32 colour, const std::string& text) {
    const ImVec2 extent = chart_font()->CalcTextSizeA(size, FLT_MAX, 0, text.c_str());
    list->AddText(chart_font(), size, ImVec2(cx - extent.x / 2, cy - extent.y / 2), colour, text.c_str());
}

void arrow_link(ImDrawList* list, ImVec2 from, ImVec2 to) {
    // The line stops 7 above the tip, where the arrowhead's base lies. Links are taken to point
    // downwards.
    list->AddLine(from, ImVec2(to.x, to.y - 7), chart_line_colour, 1.3f);
    list->AddTriangleFilled(ImVec2(to.x - 4.5f, to.y - 7), ImVec2(to.x + 4.5f, to.y - 7), to, chart_line_colour);
}

// Returns pointers into `s.layers`, so the structure must stay unchanged while they are used.
// Positions in this list are what `marked_layer` and `toggle` count, and they differ from
// positions in `s.layers` once an empty layer of role 3 is left out.
std::vector<const StructureLayer*> shown_layers(const ShowStructure& s, std::size_t& more) {
    std::vector<const StructureLayer*> shown;
    for (const auto& layer : s.layers)
        if (!(layer.role == 3 && layer.detail == "empty")) shown.push_back(&layer);
    // Counted before the cut: 11 layers give 3 more and 8 shown.
    more = shown.size() > chart_most_layers ? shown.size() - chart_most_layers : 0;
    if (shown.size() > chart_most_layers) shown.resize(chart_most_layers);
    return shown;
}

float opened_height(const std::vector<const StructureLayer*>& shown, std::optional<std::size_t> marked) {
    // Zero stands for no open list: no mark, a mark past the shown layers, or a layer with too few
    // shots to list. Four shots give 19 * 4 + 18 = 94.
    if (!marked || *marked >= shown.size() || shown[*marked]->shots.size() <= 1) return 0;
    return 19 * static_cast<float>(shown[*marked]->shots.size()) + 18;
}

std::vector<std::string> output_texts(const ShowStructure& s) {
    return s.outputs.empty() ? std::vector<std::string>{"Set when opened"} : s.outputs;
}

}  // namespace

// The ellipsis counts towards `n`: "Camera" cut to 4 becomes "Cam…". With `n` at 0 a text that
// isn't empty still gives the ellipsis.
std::string elide_chars(const std::string& text, std::size_t n) {
    const auto points = unicode_text::code_points(text);
    if (points.size() <= n) return text;
    // Cut at the byte where the (n - 1)th code point ends.
    std::size_t bytes = 0, seen = 0;
    while (bytes < text.size() && seen < (n == 0 ? 0 : n - 1)) {
        const auto lead = static_cast<unsigned char>(text[bytes]);
        // The lead byte's top bits give the sequence length: C3 shifted by 5 is 6, so 2 bytes; E2
        // shifted by 4 is 14, so 3. A byte that fits no pattern counts as one, so the walk still
        // moves on.
        std::size_t len = lead < 0x80 ? 1 : lead >> 5 == 6 ? 2 : lead >> 4 == 14 ? 3 : lead >> 3 == 30 ? 4 : 1;
        // A sequence broken off at the end of the text is clamped, so the cut can't pass the last
        // byte.
        bytes += std::min(len, text.size() - bytes);
        ++seen;
    }
    return text.substr(0, bytes) + "…";
}

ImVec2 structure_chart_size(const ShowStructure& structure, std::optional<std::size_t> marked_layer) {
    std::size_t more = 0;
    const auto shown = shown_layers(structure, more);
    const std::size_t n = shown.size();
    const std::size_t k = output_texts(structure).size();
    const auto c = static_cast<float>(std::max<std::size_t>(std::max(n, k), 1));
    // Sized for the wider of the two rows. Three columns need 432, so the floor of 520 applies and
    // the width is 560; eight need 1182 and give 1222.
    const float width = std::max(520.0f, (c - 1) * 18 + c * chart_box_w) + 40;
    // The outputs end at 318 + 84 + 38 = 440 with layers and at 162 + 84 + 38 = 284 without, which
    // leaves 26 below them in both cases.
    const float height = n > 0 ? 466 + opened_height(shown, marked_layer) : 310;
    return {width, height};
}

void structure_box(ImDrawList* list, ImVec2 min, ImVec2 size, ImU32 fill, ImU32 outline, const std::string& title,
                   const std::optional<std::string>& second) {
    const ImVec2 max(min.x + size.x, min.y + size.y);
    list->AddRectFilled(min, max, fill, 6);
    list->AddRect(min, max, outline, 6, 0, 1);
    const float cx = min.x + size.x / 2;
    const float cy = min.y + size.y / 2;
    // Estimates how many characters fit from an assumed width of 7.2 each: a 132 wide box takes
    // 16, a 230 wide one 30. The floor of zero matters because a negative float can't be converted
    // to an unsigned count.
    const auto title_chars = static_cast<std::size_t>(std::max(0.0f, std::floor((size.x - 12) / 7.2f)));
    // The title moves up by 8 to make room for a second line and is centred when there is none.
    centred_text(list, 14, cx, second ? cy - 8 : cy, chart_text_colour, elide_chars(title, title_chars));
    if (second) {
        const auto chars = static_cast<std::size_t>(std::max(0.0f, std::floor((size.x - 12) / 6.1f)));
        centred_text(list, 12.5f, cx, cy + 9, outline, elide_chars(*second, chars));
    }
}

// `toggle` is written on a click and otherwise left alone, so the caller has to clear it between
// uses.
void structure_chart(const ShowStructure& structure, std::optional<std::size_t> marked_layer,
                     std::optional<std::size_t>& toggle) {
    std::size_t more = 0;
    const auto shown = shown_layers(structure, more);
    const auto outputs = output_texts(structure);
    const std::size_t n = shown.size();
    const std::size_t k = outputs.size();
    const float m = opened_height(shown, marked_layer);
    const ImVec2 size = structure_chart_size(structure, marked_layer);
    // Kept because the layer buttons move the cursor; the chart's space is reserved from this
    // point at the end.
    const ImVec2 origin = ImGui::GetCursorScreenPos();
    ImDrawList* list = ImGui::GetWindowDrawList();
    const float x = origin.x + size.x / 2;
    const float T = origin.y;

    structure_box(list, {x - 115, T + 6}, {230, 46}, chart_box_fill, chart_lavender, structure.show_line, structure.layout_line);
    structure_box(list, {x - 115, T + 84}, {230, 46}, chart_box_fill, chart_blue, structure.content_line, structure.content_detail);
    arrow_link(list, {x, T + 52}, {x, T + 84});

    // Where each column's links to the scenes start.
    std::vector<float> drop_x, drop_y;
    if (n > 0) {
        list->AddLine({x, T + 130}, {x, T + 161}, chart_line_colour, 1.3f);
        // Joins the centres of the first and last columns. It needs the surrounding `n > 0`, as `n
        // - 1` would wrap round at zero.
        list->AddLine({row_box_x(x, 0, n) + chart_box_w / 2, T + 161}, {row_box_x(x, n - 1, n) + chart_box_w / 2, T + 161},
                      chart_line_colour, 1.3f);
        for (std::size_t i = 0; i < n; ++i) {
            const StructureLayer& layer = *shown[i];
            const ImVec2 min(row_box_x(x, i, n), T + 168);
            const float cx = min.x + chart_box_w / 2;
            // Exactly the arrowhead's 7 long, so the line part has no length and just the head
            // shows.
            arrow_link(list, {cx, T + 161}, {cx, T + 168});
            // Program wins over preview, and preview over the role's colour. The second line below
            // picks its text in the same order.
            const ImU32 colour = layer.on_program ? chart_red : layer.in_preview ? chart_green : role_colour(layer.role);
            const std::string second = layer.on_program ? *layer.on_program : layer.in_preview ? *layer.in_preview : layer.detail;
            structure_box(list, min, {chart_box_w, 46}, chart_layer_fill, colour, layer.name, second);
            if (layer.on_program || layer.in_preview) {
                list->AddRect(min, {min.x + chart_box_w, min.y + 46}, colour, 6, 0, 2);
                list->AddCircleFilled({min.x + 9, min.y + 9}, 3.5f, colour);
            }
            // A mark alone isn't enough: `m` is zero when the marked layer has no list to open. An
            // empty mark equals no index.
            const bool opened = m > 0 && marked_layer == i;
            if (layer.shots.size() > 1) {
                const float tx = min.x + chart_box_w - 10;
                const float ty = min.y + 23 + 10;
                if (opened)
                    list->AddTriangleFilled({tx - 4.5f, ty + 4}, {tx + 4.5f, ty + 4}, {tx, ty - 4}, colour);
                else
                    list->AddTriangleFilled({tx - 4.5f, ty - 4}, {tx + 4.5f, ty - 4}, {tx, ty + 4}, colour);
                // Named after the column's position, so the id passes to another layer when the
                // shown layers change.
                const std::string id = fmt::format("structure-stack{}", i);
                const std::string hover = fmt::format("{} shots in this layer — one is live at a time. Click to {}.",
                                                      layer.shots.size(), opened ? "close" : "list them");
                // The box was painted on the draw list and takes no input itself, so a button of
                // the same size is laid over it.
                ImGui::SetCursorScreenPos(min);
                const bool clicked = ImGui::InvisibleButton(id.c_str(), {chart_box_w, 46});
                if (ImGui::IsItemHovered()) {
                    ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
                    ImGui::SetTooltip("%s", hover.c_str());
                }
                ui::record_item({"button", id, true, hover});
                // A press reported by recorded_press under this id acts just like a mouse click.
                if (clicked || ui::recorded_press(id)) toggle = i;
            }
            // The layer box's lower edge, 168 + 46. It moves down past an open list and an
            // overlay, so the link to the scenes starts under whatever came last in the column.
            float bottom = T + 214;
            if (opened) {
                const ImVec2 panel_min(min.x, T + 214 + 8);
                // With 4 shots `m` is 94, so the panel runs from T + 222 to T + 308 and its rows
                // are centred at T + 237.5, 256.5, 275.5 and 294.5.
                const ImVec2 panel_max(min.x + chart_box_w, T + 214 + m);
                list->AddLine({cx, T + 214}, {cx, panel_min.y}, chart_line_colour, 1.3f);
                list->AddRectFilled(panel_min, panel_max, chart_list_fill, 5);
                list->AddRect(panel_min, panel_max, role_colour(layer.role), 5, 0, 1);
                for (std::size_t j = 0; j < layer.shots.size(); ++j) {
                    const std::string& shot = layer.shots[j];
                    const float cy = T + 214 + 23.5f + 19 * static_cast<float>(j);
                    // Matched by name, so shots that share the live shot's name are all marked.
                    const ImU32 shot_colour = layer.on_program == shot ? chart_red : layer.in_preview == shot ? chart_green : chart_soft_grey;
                    if (shot_colour != chart_soft_grey) list->AddCircleFilled({min.x + 11, cy}, 3, shot_colour);
                    const std::string cut = elide_chars(shot, 18);
                    const ImVec2 extent = chart_font()->CalcTextSizeA(12, FLT_MAX, 0, cut.c_str());
                    list->AddText(chart_font(), 12, {min.x + 20, cy - extent.y / 2}, shot_colour, cut.c_str());
                }
                bottom = T + 214 + m;
            }
            if (layer.has_overlay) {
                // `m` is added in every column, not just the opened one, so the overlays stay on
                // one line; columns without an open list get a longer link instead.
                const ImVec2 overlay_min(min.x, T + 246 + m);
                arrow_link(list, {cx, bottom}, {cx, overlay_min.y});
                structure_box(list, overlay_min, {chart_box_w, 38}, chart_overlay_fill, chart_overlay_outline, "Overlay",
                              layer.overlay_detail == "empty" ? std::string("no banner") : layer.overlay_detail);
                bottom = overlay_min.y + 38;
            }
            // Both lists grow once per column, and the links to the scenes are drawn from them in
            // step.
            drop_x.push_back(cx);
            drop_y.push_back(bottom);
        }
        if (more > 0) {
            const std::string text = fmt::format("+{} more", more);
            const ImVec2 extent = chart_font()->CalcTextSizeA(12.5f, FLT_MAX, 0, text.c_str());
            list->AddText(chart_font(), 12.5f, {origin.x + size.x - 8 - extent.x, T + 168 + m}, chart_line_colour, text.c_str());
            ui::record_item({"text", text});
        }
    }

    // Without layers the scenes box moves up to just under the content box, with a single arrow
    // between them.
    const float scenes_top = n > 0 ? T + 318 + m : T + 162;
    const ImVec2 scenes_min(x - 115, scenes_top);
    if (n > 0) {
        // At T + 291 + m, this lies 7 below the lower edge of an overlay box, so the links still
        // have some length there.
        const float bar = scenes_top - 27;
        for (std::size_t i = 0; i < drop_x.size(); ++i) list->AddLine({drop_x[i], drop_y[i]}, {drop_x[i], bar}, chart_line_colour, 1.3f);
        list->AddLine({drop_x.front(), bar}, {drop_x.back(), bar}, chart_line_colour, 1.3f);
        arrow_link(list, {x, bar}, {x, scenes_top});
    } else {
        arrow_link(list, {x, T + 130}, {x, scenes_top});
    }
    list->AddRectFilled(scenes_min, {scenes_min.x + 230, scenes_top + 46}, chart_box_fill, 6);
    list->AddRect(scenes_min, {scenes_min.x + 230, scenes_top + 46}, chart_mauve, 6, 0, 2);
    centred_text(list, 14, x, scenes_top + 23 - 8, chart_text_colour, elide_chars("Korvane A  ·  Korvane B", 30));
    centred_text(list, 12.5f, x, scenes_top + 23 + 9, chart_mauve, "program / preview");

    const float out_bar = scenes_top + 46 + 19;
    list->AddLine({x, scenes_top + 46}, {x, out_bar}, chart_line_colour, 1.3f);
    // Safe from wrapping at `k - 1` because output_texts gives at least one text.
    list->AddLine({row_box_x(x, 0, k) + chart_box_w / 2, out_bar}, {row_box_x(x, k - 1, k) + chart_box_w / 2, out_bar}, chart_line_colour,
                  1.3f);
    // Outputs have no limit like the layers' eight, which is why the chart's width also takes
    // their number into account.
    for (std::size_t j = 0; j < k; ++j) {
        const ImVec2 min(row_box_x(x, j, k), scenes_top + 84);
        arrow_link(list, {min.x + chart_box_w / 2, out_bar}, {min.x + chart_box_w / 2, min.y});
        list->AddRectFilled(min, {min.x + chart_box_w, min.y + 38}, chart_layer_fill, 6);
        list->AddRect(min, {min.x + chart_box_w, min.y + 38}, chart_teal, 6, 0, 1);
        centred_text(list, 14, min.x + chart_box_w / 2, min.y + 19, chart_text_colour, elide_chars(outputs[j], 16));
        // Recorded in full, although the box shows at most 16 characters.
        ui::record_item({"text", outputs[j]});
    }
    for (const auto* layer : shown) ui::record_item({"text", layer->name, true, layer->detail});
    // Back to the chart's corner, so that the item below covers the whole drawing and the window's
    // layout and scrolling take its full size into account.
    ImGui::SetCursorScreenPos(origin);
    ImGui::Dummy(size);
}

}  // namespace app
