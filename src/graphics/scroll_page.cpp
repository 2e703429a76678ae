/*
 * Turns a shot's words and title style into one self-contained HTML page and keeps it as a file.
 * build_html parses the words, has page_geometry work out the layout, and joins markup, style
 * sheet and script into a single string. The write functions build that string twice, once stilled
 * for the hash in the file name and once as the real content, and save_page_in stores it and
 * clears away older pages of the same name. A tall page also carries a hidden copy of the words
 * laid out as on the main page, which its script measures to keep both rolls in step.
 */
#include "graphics/scroll_page.h"

#include "base/siphash.h"
#include "base/unicode_text.h"
#include "graphics/chordpro.h"
#include "platform/files.h"
#include "platform/paths.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <system_error>
#include <utility>
#include <variant>

namespace scroll_page {
namespace {

namespace fs = std::filesystem;

// std::clamp lets NaN through, so settings pass through here before they are clamped. Infinity
// takes the fallback too, not the nearer bound.
float finite_or(float value, float fallback) { return std::isfinite(value) ? value : fallback; }

// Rounding as the page's arithmetic has it: halves away from zero.
std::int64_t page_round(float value) { return static_cast<std::int64_t>(std::round(value)); }

// A number as the page writes it: the shortest text that reads back as the same float, with no
// ".0" on whole numbers (and no "-0").
std::string number(float value) {
    // "inf" or "nan" would be unreadable in the CSS and in the script's CFG object. The zero case
    // comes up for "from", the negated lead, which is -0.0f when the lead is 0.
    if (!std::isfinite(value) || value == 0) return "0";
    return fmt::format("{}", value);
}
std::string number(std::int64_t value) { return fmt::format("{}", value); }

// A JSON string that is also safe inside a <script> element.
std::string script_string(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        // A UTF-8 byte held in a signed char would be negative and so count as below 0x20.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"') out += "\\\"";
        else if (c == '\\') out += "\\\\";
        else if (c == '<' || c == '>' || c == '&' || byte < 0x20) out += fmt::format("\\u{:04x}", byte);
        else out += c;
    }
    return out + "\"";
}

std::string css_rgb(const show::Rgb& c) { return fmt::format("rgb({},{},{})", c[0], c[1], c[2]); }

// The pieces of a lyric: each run of words' characters with the white space after it.
std::vector<std::string_view> lyric_pieces(std::string_view lyric) {
    // One empty piece rather than none, so that chord_line still writes a span for a chord that
    // has no words under it.
    if (lyric.empty()) return {lyric};
    std::vector<std::string_view> pieces;
    // "Oh my  love" gives "Oh ", "my  " and "love". White space at the start becomes a piece of
    // its own, since the first inner loop then stops at once. The pieces joined together are the
    // lyric again.
    for (std::size_t at = 0; at < lyric.size();) {
        const std::size_t start = at;
        while (at < lyric.size() && unicode_text::white_space_length(lyric.substr(at)) == 0) ++at;
        while (at < lyric.size())
            if (const auto length = unicode_text::white_space_length(lyric.substr(at))) at += length;
            else break;
        pieces.push_back(lyric.substr(start, at - start));
    }
    return pieces;
}

// A lyric line with its chords above the words; a word cut by a chord stays in one group.
std::string chord_line(const chordpro::Lyrics& line) {
    // `group` outlives a segment on purpose: with one chord over "Hal" and the next over "lelujah
    // ", both spans land in the same "w" box, and the flex line can't wrap inside the word.
    std::string out = "<div class=\"l c\">", group;
    for (const auto& segment : line.segments) {
        bool first = true;
        for (const auto piece : lyric_pieces(segment.lyric)) {
            // Only a segment's first piece carries the chord. The others get an empty chord span,
            // which the style sheet's min-height keeps just as tall, so all words of the line stay
            // level.
            const std::string chord = first && segment.chord ? html_escape(*segment.chord) : std::string();
            first = false;
            group += "<span class=\"s\"><span class=\"ch\">" + chord + "</span><span class=\"ly\">" +
                     html_escape(piece) + "</span></span>";
            // A piece that trim_end shortens ends in white space and so closes the word;
            // std::exchange hands the group over and leaves it empty for the next one.
            if (!piece.empty() && unicode_text::trim_end(piece).size() != piece.size())
                out += "<span class=\"w\">" + std::exchange(group, {}) + "</span>";
        }
    }
    // The last word usually has no white space after it and is still waiting here.
    if (!group.empty()) out += "<span class=\"w\">" + group + "</span>";
    return out + "</div>";
}

// The content goes in as it stands, so callers escape it first.
std::string element(const char* css_class, std::string_view content) {
    return fmt::format("<div class=\"{}\">{}</div>", css_class, content);
}

// The roll's elements, in the order of the sheet's lines, with the key and capo line.
std::string roll_lines(const chordpro::ChordSheet& sheet, bool chords) {
    // One entry for each line of the sheet, so an index into sheet.lines is also the right place
    // in this list when the key and capo line goes in below.
    std::vector<std::string> lines;
    for (const auto& line : sheet.lines) {
        if (const auto* t = std::get_if<chordpro::Title>(&line)) lines.push_back(element("t", html_escape(t->text)));
        else if (const auto* s = std::get_if<chordpro::Subtitle>(&line)) lines.push_back(element("st", html_escape(s->text)));
        else if (const auto* n = std::get_if<chordpro::Comment>(&line)) lines.push_back(element("n", html_escape(n->text)));
        else if (std::holds_alternative<chordpro::Blank>(line)) lines.push_back(element("b", ""));
        else {
            const auto& lyrics = std::get<chordpro::Lyrics>(line);
            // Decided line by line: on a page with chords, a line without any is still written as
            // plain text and takes up no chord row.
            const bool any_chord = std::any_of(lyrics.segments.begin(), lyrics.segments.end(),
                                               [](const chordpro::ChordSegment& s) { return s.chord.has_value(); });
            if (chords && any_chord) {
                lines.push_back(chord_line(lyrics));
            } else {
                // The segments are joined again, so a word that a chord had cut is whole and the
                // line wraps as ordinary text.
                std::string words;
                for (const auto& segment : lyrics.segments) words += segment.lyric;
                lines.push_back(element("l", html_escape(words)));
            }
        }
    }
    if (chords && (sheet.key || sheet.capo)) {
        // After the first title or subtitle that no other one follows; else first of all.
        auto heading = [&](std::size_t i) {
            // The bounds test lets the loop below ask about the line after the last one.
            return i < sheet.lines.size() && (std::holds_alternative<chordpro::Title>(sheet.lines[i]) ||
                                              std::holds_alternative<chordpro::Subtitle>(sheet.lines[i]));
        };
        std::size_t at = 0;
        // Title, Subtitle, Lyrics: i = 0 is passed over because a heading follows, i = 1 matches,
        // and the line goes in at 2. Without any heading `at` stays 0.
        for (std::size_t i = 0; i < sheet.lines.size(); ++i)
            if (heading(i) && !heading(i + 1)) {
                at = i + 1;
                break;
            }
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), meta_line(sheet.key, sheet.capo));
    }
    std::string out;
    for (const auto& line : lines) out += line;
    return out;
}

std::string weight(const show::TitleStyle& style) { return style.bold ? "bold" : "normal"; }
std::string slant(const show::TitleStyle& style) { return style.italic ? "italic" : "normal"; }
std::string align(const show::TitleStyle& style) { return style.center ? "center" : "left"; }

std::string style_sheet(const Geometry& g, const show::TitleStyle& style, const show::ScrollSettings& settings,
                        const std::optional<std::pair<MainReference, Geometry>>& main) {
    const float opacity = std::clamp(finite_or(settings.backdrop_opacity, 0), 0.0f, 1.0f);
    const auto& b = settings.backdrop;
    // With a fade of 4 the stage is clear at its edges and fully opaque from 4% to 96% of its
    // height. The panel lies inside the stage, so it fades along with the words.
    const std::string mask =
        fmt::format("linear-gradient(to bottom,transparent 0%,#000 {}%,#000 {}%,transparent 100%)", number(g.fade),
                    number(100.0f - g.fade));
    std::string css = "html,body{margin:0;width:100%;height:100%;overflow:hidden;background:transparent}";
    css += fmt::format("#stage{{position:absolute;left:0;right:0;top:{}px;height:{}px;overflow:hidden;"
                       "-webkit-mask-image:{};mask-image:{}}}",
                       g.top, g.stage, mask, mask);
    // The panel reaches 2 percent of the frame past the column on either side: a side of 15 and a
    // wrap of 70 give left 13% and width 74%. The bounds keep a full-width column's panel within
    // the frame.
    css += fmt::format("#panel{{position:absolute;top:0;bottom:0;left:{}%;width:{}%;background:rgba({},{},{},{})}}",
                       number(std::max(g.side - 2.0f, 0.0f)), number(std::min(g.wrap + 4.0f, 100.0f)), b[0], b[1],
                       b[2], number(opacity));
    // The vertical padding counts in the roll's offsetHeight, from which the script works out the
    // end, so the last line comes to rest `pad` pixels above the stage's lower edge.
    css += fmt::format("#roll{{position:absolute;top:0;left:{}%;width:{}%;box-sizing:border-box;padding:{}px 0;"
                       "font-family:{};font-size:{}px;line-height:1.25;color:{};font-weight:{};font-style:{};"
                       "text-align:{};white-space:pre-wrap;overflow-wrap:anywhere;word-break:break-word;"
                       "text-shadow:0 2px 6px rgba(0,0,0,.55);will-change:transform}}",
                       number(g.side), number(g.wrap), g.pad, font_stack(style.face), std::max(style.font_size, 1u),
                       css_rgb(style.color), weight(style), slant(style), align(style));
    // An empty element would have no height, and the blank line would vanish.
    css += ".b{height:1.25em}";
    css += ".t{font-size:1.25em;font-weight:bold}";
    css += ".st,.m{font-size:.8em;opacity:.85}";
    css += ".n{font-style:italic;opacity:.85}";
    css += fmt::format(".m{{color:{}}}", css_rgb(settings.chord_color));
    // text-align doesn't place flex items, so the alignment is given again as justify-content.
    // With white-space:pre the line can only break between the "w" boxes, and their spaces are
    // kept.
    css += fmt::format(".l.c{{display:flex;flex-wrap:wrap;justify-content:{};white-space:pre}}",
                       style.center ? "center" : "flex-start");
    css += ".w{display:inline-flex}";
    css += ".s{display:inline-flex;flex-direction:column;align-items:flex-start}";
    // The font-style is reset so that an italic title style doesn't slant the chords, and the
    // padding on the right keeps two neighbouring chords from touching.
    css += fmt::format(".ch{{font-size:.72em;line-height:1.1666666;min-height:1.1666666em;font-weight:bold;"
                       "font-style:normal;color:{};padding-right:.45em}}",
                       css_rgb(settings.chord_color));
    css += ".ly{min-height:1.25em}";
    if (main) {
        const auto& [ref, wide] = *main;
        // In pixels, because a percentage would refer to the tall page's own frame: a main canvas
        // 1920 wide with a wrap of 70 gives 1344.
        const auto column = page_round(static_cast<float>(ref.canvas_width) * wide.wrap / 100.0f);
        // The ghost must repeat whatever in the roll's rule affects its height: font, padding,
        // line height and wrapping. Colour and shadow don't matter. It is hidden by visibility,
        // since with display:none its offsetHeight would be 0.
        css += fmt::format("#ghost{{position:absolute;visibility:hidden;pointer-events:none;top:0;left:0;width:{}px;"
                           "box-sizing:border-box;padding:{}px 0;font-family:{};font-size:{}px;line-height:1.25;"
                           "font-weight:{};font-style:{};text-align:{};white-space:pre-wrap;overflow-wrap:anywhere;"
                           "word-break:break-word}}",
                           column, wide.pad, font_stack(ref.style.face), std::max(ref.style.font_size, 1u),
                           weight(ref.style), slant(ref.style), align(ref.style));
    }
    return css;
}

// The roll's script: it stands still until "play" or "start", and reacts only to its own id.
std::string script(const std::string& cfg, bool tall) {
    std::string js = "const CFG=" + cfg + ";";
    js += "const roll=document.getElementById(\"roll\"),stage=document.getElementById(\"stage\");";
    // `y` is how far the words have rolled: CFG.from, zero or below, at the start and limit() at
    // the end. `last` is the previous frame's time, null before the first frame. `hold` is the
    // time at which a loop's pause at the end runs out, 0 while there is none.
    js += "let y=CFG.from,playing=false,speed=CFG.speed,loop=CFG.loop,last=null,hold=0;";
    // Words shorter than the stage have their end at 0, so they roll in through the lead and then
    // stand.
    js += "function end(){return Math.max(0,roll.offsetHeight-stage.clientHeight);}";
    // A tall page counts `y` in the main page's pixels and converts it only in shown(), so the
    // same speed and nudges suit both pages.
    if (tall) {
        js += "const ghost=document.getElementById(\"ghost\");";
        js += "function wideEnd(){return Math.max(0,ghost.offsetHeight-CFG.wide.height);}";
        // When the main words fit their stage, wideEnd() is 0 and can't serve as a divisor, so the
        // ratio of the line pitches steps in. With end() at 300 and k at 1.5 the span is 200, and
        // ratio() turns 200 back into 300.
        js += "function span(){const w=wideEnd();return w>0?w:end()/CFG.wide.k;}";
        js += "function ratio(){const w=wideEnd();return w>0?end()/w:CFG.wide.k;}";
        js += "function limit(){return span();}";
        // The lead and the text scale separately: a main lead of 400 and a tall one of 800 make
        // lead_k 2, so y = -100 shows the roll 200 pixels down. From 0 on, ratio() brings both
        // pages to their ends at the same `y`.
        js += "function shown(){return y<0?-y*CFG.wide.lead_k:-y*ratio();}";
    } else {
        js += "function limit(){return end();}";
        js += "function shown(){return -y;}";
    }
    // A value that isn't a finite number counts as 0: a bad speed halts the roll and a bad nudge
    // moves nothing. Otherwise `y` could turn into NaN and stay so.
    js += "function num(v){return typeof v===\"number\"&&isFinite(v)?v:0;}";
    // `t` is in milliseconds, hence the division by 1000. `last` moves on while paused too, so the
    // roll doesn't jump when it plays again. At the end a loop stands for 3000 ms and then returns
    // to CFG.from; without looping, or when the limit is 0, playing stops. The limit is measured
    // anew in each frame, so a change in the words' height is followed.
    js += "function frame(t){"
          "if(last!==null&&playing){y+=speed*(t-last)/1000;}"
          "const E=limit();"
          "if(y>=E){y=E;if(loop&&E>0){if(hold===0){hold=t+3000;}else if(t>=hold){y=CFG.from;hold=0;}}"
          "else{playing=false;}}"
          "last=t;roll.style.transform=\"translateY(\"+shown()+\"px)\";requestAnimationFrame(frame);}";
    // The main and the tall page of a shot hold the same id, so one event drives both. The "speed"
    // value replaces CFG.speed and is therefore in pixels a second, not lines a minute.
    js += "window.addEventListener(\"" + std::string(event_name) +
          "\",function(e){const d=e.detail||{};if(d.id!==CFG.id)return;switch(d.cmd){"
          "case\"play\":playing=true;break;"
          "case\"pause\":playing=false;break;"
          "case\"top\":y=CFG.from;hold=0;break;"
          "case\"start\":y=CFG.from;hold=0;playing=true;break;"
          "case\"speed\":speed=num(d.value);break;"
          "case\"loop\":loop=!!d.value;break;"
          "case\"nudge\":y=Math.min(Math.max(y+num(d.value),CFG.from),limit());break;}});";
    // The frames run from loading on, even before "play", because the first of them moves the roll
    // to its starting place.
    js += "requestAnimationFrame(frame);";
    return js;
}

// Works on a copy, so the caller's settings keep their values. A page built from the result serves
// only as the text to hash and isn't stored.
show::ScrollSettings still(show::ScrollSettings settings) {
    settings.speed = 0;
    settings.looping = false;
    return settings;
}

// Only a plain file name: a page name never reaches another folder.
bool plain_name(std::string_view name) {
    // The length of 3 is given because the set holds a NUL character, at which a plain literal
    // would be cut off.
    return name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos && name != "." && name != "..";
}

}  // namespace

// build_html makes the same test on its own parsed sheet. The two must agree, or a geometry worked
// out from this answer would not fit the page.
bool chords_shown(std::string_view words, const show::ScrollSettings& settings) {
    return settings.show_chords && chordpro::parse(words).has_chords();
}

// Lines a minute times the pitch of a line, over 60: 12 lines at font size 40 without chords give
// 12 * 40 * 1.25 / 60 = 10 pixels a second. A negative or non-finite speed gives 0.
float pixels_a_second(float speed, std::uint32_t font_size, bool chords) {
    // 2.09 is the height of a chord line in font sizes: the chord row is .72em times 1.1666666, so
    // 0.84, and the words add 1.25. It has to change together with the style sheet and
    // page_geometry.
    const float k = chords ? 2.09f : 1.25f;
    return std::max(finite_or(speed, 0), 0.0f) * static_cast<float>(std::max(font_size, 1u)) * k / 60.0f;
}

// Works from the line pitch outwards: padding, stage, position, and last the lead, which needs
// stage and padding. Canvas height and font size count as at least 1, so neither the stage nor the
// line can be 0 where they are divisors, here and in build_html.
Geometry page_geometry(const show::TitleStyle& style, const show::ScrollSettings& settings, bool chords,
                       std::uint32_t canvas_height) {
    Geometry g;
    const float h = static_cast<float>(std::max(canvas_height, 1u));
    const float fs = static_cast<float>(std::max(style.font_size, 1u));
    g.k = chords ? 2.09f : 1.25f;
    g.line = fs * g.k;
    g.wrap = static_cast<float>(std::clamp<std::uint64_t>(style.wrap, 10, 100));
    g.side = (100.0f - g.wrap) / 2.0f;
    const float band_lines = finite_or(settings.band_lines, 0);
    // Below 0.5, and for a value that isn't finite, the words get the whole frame; from 0.5 up to
    // 1 the band is one line high.
    if (band_lines >= 0.5f) {
        // Font size 48 without chords, 3 lines, canvas 1080: the line is 60, the padding 21 and
        // the stage 3 * 60 + 2 * 21 = 222.
        g.pad = page_round(0.35f * g.line);
        const float n = std::clamp(band_lines, 1.0f, 12.0f);
        g.stage = std::min(page_round(n * g.line + 2.0f * static_cast<float>(g.pad)), static_cast<std::int64_t>(h));
        const float stage = static_cast<float>(g.stage);
        // Four percent of the canvas, or less when the band leaves no room for that, so the top
        // can't become negative; a band as high as the canvas has no margin.
        const float margin = std::max(0.0f, std::min(static_cast<float>(page_round(0.04f * h)), (h - stage) / 2.0f));
        const float at = std::clamp(finite_or(settings.band_at, 1), 0.0f, 1.0f);
        // Continuing the example, the margin is 43, and a band_at of 1 gives 1080 - 222 - 86 + 43
        // = 815, so the band ends at 1037, 43 pixels above the canvas's edge.
        g.top = page_round((h - stage - 2.0f * margin) * at + margin);
        // The fade covers just the padding, 21 of 222 pixels or about 9.5 percent, and leaves the
        // lines between clear. The limit takes effect with a single line, where the share would be
        // about 20.6.
        g.fade = std::min(static_cast<float>(g.pad) / stage * 100.0f, 20.0f);
    } else {
        g.pad = page_round(0.06f * h);
        g.stage = static_cast<std::int64_t>(h);
        g.top = 0;
        g.fade = 4;
    }
    const float f = settings.start == show::ScrollStart::Top ? 0.0f
                    : settings.start == show::ScrollStart::Middle ? 0.5f
                                                                  : 1.0f;
    // The lead is -CFG.from, the roll's offset before it starts. On a whole frame of 1080 with a
    // line of 60 the padding is 65, and the lowest start gives 1080 - 130 - 60 = 890: the first
    // line then stands on the lower padding. A line too high for the stage gives 0.
    g.lead = page_round(std::max(0.0f, (static_cast<float>(g.stage - 2 * g.pad) - g.line) * f));
    return g;
}

std::string html_escape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    // Going byte by byte is enough for UTF-8, as the bytes of a longer character are all 0x80 or
    // above and can't be mistaken for one of these five.
    for (const char c : text) {
        switch (c) {
            case '"': out += "&quot;"; break;
            case '&': out += "&amp;"; break;
            case '\'': out += "&#39;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            default: out += c;
        }
    }
    return out;
}

// The style sheet isn't HTML-escaped, so < has to go as well, or a face could close the style
// element. Trimming comes last, to catch spaces that the removal leaves at the ends. If nothing
// remains, font_stack's other fonts take over.
std::string clean_face(std::string_view face) {
    std::string out;
    for (const char c : face)
        if (std::string_view("\";<>\\{}").find(c) == std::string_view::npos && static_cast<unsigned char>(c) >= 0x20 &&
            c != 0x7f)
            out += c;
    return std::string(unicode_text::trim(out));
}

std::string font_stack(std::string_view face) {
    return fmt::format("\"{}\", Arial, Helvetica, sans-serif", clean_face(face));
}

std::string meta_line(const std::optional<std::string>& key, const std::optional<std::string>& capo) {
    std::vector<std::string> parts;
    if (key) parts.push_back("Key " + *key);
    if (capo) parts.push_back("Capo " + *capo);
    if (parts.empty()) return {};
    return element("m", html_escape(fmt::format("{}", fmt::join(parts, " · "))));
}

std::string build_html(std::string_view page_name, std::string_view words, const show::TitleStyle& style,
                       const show::ScrollSettings& settings, std::uint32_t canvas_height,
                       const std::optional<MainReference>& main) {
    const auto sheet = chordpro::parse(words);
    const bool chords = settings.show_chords && sheet.has_chords();
    const auto g = page_geometry(style, settings, chords, canvas_height);
    std::optional<std::pair<MainReference, Geometry>> wide;
    // The main layout takes the same settings and chords; only style and canvas height differ.
    if (main) wide.emplace(*main, page_geometry(main->style, settings, chords, main->canvas_height));

    // On a tall page the main font size sets the speed, because the script counts in main-page
    // pixels there.
    const auto speed = pixels_a_second(settings.speed, main ? main->style.font_size : style.font_size, chords);
    std::string cfg = fmt::format("{{\"id\":{},\"speed\":{},\"loop\":{},\"from\":{}", script_string(page_name),
                                  number(speed), settings.looping ? "true" : "false",
                                  number(-static_cast<float>(wide ? wide->second.lead : g.lead)));
    if (wide) {
        const auto& w = wide->second;
        // With a main lead of 0 there is nothing to divide by; "from" is then 0, both rolls start
        // at the top, and the tall page's own lead goes unused.
        const float lead_k = w.lead > 0 ? static_cast<float>(g.lead) / static_cast<float>(w.lead) : 0.0f;
        // Both pitches hold the same chord factor, so "k" is the ratio of the font sizes: 72
        // against 48 gives 1.5.
        cfg += fmt::format(",\"wide\":{{\"height\":{},\"k\":{},\"lead_k\":{}}}", w.stage, number(g.line / w.line),
                           number(lead_k));
    }
    cfg += "}";

    // Roll and ghost need the same markup, or the ghost's height would say nothing about the main
    // page.
    const std::string lines = roll_lines(sheet, chords);
    std::string page = "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><style>";
    page += style_sheet(g, style, settings, wide);
    page += "</style></head><body><div id=\"stage\"><div id=\"panel\"></div><div id=\"roll\">" + lines + "</div></div>";
    if (wide) page += "<div id=\"ghost\">" + lines + "</div>";
    // The script comes last in the body because it looks up the roll, stage and ghost as soon as
    // it runs.
    page += "<script>" + script(cfg, wide.has_value()) + "</script></body></html>\n";
    return page;
}

std::string tall_html(std::string_view id, std::string_view words, const show::TitleStyle& style,
                      const show::ScrollSettings& settings, std::uint32_t canvas_width, std::uint32_t canvas_height,
                      std::uint32_t tall_font_size, std::uint32_t tall_width) {
    auto tall = style;
    tall.font_size = std::max(tall_font_size, 1u);
    tall.wrap = tall_width;
    // The id goes in without the "t" of the file name, so the page answers the same events as the
    // main one. `style` is still the main page's, as only the copy was changed.
    return build_html(id, words, tall, settings, tall_canvas_height, MainReference{style, canvas_width, canvas_height});
}

std::optional<fs::path> pages_folder() {
    auto data = paths::data_dir();
    if (!data) return std::nullopt;
    return *data / "scroll_pages";
}

std::optional<fs::path> save_page_in(const fs::path& folder, std::string_view name, std::string_view hash_text,
                                     std::string_view text) {
    if (!plain_name(name) || !files::make_private_dirs(folder)) return std::nullopt;
    siphash::Hasher13 hash;
    hash.write_text(hash_text);
    // The closing underscore keeps the pages of "12" apart from those of "123" and from the tall
    // pages of "12t".
    const std::string prefix = fmt::format("scroll_{}_", name);
    // Padded with zeros, since page_shot counts on exactly 16 digits.
    const std::string file_name = fmt::format("{}{:016x}.html", prefix, hash.finish());
    const auto file = folder / file_name;
    std::error_code ec;
    // symlink_status looks at the link itself, so a link at this path never counts as the page,
    // even if its target holds the same text.
    const bool same = fs::is_regular_file(fs::symlink_status(file, ec)) && files::read(file) == text;
    if (!same && !files::replace(file, text)) return std::nullopt;
    // The older pages of the same name: regular files only, links never followed.
    for (fs::directory_iterator it(folder, ec), done; !ec && it != done; it.increment(ec)) {
        const auto entry_name = it->path().filename().string();
        if (entry_name == file_name || !entry_name.starts_with(prefix)) continue;
        // An error code of its own, because the loop ends as soon as `ec` is set: one entry that
        // can't be removed must not stop the others. Such failures go unreported, as the new page
        // is already in place.
        std::error_code kind_ec;
        if (!it->is_symlink(kind_ec) && it->is_regular_file(kind_ec)) fs::remove(it->path(), kind_ec);
    }
    return file;
}

namespace {

// The shot a page file belongs to: "scroll_{id}_{16 hex}.html" or "scroll_{id}t_{16 hex}.html";
// none for a file that is no page.
std::optional<std::string_view> page_shot(std::string_view file_name) {
    constexpr std::string_view prefix = "scroll_", suffix = ".html";
    constexpr std::size_t digits = 16;
    if (!file_name.starts_with(prefix) || !file_name.ends_with(suffix)) return std::nullopt;
    // The prefix and suffix can't overlap, so a name that has both is long enough for this
    // subtraction.
    auto name = file_name.substr(prefix.size(), file_name.size() - prefix.size() - suffix.size());
    // At least one character of id, the underscore and the digits. The underscore is found by
    // counting from the end, so an id may contain underscores: "12t_0123456789abcdef" has it at
    // index 3 and yields "12t".
    if (name.size() < digits + 2 || name[name.size() - digits - 1] != '_') return std::nullopt;
    const auto hash = name.substr(name.size() - digits);
    if (hash.find_first_not_of("0123456789abcdef") != std::string_view::npos) return std::nullopt;
    return name.substr(0, name.size() - digits - 1);
}

}  // namespace

void sweep_pages_in(const fs::path& folder, const std::set<std::string>& keep) {
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), done; !ec && it != done; it.increment(ec)) {
        const auto file_name = it->path().filename().string();
        // A view into `file_name`, which must therefore live as long as it.
        auto shot = page_shot(file_name);
        if (!shot) continue;
        // A closing "t" may mark a tall page or belong to the id itself, so both readings are
        // looked up. In doubt the page stays: one of "cat" is kept when `keep` holds "cat" or
        // "ca".
        const bool tall = shot->ends_with('t');
        if (keep.contains(std::string(*shot)) || (tall && keep.contains(std::string(shot->substr(0, shot->size() - 1)))))
            continue;
        std::error_code kind_ec;
        if (!it->is_symlink(kind_ec) && it->is_regular_file(kind_ec)) fs::remove(it->path(), kind_ec);
    }
}

void sweep_pages(const std::set<std::string>& keep) {
    if (const auto folder = pages_folder()) sweep_pages_in(*folder, keep);
}

std::optional<fs::path> save_page(std::string_view name, std::string_view hash_text, std::string_view text) {
    const auto folder = pages_folder();
    if (!folder) return std::nullopt;
    return save_page_in(*folder, name, hash_text, text);
}

std::optional<fs::path> write_page_in(const fs::path& folder, std::string_view id, std::string_view words,
                                      const show::TitleStyle& style, const show::ScrollSettings& settings,
                                      std::uint32_t canvas_width, std::uint32_t canvas_height) {
    (void)canvas_width;  // the main page follows the canvas's height alone
    const auto height = std::max(canvas_height, 1u);
    // The first page only feeds the hash, the second is what gets stored.
    return save_page_in(folder, id, build_html(id, words, style, still(settings), height),
                        build_html(id, words, style, settings, height));
}

std::optional<fs::path> write_page(std::string_view id, std::string_view words, const show::TitleStyle& style,
                                   const show::ScrollSettings& settings, std::uint32_t canvas_width,
                                   std::uint32_t canvas_height) {
    const auto folder = pages_folder();
    if (!folder) return std::nullopt;
    return write_page_in(*folder, id, words, style, settings, canvas_width, canvas_height);
}

std::optional<fs::path> write_tall_page_in(const fs::path& folder, std::string_view id, std::string_view words,
                                           const show::TitleStyle& style, const show::ScrollSettings& settings,
                                           std::uint32_t canvas_width, std::uint32_t canvas_height,
                                           std::uint32_t tall_font_size, std::uint32_t tall_width) {
    // The main style and canvas are part of the hashed page, so changing them renames the tall
    // page too.
    return save_page_in(
        folder, std::string(id) + "t",
        tall_html(id, words, style, still(settings), canvas_width, canvas_height, tall_font_size, tall_width),
        tall_html(id, words, style, settings, canvas_width, canvas_height, tall_font_size, tall_width));
}

std::optional<fs::path> write_tall_page(std::string_view id, std::string_view words, const show::TitleStyle& style,
                                        const show::ScrollSettings& settings, std::uint32_t canvas_width,
                                        std::uint32_t canvas_height, std::uint32_t tall_font_size,
                                        std::uint32_t tall_width) {
    const auto folder = pages_folder();
    if (!folder) return std::nullopt;
    return write_tall_page_in(*folder, id, words, style, settings, canvas_width, canvas_height, tall_font_size,
                              tall_width);
}

}  // namespace scroll_page
