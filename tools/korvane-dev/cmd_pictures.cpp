// mask-picture, band-picture, shot-pictures: the generated pictures of shots, made for real in
// Korvane's data folder (or read from stills given as files) and printed.
#include "command.h"
#include "printing_show_model.h"

#include "app/show/band_picture.h"
#include "app/show/shot_pictures.h"
#include "graphics/shape_png.h"
#include "input_file.h"
#include "obs/still_decoding.h"
#include "show_records/source_kinds.h"

#include <cstdio>
#include <optional>
#include <string>

namespace {

// Turns command words into calls of the picture generators and prints what they return. The three
// commands share number, size_of and enum_named, which give no value for text they can't read, so
// a command can stop before making anything. Malformed arguments exit with 2; a mask or band
// picture that wasn't made, or a still file that can't be read, exits with 1.
std::optional<float> number(const std::string& text) {
    try {
        std::size_t used = 0;
        const float value = std::stof(text, &used);
        // stof stops at the first character it can't use, so the length check turns away "12px",
        // where it read two of four characters. Text with no number at all makes it throw, which
        // ends in the same empty result.
        if (used == text.size()) return value;
    } catch (...) {
    }
    return std::nullopt;
}

// "1920x1080"
std::optional<std::pair<std::uint32_t, std::uint32_t>> size_of(const std::string& text) {
    // Splits at the first x: "1920x1080" gives 1920 and 1080. A missing side fails in number, and
    // fractions are cut off, so "99.9x50" becomes 99 by 50.
    const auto x = text.find('x');
    if (x == std::string::npos) return std::nullopt;
    const auto w = number(text.substr(0, x)), h = number(text.substr(x + 1));
    if (!w || !h || *w < 0 || *h < 0) return std::nullopt;
    return std::pair{static_cast<std::uint32_t>(*w), static_cast<std::uint32_t>(*h)};
}

// The position of a name in the table becomes the enum value, so the names must stand in the order
// of the enumerators, counted from zero. The match is exact, capitals included.
template <class E>
std::optional<E> enum_named(const std::string& text) {
    const auto& names = json::Enum<E>::names;
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == text) return static_cast<E>(i);
    return std::nullopt;
}

// The picture in a file; none when it holds no picture. A file that can't be read is an error.
korvane::Result<std::optional<obs::StillPicture>> still_file(const std::string& path) {
    auto bytes = read_input_file(path);
    if (!bytes) return korvane::fail(bytes.error());
    return obs::decode_still_rgba(std::vector<std::uint8_t>(bytes->begin(), bytes->end()));
}

DevCommand mask_picture("mask-picture",
                        "mask-picture SHAPE WxH [STROKE]  make a source's mask (and outline) pictures",
                        [](const std::vector<std::string>& args) -> int {
                            if (args.size() < 2) return 2;
                            const auto shape = enum_named<show::MaskShape>(args[0]);
                            const auto size = size_of(args[1]);
                            if (!shape || !size) {
                                std::fprintf(stderr, "mask-picture: a shape (Rounded, Pill, Ellipse, Circle, "
                                                     "Heart) and a size like 1920x1080\n");
                                return 2;
                            }
                            show::MaskFit fit;
                            // A stroke that isn't a number counts as 0 here and doesn't stop the
                            // command.
                            if (args.size() > 2) fit.stroke = number(args[2]).value_or(0.0f);
                            const auto shape_file = mask::shape_png(*shape, size->first, size->second, {}, fit);
                            std::printf("shape: %s\n", shape_file ? shape_file->c_str() : "(none)");
                            if (auto line = mask::line_png(*shape, size->first, size->second, {}, fit))
                                std::printf("line under: %s\nline over: %s\n", line->first.c_str(),
                                            line->second.c_str());
                            else
                                std::printf("line: (none)\n");
                            // The outline pictures don't affect the exit status, as a mask without
                            // a line is a normal result.
                            return shape_file ? 0 : 1;
                        });

DevCommand band_picture("band-picture",
                        "band-picture LABEL|- W H          a waiting box's band picture (W, H: canvas shares)",
                        [](const std::vector<std::string>& args) -> int {
                            if (args.size() < 3) return 2;
                            const auto w = number(args[1]), h = number(args[2]);
                            if (!w || !h) return 2;
                            PrintingObs obs;
                            PrintingServices services;
                            app::ShowModel model(obs, services);
                            // A lone dash asks for a band without a label, which differs from
                            // passing an empty label.
                            const auto label = args[0] == "-" ? std::nullopt : std::optional<std::string>(args[0]);
                            const auto path = app::band_picture(model, label, *w, *h);
                            std::printf("%s\n", path.empty() ? "(no picture)" : path.c_str());
                            return path.empty() ? 1 : 0;
                        });

DevCommand shot_pictures(
    "shot-pictures", "shot-pictures KIND X,Y,W,H STILL.png [BACKING.png]  a shot's pictures in 1920x1080",
    [](const std::vector<std::string>& args) -> int {
        if (args.size() < 3) return 2;
        const auto kind = enum_named<show::SourceType>(args[0]);
        float box[4] = {};
        std::size_t at = 0;
        // Reads four numbers, each from at up to the next comma. With "0,0.5,1" the third step
        // moves at to the end, the fourth reads empty text and the command exits with 2. Text
        // after a fourth comma is not read.
        for (int i = 0; i < 4 && kind; ++i) {
            const auto comma = args[1].find(',', at);
            const auto value = number(args[1].substr(at, comma - at));
            if (!value) return 2;
            box[i] = *value;
            at = comma == std::string::npos ? args[1].size() : comma + 1;
        }
        if (!kind) return 2;
        auto shot = app::Shot::make("Shot", *kind, "");
        shot.placement = show::Placement::Custom{box[0], box[1], box[2], box[3]};
        app::InputStills stills;
        // The third word is the shot's own still and the fourth its backing; later words are
        // ignored.
        for (std::size_t i = 2; i < args.size() && i < 4; ++i) {
            auto still = still_file(args[i]);
            if (!still) return std::fprintf(stderr, "%s\n", still.error().c_str()), 1;
            // A readable file that holds no picture leaves its input without a still, and the
            // shot's pictures are made from what remains.
            if (*still) stills.set(i == 2 ? shot.input_name : shot.background_input_name, std::move(**still));
        }
        const auto pictures = app::shot_generated_images(stills, shot, 1920, 1080);
        if (pictures.empty()) std::printf("(no pictures)\n");
        for (const auto& p : pictures)
            std::printf("%s %ux%u: left %.4f top %.4f right %.4f bottom %.4f\n", p.input_name.c_str(),
                        p.texture->width, p.texture->height, p.left, p.top, p.right, p.bottom);
        return 0;
    });

}  // namespace
