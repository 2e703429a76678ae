// columns: the main window's column layout for a window width, a mode and a channel count, as
// the frame takes its side, centre and strip widths from it.
#include "command.h"
#include "geometry_args.h"

#include "app/ui/column_widths.h"

#include <fmt/format.h>

namespace {

// Fills ColumnInputs from the options, lets app::column_widths work out the layout and prints the
// result. Wrong usage returns 2 without a message of its own.
DevCommand columns_command(
    "columns",
    "columns --width W [--mode build|show] [--channels N] [--side-fraction F] [--filters] [--audio-expanded]  "
    "the main window's column layout",
    [](const std::vector<std::string>& args) -> int {
        const auto opts = geometry_args::options(args, 0, {"--width", "--mode", "--channels", "--side-fraction"},
                                                 {"--filters", "--audio-expanded"});
        // The width is the one required option; the dereference further down relies on this check.
        if (!opts || !opts->value("--width")) return 2;
        // Left out, the mode is "show". As the next line refuses other words, exactly one of
        // show_mode and build_view ends up true.
        const auto mode = opts->value("--mode").value_or("show");
        if (mode != "build" && mode != "show") return 2;
        // Options that aren't given leave channels and side_fraction at the defaults of
        // ColumnInputs.
        app::ColumnInputs in;
        in.width = geometry_args::number(*opts->value("--width"));
        in.show_mode = mode == "show";
        in.build_view = mode == "build";
        if (auto channels = opts->value("--channels")) in.channels = geometry_args::pixels(*channels);
        if (auto fraction = opts->value("--side-fraction")) in.side_fraction = geometry_args::number(*fraction);
        in.filters_open = opts->flag("--filters");
        in.audio_expanded = opts->flag("--audio-expanded");
        const auto out = app::column_widths(in);
        // Widths are printed without decimals, so 299.6 shows as 300. The words docked, hidden and
        // +extra appear only when their flag calls for them.
        fmt::print("usable {:.0f} side {:.0f}{} centre {:.0f}{} strip {:.0f}{} extent {:.0f}\n", out.usable, out.side,
                   out.side_docked ? " docked" : "", out.centre, out.centre_shown ? "" : " hidden", out.strip,
                   out.extra_shown ? " +extra" : "", out.extent);
        fmt::print("strip {:.0f} centre {:.0f}\n", out.strip, out.centre);
        return 0;
    });

}  // namespace
