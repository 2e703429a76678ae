// ptz focus-sweep --synthetic BEST: the autofocus sweep the PTZ editor's "◎ Find focus" starts,
// on its own clock, against a camera whose picture is a fine pattern that fades into a blur as
// the lens leaves BEST. Prints every lens value sent, each pass, and the sweep's status line.
#include "ptz_sweep_run.h"

#include "app/ptz/focus_sweep.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <optional>
#include <utility>

namespace {

using namespace std::chrono_literals;

constexpr std::uint32_t synthetic_width = 160, synthetic_height = 90;

std::optional<unsigned> sweep_number(std::string_view text, unsigned most) {
    unsigned value = 0;
    auto [rest, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || rest != text.data() + text.size() || value > most) return std::nullopt;
    return value;
}

// A checkerboard of 2-pixel cells blended into its mean grey: the further the lens is from
// `best`, the less of the pattern is left, so each step away is a little less sharp: steeply
// near `best`, and still step by step across the whole `span` of the range.
obs::StillPicture synthetic_still(std::uint16_t focus, std::uint16_t best, unsigned span) {
    const double distance = std::abs(int(focus) - int(best));
    const double kept = 0.5 / (1.0 + distance / 8.0) + 0.5 * (1.0 - distance / (double(span) + 1.0));
    obs::StillPicture still{synthetic_width, synthetic_height,
                            std::vector<std::uint8_t>(std::size_t(synthetic_width) * synthetic_height * 4, 255)};
    for (std::uint32_t r = 0; r < synthetic_height; ++r)
        for (std::uint32_t c = 0; c < synthetic_width; ++c) {
            const double sharp = ((r / 2 + c / 2) % 2) ? 228.0 : 28.0;
            const auto v = static_cast<std::uint8_t>(std::lround(128.0 + (sharp - 128.0) * kept));
            auto* p = &still.rgba[(std::size_t(r) * synthetic_width + c) * 4];
            p[0] = p[1] = p[2] = v;
        }
    return still;
}

}  // namespace

int run_ptz_focus_sweep(const std::vector<std::string>& args) {
    std::optional<unsigned> best;
    unsigned low = 0, high = 1023, view = 0;
    std::array<float, 4> box{0, 0, 1, 1};
    bool oval = false;
    auto fail = [](const std::string& why) {
        std::fprintf(stderr, "ptz focus-sweep: %s\n", why.c_str());
        return 1;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const auto& arg = args[i];
        const bool has_value = i + 1 < args.size();
        if (arg == "--oval") {
            oval = true;
        } else if (arg == "--synthetic" && has_value) {
            best = sweep_number(args[++i], 65535);
            if (!best) return fail(fmt::format("--synthetic takes a focus of 0 to 65535, not \"{}\"", args[i]));
        } else if (arg == "--view" && has_value) {
            auto n = sweep_number(args[++i], 4);
            if (!n) return fail(fmt::format("--view takes 0 (Home) to 4, not \"{}\"", args[i]));
            view = *n;
        } else if (arg == "--range" && has_value) {
            const std::string text = args[++i];
            const auto dash = text.find('-');
            auto lo = dash == std::string::npos ? std::nullopt : sweep_number(std::string_view(text).substr(0, dash), 65535);
            auto hi = dash == std::string::npos ? std::nullopt : sweep_number(std::string_view(text).substr(dash + 1), 65535);
            if (!lo || !hi || *lo > *hi) return fail(fmt::format("--range takes LO-HI within 0-65535, not \"{}\"", text));
            low = *lo, high = *hi;
        } else if (arg == "--box" && has_value) {
            float x = 0, y = 0, w = 0, h = 0;
            char end = 0;
            if (std::sscanf(args[++i].c_str(), "%f,%f,%f,%f%c", &x, &y, &w, &h, &end) != 4 || !(x >= 0 && x <= 1) ||
                !(y >= 0 && y <= 1) || !(w > 0 && w <= 1) || !(h > 0 && h <= 1))
                return fail(fmt::format("--box takes X,Y,W,H as parts of the picture (0 to 1), not \"{}\"", args[i]));
            box = {x, y, w, h};
        } else {
            return 2;
        }
    }
    if (!best) return 2;

    // The sweep's own clock: every still arrives at once, so a sweep of many seconds runs in no time.
    app::FocusSweeps::Time clock{std::chrono::hours(1)};
    std::uint16_t lens = std::uint16_t(low + (high - low) / 2);
    std::optional<std::string> status;
    std::function<void()> print_pass;  // before the lens value that starts a pass
    app::FocusSweeps sweeps(
        [&](const ptz::UsbCameraId&, std::optional<std::uint16_t> focus) {
            if (print_pass) print_pass();
            if (!focus) return void(std::printf("lens auto\n"));
            lens = *focus;
            std::printf("lens %u\n", unsigned(*focus));
        },
        [&](const std::string& text) { status = text; });
    app::FocusSweepStart start{"synthetic camera", {}, ptz::UsbCameraId{}, std::uint8_t(view), std::uint16_t(low),
                               std::uint16_t(high), box, oval, lens, lens};
    unsigned printed_passes = 0;
    bool widened = false;
    print_pass = [&] {
        const auto& sweep = sweeps.sweep();
        if (!sweep || sweep->passes == printed_passes) return;
        printed_passes = sweep->passes;
        const bool widens = sweep->widened && !std::exchange(widened, true);
        std::printf("pass %u: %zu steps %u-%u%s\n", sweep->passes, sweep->steps.size(), unsigned(sweep->steps.front()),
                    unsigned(sweep->steps.back()), widens ? " (widened to the whole range)" : "");
    };
    sweeps.start(start, clock);
    for (int frame = 0; sweeps.sweep() && frame < 100000; ++frame) {
        if (auto source = sweeps.still_due(clock)) {
            sweeps.take_still(*source, synthetic_still(lens, std::uint16_t(*best), high - low), clock);
        }
        clock += 10ms;
    }
    if (!status) return fail("the sweep did not finish");
    std::printf("%s\n", status->c_str());
    return 0;
}
