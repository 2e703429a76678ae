// ui slideshow-editor: the Slides tab opened on a slideshow shot of a scenario's show, drawn as
// the window draws it; prints the header's pass line, the fade that will run and, after each
// --press, what the editor was asked. --set changes the list being edited before drawing.
#include "ui_panels.h"

#include "app/harness/panel_runner.h"
#include "app/ui/slide_editor.h"
#include "app/titles/slides_tab_panel.h"
#include "app/ui/slideshow_sections.h"
#include "geometry_args.h"
#include "panel_show.h"

#include <fmt/format.h>

#include <cstdio>
#include <stdexcept>

namespace {

constexpr const char* usage =
    "usage: korvane-dev ui slideshow-editor --scenario FILE --shot ROW,SHOT [--press LABEL]... "
    "[--set FIELD=VALUE]... [--dump] [--png FILE]\n"
    "  FIELD: name, end (Loop, Hold last, Standby), transition (Cut, Fade, Crossfade), transition_ms, secs "
    "(one time per slide: 2,8)\n";

// One --set; false with a message for a field or value it doesn't take.
bool set_field(show::SlideShow& slides, const std::string& assignment) {
    // Splits at the first equals sign, so a value may hold more of them: "name=A=B" sets the name
    // to "A=B".
    const auto eq = assignment.find('=');
    if (eq == std::string::npos) return std::fprintf(stderr, "ui: --set takes FIELD=VALUE\n"), false;
    const auto field = assignment.substr(0, eq);
    const auto value = assignment.substr(eq + 1);
    try {
        if (field == "name") slides.name = value;
        else if (field == "end" && (value == "Loop" || value == "Hold last" || value == "Standby")) {
            // Two flags carry three endings: Loop sets only loops, Standby sets only
            // standby_at_end, and Hold last clears both. Both are written each time so that a
            // later --set end undoes an earlier one.
            slides.loops = value == "Loop";
            slides.standby_at_end = value == "Standby";
        } else if (field == "transition" && value == "Cut") slides.transition = show::SlideTransition::Cut;
        else if (field == "transition" && value == "Fade") slides.transition = show::SlideTransition::FadeBlack;
        else if (field == "transition" && value == "Crossfade") slides.transition = show::SlideTransition::Crossfade;
        else if (field == "transition_ms") slides.transition_ms = geometry_args::pixels(value);
        else if (field == "secs") {
            // The slide count is passed so that a list of another length is refused. All the times
            // are parsed before the first is stored, so a bad list changes no slide. With two
            // slides, "2,8" gives the first 2 seconds and the second 8.
            const auto times = geometry_args::numbers(value, slides.slides.size());
            for (std::size_t i = 0; i < times.size(); ++i) slides.slides[i].secs = times[i];
        } else {
            // A known field with an unknown value lands here as well. The comparisons are
            // case-sensitive, so "end=loop" is refused.
            return std::fprintf(stderr, "ui: --set %s: no such field or value\n", assignment.c_str()), false;
        }
    } catch (const std::invalid_argument&) {
        return std::fprintf(stderr, "ui: --set %s: not a number (secs takes one per slide)\n", assignment.c_str()), false;
    }
    return true;
}

// Run once after the opening frames and again after each press, so the output shows how the list's
// pass and fade change step by step.
void print_lines(const show::SlideShow& slides) {
    fmt::print("header: {}\n", app::ui::slideshow_pass_label(slides));
    // A cut has no fade to work out, so it returns before fade_that_runs is asked.
    if (slides.transition == show::SlideTransition::Cut) return (void)fmt::print("fade: none (Cut)\n");
    const auto [fade, differs] = app::ui::fade_that_runs(slides);
    // The arrow marks a fade that differs from the one asked for. Two decimals are printed, so
    // half a second reads 0.50s in either form.
    if (differs) fmt::print("fade: → {:.2f}s\n", fade);
    else fmt::print("fade: {:.2f}s as asked\n", fade);
}

// Prints only the requests that are set; a press that asks for nothing leaves just its "pressed"
// line.
void print_ask(const app::ui::SlidesTabAsk& ask) {
    if (ask.done) fmt::print("request: done\n");
    if (ask.apply) fmt::print("request: apply\n");
    if (ask.cancel) fmt::print("request: cancel\n");
    // Positions are counted from 0 inside and printed from 1, so a move from 0 to 2 reads "move
    // slide 1 to 3".
    if (ask.actions.move) fmt::print("request: move slide {} to {}\n", ask.actions.move->first + 1, ask.actions.move->second + 1);
    if (ask.actions.remove) fmt::print("request: remove slide {}\n", *ask.actions.remove + 1);
    if (ask.actions.select) fmt::print("request: select slide {}\n", *ask.actions.select + 1);
}

}  // namespace

// Turns "ROW,SHOT" into checked indexes, both counted from 0, so "0,1" is the second shot of the
// first row. Error 2 leaves the usage text to the caller, since each command has its own; error 1
// has already printed its message.
std::expected<std::pair<std::size_t, std::size_t>, int> slideshow_shot_arg(const app::ShowModel& model,
                                                                          const std::string& text) {
    std::vector<float> at;
    try {
        at = geometry_args::numbers(text, 2);
    } catch (const std::invalid_argument&) {
        return std::unexpected(2);
    }
    // The order matters: negatives go first because converting a negative float to an unsigned
    // index is undefined, and the row is checked before its shots are looked at. A fraction is cut
    // off, so "1.5,0" means row 1.
    if (at[0] < 0 || at[1] < 0 || static_cast<std::size_t>(at[0]) >= model.layers.size() ||
        static_cast<std::size_t>(at[1]) >= model.layers[static_cast<std::size_t>(at[0])].shots.size())
        return std::fprintf(stderr, "ui: no shot at %s\n", text.c_str()), std::unexpected(1);
    const auto row = static_cast<std::size_t>(at[0]), place = static_cast<std::size_t>(at[1]);
    if (model.layers[row].shots[place].source_type != show::SourceType::SlideShow)
        return std::fprintf(stderr, "ui: the shot at %s is no slideshow\n", text.c_str()), std::unexpected(1);
    return std::pair{row, place};
}

// Opens the shot in an editor, applies the --set changes, draws, then plays the presses one at a
// time. Exits with 2 and the usage text for bad arguments, 1 for a failed step.
int ui_slideshow_editor(const std::vector<std::string>& args) {
    const auto opts = geometry_args::options(args, 1, {"--scenario", "--shot", "--press", "--set", "--png", "--size"},
                                             {"--dump"});
    if (!opts || !opts->value("--scenario") || !opts->value("--shot")) return std::fputs(usage, stderr), 2;
    PanelShow show;
    if (!show.run_scenario(*opts->value("--scenario"))) return 1;
    auto& model = show.model;
    const auto found = slideshow_shot_arg(model, *opts->value("--shot"));
    if (!found) return found.error() == 2 ? (std::fputs(usage, stderr), 2) : 1;
    const auto [row, place] = *found;
    app::SlideEditor editor;
    app::open_slides_editor(editor, model, app::SlideTarget::shot_at(row, place));
    // Applied in command-line order to the editor's working list, so a later one wins over an
    // earlier one for the same field. The first that is refused ends the command before a runner
    // is made.
    for (const auto& assignment : opts->all("--set"))
        if (!set_field(editor.working, assignment)) return 1;

    const auto png = opts->value("--png");
    const auto [width, height] = panel_size(*opts, {720, 520});
    PanelRunner runner(width, height, png ? std::optional<std::filesystem::path>(*png) : std::nullopt);
    if (runner.failure()) return std::fprintf(stderr, "ui: %s\n", runner.failure()->c_str()), 1;
    app::ui::Recorder drawn;
    // Lives outside the body so that the requests of the frame just drawn can be printed after it.
    app::ui::SlidesTabAsk ask;
    auto body = [&] {
        app::ui::SlidesTabFacts facts;
        facts.live = app::slides_live(editor, model, false, false);
        facts.changed = app::slides_changed(editor, model);
        // Emptied at the start of each frame; otherwise a request from an earlier press would be
        // printed again for the next.
        ask = {};
        app::ui::slides_tab_panel(editor, facts, ask);
        // Moves, removals and selections are carried out on the editor here, after the panel has
        // drawn, so they show from the next frame. Done, apply and cancel are only printed.
        app::apply_slide_actions(editor, ask.actions);
    };
    runner.frame(body, drawn);
    runner.frame(body, drawn);
    print_lines(editor.working);
    for (const auto& label : opts->all("--press")) {
        // The label waits in the press set during the frame, and drawing an enabled control with
        // that label takes it out. If erase still finds it afterwards, nothing took the press, and
        // the command stops with an error.
        drawn.press.insert(label);
        runner.frame(body, drawn);
        if (drawn.press.erase(label)) return std::fprintf(stderr, "ui: no enabled \"%s\" in the slideshow editor\n", label.c_str()), 1;
        fmt::print("pressed {}\n", label);
        // Has to come before the next frame, which empties ask.
        print_ask(ask);
        // Drawn without a press so that the picture and the dump show the list as the press left
        // it.
        runner.frame(body, drawn);
        print_lines(editor.working);
    }
    if (opts->flag("--dump")) print_drawn_items(drawn, {.hover = true});
    if (png && !runner.write_png()) return 1;
    return 0;
}
