// korvane-dev's answers to what a developer mistypes, from the real program: each command line
// ends with its exit code (1 for a bad value or file, 2 for arguments not understood) and a
// message that says what was wrong; none of them writes a crash report. The small pure commands
// are checked here with good input too.
#include "support/build_paths.h"
#include "support/program_run.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace test_support;
namespace fs = std::filesystem;

namespace {

// One command line with what it must produce. The out and err texts are looked for as parts of the
// output, not compared whole, and may contain "@" too. The name becomes part of the GoogleTest
// name, so it must be unique and made of letters, digits or underscores.
struct Case {
    std::string name;
    std::vector<std::string> args;  // "@" stands for the test's folder of input files
    int exit_code;
    std::string out;  // in standard output ("" for nothing asked)
    std::string err;  // in standard error ("" for empty)
};

// GoogleTest prints a parameter through this operator. Without it a failing case would be shown as
// the raw bytes of the struct.
std::ostream& operator<<(std::ostream& os, const Case& c) { return os << c.name; }

// A scenario of two rows whose last step is `step`.
std::string scenario_ending(const std::string& step, const std::string& extra = "") {
    // The first step is always a good one, so the step under test is the second and messages count
    // it as "step 2". The extra text is spliced in before "steps" and therefore has to end with
    // its own comma, as in "rundowns": [...], while the default empty text adds nothing.
    return R"({"rows": [{"name": "Camera", "shots": ["Wide", "Close"]}, {"name": "Titles", "shots": ["Name"]}],)" +
           extra + R"( "steps": [{"stage": [0, 1]}, )" + step + "]}";
}

// Has to stand above the table, which uses it: objects at namespace scope in one source file are
// initialized from top to bottom.
const fs::path show_file = fs::path(test_data_dir()) / "show_document/fixtures/whole_show.json";

// Each entry runs as a test of its own, so their order is free. A command with two texts to check
// needs two entries, as the picture of 1000×777 has. Where out is empty, standard output goes
// unchecked, so the tiny canvas case asks only for exit code 0 and an empty standard error.
// Entries with "refused:" expect text on both outputs. An unreadable update manifest is an answer,
// "no-answer" with exit code 0, while a missing notes file ends with 1.
const std::vector<Case> cases = {
    {"HelpOnStandardOutput", {"--help"}, 0, "usage: korvane-dev COMMAND", ""},
    {"NoCommand", {}, 2, "", "usage: korvane-dev COMMAND"},
    {"UnknownCommand", {"no-such-command"}, 2, "", "korvane-dev: unknown command 'no-such-command'"},
    {"GuestLayoutWithoutLayouts", {"guest-layout"}, 2, "", "usage: korvane-dev guest-layout [--top]"},
    {"ShowModelWithoutFile", {"show-model"}, 2, "", "usage: korvane-dev show-model FILE"},
    {"ScenarioWithoutFile", {"scenario"}, 2, "", "usage: korvane-dev scenario FILE"},
    {"ObsShowWindowWithArguments", {"obs", "show-window", "now"}, 2, "", "usage: korvane-dev obs show-window"},
    {"ObsFixScenesUnknownSide", {"obs", "fix-scenes", "--program", "C"}, 2, "",
     "usage: korvane-dev obs fix-scenes [--program A|B]"},
    {"ObsBrowserUrlWithoutAddress", {"obs", "browser-url", "Guest"}, 2, "", "usage: korvane-dev obs browser-url INPUT URL"},
    {"ObsBrowserUrlNotAWebPage", {"obs", "browser-url", "Guest", "file:///etc/passwd"}, 1, "",
     "\"Guest\": web address \"file:///etc/passwd\" not loaded: only http and https pages are shown"},
    {"ShowModelMissingFile", {"show-model", "@/show.json"}, 1, "",
     "cannot read @/show.json: No such file or directory"},
    {"ShowModelFolder", {"show-model", "@"}, 1, "", "cannot read @: Is a directory"},
    {"ShowModelBrokenJson", {"show-model", "@/broken.json"}, 1, "", "@/broken.json: "},
    {"ScenarioMissingFile", {"scenario", "@/none.json"}, 1, "", "cannot read @/none.json: No such file or directory"},
    {"ScenarioBrokenJson", {"scenario", "@/broken.json"}, 1, "", "@/broken.json: "},
    {"JsonReadMissingFile", {"json", "read", "Crop", "@/crop.json"}, 1, "",
     "cannot read @/crop.json: No such file or directory"},
    {"ScenarioRowAsText", {"scenario", "@/unstage_text.json"}, 1, "refused:",
     "@/unstage_text.json: step 2: a row is a number, not \"1\""},
    {"ScenarioRowBeyondTheShow", {"scenario", "@/unstage_far.json"}, 1, "", "step 2: no row 7"},
    {"ScenarioMillisecondsAsText", {"scenario", "@/advance_text.json"}, 1, "",
     "step 2: \"advance_ms\" is a number of milliseconds, not \"450\""},
    {"ScenarioSecondsAsText", {"scenario", "@/fade_text.json"}, 1, "", "step 2: type must be number, but is string"},
    {"ScenarioPriorityAsText", {"scenario", "@/priority_text.json"}, 1, "", "\"rows\": type must be number"},
    {"ScenarioUnknownCue", {"scenario", "@/unknown_cue.json"}, 1, "refused:",
     "step 2: no cue \"Outro\" in the rundown in view"},
    {"ScenarioPlacementAsNumber", {"scenario", "@/placement_number.json"}, 1, "", "row 0: \"placement\": "},
    {"ScenarioRunToNoCue", {"scenario", "@/run_to_nothing.json"}, 1, "", "a run goes to no cue \"Outro\" of its rundown"},
    {"ScenarioVolumeBeyondTheShow", {"scenario", "@/volume_far.json"}, 1, "refused:", "step 2: no shot at [0, 5]"},
    {"ScenarioUnknownFilterChange", {"scenario", "@/filter_move.json"}, 1, "refused:",
     "step 2: unknown filter change \"Move\""},
    {"ScenarioLayerFilterWithoutSound", {"scenario", "@/layer_filter_silent.json"}, 1, "refused:",
     "step 2: row 1 has no audio-capable shot active right now"},
    // Caught by the command dispatcher: no parser of its own checks the transition.
    {"ScenarioTransitionAsText", {"scenario", "@/transition_text.json"}, 1, "", "korvane-dev: "},
    {"ShowModelMalformedPosition", {"show-model", show_file.string(), "--program", "0:x"}, 1, "",
     "show-model: --program takes a shot as ROW:INDEX, such as 0:1, not '0:x'"},
    {"ShowModelPositionWithoutColon", {"show-model", show_file.string(), "--edit", "3", "text"}, 1, "",
     "not '3'"},
    {"ShowModelPositionBeyondTheShow", {"show-model", show_file.string(), "--preview", "40:0"}, 1, "",
     "show-model: the show has no shot at 40:0"},
    {"PtzWithoutDevice", {"ptz"}, 2, "", "usage: korvane-dev ptz DEVICE CMD..."},
    {"PtzNoCamera", {"ptz", "webcam", "watch"}, 1, "", "ptz: \"webcam\" names no USB camera here"},
    {"PtzUnknownStep", {"ptz", "0x14200000046d085e", "spin"}, 2, "", "usage: korvane-dev ptz DEVICE CMD..."},
    {"PtzAimWithoutTilt", {"ptz", "0x14200000046d085e", "aim", "3"}, 2, "", "usage: korvane-dev ptz"},
    {"PtzAimAsText", {"ptz", "0x14200000046d085e", "aim", "left", "0"}, 1, "",
     "ptz: aim takes two numbers of degrees, not \"left 0\""},
    {"PtzFocusBeyond16Bits", {"ptz", "0x14200000046d085e", "lens", "70000"}, 1, "",
     "ptz: lens takes a focus of 0 to 65535 or \"auto\", not \"70000\""},
    {"AppRestartWithoutSeconds", {"app", "--restart-obs-after"}, 2, "", "app: --restart-obs-after needs seconds"},
    {"AppRestartAsText", {"app", "--restart-obs-after", "soon"}, 1, "",
     "app: --restart-obs-after takes whole seconds, not 'soon'"},
    {"AppRestartNegative", {"app", "--restart-obs-after", "-5"}, 1, "",
     "app: --restart-obs-after takes whole seconds, not '-5'"},
    {"AppSetWithoutText", {"app", "--do", "set=Name"}, 2, "", "app: unknown action 'set=Name'"},
    {"AppPressWithoutLabel", {"app", "--do", "press"}, 2, "", "app: unknown action 'press'"},
    {"AppPictureWithoutFile", {"app", "--do", "png"}, 2, "", "app: unknown action 'png'"},
    {"AppRightClickWithoutLabel", {"app", "--do", "rclick"}, 2, "", "app: unknown action 'rclick'"},
    {"AppSelfTestWithArgument", {"app", "--do", "selftest=now"}, 2, "", "app: unknown action 'selftest=now'"},
    {"CalendarNoMonth", {"show-format", "calendar", "2026-13"}, 1, "",
     "show-format: '2026-13' is not a month (YYYY-MM)"},
    {"CalendarBadToday", {"show-format", "calendar", "2026-05", "--shows", "@", "--today", "2026-02-30"}, 1, "",
     "show-format: '2026-02-30' is not a date (YYYY-MM-DD)"},
    {"DayNoDate", {"show-format", "day", "2026-05"}, 1, "", "show-format: '2026-05' is not a date (YYYY-MM-DD)"},
    {"ShowsListBadFilter", {"shows", "list", "--shows", "@", "--filter", "weekly"}, 1, "",
     "shows: --filter is one-time, scheduled or all, not 'weekly'"},
    {"ShowsListBadSort", {"shows", "list", "--shows", "@", "--sort", "colour"}, 1, "",
     "shows: --sort is name, schedule or saved, not 'colour'"},
    {"RowsBadMicrophoneList", {"rows", "show.json", "--mics", "no-name"}, 1, "",
     "rows: --mics takes ID=NAME entries separated by commas"},
    {"RowsBadStagedPair", {"rows", "show.json", "--preview", "0-1"}, 1, "",
     "rows: --preview takes ROW:SHOT entries separated by commas"},
    {"CompanionWaitWithoutEvent", {"companion", "wait"}, 2, "", "usage: korvane-dev companion wait EVENT [SECONDS]"},
    {"CompanionWaitSecondsAsText", {"companion", "wait", "input_probe_result", "soon"}, 1, "",
     "companion: SECONDS must be a whole number from 1 to 3600"},
    {"ObsListsUnknownKind", {"obs", "lists", "printers"}, 1, "", "korvane-dev obs lists: unknown kind 'printers'"},
    {"ObsListsWithoutKind", {"obs", "lists", "--no-plugin"}, 2, "", "usage: korvane-dev obs lists"},
    {"ObsAuditWithoutName", {"obs", "audit", "@/nameless.json"}, 1, "",
     "@/nameless.json: the expectation needs a \"name\" (the OBS input)"},
    {"ObsAuditMonitoringOutOfRange", {"obs", "audit", "@/monitoring.json"}, 1, "", "\"monitoring\" must be 0, 1 or 2"},
    {"ObsPollSecondsAsText", {"obs", "poll", "--seconds", "five"}, 2, "", "usage: korvane-dev obs poll [--seconds N]"},
    {"ObsStillOutWithSeveralSources", {"obs", "still", "A", "B", "--out", "x.png"}, 2, "",
     "korvane-dev obs still: --out takes one source"},
    {"VideoChoicesOfACanvas", {"video", "choices", "1280x720"}, 0, "1280×720\n1024×576\n852×480\n730×410\n640×360\n"
                                                                   "568×320\n512×288\n464×262\n426×240\n", ""},
    {"VideoChoicesOfATinyCanvas", {"video", "choices", "1x1"}, 0, "", ""},
    {"VideoFpsOfAStandardRate", {"video", "fps", "30000/1001"}, 0, "29.97\n", ""},
    {"VideoFpsWithoutDenominator", {"video", "fps", "30/0"}, 0, "—\n", ""},
    {"VideoChoicesOfNoSize", {"video", "choices", "big"}, 1, "", "video: 'big' is not a size like 1920x1080"},
    {"VideoFpsOfNoRate", {"video", "fps", "30/"}, 1, "", "video: '30/' is not a frame rate like 30000/1001"},
    {"VideoWithoutVerb", {"video"}, 2, "", "usage: korvane-dev video choices WxH | video fps N/D"},
    {"UpdateNotesShaped", {"update", "notes", "@/notes.txt"}, 0,
     "title: Faster start\nbullet: One\nbullet: Two\nbody: More text.\n", ""},
    {"UpdateNotesMissingFile", {"update", "notes", "@/missing.txt"}, 1, "", "update: "},
    {"UpdateCheckOfANewerManifest", {"update", "check", "--manifest", "file://@/newer.json"}, 0,
     "available 1.1.18 sha256=none\n", ""},
    {"UpdateCheckOfAnUnreadableManifest", {"update", "check", "--manifest", "file://@/broken.json"}, 0,
     "no-answer\n", ""},
    {"UpdateWithoutVerb", {"update"}, 2, "", "usage: korvane-dev update check [--manifest URL] | update notes FILE"},
    {"DiagWithoutVerb", {"diag"}, 2, "", "usage: korvane-dev diag summary"},
    {"DiagOfAMissingObsConfig", {"diag", "summary", "--obs-config", "@/nowhere"}, 1, "", "diag: @/nowhere is not a folder"},
    {"SheetWithoutVerb", {"sheet"}, 2, "", "usage: korvane-dev sheet render INPUT.json OUT.pdf | layout INPUT.json"},
    {"SheetRenderWithoutOutput", {"sheet", "render", "@/sheet.json"}, 2, "", "usage: korvane-dev sheet"},
    {"SheetOfAMissingFile", {"sheet", "layout", "@/none.json"}, 1, "", "sheet: cannot read @/none.json: No such file or directory"},
    {"SheetOfBrokenJson", {"sheet", "layout", "@/broken.json"}, 1, "", "sheet: @/broken.json is no sheet input: "},
    {"SheetWithAPictureThatIsNone", {"sheet", "layout", "@/not_a_picture.json"}, 1, "", "sheet: @/notes.txt is no picture"},
    {"SheetIntoAMissingFolder", {"sheet", "render", "@/sheet.json", "@/gone/s.pdf"}, 1, "",
     "sheet: The rundown sheet could not be saved: No such file or directory"},
    {"StructureOfAMissingShow", {"ui", "structure", "@/none.json"}, 1, "", "ui: cannot read @/none.json"},
    {"StructureOfAnUnknownTab", {"ui", "structure", "@/sheet.json", "--tab", "devices"}, 2, "", "usage: korvane-dev ui"},
    {"NewGroupWithoutALayoutNumber", {"ui", "new-group", "@/sheet.json", "--layout", "two"}, 2, "", "usage: korvane-dev ui"},
    {"AspectOfAPictureInAFrame", {"aspect", "1000", "777", "1920", "1080"}, 0,
     "1000×777, 1.29:1 in a 1920×1080 (16:9) frame. This picture is taller than the frame.", ""},
    {"AspectBarsOfAPictureInAFrame", {"aspect", "1000", "777", "1920", "1080"}, 0, "non-standard · bars at the sides", ""},
    {"AspectOfANonStandardPicture", {"aspect", "4096", "2160"}, 0, "non-standard\n4096×2160", ""},
    {"AspectOfASideOfNothing", {"aspect", "0", "1080"}, 1, "", "aspect: a picture side of 0 has no shape"},
    {"AspectInAFrameOfNothing", {"aspect", "1920", "1080", "0", "1080"}, 1, "", "aspect: the frame's sides must be above 0"},
    {"AspectOfAWord", {"aspect", "wide", "1080"}, 2, "", "korvane-dev aspect: a number was expected"},
    {"ColumnsOfAShowWindow", {"columns", "--width", "1500", "--mode", "show", "--channels", "0"}, 0, "strip 520 centre 956", ""},
    {"ColumnsTooNarrowForTheCentre", {"columns", "--width", "700"}, 0, "centre 156 hidden", ""},
    {"ColumnsOfAnUnknownMode", {"columns", "--width", "700", "--mode", "live"}, 2, "", "usage: korvane-dev columns"},
    {"HardwareWithoutAShow", {"ui", "hardware"}, 2, "", "usage: korvane-dev ui"},
    {"HardwareWithCamerasThatAreNoList", {"ui", "hardware", "--show", "@/sheet.json", "--cameras", "{}"}, 1, "",
     "ui hardware: --cameras wants a JSON list of {\"name\", \"id\"}"},
};

// GoogleTest builds a new fixture for each case, so every command line starts with freshly written
// inputs and an empty log folder, whatever the case before it did.
class DevToolBadInput : public testing::TestWithParam<Case> {
protected:
    // The folder that "@" becomes in arguments and in expected texts.
    TempDir inputs;
    // Kept apart from the inputs so that the search for crash reports sees only what the program
    // itself logged.
    TempDir logs;
    // Held as a member so that it is in place before the program starts and lasts until the checks
    // are done.
    IsolatedHome home;

    // Writes all the inputs for every case, so a table entry only has to name a file. Names the
    // table uses as missing, such as show.json, none.json, crop.json, missing.txt, nowhere and
    // gone, must not be created here.
    void SetUp() override {
        // Ends in the middle of an array, so no JSON parser can accept it. The show, scenario,
        // sheet and update commands all read it.
        write_file(inputs / "broken.json", "{\"rows\": [");
        // A good sheet input, which lets the case with a missing output folder get past reading
        // and fail at saving. Other cases use it as a file that exists while their arguments are
        // wrong.
        write_file(inputs / "sheet.json", R"({"show_title": "Demo", "rundown_name": "Rundown", "cues": [{"title": "One"}]})");
        // The picture is named without a folder, and the expected message says "@/notes.txt", so
        // the name is taken relative to the sheet's own folder. That file exists but holds text.
        write_file(inputs / "not_a_picture.json", R"({"cues": [{"picture": "notes.txt"}]})");
        // Covers both bullet signs and a title with a prefix. The expected output keeps "Faster
        // start" from the first line, turns "- One" and "• Two" into bullets, and gives the last
        // paragraph as body.
        write_file(inputs / "notes.txt", "Korvane 1.1.18 — Faster start\n\n- One\n• Two\n\nMore text.\n");
        // Carries no checksum, which the check reports as "sha256=none".
        write_file(inputs / "newer.json", R"({"version": "1.1.18", "url": "https://example.invalid/k.tar.gz"})");
        write_file(inputs / "nameless.json", R"({"looping": true})");
        // 3 is the first value above the allowed 0, 1 and 2. The name is given so that the refusal
        // for a missing name does not come first.
        write_file(inputs / "monitoring.json", R"({"name": "Clip", "monitoring": 3})");
        // Row 1 does exist, so the text form of the number is the only thing wrong.
        write_file(inputs / "unstage_text.json", scenario_ending(R"({"unstage": "1"})"));
        // The scenario has rows 0 and 1 only, so 7 is a proper number that points at no row.
        write_file(inputs / "unstage_far.json", scenario_ending(R"({"unstage": 7})"));
        // Row 0 exists with shots 0 and 1, so it is the shot index 5 that is refused.
        write_file(inputs / "volume_far.json", scenario_ending(R"({"volume": [0, 5, 1.0]})"));
        write_file(inputs / "filter_move.json", scenario_ending(R"({"global_filter": {"Move": {"name": "Limiter"}}})"));
        // Row 1 exists, but the first step stages only row 0, so row 1 has no active shot whose
        // sound the filter could go on.
        write_file(inputs / "layer_filter_silent.json",
                   scenario_ending(R"({"layer_filter": [1, {"Remove": {"name": "Limiter"}}]})"));
        write_file(inputs / "advance_text.json", scenario_ending(R"({"advance_ms": "450"})"));
        // The expected message here is the JSON library's own wording, unlike the one for
        // "advance_ms", so a library that words it differently would fail this case.
        write_file(inputs / "fade_text.json", scenario_ending(R"({"fade_hold": {"shot": [0, 0], "seconds": "2"}})"));
        // The rundown is there and has a cue, so the refusal is about the name "Outro" and not
        // about a show without cues.
        write_file(inputs / "unknown_cue.json",
                   scenario_ending(R"({"open_cue": "Outro"})", R"( "rundowns": [{"cues": [{"name": "Intro"}]}],)"));
        // Written out in full because the fault lies in a row, which scenario_ending does not let
        // a caller change. With no steps at all, the message must come from reading the rows.
        write_file(inputs / "placement_number.json",
                   R"({"rows": [{"name": "Camera", "shots": [{"name": "Wide", "placement": 3}]}], "steps": []})");
        // The run names a cue that its rundown lacks. The last step is harmless and the expected
        // message has no step number, as the scenario is refused before its steps.
        write_file(inputs / "run_to_nothing.json",
                   scenario_ending(R"({"frame": true})",
                                   R"( "rundowns": [{"cues": [{"name": "Intro", "runs": [{"shot": [0, 0], "to": "Outro"}]}]}],)"));
        write_file(inputs / "priority_text.json",
                   R"({"rows": [{"name": "Camera", "priority": "2", "shots": ["Wide"]}], "steps": []})");
        // The duration is text where a number belongs. Its table entry asks only for the tool's
        // name at the start of the message, not for a step or a field.
        write_file(inputs / "transition_text.json",
                   scenario_ending(R"({"take": true})", R"( "transition": {"name": "Fade", "duration_ms": "300"},)"));
    }

    // The case's text with "@" standing for the input folder.
    std::string filled(std::string text) const {
        // The search goes on behind the inserted path, not inside it, so a folder whose own name
        // contains "@" cannot make the loop endless. With the folder /tmp/x, "@/a" becomes
        // "/tmp/x/a" and the next search starts at position 6.
        for (auto at = text.find('@'); at != std::string::npos; at = text.find('@', at + inputs.path().string().size()))
            text.replace(at, 1, inputs.path().string());
        return text;
    }
};

TEST_P(DevToolBadInput, EndsWithAMessageAndItsExitCodeAndNoCrashReport) {
    const Case& c = GetParam();
    std::vector<std::string> argv = {built_program("korvane-dev")};
    for (const auto& arg : c.args) argv.push_back(filled(arg));
    // The variable sends the program's logs to this case's own folder, where the last loop looks
    // for crash reports.
    auto run = run_program(argv, {{"KORVANE_LOG_DIR", logs.path().string()}});

    // EXPECT rather than ASSERT, so a wrong exit code still lets the message and crash checks run
    // and report.
    EXPECT_EQ(run.exit_code, c.exit_code) << "out:\n" << run.out << "err:\n" << run.err;
    // The expected text is filled in the same way as the arguments, because the messages name the
    // path the program was given.
    if (!c.out.empty()) EXPECT_NE(run.out.find(filled(c.out)), std::string::npos) << run.out;
    // The two outputs are treated differently: an empty out skips its check, but an empty err
    // demands that nothing was written there, so a successful command must not print warnings.
    if (c.err.empty())
        EXPECT_EQ(run.err, "");
    else
        EXPECT_NE(run.err.find(filled(c.err)), std::string::npos) << run.err;
    // Other files are allowed, since ordinary logs may land here too. An empty folder passes.
    for (const auto& entry : fs::directory_iterator(logs.path()))
        EXPECT_FALSE(entry.path().filename().string().starts_with("crash-")) << entry.path();
}

// The last argument names each test after its case instead of its index, so a failure can be found
// in the table and run alone by name, and adding an entry does not rename the others.
INSTANTIATE_TEST_SUITE_P(CommandLines, DevToolBadInput, testing::ValuesIn(cases),
                         [](const auto& info) { return info.param.name; });

}  // namespace
