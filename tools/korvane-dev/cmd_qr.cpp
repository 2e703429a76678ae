// qr TEXT --out FILE [--scale N] and joincard --link URL [--show NAME] --out FILE: the QR code and
// the join card the invite window makes, written as PNG files.
#include "command.h"

#include "graphics/join_card.h"
#include "graphics/png_file.h"
#include "graphics/qr.h"

#include <charconv>
#include <cstdio>
#include <optional>
#include <string>

namespace {

// Shared by both commands; the command's name is used only in the error line. The comma expression
// prints first and then yields 1 as the exit code, a form the handlers below use as well.
int write_picture(const char* command, const banner::RgbaPicture& picture, const std::string& out) {
    if (!png_file::write_rgba(out, picture.width, picture.height, picture.rgba))
        return std::fprintf(stderr, "%s: couldn't write %s\n", command, out.c_str()), 1;
    std::printf("%s: %ux%u\n", out.c_str(), picture.width, picture.height);
    return 0;
}

DevCommand qr_command(
    "qr", "qr TEXT --out FILE [--scale N]       the text's QR code as a PNG (N pixels per module, 12 by default)",
    [](const std::vector<std::string>& args) -> int {
        // The first word without a leading "--" is the text; a second one is refused as unknown,
        // so a text with spaces must be quoted. A final "--out" or "--scale" with no value also
        // ends up as an unknown argument.
        std::optional<std::string> text, out;
        unsigned scale = 12;
        for (std::size_t i = 0; i < args.size(); ++i) {
            if (args[i] == "--out" && i + 1 < args.size()) out = args[++i];
            else if (args[i] == "--scale" && i + 1 < args.size()) {
                const auto& value = args[++i];
                // The number goes straight into scale, and the tests after it refuse anything but
                // a whole number from 1 to 64: "12px" fails because parsing stops at the "p", and
                // "0" because modules would have no pixels.
                auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), scale);
                if (ec != std::errc() || end != value.data() + value.size() || scale == 0 || scale > 64)
                    return std::fprintf(stderr, "qr: --scale takes a number from 1 to 64\n"), 1;
            } else if (!text && !args[i].starts_with("--")) text = args[i];
            else return std::fprintf(stderr, "qr: unknown argument '%s'\n", args[i].c_str()), 2;
        }
        if (!text || !out) return std::fprintf(stderr, "usage: korvane-dev qr TEXT --out FILE [--scale N]\n"), 2;
        // An empty result means that no code could be made of the text. It is caught here because
        // write_picture takes a finished picture.
        auto picture = qr::qr_image(*text, scale);
        if (!picture) return std::fprintf(stderr, "qr: Couldn't render that link as a QR code.\n"), 1;
        return write_picture("qr", *picture, *out);
    });

DevCommand joincard_command(
    "joincard", "joincard --link URL [--show NAME] --out FILE  the join card of a link as a PNG",
    [](const std::vector<std::string>& args) -> int {
        // Every argument needs a flag here; unlike in qr, a bare word is an error. When a flag is
        // repeated, the last value counts.
        std::optional<std::string> link, show, out;
        for (std::size_t i = 0; i < args.size(); ++i) {
            if (args[i] == "--link" && i + 1 < args.size()) link = args[++i];
            else if (args[i] == "--show" && i + 1 < args.size()) show = args[++i];
            else if (args[i] == "--out" && i + 1 < args.size()) out = args[++i];
            else return std::fprintf(stderr, "joincard: unknown argument '%s'\n", args[i].c_str()), 2;
        }
        if (!link || !out)
            return std::fprintf(stderr, "usage: korvane-dev joincard --link URL [--show NAME] --out FILE\n"), 2;
        // The show name is optional and is handed on as it is, so render can tell a name that
        // wasn't given from an empty one.
        auto card = join_card::render(*link, show);
        if (!card) return std::fprintf(stderr, "joincard: Couldn't make the join card.\n"), 1;
        return write_picture("joincard", *card, *out);
    });

}  // namespace
