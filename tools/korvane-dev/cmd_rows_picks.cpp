// rows picks SHOW.json [--preview R=SHOT]... [--program R=SHOT]... [--guests ID,...]: the shot
// picks over a show document with the given stagings (SHOT is a shot's name or its index in
// row R), one line per result. The room's guests are the given ids, else every guest the show
// links to; the cover cameras' test is the PTZ camera test; the text pictures are Preview's.
#include "printing_show_model.h"

#include "app/show/row_queries.h"
#include "ptz/camera_id.h"

#include <cstdio>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

// "R=SHOT" against the model: the row and the shot's index, by name first, then by number.
std::optional<app::rows::Pair> staged_entry(const app::ShowModel& model, const std::string& text) {
    // The first "=" splits the entry, so a shot name may contain "=" itself. An entry without a
    // row before it is refused.
    const auto eq = text.find('=');
    if (eq == std::string::npos || eq == 0) return std::nullopt;
    std::size_t row = 0;
    char rest = 0;
    // Exactly one conversion means that the row is a number with nothing after it: "2" passes,
    // "2a" converts two values and fails. The range test has to come before the row is used as an
    // index below.
    if (std::sscanf(text.substr(0, eq).c_str(), "%zu%c", &row, &rest) != 1 || row >= model.layers.size())
        return std::nullopt;
    const std::string shot = text.substr(eq + 1);
    const auto& shots = model.layers[row].shots;
    // A name wins over a number: with a shot named "1" in the row, "0=1" picks that shot, not the
    // one at index 1. If several shots share the name, the first one is taken.
    for (std::size_t i = 0; i < shots.size(); ++i)
        if (shots[i].name == shot) return app::rows::Pair{row, i};
    std::size_t index = 0;
    // Reached only when no name matched. The whole text has to be a number within the row, so in a
    // row of three shots "2" is accepted and "3" is not.
    if (std::sscanf(shot.c_str(), "%zu%c", &index, &rest) == 1 && index < shots.size()) return app::rows::Pair{row, index};
    return std::nullopt;
}

// The set drops repeated ids and sorts them, so the order typed by the user has no effect.
std::set<std::string> id_list(const std::string& text) {
    std::set<std::string> out;
    std::size_t start = 0;
    while (start <= text.size()) {
        auto end = text.find(',', start);
        if (end == std::string::npos) end = text.size();
        // Empty entries are skipped, not refused: "a,,b," gives a and b, and empty text gives an
        // empty set.
        if (end > start) out.insert(text.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

}  // namespace

// The show is loaded before the options are read, because SHOT can be a name that only the model
// can resolve. The stagings are then applied one by one, in the order of the arguments.
int rows_picks(const std::vector<std::string>& args) {
    if (args.empty()) return std::fprintf(stderr, "usage: rows picks SHOW.json [--preview R=SHOT]... [--program R=SHOT]...\n"), 2;
    auto show = printed_show_rows(args[0]);
    if (!show) return 1;
    auto& model = show->model;
    // Unset means that --guests was not given, and the guests are then taken from the show. An
    // empty value given on purpose stays an empty set and is not replaced.
    std::optional<std::set<std::string>> guests;
    for (std::size_t i = 1; i < args.size(); ++i) {
        if ((args[i] == "--preview" || args[i] == "--program") && i + 1 < args.size()) {
            const bool program = args[i] == "--program";
            auto entry = staged_entry(model, args[++i]);
            // The index was advanced in the call above, so the message shows the refused value and
            // not the option's name.
            if (!entry) return std::fprintf(stderr, "rows picks: no shot '%s' (R=SHOT, by name or index)\n", args[i].c_str()), 1;
            const auto& id = model.layers[entry->first].shots[entry->second].id;
            if (program) model.put_on_program(entry->first, id);
            else model.put_in_preview(entry->first, id);
        } else if (args[i] == "--guests" && i + 1 < args.size()) {
            // A second --guests replaces the first set, while repeated --preview and --program
            // options each stage one more shot.
            guests = id_list(args[++i]);
        } else {
            return std::fprintf(stderr, "rows picks: unknown argument '%s'\n", args[i].c_str()), 2;
        }
    }
    // Taken after the options are done and used twice: for the guest-input lines, and for the
    // default guests when none were given.
    const auto streams = app::rows::guest_streams_by_input(model);
    for (const auto& [input, stream] : streams) std::printf("guest-input %s %s\n", input.c_str(), stream.c_str());
    if (!guests) {
        guests.emplace();
        // Several inputs may carry the same stream; the set keeps it once.
        for (const auto& [input, stream] : streams) guests->insert(stream);
    }
    std::set<std::string> seen;
    for (const auto& [row, i] : app::rows::live_sound_input_shots(model, seen)) {
        const auto& shot = model.layers[row].shots[i];
        std::printf("sound-input %s %s\n", shot.name.c_str(), app::rows::sound_input(shot).c_str());
    }
    // Each shot of the show is asked in row order, with both stagings and the guest set as they
    // now stand. Only shots for which a link comes back get a line, with the two halves of the
    // link after the name.
    for (std::size_t row = 0; row < model.layers.size(); ++row)
        for (const auto& shot : model.layers[row].shots)
            if (auto link = app::rows::staged_guest_link(row, shot, model.preview(), model.program(), *guests))
                std::printf("room-link %s %s %s\n", shot.name.c_str(), link->first.c_str(), link->second.c_str());
    // A shot passes as a PTZ camera when its source reference yields a USB camera id; nothing here
    // asks the camera itself.
    const auto ptz_camera = [](const app::Shot& shot) { return ptz::usb_camera_id(shot.source_ref).has_value(); };
    for (const auto& [row, i] : app::rows::cover_candidate_cameras(model, {}, ptz_camera))
        std::printf("cover-camera %s\n", model.layers[row].shots[i].name.c_str());
    // The picture is represented by the shot's name, so the line tells which shot was picked
    // without any text being drawn.
    const auto named = [](std::size_t, const app::Shot& shot) { return std::optional<std::string>(shot.name); };
    for (std::size_t row = 0; row < model.layers.size(); ++row)
        for (const auto& shot : model.layers[row].shots)
            if (auto picture = app::rows::full_screen_text_picture(row, shot, std::nullopt, nullptr, model.preview(), named))
                std::printf("text-picture %s\n", picture->c_str());
    return 0;
}
