// obs still SOURCE [png|jpg] [WIDTH] [--out FILE]: one still of an OBS source through the still
// procedure the user interface uses, decoded as the camera moves decode it.
#include "obs_command.h"

#include "obs/still_decoding.h"
#include "obs/stills.h"
#include "platform/files.h"

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/use_future.hpp>

#include <charconv>
#include <cstdio>

namespace asio = boost::asio;

namespace {

ObsSubcommand still_command(
    "still", "obs still SOURCE [png|jpg] [WIDTH] [--out FILE]  take a still of a source, print its size and centre colour",
    [](const ObsDevOptions& o) {
        std::vector<std::string> args;
        std::string out;
        for (std::size_t i = 0; i < o.rest.size(); ++i) {
            if (o.rest[i] == "--out" && i + 1 < o.rest.size()) {
                out = o.rest[++i];
            } else {
                args.push_back(o.rest[i]);
            }
        }
        if (args.empty() || args.size() > 3) {
            std::fprintf(stderr, "usage: korvane-dev obs still SOURCE [png|jpg] [WIDTH] [--out FILE]\n");
            return 2;
        }
        obs::StillAsk ask{args[0], args.size() > 1 ? args[1] : "png", std::nullopt, std::nullopt};
        if (args.size() > 2) {
            std::uint32_t width = 0;
            auto [p, ec] = std::from_chars(args[2].data(), args[2].data() + args[2].size(), width);
            if (ec != std::errc{} || p != args[2].data() + args[2].size() || width == 0) {
                std::fprintf(stderr, "korvane-dev obs still: the width must be a positive number\n");
                return 2;
            }
            ask.width = width;
        }
        if (ask.format == "jpg") ask.quality = 92;
        asio::thread_pool pool(2);
        auto client = connect_for_dev(pool, o.connect);
        if (!client) return 1;
        auto bytes = asio::co_spawn(pool, obs::still_bytes(*client, ask), asio::use_future).get();
        if (!bytes) {
            std::fprintf(stderr, "OBS gave no still of '%s'\n", ask.source.c_str());
            return 1;
        }
        if (!out.empty()) {
            std::string text(bytes->begin(), bytes->end());
            if (!files::write_atomic(out, text)) {
                std::fprintf(stderr, "couldn't write %s\n", out.c_str());
                return 1;
            }
        }
        auto picture = obs::decode_still_rgba(*bytes);
        if (!picture) {
            std::fprintf(stderr, "the still doesn't decode\n");
            return 1;
        }
        auto centre = (std::size_t(picture->height / 2) * picture->width + picture->width / 2) * 4;
        std::printf("%u x %u, centre rgba %u %u %u %u\n", picture->width, picture->height, picture->rgba[centre],
                    picture->rgba[centre + 1], picture->rgba[centre + 2], picture->rgba[centre + 3]);
        return 0;
    });

}  // namespace
