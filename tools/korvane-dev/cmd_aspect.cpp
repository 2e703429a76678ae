// aspect: a picture's aspect name and size text, and with a frame how the picture sits in it, as
// the Library, the bulk media window and the picture fit advice word it.
#include "command.h"
#include "geometry_args.h"

#include "media/picture_aspect.h"

#include <fmt/format.h>

namespace {

DevCommand aspect_command(
    "aspect", "aspect W H [FW FH]                    a picture's aspect name and text; with a frame its fit text and bars",
    [](const std::vector<std::string>& args) -> int {
        if (args.size() != 2 && args.size() != 4) return 2;
        const auto width = geometry_args::pixels(args[0]), height = geometry_args::pixels(args[1]);
        const auto name = media::picture_aspect_name(width, height);
        if (!name) {
            std::fprintf(stderr, "aspect: a picture side of 0 has no shape\n");
            return 1;
        }
        fmt::print("{}\n{}\n", *name, media::picture_aspect_text(static_cast<float>(width), static_cast<float>(height))
                                          .value_or(""));
        if (args.size() == 2) return 0;
        const auto fit = media::picture_fit_text(width, height, geometry_args::number(args[2]),
                                                 geometry_args::number(args[3]));
        if (!fit) {
            std::fprintf(stderr, "aspect: the frame's sides must be above 0\n");
            return 1;
        }
        fmt::print("{}\n{}\n", fit->text, fit->bars.value_or("fills the frame"));
        return 0;
    });

}  // namespace
