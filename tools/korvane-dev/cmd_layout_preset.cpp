// layout-preset NAME [--pip-orientation top|right] [--guests N]: the boxes a built-in layout
// hands to a new group (or, for a guest layout, the boxes it places with N guests), one a line:
// label, x,y,w,h, rounded|square, named|unnamed.
#include "command.h"
#include "geometry_args.h"

#include "show_records/live/guest_layouts.h"
#include "app/show/layout_presets.h"

#include <fmt/format.h>

#include <cstdio>
#include <string>

namespace {

std::string fraction(float v) {
    auto text = fmt::format("{:.4f}", v);
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
    return text == "-0" ? "0" : text;
}

void print_box(const std::string& label, float x, float y, float w, float h, bool rounded, bool named) {
    fmt::print("{}\t{},{},{},{}\t{}\t{}\n", label, fraction(x), fraction(y), fraction(w), fraction(h),
               rounded ? "rounded" : "square", named ? "named" : "unnamed");
}

// A guest layout's boxes: the host and screen boxes, and the first `guests` guest boxes.
int print_guest_layout(std::size_t index, show::PipOrientation side, std::optional<std::size_t> guests) {
    const auto& layout = app::guest_layouts()[index];
    const auto placements = app::guest_layout_box_placements(layout, side);
    std::size_t guest = 0;
    // Boxes and placements are matched by index, and the shorter of the two lists ends the loop.
    for (std::size_t i = 0; i < layout.boxes.size() && i < placements.size(); ++i) {
        const auto& box = layout.boxes[i];
        std::string label = box.name;
        if (box.name == "Guest") {
            // Without --guests no guest box is left out. With it, the extra guests are skipped but
            // the loop goes on, so a host or screen box listed after them is still printed. With
            // --guests 2, the boxes become "Guest 1" and "Guest 2" and the rest are dropped.
            if (guests && guest >= *guests) continue;
            label = fmt::format("Guest {}", ++guest);
        }
        // Normalised against a 1920x1080 canvas, so that guest layouts print on the same scale as
        // the built-in ones.
        const auto r = show::normalised_rect(placements[i], 1920, 1080);
        print_box(label, r.x, r.y, r.w, r.h, false, box.name != "Screen Share");
    }
    return 0;
}

int layout_preset(const std::vector<std::string>& args) {
    if (args.empty()) return 2;
    // Parsing starts after the name. Both options take a value, and there are no bare flags.
    const auto opts = geometry_args::options(args, 1, {"--pip-orientation", "--guests"}, {});
    if (!opts) return 2;
    auto side = show::PipOrientation::Right;
    if (auto text = opts->value("--pip-orientation")) {
        if (*text == "top") side = show::PipOrientation::Top;
        else if (*text != "right") return 2;
    }
    std::optional<std::size_t> guests;
    if (auto text = opts->value("--guests")) {
        const auto n = geometry_args::number(*text);
        // Refused before the cast, since a negative number turned into size_t would become a huge
        // limit.
        if (n < 0) return 2;
        guests = static_cast<std::size_t>(n);
    }
    const auto& name = args[0];
    // The built-in layouts are tried first, so a name found in both sets gives the built-in one.
    // --guests has no effect on this path.
    if (const auto* layout = app::layout_shot::built_in_layout(name)) {
        const auto choice = app::layout_shot::layout_choice_for_preset(*layout, side == show::PipOrientation::Top);
        for (const auto& box : choice.boxes)
            print_box(box.label, box.rect[0], box.rect[1], box.rect[2], box.rect[3],
                      box.mask == show::MaskShape::Rounded, box.named);
        return 0;
    }
    if (auto index = app::guest_layout_index(name)) return print_guest_layout(*index, side, guests);
    // The list of names goes to stderr, which keeps stdout free for box lines that a script may be
    // reading.
    std::fprintf(stderr, "layout-preset: no layout \"%s\"; the layouts are:\n", name.c_str());
    for (auto set : {app::layout_shot::general_layouts(), app::layout_shot::ttrpg_layouts()})
        for (const auto& layout : set) std::fprintf(stderr, "  %s\n", std::string(layout.name).c_str());
    for (const auto& layout : app::guest_layouts()) std::fprintf(stderr, "  %s\n", layout.name.c_str());
    return 1;
}

DevCommand layout_preset_command(
    "layout-preset",
    "layout-preset NAME [--pip-orientation top|right] [--guests N]  a layout's boxes: label, x,y,w,h, mask, name band",
    layout_preset);

}  // namespace
