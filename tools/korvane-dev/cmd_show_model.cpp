// show-model FILE: a show document opened into the show model, printed row by row with each
// shot's OBS input names and the form OBS would get; with --program/--preview R:I it stages
// shots, and with --edit R:I TEXT it edits a shot's source as Build does, printing what OBS is asked.
// With --obs-port N the show goes into the OBS already running at that port (on --obs-host,
// 127.0.0.1 by default; the password from --obs-password or KORVANE_OBS_PASSWORD): every shot is
// created there, --program shots are staged and taken, --preview shots staged, the edits routed
// as on air, and --take takes Preview once more at the end; after each step the shot inputs that
// Program and Preview show are printed.
#include "command.h"
#include "printing_show_model.h"
#include "show_document_arg.h"
#include "show_model_obs.h"

#include "app/show/show_content.h"
#include "app/show/show_model.h"
#include "show_records/project_file.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

namespace {

using Position = std::pair<std::size_t, std::size_t>;

// "R:I", two whole numbers: a shot's row and its place in the row.
std::optional<Position> position(const std::string& text) {
    // Accepts a piece made of digits from end to end. from_chars stops at the first character it
    // can't use, so the end check refuses "1a", and a minus sign or a value too big for size_t
    // comes back in ec.
    auto number = [](std::string_view digits) -> std::optional<std::size_t> {
        std::size_t value = 0;
        auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
        if (digits.empty() || ec != std::errc{} || end != digits.data() + digits.size()) return std::nullopt;
        return value;
    };
    // The first colon splits the text, so "0:1" gives row 0, index 1, while "1:2:3" fails because
    // its second piece, "2:3", isn't a whole number.
    const auto colon = text.find(':');
    if (colon == std::string::npos) return std::nullopt;
    auto row = number(std::string_view(text).substr(0, colon));
    auto index = number(std::string_view(text).substr(colon + 1));
    if (!row || !index) return std::nullopt;
    return Position{*row, *index};
}

// Adds the message to position(), naming the option the bad value came with; read_arguments turns
// the empty result into exit code 1.
std::optional<Position> position_arg(const std::string& option, const std::string& text) {
    auto at = position(text);
    if (!at) std::fprintf(stderr, "show-model: %s takes a shot as ROW:INDEX, such as 0:1, not '%s'\n", option.c_str(), text.c_str());
    return at;
}

// Volume and monitoring are printed from shot_for_obs(), the form OBS would get, while the names
// come from the shot as the row holds it. A shot both on air and in Preview is marked on air.
void print_rows(app::ShowModel& model) {
    for (std::size_t row = 0; row < model.layers.size(); ++row) {
        const auto& layer = model.layers[row];
        std::printf("row %zu \"%s\" tag %s priority %lld\n", row, std::string(layer.name_text()).c_str(),
                    model.layer_tag(row).value_or("-").c_str(), static_cast<long long>(layer.priority.value_or(0)));
        for (const auto& shot : layer.shots) {
            const auto ready = model.shot_for_obs(shot);
            std::printf("  %s | %s%s | volume %.3f, monitoring %s%s\n", shot.input_name.c_str(),
                        shot.background_input_name.c_str(), shot.has_second_input() ? "" : " (none)", ready.volume,
                        std::string(show::label(ready.audio_monitor)).c_str(),
                        model.is_on_air(shot.id) ? ", on air" : model.is_in_preview(shot.id) ? ", in Preview" : "");
        }
    }
}

// shown_inputs() is asked by side, B or A, so the role has to be turned into a side: with Program
// on B, program == program_b gives true (B) for Program and false (A) for Preview; with Program on
// A the two swap.
void print_scenes(ShowModelObs& obs) {
    const bool program_b = obs.program_is_b();
    for (bool program : {true, false}) {
        std::printf("OBS %s (%s):", program ? "Program" : "Preview", program == program_b ? "Korvane B" : "Korvane A");
        for (const auto& input : obs.shown_inputs(program == program_b)) std::printf(" %s;", input.c_str());
        std::printf("\n");
    }
}

// Positions here are parsed but not yet checked against a show; positions_exist() does that once
// the document is open.
struct Arguments {
    // Both options share one list in command-line order, with the option's name kept to tell them
    // apart. show_model_printed() follows that order; show_model_in_obs() goes through the list
    // twice, Program shots first.
    std::vector<std::pair<std::string, Position>> stagings;  // --program/--preview
    std::vector<std::pair<Position, std::string>> edits;    // position, text
    // Set when --obs-port was given, and its presence is what sends show_model() to a running OBS.
    // A host or password without a port leaves it empty.
    std::optional<ShowModelObsOptions> obs;
    bool take = false;
};

// The arguments after FILE; a refusal is the exit code (1: a bad value, 2: not understood).
std::expected<Arguments, int> read_arguments(const std::vector<std::string>& args) {
    Arguments out;
    ShowModelObsOptions obs;
    // Read before the arguments, so that --obs-password replaces the value from the environment.
    if (const char* password = std::getenv("KORVANE_OBS_PASSWORD")) obs.password = password;
    bool to_obs = false;
    // Starts at 1 because args[0] is FILE. An option whose value is missing matches none of the
    // branches and ends as an unknown argument, exit code 2.
    for (std::size_t i = 1; i < args.size(); ++i) {
        const auto& a = args[i];
        const bool has_value = i + 1 < args.size();
        if ((a == "--program" || a == "--preview") && has_value) {
            auto at = position_arg(a, args[++i]);
            if (!at) return std::unexpected(1);
            out.stagings.emplace_back(a, *at);
        } else if (a == "--edit" && i + 2 < args.size()) {
            auto at = position_arg(a, args[i + 1]);
            if (!at) return std::unexpected(1);
            out.edits.emplace_back(*at, args[i + 2]);
            // Skips the position and the text; the loop's own ++i then moves past --edit itself.
            i += 2;
        } else if (a == "--obs-port" && has_value) {
            const auto& text = args[++i];
            // Wider than a port, so that 65536 still parses and is refused by the range check
            // below instead of wrapping when narrowed to 16 bits.
            std::uint32_t port = 0;
            auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), port);
            if (ec != std::errc{} || end != text.data() + text.size() || port == 0 || port > 65535) {
                std::fprintf(stderr, "show-model: the OBS port must be a number from 1 to 65535\n");
                return std::unexpected(1);
            }
            obs.port = static_cast<std::uint16_t>(port);
            to_obs = true;
        } else if (a == "--obs-host" && has_value) {
            obs.host = args[++i];
        } else if (a == "--obs-password" && has_value) {
            obs.password = args[++i];
        } else if (a == "--take") {
            out.take = true;
        } else {
            std::fprintf(stderr, "show-model: unknown argument '%s'\n", a.c_str());
            return std::unexpected(2);
        }
    }
    if (to_obs) out.obs = obs;
    return out;
}

// Lists the inputs the show's shots use, for connect(), which runs before the shots are created. A
// second name goes in just for shots that have a second input, the ones print_rows() doesn't mark
// "(none)".
std::vector<std::string> input_names(const app::ShowModel& model) {
    std::vector<std::string> names;
    for (const auto& layer : model.layers)
        for (const auto& shot : layer.shots) {
            names.push_back(shot.input_name);
            if (shot.has_second_input()) names.push_back(shot.background_input_name);
        }
    return names;
}

// Every position the arguments name holds a shot of the show; else says which does not.
bool positions_exist(const app::ShowModel& model, const Arguments& arguments) {
    // Stagings and edits are checked together before anything is staged, so one wrong position
    // stops the command with nothing done. edit() relies on this: it indexes the row and the shot
    // without a check of its own.
    std::vector<Position> named;
    for (const auto& [which, at] : arguments.stagings) named.push_back(at);
    for (const auto& [at, text] : arguments.edits) named.push_back(at);
    for (const auto& at : named)
        if (!model.shot_id_at(at.first, at.second)) {
            std::fprintf(stderr, "show-model: the show has no shot at %zu:%zu\n", at.first, at.second);
            return false;
        }
    return true;
}

// Edits the shot's source as Build does.
void edit(app::ShowModel& model, const Position& at, const std::string& text) {
    std::printf("edit %zu:%zu:\n", at.first, at.second);
    app::Shot shot = model.layers[at.first].shots[at.second];
    // Has to come before source_ref changes, so that the snapshot is given the shot with its old
    // source.
    model.keep_edit_snapshot(shot);
    shot.source_ref = text;  // Build edits the row's shot, then commits a copy of it
    // Puts the changed shot into the row before the commit, so the commit finds the row already
    // holding the new text.
    model.update_shot(at.first, at.second, shot);
    const app::Shot edited = shot;
    model.commit_shot_edit(edited);
}

int show_model_printed(app::ShowModel& model, const Arguments& arguments) {
    for (const auto& [which, at] : arguments.stagings) {
        // positions_exist() has already found this shot; the test guards the dereference below.
        // The model's calls take the row and the shot's id, not its index.
        const auto id = model.shot_id_at(at.first, at.second);
        if (!id) continue;
        if (which == "--program") model.put_on_program(at.first, *id);
        if (which == "--preview") model.put_in_preview(at.first, *id);
    }
    print_rows(model);
    for (const auto& [at, text] : arguments.edits) {
        edit(model, at, text);
        print_rows(model);
    }
    return 0;
}

// Runs the steps in a fixed order: create the shots, take the Program ones, stage the Preview
// ones, then edit, then the last TAKE. settle() between steps lets OBS catch up before the next
// step or printout depends on it.
int show_model_in_obs(app::ShowModel& model, ShowModelObs& obs, const Arguments& arguments) {
    auto& desk = obs.desk_for(model);
    for (const auto& layer : model.layers)
        for (const auto& shot : layer.shots) model.obs().create_shot(model.shot_for_obs(shot), std::nullopt);
    // Running out of time is reported but doesn't end the command; the stagings go ahead with what
    // OBS has.
    if (!obs.settle()) std::printf("OBS did not make every shot in time\n");

    // The --program shots are staged together and go on air in one TAKE. With "--program 0:1
    // --program 1:0" both rows are staged, then take_pressed() is called once. Without a --program
    // shot there is no TAKE here, as it would put on air whatever Preview held.
    bool program = false;
    for (const auto& [which, at] : arguments.stagings)
        if (which == "--program") {
            desk.stage_shot(at.first, at.second);
            program = true;
        }
    if (program) {
        obs.settle();
        desk.take_pressed();
        obs.settle();
    }
    // Staged after the TAKE, even if named first on the command line: staged before it, these
    // shots would go to Program along with the others.
    for (const auto& [which, at] : arguments.stagings)
        if (which == "--preview") desk.stage_shot(at.first, at.second);
    obs.settle();
    print_rows(model);
    print_scenes(obs);

    // Edits run one at a time with a printout after each, so a later edit starts from the state
    // the earlier one left.
    for (const auto& [at, text] : arguments.edits) {
        edit(model, at, text);
        obs.settle();
        print_rows(model);
        print_scenes(obs);
    }
    if (arguments.take) {
        std::printf("TAKE:\n");
        desk.take_pressed();
        obs.settle();
        print_rows(model);
        print_scenes(obs);
    }
    return 0;
}

int show_model(const std::vector<std::string>& args) {
    if (args.empty()) return 2;
    // The options are read before the document, so a badly written command fails without opening
    // the file.
    auto arguments = read_arguments(args);
    if (!arguments) return arguments.error();
    auto document = read_show_document_arg(args[0]);
    if (!document) return 1;
    auto opened = app::open_project_file(*document, std::nullopt);

    if (arguments->obs) {
        // Declared before the model, which is built on its port and services; locals are destroyed
        // in reverse order, so the model goes first.
        ShowModelObs obs;
        app::ShowModel model(obs.shot_port(), obs.services());
        model.set_layers(std::move(opened.content.layers));
        model.set_layout_groups(std::move(opened.content.layout_groups));
        model.set_rundowns(std::move(opened.content.rundowns));
        // Comes before connect(), so a position the show doesn't have ends the command before OBS
        // is contacted.
        if (!positions_exist(model, *arguments)) return 1;
        if (!obs.connect(*arguments->obs, input_names(model))) return 1;
        return show_model_in_obs(model, obs, *arguments);
    }
    // These stand in for OBS and the services, and like ShowModelObs above must outlive the model
    // built on them.
    PrintingObs obs;
    PrintingServices services;
    app::ShowModel model(obs, services);
    model.set_layers(std::move(opened.content.layers));
    model.set_layout_groups(std::move(opened.content.layout_groups));
    model.set_rundowns(std::move(opened.content.rundowns));
    if (!positions_exist(model, *arguments)) return 1;
    return show_model_printed(model, *arguments);
}

DevCommand show_model_command(
    "show-model",
    "show-model FILE [--program R:I] [--preview R:I] [--edit R:I TEXT] [--take] [--obs-port N [--obs-host H] "
    "[--obs-password PW]]  the show in memory; with --obs-port in a running OBS",
    show_model);

}  // namespace
