// site-icon URL --id UUID: one site icon fetch as opening a destination's page starts it, with
// each icon address printed as it is tried, then the stored icon's size and file or the outcome.
#include "command.h"

#include "base/uuid.h"
#include "destinations/site_icon.h"

#include <stb_image.h>

#include <cstdio>

namespace {

int site_icon_command(const std::vector<std::string>& args) {
    std::optional<std::string> url;
    std::optional<korvane::Uuid> id;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // Takes the next argument as the id, so after ++i args[i] is the value the error message
        // quotes. An --id at the end of the line, a second URL or an unknown option gets exit code
        // 2.
        if (args[i] == "--id" && i + 1 < args.size()) {
            auto parsed = korvane::Uuid::parse(args[++i]);
            if (!parsed) {
                std::fprintf(stderr, "site-icon: '%s' is not a destination id: %s\n", args[i].c_str(),
                             parsed.error().c_str());
                return 1;
            }
            id = *parsed;
        } else if (!url && !args[i].starts_with("--")) {
            url = args[i];
        } else {
            return 2;
        }
    }
    if (!url || !id) return 2;
    site_icon::FetchHooks hooks;
    hooks.trying = [](const std::string& candidate) {
        std::printf("trying %s\n", candidate.c_str());
        // Flushed at once, so the address shows while its fetch is still running, even when stdout
        // is a pipe.
        std::fflush(stdout);
    };
    // A failed fetch is an outcome of the command, so its reason goes to stdout after the
    // addresses tried, with exit code 1.
    if (auto fetched = site_icon::fetch(*url, *id, hooks); !fetched) {
        std::printf("%s\n", fetched.error().c_str());
        return 1;
    }
    const auto path = site_icon::icon_path(*id);
    int w = 0, h = 0, channels = 0;
    // Reads the size from the header of the stored file without decoding the pixels, and returns 0
    // if the file can't be opened or isn't an image stb_image knows.
    if (!stbi_info(path.c_str(), &w, &h, &channels)) {
        std::fprintf(stderr, "site-icon: the stored icon %s can't be read back\n", path.c_str());
        return 1;
    }
    std::printf("icon %dx%d %s\n", w, h, path.c_str());
    return 0;
}

DevCommand site_icon_cmd("site-icon", "site-icon URL --id UUID  fetch the site's icon as opening the destination's "
                                      "page does: prints each icon address tried, then \"icon WxH PATH\" or why none",
                         site_icon_command);

}  // namespace
