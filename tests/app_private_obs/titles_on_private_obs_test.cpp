// The Text and Slides tabs driven by `korvane-dev text` on Korvane's private OBS (Debian's OBS 29
// under Xvfb): a title's words applied reach its OBS input, a slideshow's pass is summed as the
// player times it, and a text file used from the Library lands in the Text tab; screenshots of the
// Text, Style and Slides tabs in the real window.
#include "support/build_paths.h"
#include "app_on_private_obs.h"
#include "graphics/png_file.h"
#include "support/program_run.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <regex>

using namespace test_support;
using namespace std::chrono_literals;

namespace {

// Writes a 64 × 36 picture of one flat colour; red is what tells one picture from another. It
// returns void because gtest's ASSERT macros only compile in a function that does.
void write_picture(const std::filesystem::path& file, std::uint8_t red) {
    // 64 × 36 pixels at 4 bytes each make 9216 bytes. Filling them with 255 sets the alpha, which
    // the loop below leaves alone, so the picture is opaque.
    std::vector<std::uint8_t> rgba(64 * 36 * 4, 255);
    for (std::size_t i = 0; i < rgba.size(); i += 4) rgba[i] = red, rgba[i + 1] = 40, rgba[i + 2] = 90;
    ASSERT_TRUE(png_file::write_rgba(file, 64, 36, rgba));
}

// A 1920 × 1080 show with a title, a slideshow of one slide and a lower third.
std::filesystem::path write_show(const std::filesystem::path& folder) {
    // The slideshow uses this path twice, as its source_ref and as its only slide. The file isn't
    // made here: the caller writes a.png into the same folder before the run.
    const auto first = (folder / "a.png").string();
    nlohmann::json shots = nlohmann::json::array({
        {{"name", "Title 1"}, {"source_type", "Title"}, {"source_ref", "Old words"}, {"placement", "Fullscreen"}},
        {{"name", "Slides"}, {"source_type", "SlideShow"}, {"source_ref", first}, {"placement", "Fullscreen"},
         {"slideshow", {{"name", ""}, {"slides", {{{"path", first}, {"secs", 5}}}}}}},
        {{"name", "Name band"}, {"source_type", "LowerThird"}, {"source_ref", ""}, {"placement", "LowerThird"},
         {"lower_third_text", "Ada Lovelace"}, {"banner", {{"bg", "Color"}, {"color", {88, 70, 140}}, {"opacity", 1.0}, {"corners", 0.2}}}},
    });
    // Adds the two fields that all three shots share.
    for (auto& shot : shots) shot.update({{"volume", 1.0}, {"looping", false}});
    // Landscape is the active view, 1920 × 1080 at 30 fps; the first test looks for that size in
    // the Text tab's info line. Portrait is null.
    nlohmann::json show = {
        {"name", "Titles"},
        {"content", {{"version", 1}, {"layers", {{{"name", "Layer 1"}, {"shots", shots}}, {{"name", "Audio"}, {"shots", nlohmann::json::array()}}}},
                     {"destinations", nlohmann::json::array()}}},
        {"views",
         {{"active", "landscape"},
          {"landscape", {{"base_width", 1920}, {"base_height", 1080}, {"output_width", 1920}, {"output_height", 1080},
                         {"fps_numerator", 30}, {"fps_denominator", 1}}},
          {"portrait", nullptr}}},
    };
    const auto file = folder / "Titles.json";
    write_file(file, show.dump(1));
    return file;
}

// Runs `korvane-dev text` once with a JSON script of steps against the show, connected to OBS.
// Whatever is in `more`, such as --png and its path, goes after the fixed arguments. Mesa draws in
// software, so the run needs no graphics card.
ProgramRun run_text(const std::filesystem::path& script, const std::filesystem::path& show,
                    std::vector<std::string> more = {}) {
    std::vector<std::string> argv{built_program("korvane-dev"), "text", script.string(), "--show", show.string(),
                                  "--connect"};
    argv.insert(argv.end(), more.begin(), more.end());
    return run_program(argv, {{"LIBGL_ALWAYS_SOFTWARE", "1"}}, 240s);
}

}  // namespace

// One run does all the steps, and each check below reads that run's output. The order matters: the
// title's words are applied before the slides are edited, and the text file is used last, with no
// apply after it.
TEST(TitlesWithPrivateObs, WordsAppliedReachTheTitlesInputSlidesSumTheirPassAndAFileFillsTheTextTab) {
    private_obs_rig::PrivateObsHome rig;
    TempDir folder;
    // Gives a.png a red of 60, b.png 120 and c.png 180, all within a byte.
    for (std::uint8_t i = 0; i < 3; ++i) write_picture(folder.path() / std::string(1, static_cast<char>('a' + i)).append(".png"), 60 + 60 * i);
    const auto notes = folder.path() / "notes.txt";
    // Mixes a Windows line end with plain ones and ends in a blank line.
    write_file(notes, "Line one of the notes\r\nLine two\n\n");
    const auto show = write_show(folder.path());
    const auto png = [&](const char* name) { return (folder.path() / name).string(); };
    // Each step is an object. The slides are built with explicit json::array calls because
    // nlohmann reads a braced list of string-first pairs as an object: {{"a.png", 5}, {"b.png",
    // 5}} would become keys with values, not a list of slides.
    nlohmann::json script = nlohmann::json::array({
        {{"select", "Title 1"}},
        {{"words", "Hello\nWorld"}},
        {{"wait_ms", 500}},
        {{"apply", true}},
        {{"wait_ms", 1500}},
        {{"select", "Slides"}},
        {{"slides", nlohmann::json::array({nlohmann::json::array({png("a.png"), 5}), nlohmann::json::array({png("b.png"), 5}),
                                           nlohmann::json::array({png("c.png"), 5})})},
         {"loops", true}},
        {{"wait_ms", 1500}},
        {{"select", "Title 1"}},
        {{"use_file", notes.string()}},
        {{"wait_ms", 300}},
    });
    const auto script_file = folder.path() / "script.json";
    write_file(script_file, script.dump());

    const auto run = run_text(script_file, show);
    ASSERT_EQ(run.exit_code, 0) << run.err << run.out;
    EXPECT_NE(run.out.find("info: 2 line(s) · 64pt on 1920×1080\n"), std::string::npos) << run.out;
    // 3 slides × 5 s = 15 s. The show file has a single 5 s slide, so this sum appears only if the
    // script's list took its place.
    EXPECT_NE(run.out.find("slides: 3 slides, 15s a pass, looping\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("status: The words of \"notes\" are in the Text tab. Apply puts them on the shot."),
              std::string::npos)
        << run.out;
    EXPECT_EQ(run.out.find("not available"), std::string::npos) << run.out;

    // What OBS's inputs hold at the end: the title's words, the slideshow's first picture.
    std::smatch title;
    // The dot doesn't match a line end, so the greedy group runs to the last brace on the input's
    // own line and takes in nested objects whole. The match points into run.out, which must
    // outlive it.
    ASSERT_TRUE(std::regex_search(run.out, title, std::regex(R"(input: [^\n]*Title 1 text_ft2_source_v2 (\{.*\}))"))) << run.out;
    // The notes were put in the tab but never applied, so the input must still hold the words
    // applied earlier. If the key is missing, value() gives "" and the check fails without
    // throwing.
    EXPECT_EQ(nlohmann::json::parse(title[1].str()).value("text", ""), "Hello\nWorld") << run.out;
    std::smatch slides;
    ASSERT_TRUE(std::regex_search(run.out, slides, std::regex(R"(input: [^\n]*Slides image_source (\{.*\}))"))) << run.out;
    EXPECT_EQ(nlohmann::json::parse(slides[1].str()).value("file", ""), png("a.png")) << run.out;
    // The title's new words went out in a request that changes its input.
    EXPECT_NE(run.out.find(R"("text":"Hello\nWorld")"), std::string::npos) << run.out;
}

// Runs the program once for each of three tabs on the same show file and takes a screenshot each
// time. The lower third's run also checks the band picture that its new look produced.
TEST(TitlesWithPrivateObs, TheLowerThirdsBandIsAPictureOfItsLookAndTheTabsDrawInTheWindow) {
    private_obs_rig::PrivateObsHome rig;
    TempDir folder;
    write_picture(folder.path() / "a.png", 60);
    const auto show = write_show(folder.path());
    // `name` is the shot the steps select and also picks out the run with the extra checks. `png`
    // names the screenshot and, with .json added, the script: text_tab.png.json goes with
    // text_tab.png.
    struct Shot {
        const char* name;
        nlohmann::json steps;
        const char* png;
    } shots[] = {
        {"Title 1", nlohmann::json::array({{{"select", "Title 1"}}, {{"words", "Hello\nWorld"}}, {{"wait_ms", 300}}}),
         "text_tab.png"},
        {"Name band",
         nlohmann::json::array({{{"press", "Build"}}, {{"select", "Name band"}}, {{"wait_ms", 200}}, {{"words", "Grace Hopper"}},
                                {{"style", {{"look", {{"corners", 0.5}}}}}}, {{"apply", true}}, {{"wait_ms", 1500}}}),
         "style_tab.png"},
        {"Slides", nlohmann::json::array({{{"select", "Slides"}}, {{"wait_ms", 500}}}), "slides_tab.png"},
    };
    for (const auto& shot : shots) {
        const auto script_file = folder.path() / (std::string(shot.png) + ".json");
        write_file(script_file, shot.steps.dump());
        const auto picture = folder.path() / shot.png;
        const auto run = run_text(script_file, show, {"--png", picture.string()});
        ASSERT_EQ(run.exit_code, 0) << shot.name << "\n" << run.err << run.out;
        // Only a rough sign that the window drew something, as a nearly empty picture compresses
        // to very little. A missing file makes file_size throw, which fails the test too.
        EXPECT_GT(std::filesystem::file_size(picture), 10000u) << shot.name;
        // Kept for a look by hand when KORVANE_KEEP_PNG names a folder.
        if (const char* keep = std::getenv("KORVANE_KEEP_PNG"))
            std::filesystem::copy_file(picture, std::filesystem::path(keep) / shot.png,
                                       std::filesystem::copy_options::overwrite_existing);
        // The checks for every tab stand above this line; below it only the lower third's run goes
        // on. Its steps change the words and take the corners from the show's 0.2 to 0.5, then
        // apply both at once.
        if (std::string(shot.name) != "Name band") continue;
        EXPECT_NE(run.out.find("status: The lower third has its new look."), std::string::npos) << run.out;
        // The band input shows the rendered band: a picture of the band's size from the look.
        std::smatch band;
        // Finds the first image_source input with "-bg" in the text before its kind, and captures
        // its settings as JSON.
        ASSERT_TRUE(std::regex_search(run.out, band, std::regex(R"(input: [^\n]*-bg[^\n]* image_source (\{.*\}))"))) << run.out;
        const auto file = nlohmann::json::parse(band[1].str()).value("file", "");
        EXPECT_NE(file.find("generated_banners/band_"), std::string::npos) << run.out;
        // Looks on disk after the program has ended: the band's file has to outlast the run that
        // made it.
        ASSERT_TRUE(std::filesystem::exists(file)) << file;
    }
}
