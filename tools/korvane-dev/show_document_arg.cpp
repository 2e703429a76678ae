#include "show_document_arg.h"

#include "files.h"
#include "json/json.h"

#include <cstdio>

std::optional<show::ProjectFile> read_show_document_arg(const std::string& path) {
    auto text = files::read(path);
    if (!text) {
        std::fprintf(stderr, "cannot read %s\n", path.c_str());
        return std::nullopt;
    }
    auto value = json::parse(*text);
    if (!value) {
        std::printf("%s\n", value.error().c_str());
        return std::nullopt;
    }
    // A show file holds the document in "content"; a bare document is read as it is.
    const nlohmann::json& content = value->is_object() && value->contains("content") ? (*value)["content"] : *value;
    auto document = show::ProjectFile::from_value(content);
    if (!document) {
        std::printf("its content couldn't be read (%s)\n", document.error().c_str());
        return std::nullopt;
    }
    return std::move(*document);
}
