/*
 * Turns a path into a show document in four steps: reading, JSON parsing, decoding, and a check on
 * the number of shots. The first step that fails prints its reason and ends the call with none.
 */
#include "show_document_arg.h"

#include "input_file.h"
#include "json/json.h"

#include <cstdio>

std::optional<show::ProjectFile> read_show_document_arg(const std::string& path) {
    auto text = read_input_file(path);
    if (!text) {
        std::fprintf(stderr, "%s\n", text.error().c_str());
        return std::nullopt;
    }
    auto value = json::parse(*text);
    if (!value) {
        std::fprintf(stderr, "%s: %s\n", path.c_str(), value.error().c_str());
        return std::nullopt;
    }
    // A show file holds the document in "content"; a bare document is read as it is.
    const nlohmann::json& content = value->is_object() && value->contains("content") ? (*value)["content"] : *value;
    auto document = show::ProjectFile::from_value(content);
    if (!document) {
        std::fprintf(stderr, "%s: its content couldn't be read (%s)\n", path.c_str(), document.error().c_str());
        return std::nullopt;
    }
    // Here a value means refusal and holds the reason, the other way round from the results above.
    if (auto refused = show::too_many_shots(*document)) {
        std::fprintf(stderr, "%s: can't be opened: %s\n", path.c_str(), refused->c_str());
        return std::nullopt;
    }
    return std::move(*document);
}
