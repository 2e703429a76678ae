// obs still SOURCE... [png|jpg] [WIDTH] [--out FILE]: one still of an OBS source through the still
// procedure the user interface uses, decoded as the camera moves decode it; several sources take
// the small stills the window asks for, four at a time.
#include "obs_command.h"

#include "obs/still_decoding.h"
#include "obs/stills.h"
#include "platform/files.h"

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/use_future.hpp>

#include <charconv>
#include <set>
#include <cstdio>

namespace asio = boost::asio;

namespace {

// Takes stills of OBS sources over a connection opened for the run and prints the size and centre
// colour of those that arrive. The command splits its words into an output path and the rest, then
// either handles one source itself or hands the list to stills_of_several. Both ways block the
// main thread on a future while a two-thread pool runs the coroutine, and both end in print_still.
// Bad usage exits with 2, a failed connection, capture, decode or write with 1.
void print_still(const std::string& source, const obs::StillPicture& picture) {
    auto centre = (std::size_t(picture.height / 2) * picture.width + picture.width / 2) * 4;
    std::printf("%s%s%u x %u, centre rgba %u %u %u %u\n", source.c_str(), source.empty() ? "" : ": ", picture.width,
                picture.height, picture.rgba[centre], picture.rgba[centre + 1], picture.rgba[centre + 2],
                picture.rgba[centre + 3]);
}

// Prints what arrived even when some sources failed; one source without a still is enough to make
// the exit status 1.
int stills_of_several(const ObsDevOptions& o, const std::vector<std::string>& sources) {
    asio::thread_pool pool(2);
    auto client = connect_for_dev(pool, o.connect);
    if (!client) return 1;
    auto channel = std::make_shared<obs::UiEventChannel>();
    std::vector<obs::SourceStillWanted> wanted;
    for (const auto& source : sources) wanted.push_back({source, false});
    // The get() matters: the channel is drained once, straight after it, so a still has to be in
    // the channel by then to count as an answer.
    asio::co_spawn(pool, obs::capture_source_stills(client, obs::UiEventSender(channel), pool.get_executor(), wanted),
                   asio::use_future)
        .get();
    // Answers are matched to the request by source name, so their order doesn't matter and a
    // source named twice needs one answer.
    std::set<std::string> answered;
    for (auto& event : channel->drain())
        if (auto still = std::get_if<obs::ui_event::SourceStill>(&event)) {
            answered.insert(still->source);
            print_still(still->source, still->picture);
        }
    int status = 0;
    for (const auto& source : sources)
        if (!answered.count(source)) {
            std::fprintf(stderr, "OBS gave no still of '%s'\n", source.c_str());
            status = 1;
        }
    return status;
}

ObsSubcommand still_command(
    "still", "obs still SOURCE... [png|jpg] [WIDTH] [--out FILE]  take a still of each source, print its size and centre colour",
    [](const ObsDevOptions& o) {
        std::vector<std::string> args;
        std::string out;
        // An --out with nothing after it is kept as an ordinary word, and a repeated --out
        // replaces the earlier path.
        for (std::size_t i = 0; i < o.rest.size(); ++i) {
            if (o.rest[i] == "--out" && i + 1 < o.rest.size()) {
                out = o.rest[++i];
            } else {
                args.push_back(o.rest[i]);
            }
        }
        if (args.empty()) {
            std::fprintf(stderr, "usage: korvane-dev obs still SOURCE... [png|jpg] [WIDTH] [--out FILE]\n");
            return 2;
        }
        // Several sources (no format or width after them): the small stills the window asks
        // for, four at a time, one line per source that answered.
        const bool one_source = args.size() == 1 || args[1] == "png" || args[1] == "jpg";
        // The second word decides: "Cam png 640" is one source 640 wide, while "Cam 640" is two
        // sources, the second called "640". A width therefore needs the format before it.
        if (!one_source) {
            if (!out.empty()) {
                std::fprintf(stderr, "korvane-dev obs still: --out takes one source\n");
                return 2;
            }
            return stills_of_several(o, args);
        }
        if (args.size() > 3) {
            std::fprintf(stderr, "usage: korvane-dev obs still SOURCE... [png|jpg] [WIDTH] [--out FILE]\n");
            return 2;
        }
        obs::StillAsk ask{args[0], args.size() > 1 ? args[1] : "png", std::nullopt, std::nullopt};
        if (args.size() > 2) {
            std::uint32_t width = 0;
            auto [p, ec] = std::from_chars(args[2].data(), args[2].data() + args[2].size(), width);
            // The whole word must be digits: "640px" stops at the p, "-5" doesn't parse as
            // unsigned, and a number above 32 bits sets ec.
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
        // Waiting here keeps client and ask alive in this frame until the coroutine has finished
        // with them.
        auto bytes = asio::co_spawn(pool, obs::still_bytes(*client, ask), asio::use_future).get();
        if (!bytes) {
            std::fprintf(stderr, "OBS gave no still of '%s'\n", ask.source.c_str());
            return 1;
        }
        // The file gets the bytes as OBS sent them, before decoding, so a still that fails to
        // decode can still be looked at on disk.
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
        print_still("", *picture);
        return 0;
    });

}  // namespace
