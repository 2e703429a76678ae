// geom: the picture geometry arithmetic on numbers from the command line: placed boxes, crop
// fractions and mask outlines, printed as the editors would use them.
#include "command.h"
#include "geometry_args.h"

#include "app/ui/mask_outline.h"
#include "show_records/crop_fit.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using geometry_args::number;
using geometry_args::pixels;

// A number with at most four decimals, without trailing zeros: 194.4, 960.
std::string short_number(float value) {
    // The format gives exactly four decimals, so 194.4 starts as "194.4000" and ends as "194.4".
    std::string text = fmt::format("{:.4f}", value);
    // Zeros may be taken off only behind a decimal point. Text without one, such as "inf", is
    // returned as it is.
    if (text.find('.') == std::string::npos) return text;
    while (text.back() == '0') text.pop_back();
    // The zeros of a whole number stop at the point: "960.0000" becomes "960." and then "960",
    // with its own zero kept.
    if (text.back() == '.') text.pop_back();
    return text;
}

void print_fractions(const show::CropFraction& c) {
    fmt::print("left={:.4f} right={:.4f} top={:.4f} bottom={:.4f}\n", c.left, c.right, c.top, c.bottom);
}

// Reads four arguments from at onwards, in the order left, right, top, bottom. The caller must
// have checked that they are there.
show::CropFraction fractions_at(const std::vector<std::string>& args, std::size_t at) {
    return {number(args[at]), number(args[at + 1]), number(args[at + 2]), number(args[at + 3])};
}

// A wrong number of arguments returns 2 without a message here, while a placement that can't be
// read prints its reason and returns 1.
int anchored_box_command(const std::vector<std::string>& args) {
    if (args.size() != 4) return 2;
    const auto placement = geometry_args::placement(args[1]);
    if (!placement) {
        std::fprintf(stderr, "geom: '%s' is no placement (Fullscreen, LowerThird, Corner:CORNER:SIZE[:X,Y], "
                             "Custom:X,Y,W,H)\n", args[1].c_str());
        return 1;
    }
    const auto box = show::anchored_box(*placement, number(args[2]), number(args[3]));
    // Collects the edges the box is anchored to, so left and bottom print as "left,bottom" and no
    // edge at all as "none".
    std::vector<std::string> edges;
    if (box.anchor.left) edges.emplace_back("left");
    if (box.anchor.right) edges.emplace_back("right");
    if (box.anchor.top) edges.emplace_back("top");
    if (box.anchor.bottom) edges.emplace_back("bottom");
    fmt::print("anchor=({},{}) size={}x{} edges={} crop_to_fill={}\n", short_number(box.x), short_number(box.y),
               short_number(box.w), short_number(box.h),
               edges.empty() ? "none" : fmt::format("{}", fmt::join(edges, ",")), box.crop_to_fill ? 1 : 0);
    return 0;
}

int crop_command(const std::vector<std::string>& args) {
    if (args.size() < 2) return 2;
    const std::string& what = args[1];
    // Counts what follows the operation's name, so the numbers below match the help text: L R T B
    // W H is 6. A known operation with another count ends in the last branch and returns 2, like
    // an unknown one.
    const std::size_t given = args.size() - 2;
    if (what == "normal" && given == 4) {
        print_fractions(show::normal_form(fractions_at(args, 2)));
    } else if (what == "to-pixels" && given == 6) {
        // The crop takes arguments 2 to 5, so the width is at 6 and the height at 7.
        const auto crop = fractions_at(args, 2).to_pixels(pixels(args[6]), pixels(args[7]));
        fmt::print("left={} right={} top={} bottom={}\n", crop.left, crop.right, crop.top, crop.bottom);
    } else if (what == "from-pixels" && given == 6) {
        const show::Crop crop{pixels(args[2]), pixels(args[3]), pixels(args[4]), pixels(args[5])};
        const auto fraction = show::CropFraction::from_pixels(crop, pixels(args[6]), pixels(args[7]));
        if (fraction) print_fractions(*fraction);
        else fmt::print("none (the source has no size)\n");
    } else if (what == "shift" && given == 6) {
        print_fractions(show::shift(fractions_at(args, 2), number(args[6]), number(args[7])));
    } else if (what == "fit-aspect" && given == 7) {
        print_fractions(show::fit_aspect(fractions_at(args, 2), pixels(args[6]), pixels(args[7]), number(args[8])));
    } else if (what == "drag-handle" && given == 8) {
        // The handle comes before the crop here, so the fractions start at 3 and the width, height
        // and aspect are at 7, 8 and 9. The long name is tried first, then the short id.
        auto handle = show::crop_handle_from_name(args[2]);
        if (!handle) handle = show::crop_handle_from_id(args[2]);
        if (!handle) {
            std::fprintf(stderr, "geom: '%s' is no crop handle (Left … BottomRight, or cl … crb)\n", args[2].c_str());
            return 1;
        }
        print_fractions(show::drag_handle(fractions_at(args, 3), *handle, pixels(args[7]), pixels(args[8]),
                                          number(args[9])));
    } else {
        return 2;
    }
    return 0;
}

// Ignores case, so "pill" finds "Pill". The index in the name table becomes the enum value, which
// ties the table's order to the enum.
std::optional<show::MaskShape> shape_named(std::string text) {
    const auto& names = json::Enum<show::MaskShape>::names;
    auto lower = [](std::string s) {
        // tolower is undefined for negative values other than EOF, which a plain char may hold,
        // hence the cast to unsigned char.
        for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return s;
    };
    for (std::size_t i = 0; i < names.size(); ++i)
        if (lower(std::string(names[i])) == lower(text)) return static_cast<show::MaskShape>(i);
    return std::nullopt;
}

int mask_outline_command(const std::vector<std::string>& args) {
    // The word "mask-outline", the shape and four numbers fill places 0 to 5; the options start at
    // 6.
    if (args.size() < 6) return 2;
    const auto shape = shape_named(args[1]);
    if (!shape) {
        std::fprintf(stderr, "geom: '%s' is no mask shape (None, Rounded, Pill, Ellipse, Circle, Heart)\n",
                     args[1].c_str());
        return 1;
    }
    const float x = number(args[2]), y = number(args[3]), w = number(args[4]), h = number(args[5]);
    const auto opts = geometry_args::options(args, 6, {"--size", "--x", "--y", "--corner", "--rotation", "--stroke"}, {});
    if (!opts) return 2;
    show::MaskFit fit;
    auto take = [&](const char* name, float& field) {
        // A field is written only when its option was given, so the others keep the values a new
        // MaskFit starts with.
        if (auto v = opts->value(name)) field = number(*v);
    };
    take("--size", fit.size);
    take("--x", fit.x);
    take("--y", fit.y);
    take("--corner", fit.corner);
    take("--rotation", fit.rotation);
    take("--stroke", fit.stroke);
    // The rectangle is built from its edges, not its size: X Y W H of 10 20 100 50 become 10, 20,
    // 110, 70.
    const app::EdgeRect picture{x, y, x + w, y + h};
    const auto outline = app::mask_outline(*shape, fit, picture);
    std::string line = fmt::format("points={} bounds={:.2f},{:.2f}..{:.2f},{:.2f}", outline.points.size(),
                                   outline.min.x, outline.min.y, outline.max.x, outline.max.y);
    // The border's width is added only when there is a border outline; otherwise the line ends
    // after the bounds.
    if (auto border = app::mask_border_outline(*shape, fit, picture)) line += fmt::format(" border={:.2f}", border->width);
    fmt::print("{}\n", line);
    return 0;
}

DevCommand geom(
    "geom",
    "geom anchored-box PLACEMENT W H | crop normal|to-pixels|from-pixels|shift|fit-aspect L R T B [W H] [DX DY] "
    "[ASPECT] | crop drag-handle HANDLE L R T B W H ASPECT | mask-outline SHAPE X Y W H [--size S] [--x X] [--y Y] "
    "[--corner C] [--rotation DEG] [--stroke S]",
    [](const std::vector<std::string>& args) -> int {
        // No subcommand and an unknown one both return 2, the same code the subcommands use for a
        // wrong number of arguments.
        if (args.empty()) return 2;
        if (args[0] == "anchored-box") return anchored_box_command(args);
        if (args[0] == "crop") return crop_command(args);
        if (args[0] == "mask-outline") return mask_outline_command(args);
        return 2;
    });

}  // namespace
