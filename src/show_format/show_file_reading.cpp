#include "show_format/show_file_reading.h"

#include "platform/files.h"
#include "show_records/text_limits.h"

#include <cerrno>
#include <cstring>

namespace {

// The record with its `content` read as a document. That field stands first in the table, so
// its key names it rather than the record's generic one (which keeps its default: none).
struct RecordWithDocument : show_format::ShowFormat {
    std::optional<show::ProjectFile> document;
};

}  // namespace

template <>
struct json::Record<RecordWithDocument> {
    static constexpr std::string_view name = "ShowFormat";
    static auto fields() {
        return std::tuple_cat(std::make_tuple(json::field("content", &RecordWithDocument::document, std::nullopt)),
                              json::Record<show_format::ShowFormat>::fields());
    }
};

namespace show_format {

std::optional<ShowFileRead> read_with_document(std::string_view text) {
    json::TextReader reader(text);
    // Unknown keys are checked as the generic value checks them, so nothing it refuses passes.
    reader.check_ignored_values();
    reader.cut_texts_over(show::longest_text);
    // The array form reads fields by position, which the extra field would shift.
    if (reader.peek_ws() != '{') return std::nullopt;
    RecordWithDocument read;
    if (!json::read(reader, read) || !reader.end()) return std::nullopt;
    ShowFileRead out{std::move(static_cast<ShowFormat&>(read)), std::move(read.document), reader.texts_cut()};
    out.record.content.reset();
    if (show::cut_text(out.record.name, show::longest_name)) ++out.texts_cut;
    if (out.document) out.texts_cut += show::cut_long_names(*out.document);
    return out;
}

korvane::Result<ShowFileRead> load_with_document(const std::filesystem::path& file) {
    errno = 0;
    auto bytes = files::read(file);
    if (!bytes) return korvane::fail(std::strerror(errno ? errno : EIO));
    if (!files::is_utf8(*bytes)) return korvane::fail("stream did not contain valid UTF-8");
    if (auto direct = read_with_document(*bytes)) return std::move(*direct);
    ShowFileRead out;
    auto record = from_json(*bytes, &out.texts_cut);
    if (!record) return korvane::fail(record.error());
    if (record->content) {
        auto document = show::ProjectFile::from_value(*record->content, &out.texts_cut);
        if (!document) return korvane::fail(document.error());
        out.document = std::move(*document);
    }
    record->content.reset();
    out.record = std::move(*record);
    return out;
}

}  // namespace show_format
