// scroll-page … and chordpro FILE: the page of scrolling words as the App writes it for a shot,
// and a song sheet as the pages read it.
#include "command.h"
#include "geometry_args.h"
#include "input_file.h"

#include "base/uuid.h"
#include "graphics/chordpro.h"
#include "graphics/scroll_page.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr const char* scroll_page_usage =
    "scroll-page --words FILE [--chords] --font-size N --band-lines N --band-at F --start top|middle|foot "
    "[--speed N] [--loop] --canvas WxH --dir DIR [--id ID]   writes a shot's scroll page and prints its path";

// Matches whole words in lower case only; "Top" gives nullopt, which the command answers with its
// own message and 2.
std::optional<show::ScrollStart> start_of(const std::string& word) {
    if (word == "top") return show::ScrollStart::Top;
    if (word == "middle") return show::ScrollStart::Middle;
    if (word == "foot") return show::ScrollStart::Foot;
    return std::nullopt;
}

// Unusable arguments answer 2, which makes run_command add the usage line; a file that can't be
// read or a page that can't be written answers 1. The geometry_args conversions throw instead of
// returning, and run_command turns that into a message and 2.
DevCommand scroll_page_command("scroll-page", scroll_page_usage, [](const std::vector<std::string>& args) -> int {
    const auto o = geometry_args::options(
        args, 0, {"--words", "--font-size", "--band-lines", "--band-at", "--start", "--speed", "--canvas", "--dir", "--id"},
        {"--chords", "--loop"});
    if (!o) return 2;
    // After this loop the options named here can be dereferenced without a check. --speed and --id
    // are not in the list, so they are tested or given a fallback where they are used.
    for (const char* needed : {"--words", "--font-size", "--band-lines", "--band-at", "--start", "--canvas", "--dir"})
        if (!o->value(needed)) return std::fprintf(stderr, "scroll-page: %s is missing\n", needed), 2;
    const auto start = start_of(*o->value("--start"));
    if (!start) return std::fprintf(stderr, "scroll-page: --start takes top, middle or foot\n"), 2;
    const auto words = read_input_text(*o->value("--words"));
    if (!words) return std::fprintf(stderr, "scroll-page: %s\n", words.error().c_str()), 1;
    show::TitleStyle style;
    style.font_size = geometry_args::pixels(*o->value("--font-size"));
    show::ScrollSettings settings;
    settings.show_chords = o->flag("--chords");
    settings.looping = o->flag("--loop");
    settings.band_lines = geometry_args::number(*o->value("--band-lines"));
    settings.band_at = geometry_args::number(*o->value("--band-at"));
    settings.start = *start;
    // Without --speed the value ScrollSettings starts with stays in place.
    if (auto speed = o->value("--speed")) settings.speed = geometry_args::number(*speed);
    // std::stof reads "nan" and "inf" as numbers, so geometry_args::number lets them through and
    // they have to be stopped here.
    for (const float value : {settings.band_lines, settings.band_at, settings.speed})
        if (!std::isfinite(value)) return std::fprintf(stderr, "scroll-page: numbers must be finite\n"), 2;
    const auto [width, height] = geometry_args::size(*o->value("--canvas"));
    // Without --id each run makes a fresh id; give one to keep it the same between runs.
    const auto id = o->value("--id").value_or(korvane::Uuid::new_v4().to_string());
    // A canvas side of 0 parses, so it is raised to 1: "0x720" is written as 1 by 720.
    const auto page = scroll_page::write_page_in(*o->value("--dir"), id, *words, style, settings, std::max(width, 1u),
                                                 std::max(height, 1u));
    if (!page) return std::fprintf(stderr, "scroll-page: couldn't write the page in %s\n", o->value("--dir")->c_str()), 1;
    std::printf("%s\n", page->string().c_str());
    return 0;
});

// "Hallelujah [G@3] [C@5]": the words, then each chord with the column (in characters) it sits over.
std::string lyric_line(const chordpro::Lyrics& line) {
    // Chords are gathered apart from the words, so the lyric stays unbroken and the chords follow
    // it. Segments G "Hal" and C "lelujah" give "Hallelujah [G@0] [C@3]".
    std::string words, chords;
    std::size_t column = 0;
    for (const auto& segment : line.segments) {
        // The chord is noted before its own lyric is counted, because it sits over the segment's
        // first character.
        if (segment.chord) chords += fmt::format(" [{}@{}]", *segment.chord, column);
        words += segment.lyric;
        // UTF-8 continuation bytes (10xxxxxx) add nothing, so the column counts code points, not
        // bytes: "é" is two bytes but moves it by one.
        for (const char c : segment.lyric) column += (static_cast<unsigned char>(c) & 0xc0) != 0x80;
    }
    return words + chords;
}

DevCommand chordpro_command(
    "chordpro", "chordpro FILE      the song sheet read from FILE: title, key, capo, each lyric line with [chord@column]",
    [](const std::vector<std::string>& args) -> int {
        // A word starting with "--" is taken for a mistaken option and not opened as a file.
        if (args.size() != 1 || args[0].starts_with("--")) return 2;
        const auto text = read_input_text(args[0]);
        if (!text) return std::fprintf(stderr, "chordpro: %s\n", text.error().c_str()), 1;
        const auto sheet = chordpro::parse(*text);
        std::optional<std::string> title;
        // The first title in the sheet wins; later ones are passed over.
        for (const auto& line : sheet.lines)
            if (const auto* t = std::get_if<chordpro::Title>(&line); t && !title) title = t->text;
        std::printf("title: %s\nkey: %s\ncapo: %s\n", title.value_or("(none)").c_str(),
                    sheet.key.value_or("(none)").c_str(), sheet.capo.value_or("(none)").c_str());
        // Lines of other kinds print nothing.
        for (const auto& line : sheet.lines)
            if (const auto* lyrics = std::get_if<chordpro::Lyrics>(&line))
                std::printf("%s\n", lyric_line(*lyrics).c_str());
        return 0;
    });

}  // namespace
