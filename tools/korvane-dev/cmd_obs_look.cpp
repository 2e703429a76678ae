// obs look mask|opacity: the quick look edits the show makes on a shot's input while it runs, on
// any OBS source, followed by the source's filters as OBS then holds them.
//   obs look mask INPUT [--mask FILE] [--line UNDER LINE]   (no picture: the filters go)
//   obs look opacity INPUT OPACITY [--bg BACKGROUND]
#include "obs_command.h"

#include "obs/look_commands.h"
#include "obs/shots/look_filters.h"

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/use_future.hpp>

#include <charconv>
#include <cstdio>

namespace asio = boost::asio;

namespace {

// Makes one mask or opacity edit on an OBS source and then prints the filters of the sources
// concerned. parse_look_args turns the words into a LookArgs, from which look_command picks the
// task to run. The task reports its errors as events in a channel, not as a result, so the channel
// is drained after the task has ended and before the filters are read back.
constexpr const char* look_usage =
    "look_usage: korvane-dev obs look mask INPUT [--mask FILE] [--line UNDER LINE]\n"
    "       korvane-dev obs look opacity INPUT OPACITY [--bg BACKGROUND]\n";

// After a successful parse, what is either mask or opacity, and opacity holds a value exactly when
// what is opacity.
struct LookArgs {
    std::string what, input;
    std::optional<std::string> mask;
    std::optional<obs::MaskLinePictures> line;
    std::optional<std::string> background;
    std::optional<float> opacity;
};

// Options may stand anywhere among the plain words. One that lacks a value becomes a plain word
// itself, and the counts below then refuse it: mask Cam --line a gives four plain words where mask
// takes two.
bool parse_look_args(const std::vector<std::string>& rest, LookArgs& out) {
    std::vector<std::string> plain;
    for (std::size_t i = 0; i < rest.size(); ++i) {
        if (rest[i] == "--mask" && i + 1 < rest.size()) out.mask = rest[++i];
        else if (rest[i] == "--line" && i + 2 < rest.size()) {
            // Takes two values, so i has to move past both; otherwise the second would be read
            // again as a plain word.
            out.line = obs::MaskLinePictures{rest[i + 1], rest[i + 2]};
            i += 2;
        } else if (rest[i] == "--bg" && i + 1 < rest.size()) out.background = rest[++i];
        else plain.push_back(rest[i]);
    }
    if (plain.size() < 2) return false;
    out.what = plain[0];
    out.input = plain[1];
    if (out.what == "mask") return plain.size() == 2;
    if (out.what != "opacity" || plain.size() != 3) return false;
    float value = 0;
    auto [p, ec] = std::from_chars(plain[2].data(), plain[2].data() + plain[2].size(), value);
    // Refuses 50% and 0.5x, where parsing ends before the text does.
    if (ec != std::errc{} || p != plain[2].data() + plain[2].size()) return false;
    out.opacity = value;
    return true;
}

ObsSubcommand look_command(
    "look", "obs look mask|opacity INPUT ...  the show's quick mask and opacity edits on a source, then its filters",
    [](const ObsDevOptions& o) {
        LookArgs a;
        if (!parse_look_args(o.rest, a)) {
            std::fputs(look_usage, stderr);
            return 2;
        }
        asio::thread_pool pool(2);
        auto client = connect_for_dev(pool, o.connect);
        if (!client) return 1;
        auto channel = std::make_shared<obs::UiEventChannel>();
        obs::UiEventSender events(channel);
        // Opacity is dereferenced only in the branch where the parse has filled it. Both tasks
        // have the same type, which lets one variable hold either.
        auto task = a.what == "mask" ? obs::mask_filters_task(client, events, {a.input}, a.mask, a.line)
                                     : obs::lower_third_opacity_task(client, events, a.input, a.background, *a.opacity);
        // Waits for the edit to end, so the events it sent are in the channel before the drain and
        // the filters below are read after the edit.
        asio::co_spawn(pool, std::move(task), asio::use_future).get();
        int status = 0;
        for (auto& event : channel->drain())
            if (auto error = std::get_if<obs::ui_event::Error>(&event)) {
                std::printf("Error: %s\n", error->text.c_str());
                status = 1;
            }
        std::vector<std::string> sources{a.input};
        // The opacity edit is given the background source too, so its filters are shown after
        // those of the input.
        if (a.background) sources.push_back(*a.background);
        for (const auto& source : sources) {
            auto filters = asio::co_spawn(pool, obs::filter_list(*client, source), asio::use_future).get();
            if (!filters) continue;
            std::printf("%s:\n", source.c_str());
            for (const auto& f : *filters)
                std::printf("  %s (%s) %s\n", f.value("filterName", "").c_str(), f.value("filterKind", "").c_str(),
                            f.value("filterSettings", nlohmann::json::object()).dump().c_str());
        }
        // Tells of the edit's errors alone: a source whose filters couldn't be read is left out
        // above without changing it.
        return status;
    });

}  // namespace
