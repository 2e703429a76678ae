#pragma once
// A show file: the show's record (name, guest layout, guest room, when it runs, colour, cast,
// picture formats) with the show document in `content`. Every show file is read and written
// here and nowhere else. The record is written in declaration order with two-space indentation;
// inside `content` object keys come in byte order, so the same show always gives the same text.
#include "base/result.h"
#include "json/json.h"
#include "settings/cast_slot.h"
#include "show_records/source_kinds.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace show {
struct ProjectFile;
}

namespace show_format {

// A one-time date: year, month (1 = January) and day of the month.
struct OnceDate {
    std::int32_t year = 0;
    std::uint32_t month = 0;
    std::uint32_t day = 0;
    bool operator==(const OnceDate&) const = default;
};

// When a show runs. Weekdays: 0 = Sunday … 6 = Saturday; above 6 counts as no day.
struct Recurrence {
    std::uint8_t weekday = 0;
    std::optional<std::uint16_t> start_minute;  // minutes after midnight
    std::vector<std::uint8_t> nths;            // weeks of the month (1 = first); empty: every week
    std::vector<std::uint8_t> more_days;
    std::optional<OnceDate> once;  // set: a one-time show, the weekdays unused
    bool operator==(const Recurrence&) const = default;

    // The weekdays, ascending, without repeats or numbers above 6.
    std::vector<std::uint8_t> days() const;
    // Replaces the weekdays (nothing changes when none of them is a weekday).
    void set_days(std::vector<std::uint8_t> days);
    // "Weekdays 7:30 pm", "1st + 3rd Monday", "Once, 5 March 2026 at 7:00 pm" …
    std::string describe() const;
    // Whether a show with this recurrence (or none) falls on the date; the caller gives the
    // date's weekday and its week-of-month number ((day − 1) / 7 + 1).
    static bool occurs_on(const std::optional<Recurrence>& recurrence, const OnceDate& date, std::uint8_t weekday,
                          std::uint8_t week_of_month);
};

// OBS's canvas, scaled output and frame rate for a show.
struct ShowVideo {
    std::uint32_t base_width = 0;
    std::uint32_t base_height = 0;
    std::uint32_t output_width = 0;
    std::uint32_t output_height = 0;
    std::uint32_t fps_numerator = 0;
    std::uint32_t fps_denominator = 0;
    bool operator==(const ShowVideo&) const = default;
    // "1920×1080, 30 fps"
    std::string describe() const;
};

enum class ShowOrientation : std::uint8_t { Landscape, Portrait };

struct ShowViews {
    ShowOrientation active = ShowOrientation::Landscape;
    std::optional<ShowVideo> landscape;
    std::optional<ShowVideo> portrait;
    bool operator==(const ShowViews&) const = default;

    const std::optional<ShowVideo>& view(ShowOrientation which) const {
        return which == ShowOrientation::Landscape ? landscape : portrait;
    }
    std::optional<ShowVideo>& view(ShowOrientation which) {
        return which == ShowOrientation::Landscape ? landscape : portrait;
    }
    // "Runs landscape (1920×1080, 30 fps)." with the other view when it is set up too.
    std::string describe() const;
};

// The built-in guest layout a show names (its index among the twelve), or another name.
struct LayoutKind {
    struct Builtin { std::size_t index = 0; bool operator==(const Builtin&) const = default; };
    struct Custom { std::string name; bool operator==(const Custom&) const = default; };
    std::variant<Builtin, Custom> value;
    bool operator==(const LayoutKind&) const = default;
};

struct ShowFormat {
    std::string name;
    std::optional<std::string> layout;
    show::PipOrientation pip_orientation = show::PipOrientation::Right;
    std::optional<std::string> room;
    std::optional<std::string> room_base;
    // A credential: read from older files, never written (the keyring keeps it).
    std::optional<std::string> room_password;
    std::optional<std::string> room_machine;
    std::optional<std::string> schedule;
    std::optional<Recurrence> recurrence;
    std::optional<std::string> description;
    std::optional<std::uint8_t> color;
    std::optional<nlohmann::json> content;  // the show document
    std::vector<settings::CastSlot> cast;
    std::optional<ShowViews> views;
    bool operator==(const ShowFormat&) const = default;

    // The show file's text (`room_password` written as null).
    korvane::Result<std::string> to_json() const;
    std::optional<LayoutKind> layout_kind() const;
    // The guest places the show needs: its cast's and its built-in layout's, ascending.
    std::vector<std::uint32_t> guest_places() const;
};

// Texts longer than a show takes are cut (show_records/text_limits.h), counted in `texts_cut` when
// given; the names in `content` are cut when it is read as a document.
korvane::Result<ShowFormat> from_json(std::string_view text, std::size_t* texts_cut = nullptr);
// Reads the whole file (UTF-8) and parses it.
korvane::Result<ShowFormat> load(const std::filesystem::path& file);
// Writes the show file through the one atomic writer: the old file stays when it fails.
korvane::Result<void> save(const ShowFormat& format, const std::filesystem::path& file);
// The show file's text with the document as its `content`, written straight from the document:
// the same bytes as `to_json` of the record holding the document's generic value.
korvane::Result<std::string> to_json(const ShowFormat& format, const show::ProjectFile& content);
korvane::Result<void> save(const ShowFormat& format, const show::ProjectFile& content,
                           const std::filesystem::path& file);

// "12:00 am", "10:05 am", "1:00 pm"
std::string time_text(std::uint16_t minute);

}  // namespace show_format

template <>
struct json::Enum<show_format::ShowOrientation> {
    static constexpr std::array<std::string_view, 2> names{"landscape", "portrait"};
};

// Written as [year, month, day].
template <>
struct json::Codec<show_format::OnceDate> {
    using Parts = std::tuple<std::int32_t, std::uint32_t, std::uint32_t>;
    static void write(Writer& w, const show_format::OnceDate& d);
    static bool read(TextReader& r, show_format::OnceDate& out);
    static bool read(ValueReader& r, const nlohmann::json& v, show_format::OnceDate& out);
};

// Optional fields name their absence as their fallback, so an older file in the array form may
// leave them out at its end.
template <>
struct json::Record<show_format::Recurrence> {
    static constexpr std::string_view name = "Recurrence";
    static auto fields() {
        using R = show_format::Recurrence;
        using Days = std::vector<std::uint8_t>;
        return json::fields(json::field("weekday", &R::weekday), json::field("start_minute", &R::start_minute, std::nullopt),
                            json::field("nths", &R::nths, Days{}),
                            json::field("more_days", &R::more_days, Days{}).skip_if(json::is_empty<Days>),
                            json::field("once", &R::once, std::nullopt));
    }
};

template <>
struct json::Record<show_format::ShowVideo> {
    static constexpr std::string_view name = "ShowVideo";
    static auto fields() {
        using V = show_format::ShowVideo;
        return json::fields(json::field("base_width", &V::base_width), json::field("base_height", &V::base_height),
                            json::field("output_width", &V::output_width),
                            json::field("output_height", &V::output_height),
                            json::field("fps_numerator", &V::fps_numerator),
                            json::field("fps_denominator", &V::fps_denominator));
    }
};

template <>
struct json::Record<show_format::ShowViews> {
    static constexpr std::string_view name = "ShowViews";
    static auto fields() {
        using V = show_format::ShowViews;
        return json::fields(json::field("active", &V::active), json::field("landscape", &V::landscape, std::nullopt),
                            json::field("portrait", &V::portrait, std::nullopt));
    }
};

template <>
struct json::Record<show_format::ShowFormat> {
    static constexpr std::string_view name = "ShowFormat";
    static auto fields() {
        using F = show_format::ShowFormat;
        return json::fields(
            json::field("name", &F::name), json::field("layout", &F::layout, std::nullopt),
            json::field("pip_orientation", &F::pip_orientation, show::PipOrientation::Right),
            json::field("room", &F::room, std::nullopt), json::field("room_base", &F::room_base, std::nullopt),
            json::field("room_password", &F::room_password, std::nullopt),
            json::field("room_machine", &F::room_machine, std::nullopt).skip_if(json::is_none<std::string>),
            json::field("schedule", &F::schedule, std::nullopt), json::field("recurrence", &F::recurrence, std::nullopt),
            json::field("description", &F::description, std::nullopt), json::field("color", &F::color, std::nullopt),
            json::field("content", &F::content, std::nullopt), json::field("cast", &F::cast, std::vector<settings::CastSlot>{}),
            json::field("views", &F::views, std::nullopt));
    }
};
