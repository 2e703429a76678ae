// korvane-dev audition FILE [--from S] [--to S] [--seconds N]: plays the stretch once through the
// Trim tab's audition player on the default sound output, printing "position P/T" each second
// and "stopped at end" when it has played out; --seconds gives up after N seconds (default 60).
#include "command.h"
#include "geometry_args.h"

#include "media_viewer/audition.h"

#include <fmt/format.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

namespace {

int audition(const std::vector<std::string>& args) {
    if (args.empty()) return 2;
    const auto opts = geometry_args::options(args, 1, {"--from", "--to", "--seconds"}, {});
    if (!opts) return 2;
    const std::filesystem::path file = args[0];
    if (!std::filesystem::is_regular_file(file)) return std::fprintf(stderr, "audition: no file %s\n", file.c_str()), 1;
    const float from = opts->value("--from") ? geometry_args::number(*opts->value("--from")) : 0.0f;
    std::optional<float> to;
    if (opts->value("--to")) to = geometry_args::number(*opts->value("--to"));
    const float seconds = opts->value("--seconds") ? geometry_args::number(*opts->value("--seconds")) : 60.0f;
    if (!(from >= 0) || (to && !(*to > from)) || !(seconds > 0))
        return std::fprintf(stderr, "audition: --from must be 0 or more, --to past it and --seconds above 0\n"), 1;
    auto player = std::make_unique<media_viewer::AuditionPlayer>();
    if (auto failed = player->toggle(file, to, std::nullopt, from))
        return std::fprintf(stderr, "audition: %s\n", failed->c_str()), 1;
    using namespace std::chrono;
    const auto started = steady_clock::now();
    auto next_line = started + 1s;
    while (player->playing()) {
        if (steady_clock::now() - started > duration<float>(seconds)) {
            fmt::print("still playing after {} s\n", seconds);
            return 1;
        }
        if (steady_clock::now() >= next_line) {
            fmt::print("position {:.1f}/{:.1f}\n", player->position_seconds(), player->length_seconds());
            std::fflush(stdout);
            next_line += 1s;
        }
        std::this_thread::sleep_for(20ms);
    }
    if (player->decoded_nothing()) return std::fprintf(stderr, "audition: no sound in %s\n", file.c_str()), 1;
    fmt::print("stopped at end\n");
    return 0;
}

DevCommand audition_command("audition",
                            "audition FILE [--from S] [--to S] [--seconds N]  play the stretch through the Trim tab's "
                            "audition player on the default sound output",
                            audition);

}  // namespace
