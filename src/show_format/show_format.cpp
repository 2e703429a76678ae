#include "show_format/show_format.h"

#include "platform/files.h"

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
const std::string once_expected = "a tuple of size 3";
}

bool json::Codec<show_format::OnceDate>::read(TextReader& r, show_format::OnceDate& out) {
    return detail::read_fixed_text(r, 3, once_expected, [&](std::size_t i) {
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

korvane::Result<ShowFormat> from_json(std::string_view text) { return json::from_text<ShowFormat>(text); }

korvane::Result<ShowFormat> load(const std::filesystem::path& file) {
    auto bytes = files::read(file);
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
