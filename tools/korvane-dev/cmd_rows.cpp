// rows FILE [--mics ID=NAME,...] [--preview ROW:SHOT,...] [--program ROW:SHOT,...]: the row and
// staging queries over a show document: each row's kind, the audio, badge and custom-part rows,
// the microphones that the given audio-input list (none: an empty list) does not have, and for
// the shots staged as given, the audible ones and the OBS inputs the App's polls ask about.
#include "command.h"
#include "printing_show_model.h"
#include "show_document_arg.h"

#include "app/show/row_queries.h"
#include "app/show/show_content.h"

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

// Parses text options into lists, loads a show model from a document, stages the listed shots on
// it and prints what the row queries answer. The options are parsed before the show is read, but
// the pairs are checked against the rows only once it is loaded. After staging, the queries run in
// a fixed order, and some answers feed the next query, as the audible shots do for the sound
// inputs. When the first argument is "picks", the rest goes to rows_picks, which loads its show
// through the same printed_show_rows. Exit codes are 2 for wrong usage, 1 for a bad value or show,
// else 0.
int rows_picks(const std::vector<std::string>& args);  // cmd_rows_picks.cpp

namespace {

// "id=Name,id2=Name 2" as audio inputs; none when an entry has no "=".
std::optional<std::vector<app::NamedDevice>> device_list(const std::string& text) {
    std::vector<app::NamedDevice> out;
    std::size_t start = 0;
    // Empty text never enters the loop and gives an empty list, which is not the same as none. One
    // trailing comma is accepted, since start then equals the size. An empty entry in the middle,
    // as in "a=X,,b=Y", has no "=" and fails the whole list.
    while (start < text.size()) {
        auto end = text.find(',', start);
        if (end == std::string::npos) end = text.size();
        const std::string entry = text.substr(start, end - start);
        const auto eq = entry.find('=');
        // An empty id is refused, while an empty name passes. The first "=" splits the entry, so a
        // name may itself hold "=".
        if (eq == std::string::npos || eq == 0) return std::nullopt;
        // The text has the id first, the device has the name first: "m1=Desk" becomes {"Desk",
        // "m1"}.
        out.push_back({entry.substr(eq + 1), entry.substr(0, eq)});
        // For the last entry end is the text's size, so start passes it and the loop stops.
        start = end + 1;
    }
    return out;
}

// "0:1,2:0" as (row, shot index) pairs; none when an entry is not two numbers.
std::optional<std::vector<app::rows::Pair>> pair_list(const std::string& text) {
    std::vector<app::rows::Pair> out;
    std::size_t start = 0;
    while (start < text.size()) {
        auto end = text.find(',', start);
        if (end == std::string::npos) end = text.size();
        std::size_t row = 0, shot = 0;
        char rest = 0;
        // The trailing %c catches leftovers. "0:1" converts two values and is accepted, "0:1x"
        // converts three and "0" only one, so both are refused.
        if (std::sscanf(text.substr(start, end - start).c_str(), "%zu:%zu%c", &row, &shot, &rest) != 2)
            return std::nullopt;
        // The numbers are not checked against a show here, since none is loaded yet; the command
        // does that before staging.
        out.emplace_back(row, shot);
        start = end + 1;
    }
    return out;
}

// The label is printed even for an empty list, so the output keeps the same lines in the same
// order whatever the show holds.
void print_pairs(const char* what, const std::vector<app::rows::Pair>& pairs) {
    std::printf("%s:", what);
    for (const auto& [row, shot] : pairs) std::printf(" %zu:%zu", row, shot);
    std::printf("\n");
}

void print_names(const char* what, const std::vector<std::string>& names) {
    std::printf("%s:", what);
    for (const auto& name : names) std::printf(" \"%s\"", name.c_str());
    std::printf("\n");
}

void print_list(const char* what, const std::vector<std::size_t>& rows) {
    std::printf("%s:", what);
    for (auto r : rows) std::printf(" %zu", r);
    std::printf("\n");
}

// The command is this namespace-scope object: the constructor gets the name, the help text and the
// handler, and the handler's return value is the exit code described above.
DevCommand rows_command(
    "rows",
    "rows FILE [--mics ID=NAME,...] [--preview ROW:SHOT,...] [--program ROW:SHOT,...]  the row and staging queries "
    "of a show document, its missing microphones, and the sounds and media of the given stagings\n"
    "  rows picks FILE [--preview R=SHOT]... [--program R=SHOT]... [--guests ID,...]  the shot picks (guest inputs, "
    "live sound inputs, room links, cover cameras, text pictures) under the given stagings",
    [](const std::vector<std::string>& args) -> int {
        if (args.empty()) return 2;
        // The word is tested before it can be taken for a file, so a show file named exactly
        // "picks" has to be given with a path, such as ./picks.
        if (args[0] == "picks") return rows_picks({args.begin() + 1, args.end()});
        std::vector<app::NamedDevice> mics;
        // Indexed by the bool program: false is 0, Preview, and true is 1, Program. The loops over
        // {false, true} below rely on this order.
        std::vector<app::rows::Pair> staged[2];  // Preview, Program
        for (std::size_t i = 1; i < args.size(); ++i) {
            // An option standing last without its value fails this test, ends in the else branch
            // and is reported as an unknown argument with code 2.
            if ((args[i] == "--preview" || args[i] == "--program") && i + 1 < args.size()) {
                const bool program = args[i] == "--program";
                auto list = pair_list(args[++i]);
                // The comma operator prints first and then returns 1. The index already stands on
                // the value, so the option's own name is one place back.
                if (!list) return std::fprintf(stderr, "rows: %s takes ROW:SHOT entries separated by commas\n", args[i - 1].c_str()), 1;
                // A repeated option replaces the earlier list instead of adding to it, so several
                // shots of one side belong in one comma-separated value.
                staged[program] = std::move(*list);
            } else if (args[i] == "--mics" && i + 1 < args.size()) {
                auto list = device_list(args[++i]);
                if (!list) return std::fprintf(stderr, "rows: --mics takes ID=NAME entries separated by commas\n"), 1;
                mics = std::move(*list);
            } else {
                return std::fprintf(stderr, "rows: unknown argument '%s'\n", args[i].c_str()), 2;
            }
        }
        auto show = printed_show_rows(args[0]);
        if (!show) return 1;
        auto& model = show->model;
        // Preview is staged completely before Program, whatever the order of the options on the
        // command line.
        for (const bool program : {false, true}) {
            for (const auto& [row, shot] : staged[program]) {
                // The row is tested first, because layers[row] may only be read once the row is
                // known to exist. The first pair out of range ends the command before any query is
                // printed.
                if (row >= model.layers.size() || shot >= model.layers[row].shots.size())
                    return std::fprintf(stderr, "rows: the show has no shot %zu:%zu\n", row, shot), 1;
                const auto& id = model.layers[row].shots[shot].id;
                if (program) model.put_on_program(row, id);
                else model.put_in_preview(row, id);
            }
        }
        // Computed once and passed to the kind, audio, badge and custom-part queries, so they all
        // work from the same value.
        const auto all = app::rows::all(model);
        const auto kinds = app::rows::row_kinds(model, all);
        // The kind is used directly as an index, so the order of these names has to match the
        // kinds' values 0 to 3. A further kind needs a name here, or the lookup below reads past
        // the array.
        static constexpr const char* kind_names[] = {"plain", "audio", "badge", "role or group"};
        for (std::size_t r = 0; r < kinds.size(); ++r)
            std::printf("row %zu \"%s\": %s\n", r, std::string(model.layers[r].name_text()).c_str(), kind_names[kinds[r]]);
        print_list("audio rows", app::rows::audio_rows(model, all));
        print_list("badge rows", app::rows::badge_rows(model, all));
        print_list("custom part rows 0", app::rows::custom_part_layers(model, all, 0));
        // Without --mics the list is empty, so the microphones are compared with no devices at
        // all.
        auto [count, missing] = app::rows::missing_microphones(model, mics);
        std::printf("live microphones: %zu\n", count);
        for (const auto& name : missing) std::printf("missing microphone: %s\n", name.c_str());
        for (const bool program : {false, true}) {
            const auto& staging = program ? model.program() : model.preview();
            // The list made with true is kept, because it is also what the sound input names are
            // taken from. The list made with false is only printed, under the "sounding" label.
            const auto audible = app::rows::audible_staged_shots(model, staging, true);
            print_pairs(program ? "audible on program" : "audible in preview", audible);
            print_pairs(program ? "sounding on program" : "sounding in preview",
                        app::rows::audible_staged_shots(model, staging, false));
            print_names(program ? "program sound inputs" : "preview sound inputs", app::rows::sound_input_names(model, audible));
        }
        // These two queries take the model alone and no side, so they are printed once, after the
        // loop over Preview and Program.
        print_names("staged names", app::rows::staged_names(model));
        print_names("staged media inputs", app::rows::staged_media_inputs(model));
        return 0;
    });

}  // namespace

// Gives null when the document cannot be read, and the callers then end with code 1. Only the
// layers are moved out of the opened content; layout groups and rundowns are not set on this
// model, so the queries here run without them.
std::unique_ptr<PrintedShow> printed_show_rows(const std::string& file) {
    auto document = read_show_document_arg(file);
    if (!document) return nullptr;
    auto opened = app::open_project_file(*document, std::nullopt);
    auto show = std::make_unique<PrintedShow>();
    show->model.set_layers(std::move(opened.content.layers));
    return show;
}
