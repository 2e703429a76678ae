// The pages of scrolling words: where the words sit (band or whole frame, start position), what
// reaches the page only escaped, the golden pages, and the files: named after all but speed and
// looping, the shot's older pages swept, links and other shots' pages left alone.
#include "graphics/scroll_page.h"
#include "support/build_paths.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using scroll_page::Geometry;
using show::ScrollStart;

// The wrap is the width of the words in percent of the frame. The tall page's test below relies on
// the 70 given here.
show::TitleStyle style_of(std::uint32_t font_size, std::uint64_t wrap = 70) {
    show::TitleStyle style;
    style.font_size = font_size;
    style.wrap = wrap;
    return style;
}

// A band_lines of 0 means the whole frame. band_at runs from 0 at the top to 1 at the foot and
// matters for bands alone.
show::ScrollSettings settings_of(float band_lines, float band_at, ScrollStart start) {
    show::ScrollSettings settings;
    settings.band_lines = band_lines;
    settings.band_at = band_at;
    settings.start = start;
    return settings;
}

// Takes the settings out of the page's script by the text on both sides of them, so a page has to
// keep "const CFG=" and ";const roll=" as they are. The 10 is the length of the first marker. If
// either is missing the answer is JSON null, which equals none of the expected settings.
nlohmann::json cfg_of(const std::string& page) {
    const auto from = page.find("const CFG=");
    const auto to = page.find(";const roll=", from);
    if (from == std::string::npos || to == std::string::npos) return {};
    return nlohmann::json::parse(page.substr(from + 10, to - from - 10));
}

// Binary mode keeps line ends as they are, since pages are compared byte for byte. A missing file
// reads as empty text.
std::string read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A folder is listed in no set order, so the names are sorted before they are compared. Folders
// and links are listed too.
std::vector<std::string> names_in(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(ScrollPage, GeometryOfBandsAndWholeFrames) {
    // The numbers follow from the line pitch, the font size times 1.25, or times 2.09 with chords.
    // For three lines of size 60 the pitch is 75, the pad 0.35 * 75 = 26, and the stage 3 * 75 + 2
    // * 26 = 277. The band keeps 4% of the canvas, 43 pixels, from the edge, so at the foot its
    // top is 1080 - 277 - 43 = 760.
    struct Case {
        const char* what;
        std::uint32_t font_size;
        float band_lines, band_at;
        ScrollStart start;
        bool chords;
        std::uint32_t height;
        std::int64_t pad, stage, top, lead;
        float fade;
    };
    // The lead from the foot is the stage less both pads and one line: 1080 - 130 - 75 = 875 for
    // the whole frame. Starting in the middle halves it to 437.5, which rounds to 438. The fade of
    // a band is its pad in percent of the stage, held at 20: for one line, 26 / 127 would be 20.5.
    const std::vector<Case> cases = {
        {"whole frame from the foot", 60, 0, 1, ScrollStart::Foot, false, 1080, 65, 1080, 0, 875, 4},
        {"three lines at the foot", 60, 3, 1, ScrollStart::Foot, false, 1080, 26, 277, 760, 150, 26.0f / 277 * 100},
        {"three lines at the top, from the top", 60, 3, 0, ScrollStart::Top, false, 1080, 26, 277, 43, 0,
         26.0f / 277 * 100},
        {"the middle rounds half away from zero", 60, 0, 1, ScrollStart::Middle, false, 1080, 65, 1080, 0, 438, 4},
        {"40 lines are 12", 60, 40, 1, ScrollStart::Top, false, 1080, 26, 952, 85, 0, 26.0f / 952 * 100},
        {"a band taller than the canvas fills it", 200, 12, 0.5f, ScrollStart::Top, false, 1080, 88, 1080, 0, 0,
         88.0f / 1080 * 100},
        {"chords widen the line pitch", 60, 3, 0, ScrollStart::Foot, true, 1080, 44, 464, 43, 251, 44.0f / 464 * 100},
        {"half a line is a band of one", 60, 0.5f, 1, ScrollStart::Top, false, 1080, 26, 127, 910, 0,
         20.0f},
        {"a position past the foot is the foot", 60, 3, 7, ScrollStart::Top, false, 1080, 26, 277, 760, 0,
         26.0f / 277 * 100},
        {"a canvas of 0 is 1 pixel", 60, 0, 1, ScrollStart::Top, false, 0, 0, 1, 0, 0, 4},
    };
    for (const auto& c : cases) {
        // The chords flag is handed in, not read from words, so the geometry can be tested without
        // a song.
        const auto g =
            scroll_page::page_geometry(style_of(c.font_size), settings_of(c.band_lines, c.band_at, c.start), c.chords, c.height);
        EXPECT_EQ(g.pad, c.pad) << c.what;
        EXPECT_EQ(g.stage, c.stage) << c.what;
        EXPECT_EQ(g.top, c.top) << c.what;
        EXPECT_EQ(g.lead, c.lead) << c.what;
        // The fade is a float, so it is compared to within a few units in the last place, while
        // the whole pixels above have to match exactly.
        EXPECT_FLOAT_EQ(g.fade, c.fade) << c.what;
    }
}

TEST(ScrollPage, ThePageCarriesItsGeometryAndSpeed) {
    const auto page = scroll_page::build_html("shot-1", "how\nnow", style_of(60), settings_of(3, 1, ScrollStart::Foot), 1080);
    EXPECT_NE(page.find("#stage{position:absolute;left:0;right:0;top:760px;height:277px;"), std::string::npos);
    // The two stops are 26 / 277 * 100 and 100 less that. Worked out in double, the last digits
    // would differ and this text wouldn't be found.
    EXPECT_NE(page.find("#000 9.386282%,#000 90.613716%"), std::string::npos) << "the fade, as floats write";
    const auto cfg = cfg_of(page);
    // "from" is the lead with its sign turned: a lead of 150 makes the words start 150 pixels
    // lower down. The speed in the page is the setting times the line pitch over 60.
    EXPECT_EQ(cfg, (nlohmann::json{{"id", "shot-1"}, {"speed", 25}, {"loop", false}, {"from", -150}}));
    // Chords shown only where there are any: k stays 1.25 and no key line without them.
    auto settings = settings_of(0, 1, ScrollStart::Top);
    settings.speed = 12;
    const auto plain = scroll_page::build_html("s", "{key: G}\nla la", style_of(50), settings, 1080);
    // 12 lines of 50 * 1.25 = 62.5 pixels, over 60, give 12.5.
    EXPECT_FLOAT_EQ(cfg_of(plain)["speed"].get<float>(), 12 * 50 * 1.25f / 60);
    EXPECT_EQ(plain.find("class=\"m\""), std::string::npos);
    EXPECT_NE(plain.find("<div class=\"l\">la la</div>"), std::string::npos);
    const auto sung = scroll_page::build_html("s", "{key: G}\n[G]la la", style_of(50), settings, 1080);
    // One chord in the words is enough for the wider pitch: 12 * 50 * 2.09 / 60 = 20.9. The speed
    // has to grow with it, or the words would pass at fewer lines in the same time.
    EXPECT_FLOAT_EQ(cfg_of(sung)["speed"].get<float>(), 12 * 50 * 2.09f / 60);
    EXPECT_NE(sung.find("<div id=\"roll\"><div class=\"m\">Key G</div><div class=\"l c\">"), std::string::npos)
        << "without a title the key line comes first";
    // Hiding the chords has to undo all they brought: the wide pitch, the key line and the chord
    // spans.
    settings.show_chords = false;
    const auto hidden = scroll_page::build_html("s", "{key: G}\n[G]la la", style_of(50), settings, 1080);
    EXPECT_FLOAT_EQ(cfg_of(hidden)["speed"].get<float>(), 12 * 50 * 1.25f / 60);
    EXPECT_NE(hidden.find("<div id=\"roll\"><div class=\"l\">la la</div></div>"), std::string::npos);
}

TEST(ScrollPage, AWordCutByAChordStaysOneGroup) {
    const auto page = scroll_page::build_html("s", "Hal[G]le[C]lujah sing", style_of(40), {}, 720);
    // The three syllables share one "w" group, so the word is a single unit on the page though
    // chords cut it. The space after it stays with its last syllable, and "sing" opens a group of
    // its own. A syllable without a chord still carries an empty chord span.
    EXPECT_NE(page.find("<div class=\"l c\"><span class=\"w\">"
                        "<span class=\"s\"><span class=\"ch\"></span><span class=\"ly\">Hal</span></span>"
                        "<span class=\"s\"><span class=\"ch\">G</span><span class=\"ly\">le</span></span>"
                        "<span class=\"s\"><span class=\"ch\">C</span><span class=\"ly\">lujah </span></span></span>"
                        "<span class=\"w\"><span class=\"s\"><span class=\"ch\"></span><span class=\"ly\">sing</span>"
                        "</span></span></div>"),
              std::string::npos)
        << page;
}

TEST(ScrollPage, TheKeyLineFollowsTheLastOfTheOpeningTitles) {
    // The capo is set before the key here, yet the line names the key first: its order is fixed
    // and doesn't follow the text. The chord in the last line is needed, since without one there
    // would be no key line.
    const auto page = scroll_page::build_html("s", "{t: Grace}\n{st: Trad.}\n{capo: 2}\n{key: G}\n[G]Amazing", style_of(40),
                                              {}, 720);
    EXPECT_NE(page.find("<div class=\"t\">Grace</div><div class=\"st\">Trad.</div><div class=\"m\">Key G · Capo 2</div>"),
              std::string::npos);
}

TEST(ScrollPage, WordsAndFacesReachThePageOnlyEscaped) {
    // The same input goes down two roads. Escaping keeps all characters and rewrites those that
    // HTML reads as markup, while a face loses the characters that could end a CSS string or rule
    // and is then trimmed, so "Noto {Sans}\" becomes "Noto Sans".
    struct Case {
        const char* in;
        const char* escaped;
        const char* face;
    };
    const std::vector<Case> cases = {
        {"</script><script>", "&lt;/script&gt;&lt;script&gt;", "/scriptscript"},
        {"\"; }", "&quot;; }", ""},
        {"Tom & Jerry's", "Tom &amp; Jerry&#39;s", "Tom & Jerry's"},
        {"<b>how</b>", "&lt;b&gt;how&lt;/b&gt;", "bhow/b"},
        {"  Noto {Sans}\\ ", "  Noto {Sans}\\ ", "Noto Sans"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(scroll_page::html_escape(c.in), c.escaped) << c.in;
        EXPECT_EQ(scroll_page::clean_face(c.in), c.face) << c.in;
        EXPECT_EQ(scroll_page::font_stack(c.in), fmt::format("\"{}\", Arial, Helvetica, sans-serif", c.face)) << c.in;
    }
    // Through every road into a page: words, chords' lines, titles, comments, the key, the face.
    for (const std::string evil : {"</script><script>", "\"; }"}) {
        // The [G] brings in the key line, so that the key reaches the page too. The last line puts
        // the same text in brackets to make a label.
        const std::string words = "{title: " + evil + "}\n{c: " + evil + "}\n{key: " + evil + "}\n[G]" + evil +
                                  "\n" + evil + "\n[" + evil + "]";
        auto style = style_of(40);
        style.face = evil;
        const auto page = scroll_page::build_html(evil, words, style, {}, 720);
        const auto escaped = scroll_page::html_escape(evil);
        std::size_t seen = 0;
        // The search goes on one character after each hit. Five is the least for both texts:
        // title, comment, key, plain line and label. The line with the chord isn't relied on,
        // because a text with a space in it is split there into two word groups.
        for (auto at = page.find(escaped); at != std::string::npos; at = page.find(escaped, at + 1)) ++seen;
        EXPECT_GE(seen, 5u) << "title, comment, key, lyric line and label: " << evil;
        EXPECT_EQ(page.find("</script><script>"), std::string::npos);
        // The first and the last script tag being the same one proves there is no second.
        EXPECT_EQ(page.find("<script>"), page.rfind("<script>")) << "one script element only";
        const auto css_from = page.find("<style>"), css_to = page.find("</style>");
        // Only the style element is searched, since the same characters may stand elsewhere, such
        // as in the JSON.
        EXPECT_EQ(page.substr(css_from, css_to - css_from).find("\"; }"), std::string::npos) << "the face can't end a rule";
        // The first closing tag has to be the page's own at its very end. An id that closed the
        // script early would move it forward.
        EXPECT_EQ(page.find("</script>"), page.size() - std::string("</script></body></html>\n").size());
        EXPECT_NE(page.find("font-family:\"" + scroll_page::clean_face(evil) + "\", Arial"), std::string::npos);
        // Parsing the settings gives back the id unchanged, so its escaping loses nothing.
        EXPECT_EQ(cfg_of(page)["id"], evil) << "the id is a JSON string the script can't end";
    }
}

TEST(ScrollPage, GoldenPagesOfABandAndAWholeFrame) {
    // One text that uses most of what a page can show: titles, key and capo, a label, chords
    // inside and before words, a chorus marker, and angle brackets that have to be escaped.
    const std::string words = "{title: Amazing Grace}\n{st: John Newton}\n{key: G}\n{capo: 2}\n\n[Verse 1]\n"
                              "A[G]mazing [G7]grace, how [C]sweet the [G]sound\n\n{soc}\nThrough many <dangers>\n";
    auto style = style_of(56, 80);
    style.face = "Noto Sans";
    style.bold = true;
    style.color = {250, 240, 200};
    auto band = settings_of(3, 0.9f, ScrollStart::Foot);
    band.backdrop = {10, 20, 30};
    band.backdrop_opacity = 0.6f;
    band.speed = 18;
    band.looping = true;
    auto whole = settings_of(0, 1, ScrollStart::Middle);
    whole.show_chords = false;
    style.center = false;
    const auto folder = fs::path(test_support::test_data_dir()) / "graphics";
    // The copy is taken while center is false, and style is then set back to true. The whole frame
    // is thus aligned left and the band centred.
    auto left = style;
    style.center = true;
    const std::string id = "11111111-2222-3333-4444-555555555555";
    for (const auto& [file, page] : {std::pair{"scroll_page_band.html", scroll_page::build_html(id, words, style, band, 1080)},
                                     std::pair{"scroll_page_whole_frame.html",
                                               scroll_page::build_html(id, words, left, whole, 1080)}}) {
        // KORVANE_UPDATE_GOLDEN=1 writes the pages anew, to be read before they are committed.
        if (std::getenv("KORVANE_UPDATE_GOLDEN")) std::ofstream(folder / file, std::ios::binary) << page;
        // When the variable is set, the file has been written and closed by this point, so the
        // page is compared with itself. A missing golden file reads as empty text and fails here.
        EXPECT_EQ(page, read(folder / file)) << file;
    }
}

TEST(ScrollPage, TheTallPageKeepsPaceWithTheMainPage) {
    const auto style = style_of(60);
    const auto settings = settings_of(0, 1, ScrollStart::Foot);
    // The sizes are the main page's 1920x1080, followed by the tall page's own font size 48 and
    // wrap 84. The style still holds the main page's 60 and 70.
    const auto page = scroll_page::tall_html("shot-1", "la\nla", style, settings, 1920, 1080, 48, 84);
    const auto cfg = cfg_of(page);
    EXPECT_EQ(cfg["id"], "shot-1");
    // The tall page is given the main page's start and speed together with factors to convert
    // them, so both can show the same line at the same time.
    EXPECT_EQ(cfg["from"], -875) << "the main page's start, in its pixels";
    EXPECT_EQ(cfg["speed"], 25) << "the main page's speed";
    EXPECT_EQ(cfg["wide"]["height"], 1080);
    // The ratio of the font sizes, 48 / 60.
    EXPECT_FLOAT_EQ(cfg["wide"]["k"].get<float>(), 0.8f);
    // The tall stage is 1920 high with pads of 115 and a line of 48 * 1.25 = 60, so its lead is
    // 1920 - 230 - 60 = 1630, against 875 on the main page.
    EXPECT_FLOAT_EQ(cfg["wide"]["lead_k"].get<float>(), 1630.0f / 875.0f);
    EXPECT_NE(page.find("#stage{position:absolute;left:0;right:0;top:0px;height:1920px;"), std::string::npos);
    EXPECT_NE(page.find("font-size:48px"), std::string::npos);
    // The ghost is a hidden copy of the words laid out as on the main page: 70% of 1920 is 1344
    // pixels, with the main page's pad of 65. Its height can thus be measured where the lines
    // break as they do there.
    EXPECT_NE(page.find("#ghost{position:absolute;visibility:hidden;pointer-events:none;top:0;left:0;width:1344px;"
                        "box-sizing:border-box;padding:65px 0;"),
              std::string::npos);
    EXPECT_NE(page.find("</div></div><div id=\"ghost\"><div class=\"l\">la</div><div class=\"l\">la</div></div><script>"),
              std::string::npos);
    const auto top = scroll_page::tall_html("shot-1", "la", style, settings_of(0, 1, ScrollStart::Top), 1920, 1080, 48, 84);
    // With a start at the top the main page's lead is 0 and can't be divided by, so the factor is
    // set to 0.
    EXPECT_EQ(cfg_of(top)["wide"]["lead_k"], 0) << "no lead-in on the main page";
    EXPECT_EQ(cfg_of(top)["from"], 0);
}

TEST(ScrollPage, SpeedAloneKeepsTheFileAndOtherChangesSweepTheShotsOldPage) {
    test_support::TempDir dir;
    const auto folder = dir / "scroll_pages";
    const auto style = style_of(60);
    auto settings = settings_of(3, 1, ScrollStart::Foot);
    const auto first = scroll_page::write_page_in(folder, "abc", "one", style, settings, 1920, 1080);
    ASSERT_TRUE(first);
    const auto name = first->filename().string();
    // 11 characters for "scroll_abc_", 16 for the hash and 5 for ".html".
    EXPECT_TRUE(name.starts_with("scroll_abc_") && name.ends_with(".html") && name.size() == 11 + 16 + 5) << name;
    const auto tall = scroll_page::write_tall_page_in(folder, "abc", "one", style, settings, 1920, 1080, 48, 84);
    ASSERT_TRUE(tall);
    // The tall page adds a "t" to the shot's id, which gives it a prefix of its own and keeps it
    // out of the main page's sweep.
    EXPECT_TRUE(tall->filename().string().starts_with("scroll_abct_"));
    // This id begins with the first one. The sweep has to match up to the underscore after the id,
    // or it would take this page as well.
    const auto other = scroll_page::write_page_in(folder, "abcd", "one", style, settings, 1920, 1080);
    ASSERT_TRUE(other);
    // Both of these names carry the prefix that is swept, so what spares them is that neither is a
    // regular file.
    fs::create_directory(folder / "scroll_abc_folder");
    fs::create_symlink(*other, folder / "scroll_abc_link.html");

    settings.speed = 55;
    settings.looping = true;
    const auto faster = scroll_page::write_page_in(folder, "abc", "one", style, settings, 1920, 1080);
    EXPECT_EQ(faster, first) << "speed and looping keep the name";
    // The name stayed but the content has to be new: 55 * 60 * 1.25 / 60 = 68.75, which binary
    // floating point holds exactly, so plain equality works.
    EXPECT_EQ(cfg_of(read(*first))["speed"], 55 * 60 * 1.25 / 60);
    EXPECT_EQ(cfg_of(read(*first))["loop"], true);
    EXPECT_EQ(scroll_page::write_page_in(folder, "abc", "one", style, settings, 1280, 1080), first)
        << "the width does not shape the main page";

    // New words give a new hash and so a new name, and the page under the old name is then swept.
    const auto changed = scroll_page::write_page_in(folder, "abc", "two", style, settings, 1920, 1080);
    ASSERT_TRUE(changed);
    EXPECT_NE(changed, first);
    // The first page is left out of this list on purpose: it is the one entry that has to be gone.
    std::vector<std::string> kept{changed->filename().string(), tall->filename().string(), "scroll_abc_folder",
                                  "scroll_abc_link.html", other->filename().string()};
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(names_in(folder), kept) << "the tall page, another shot's page, a folder and a link stay";
    EXPECT_TRUE(fs::exists(*other)) << "nothing is removed through a link";
    // The height does shape the page. This comes last because the write sweeps the changed page in
    // its turn.
    EXPECT_NE(scroll_page::write_page_in(folder, "abc", "two", style, settings, 1920, 720), changed);
}

TEST(ScrollPage, AFailedWriteLeavesTheOldPageAndAnswersNothing) {
    test_support::TempDir dir;
    // A plain file stands where the pages' folder should be, so the folder can't be made.
    std::ofstream(dir / "not_a_folder") << "x";
    EXPECT_FALSE(scroll_page::write_page_in(dir / "not_a_folder", "abc", "one", style_of(60), {}, 1920, 1080));
    for (const char* name : {"../up", "a/b", ".."})
        EXPECT_FALSE(scroll_page::save_page_in(dir.path(), name, "x", "x")) << "a page name is never a path: " << name;
    const auto folder = dir / "pages";
    const auto first = scroll_page::write_page_in(folder, "abc", "one", style_of(60), {}, 1920, 1080);
    ASSERT_TRUE(first);
    // A file of the new page's name that can't be replaced: a folder stands in its place.
    const auto blocked_hash = scroll_page::build_html("abc", "two", style_of(60), [] {
        // The name is hashed from the page as it is with speed 0 and no looping, which is why
        // those two settings don't change it. This has to match how write_page_in builds its key:
        // with another text the folder below would stand under the wrong name and block nothing.
        show::ScrollSettings s;
        s.speed = 0;
        return s;
    }(), 1080);
    // Saving to a separate folder yields the file name without repeating the hash here. The third
    // argument decides the name and the fourth is the content, so "x" will do.
    const auto probe = scroll_page::save_page_in(dir / "probe", "abc", blocked_hash, "x");
    ASSERT_TRUE(probe);
    // A file can't be put in the place of a folder, so the next write fails at its last step.
    fs::create_directory(folder / probe->filename());
    EXPECT_FALSE(scroll_page::write_page_in(folder, "abc", "two", style_of(60), {}, 1920, 1080));
    // The sweep therefore has to come after a successful write. Done before it, a failure would
    // leave the shot with no page at all.
    EXPECT_TRUE(fs::exists(*first)) << "the old page stays when the new one can't be written";
}

}  // namespace
