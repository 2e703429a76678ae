// json read TYPE FILE: reads a record the way the program reads it and writes it back.
#include "command.h"

#include "input_file.h"
#include "json/named_type.h"
#include "show_records/document_records.h"
#include "show_records/record_types.h"

#include <cstdio>
#include <string>

namespace {

// Builds a new list on each call, with the document types after the others. The first list is
// copied before the insert, so the program's own tables stay as they are.
std::vector<json::NamedType> all_types() {
    std::vector<json::NamedType> types = show::record_types();
    const auto& document = show::document_record_types();
    types.insert(types.end(), document.begin(), document.end());
    return types;
}

// The record types it reads; the dispatcher adds the usage line.
int usage() {
    std::fputs("types:", stderr);
    // The name is printed by its length, so it needn't end in a null character.
    for (const auto& type : all_types()) std::fprintf(stderr, " %.*s", static_cast<int>(type.name.size()), type.name.data());
    std::fputs("\n", stderr);
    return 2;
}

DevCommand json_command(
    "json", "json read TYPE FILE [--road text|value] [--write compact|pretty|value]  read a record, write it back",
    [](const std::vector<std::string>& args) -> int {
        if (args.size() < 3 || args[0] != "read") return usage();
        json::Road road = json::Road::text;
        json::WriteForm form = json::WriteForm::compact;
        // Options are read in pairs from the fourth argument on. The bound i + 1 keeps the choice
        // in range and leaves a lone last option unread for the count check below.
        for (std::size_t i = 3; i + 1 < args.size(); i += 2) {
            const auto& option = args[i];
            const auto& choice = args[i + 1];
            if (option == "--road" && choice == "text") road = json::Road::text;
            else if (option == "--road" && choice == "value") road = json::Road::value;
            else if (option == "--write" && choice == "compact") form = json::WriteForm::compact;
            else if (option == "--write" && choice == "pretty") form = json::WriteForm::pretty;
            else if (option == "--write" && choice == "value") form = json::WriteForm::value;
            else return usage();
        }
        // "read TYPE FILE" is three arguments and each option adds two, so a good count is odd.
        // Four arguments, as in "read TYPE FILE --road", never enter the loop and are refused
        // here.
        if (args.size() % 2 == 0) return usage();
        // The list needs a name of its own because type points into it: searching a temporary
        // would leave the pointer dangling.
        auto types = all_types();
        const auto* type = json::find_named_type(types, args[1]);
        if (!type) return usage();
        auto text = read_input_file(args[2]);
        if (!text) {
            std::fprintf(stderr, "%s\n", text.error().c_str());
            return 1;
        }
        // The read and the write are one call, so a text that can't be read as this type prints
        // nothing on stdout.
        auto written = type->read_and_write(*text, road, form);
        if (!written) {
            std::fprintf(stderr, "%s: %s\n", args[2].c_str(), written.error().c_str());
            return 1;
        }
        std::printf("%s\n", written->c_str());
        return 0;
    });

}  // namespace
