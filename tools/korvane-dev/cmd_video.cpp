// video choices WxH and video fps N/D: the output sizes offered for a canvas and the label of a
// frame rate, as OBS's video settings list them.
#include "command.h"

#include "settings/video_choices.h"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace {

// from_chars takes no sign, blank or prefix and reports overflow, and the end check refuses
// trailing characters. So "12a", "-5", "" and "4294967296" all give nullopt.
std::optional<std::uint32_t> parse_u32(std::string_view text) {
    std::uint32_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// "1280x720" (or with "×") as a pair; nullopt for anything else.
std::optional<std::pair<std::uint32_t, std::uint32_t>> parse_pair(std::string_view text, std::string_view separators) {
    // The first separator found settles the split, with no second try further on: "1x2x3" splits
    // into "1" and "2x3", and the second half fails to parse.
    for (std::size_t at = 0; at < text.size(); ++at) {
        for (const char separator : separators) {
            if (text[at] != separator) continue;
            auto first = parse_u32(text.substr(0, at));
            auto second = parse_u32(text.substr(at + 1));
            if (first && second) return std::pair{*first, *second};
            return std::nullopt;
        }
    }
    return std::nullopt;
}

DevCommand video_command(
    "video", "video choices WxH | video fps N/D   the output sizes offered for a canvas; a frame rate's label",
    [](const std::vector<std::string>& args) -> int {
        // The size check comes first, so args[0] and args[1] are only read when both exist.
        if (args.size() != 2 || (args[0] != "choices" && args[0] != "fps"))
            return std::fprintf(stderr, "usage: korvane-dev video choices WxH | video fps N/D\n"), 2;
        if (args[0] == "choices") {
            auto canvas = parse_pair(args[1], "xX");
            // A malformed value answers 1, not 2, so run_command does not print the usage line
            // after this message.
            if (!canvas) return std::fprintf(stderr, "video: '%s' is not a size like 1920x1080\n", args[1].c_str()), 1;
            for (const auto& size : settings::output_scale_choices(canvas->first, canvas->second))
                std::printf("%u×%u\n", size.width, size.height);
            return 0;
        }
        auto rate = parse_pair(args[1], "/");
        if (!rate) return std::fprintf(stderr, "video: '%s' is not a frame rate like 30000/1001\n", args[1].c_str()), 1;
        // The pair reaches fps_choices as typed: "30000/1001" passes 30000 and 1001, with no
        // reduction or division here.
        std::printf("%s\n", settings::fps_choices(rate->first, rate->second).c_str());
        return 0;
    });

}  // namespace
