/*
 * Turns show records into file text and back, and moves that text to and from disk. Both to_json
 * forms work on a copy with the room password cleared, so it stays out of the text while the
 * caller's record keeps it. The form that takes a document writes the small outer record first and
 * then puts the document's text in place of its null `content`. Loading goes the other way: bytes,
 * a UTF-8 check, then from_json, which also shortens an overlong name. Failures come back as
 * results with a message.
 */
#include "show_format/show_format.h"

#include "platform/files.h"
#include "show_records/project_file.h"

#include <cerrno>
#include <cstring>

void json::Codec<show_format::OnceDate>::write(Writer& w, const show_format::OnceDate& d) {
    w.begin_array();
    w.i64(d.year);
    w.u64(d.month);
    w.u64(d.day);
    w.end_array();
}

namespace {
// Both readers below pass this same text, so a date of the wrong shape is described alike on
// either road.
const std::string once_expected = "a tuple of size 3";
}

bool json::Codec<show_format::OnceDate>::read(TextReader& r, show_format::OnceDate& out) {
    return detail::read_fixed_text(r, 3, once_expected, [&](std::size_t i) {
        // Only the year is read as signed; month and day are unsigned, so a negative one doesn't
        // fit their type.
        if (i == 0) return Codec<std::int32_t>::read(r, out.year);
        return Codec<std::uint32_t>::read(r, i == 1 ? out.month : out.day);
    });
}

bool json::Codec<show_format::OnceDate>::read(ValueReader& r, const nlohmann::json& v, show_format::OnceDate& out) {
    return detail::read_fixed_value(r, v, 3, once_expected, [&](std::size_t i, const nlohmann::json& element) {
        if (i == 0) return Codec<std::int32_t>::read(r, element, out.year);
        return Codec<std::uint32_t>::read(r, element, i == 1 ? out.month : out.day);
    });
}

namespace show_format {

korvane::Result<std::string> ShowFormat::to_json() const {
    ShowFormat written = *this;
    written.room_password.reset();
    return json::to_pretty(written);
}

korvane::Result<std::string> to_json(const ShowFormat& format, const show::ProjectFile& content) {
    // The record's own fields are few (the App's records carry no `content` here): written with
    // `content` null, the document then takes the place of that null at the first level.
    ShowFormat outer = format;
    outer.room_password.reset();
    outer.content.reset();
    const std::string fields = json::to_pretty(outer);
    // The newline and exactly two spaces tie the match to a first-level key. Deeper keys have more
    // indentation, and a line break inside a JSON string is escaped, so a name or description
    // can't match.
    constexpr std::string_view empty_content = "\n  \"content\": null";
    const auto at = fields.find(empty_content);
    std::string text;
    if (at != std::string::npos) {
        // The 4 is the length of "null": this steps back to where the word starts, and the last
        // append skips over it to continue with the fields after `content`.
        const auto value_at = at + empty_content.size() - 4;
        // Room for the usual show at once: a shot takes about 3 KB of indented text.
        std::size_t shots = 0;
        for (const auto& layer : content.layers) shots += layer.shots.size();
        text.reserve(fields.size() + (1 << 16) + shots * 3200);
        text.append(fields, 0, value_at);
        json::SortedTextWriter writer(text);
        writer.continue_after_key(1);
        json::write(writer, content);
        text.append(fields, value_at + 4);
        // When the writer reports its text unusable, the whole attempt is dropped and the record
        // is written again below through the generic value.
        if (writer.usable()) return text;
    }
    // A document the direct text can't give as its generic value would: the generic value.
    outer.content = content.to_value();
    return json::to_pretty(outer);
}

korvane::Result<void> save(const ShowFormat& format, const show::ProjectFile& content, const std::filesystem::path& file) {
    // The text is complete before the file is touched, so a failure here never reaches
    // files::replace.
    auto text = to_json(format, content);
    if (!text) return korvane::fail(text.error());
    return files::replace(file, *text);
}

korvane::Result<ShowFormat> from_json(std::string_view text, std::size_t* texts_cut) {
    auto limit = show::file_text_limit();
    auto read = json::from_text<ShowFormat>(text, limit);
    // The name is cut after parsing, on top of the limit used for texts, and counts as one more
    // cut.
    if (read && show::cut_text(read->name, show::longest_name)) ++limit.cut;
    // Added to the caller's count, not assigned, so one counter can run through several reads. It
    // grows even when parsing failed.
    if (texts_cut) *texts_cut += limit.cut;
    return read;
}

korvane::Result<ShowFormat> load(const std::filesystem::path& file) {
    auto bytes = files::read(file);
    // EIO gives the message when the failed read left no error number.
    if (!bytes) return korvane::fail(std::strerror(errno ? errno : EIO));
    if (!files::is_utf8(*bytes)) return korvane::fail("stream did not contain valid UTF-8");
    return from_json(*bytes);
}

korvane::Result<void> save(const ShowFormat& format, const std::filesystem::path& file) {
    auto text = format.to_json();
    if (!text) return korvane::fail(text.error());
    return files::replace(file, *text);
}

}  // namespace show_format
