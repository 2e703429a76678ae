// The status line, text fitting, labels and the OBS version notice.
#include "app/main_windows/top_panel.h"
#include "app/status_line.h"
#include "app/ui/labels.h"
#include "app/ui/text_fit.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

using namespace app;
using namespace std::chrono_literals;

// Covers three things a push does: it trims the history, masks the home folder in the stored
// entry, and writes the text to two log files. The fourth argument of push_status is the privacy
// setting.
TEST(StatusLine, KeepsThirtyEntriesAndMasksOnlyWhatIsShown) {
    test_support::TempDir logs;
    // Set before the first push, so that both log files land in the temporary folder where they
    // are read back.
    test_support::ScopedEnv env("KORVANE_LOG_DIR", logs.path().string());
    StatusLine line;
    Clock::time_point t0{};
    const std::string home = home_dir_text().value_or("/nonexistent-home");
    // 31 pushes into a history of 30 drop the oldest, "status 0", and leave "status 1" in front.
    for (int i = 0; i < 31; ++i) push_status(line, "status " + std::to_string(i), false, true, t0);
    ASSERT_EQ(line.history.size(), 30u);
    EXPECT_EQ(line.history.front().text, "status 1");

    push_status(line, "Saved " + home + "/Movies/x.json", false, true, t0);
    EXPECT_EQ(line.history.back().text, "Saved ~/Movies/x.json");
    // The path is masked or kept when the entry is pushed, so this flag has to be set before the
    // push it is meant for.
    line.reveal_paths = true;
    push_status(line, "Saved " + home + "/Movies/x.json", false, true, t0);
    EXPECT_EQ(line.history.back().text, "Saved " + home + "/Movies/x.json");
    line.reveal_paths = false;
    push_status(line, "Saved " + home + "/y", false, false, t0);
    EXPECT_EQ(line.history.back().text, "Saved " + home + "/y") << "privacy setting off";

    std::string log = test_support::read_file(logs / "app.log");
    EXPECT_NE(log.find("Saved " + home + "/Movies/x.json"), std::string::npos) << "the log keeps the full path";
    std::string history = test_support::read_file(logs / "status_history.log");
    EXPECT_NE(history.find("Saved " + home + "/Movies/x.json"), std::string::npos);
}

// Entries are put straight into the history and the time is passed in, so nothing waits. The limit
// is exclusive: a plain entry shows at 29 seconds and is gone at exactly 30.
TEST(StatusLine, PlainEntriesLeaveAfterThirtySecondsErrorsStayUntilDismissed) {
    StatusLine line;
    Clock::time_point t0{};
    line.history.push_back({"plain", t0, false, false});
    EXPECT_NE(shown_status(line, t0 + 29s), nullptr);
    EXPECT_EQ(shown_status(line, t0 + 30s), nullptr);
    line.history.push_back({"error", t0, true, false});
    EXPECT_NE(shown_status(line, t0 + 60s), nullptr);
    // With the error dismissed nothing is shown, as the plain entry before it ran out long ago.
    line.history.back().dismissed = true;
    EXPECT_EQ(shown_status(line, t0 + 60s), nullptr);
}

// join_error_burst looks at the end of the history, so it is called after each error is added, and
// a burst grows one error at a time.
TEST(StatusLine, ErrorsOfOneSecondBecomeOneGroupedLine) {
    Clock::time_point t0{};
    // Adds a mark to grouped entries, so one comparison checks the texts, their order and the
    // grouped flag.
    const auto texts = [](const StatusLine& line) {
        std::vector<std::string> out;
        for (const auto& e : line.history) out.push_back(e.text + (e.grouped ? " [grouped]" : ""));
        return out;
    };
    StatusLine line;
    line.history.push_back({"Saved.", t0, false, false});
    line.history.push_back({"OBS error: a", t0 + 100ms, true, false});
    join_error_burst(line);
    EXPECT_EQ(texts(line), (std::vector<std::string>{"Saved.", "OBS error: a"})) << "one error alone stays as it is";

    line.history.push_back({"OBS error: b", t0 + 600ms, true, false});
    join_error_burst(line);
    // The second is counted from the first error: a came at 100 ms, so c at 1000 ms is 900 ms
    // later and still joins.
    line.history.push_back({"OBS error: c", t0 + 1000ms, true, false});  // still in a's second
    join_error_burst(line);
    EXPECT_EQ(texts(line),
              (std::vector<std::string>{"Saved.", "OBS error: a OBS error: b OBS error: c [grouped]"}));
    EXPECT_TRUE(line.history.back().is_error);
    EXPECT_EQ(line.history.back().at, t0 + 100ms) << "the line's second begins with its first error";

    // Past that second a new error stands on its own; a plain line ends a burst.
    line.history.push_back({"OBS error: d", t0 + 1200ms, true, false});
    // d comes only 200 ms after c but 1100 ms after a. The second doesn't slide along with later
    // errors, so d stays apart.
    join_error_burst(line);
    line.history.push_back({"Took it.", t0 + 1300ms, false, false});
    line.history.push_back({"OBS error: e", t0 + 1400ms, true, false});
    join_error_burst(line);
    // e follows d by 200 ms, well within a second, yet the plain line between them keeps the two
    // apart.
    EXPECT_EQ(texts(line), (std::vector<std::string>{"Saved.", "OBS error: a OBS error: b OBS error: c [grouped]",
                                                     "OBS error: d", "Took it.", "OBS error: e"}));

    // A dismissed error is not taken into a later one.
    line.history.back().dismissed = true;
    // f comes 100 ms after e, so only the dismissal can keep them from joining.
    line.history.push_back({"OBS error: f", t0 + 1500ms, true, false});
    join_error_burst(line);
    EXPECT_EQ(line.history.back().text, "OBS error: f");
    EXPECT_FALSE(line.history.back().grouped);
}

// The home path counts only where the folder name really ends: at a slash, at the end of the text
// or at a full stop that closes it. "operatorB" and "operator.old" are other folders and stay as
// they are.
TEST(StatusLine, MasksTheHomeFolderOnlyAsAWholeFolder) {
    std::optional<std::string> home = "/home/operator";
    struct Case { const char* in; const char* out; } cases[] = {
        {"/home/operator/Movies/x.json", "~/Movies/x.json"},
        {"saved /home/operator.", "saved ~."},
        {"/home/operator", "~"},
        {"/home/operatorB/x", "/home/operatorB/x"},
        {"/home/operator.old/x", "/home/operator.old/x"},
        {"a /home/operator/a and /home/operator/b", "a ~/a and ~/b"},
        {"no folder here", "no folder here"},
    };
    for (auto& c : cases) EXPECT_EQ(mask_home_dir(c.in, home), c.out) << c.in;
    // Without a known home folder the text comes back unchanged.
    EXPECT_EQ(mask_home_dir("/home/operator/x", std::nullopt), "/home/operator/x");
}

// Unlike mask_home_dir, which turns the bare home folder into "~", this gives "~/". The flag
// switches the shortening off altogether.
TEST(TextFit, DisplayPathWorksOnFolders) {
    std::optional<std::string> home = "/home/operator";
    EXPECT_EQ(display_path("/home/operator/Movies/a.mp4", true, home), "~/Movies/a.mp4");
    EXPECT_EQ(display_path("/home/operator", true, home), "~/");
    EXPECT_EQ(display_path("/home/operatorB/x", true, home), "/home/operatorB/x");
    EXPECT_EQ(display_path("/media/disk/a.mp4", true, home), "/media/disk/a.mp4");
    EXPECT_EQ(display_path("/home/operator/a.mp4", false, home), "/home/operator/a.mp4");
}

namespace {
// Every character 10 wide.
float ten_each(std::string_view text) { return 10.0f * static_cast<float>(utf8_chars(text).size()); }
}  // namespace

// At 10 a character the widths read as character counts, and the ellipsis takes one of them: 60
// holds "a lon" and the ellipsis.
TEST(TextFit, ElidesAtTheEndOrInTheMiddle) {
    EXPECT_EQ(elide_to_width("short", 50, ten_each), "short");
    EXPECT_EQ(elide_to_width("a longer name", 60, ten_each), "a lon…");
    // Not even the ellipsis fits in 5, but it is still returned rather than an empty text.
    EXPECT_EQ(elide_to_width("ab", 5, ten_each), "…");
    EXPECT_EQ(elide_to_width("héllo wörld", 50, ten_each), "héll…") << "characters, never bytes";

    // 150 is 15 characters. Here the end kept is cut back to the word break, " 2", and the room
    // this frees goes to the front: 12 + 1 + 2.
    EXPECT_EQ(elide_middle_to_width("Interview with the guest part 2", 150, ten_each), "Interview wi… 2");
    // No space to break at, so the split is 10 characters, the ellipsis and 4 from the end.
    EXPECT_EQ(elide_middle_to_width("Sunday_Service_Recording_Final", 150, ten_each), "Sunday_Ser…inal");
    EXPECT_EQ(elide_middle_to_width("Sunday_Service_Recording_Final", 15, ten_each), "…");
    EXPECT_EQ(elide_middle_to_width("fits", 40, ten_each), "fits");
    EXPECT_EQ(elide_middle_to_width("abcdef", 30, ten_each), "ab…") << "end cut when no middle cut fits";
}

// Small text helpers, each checked by its plain case and by its edges: empty input, blanks,
// missing totals and broken bytes.
TEST(Labels, Tables) {
    EXPECT_EQ(cue_numbers_label({}), "");
    EXPECT_EQ(cue_numbers_label({4}), "Cue 4");
    EXPECT_EQ(cue_numbers_label({3, 7, 12}), "Cues 3, 7, 12");

    // Folder and extension go, each run of underscores and dashes becomes one space, and the blank
    // before the extension is trimmed. A name that is all extension, as ".mov", is kept whole.
    EXPECT_EQ(name_from_file_stem("/media/My_clip--final .mov"), "My clip final");
    EXPECT_EQ(name_from_file_stem("/media/.mov"), ".mov");
    EXPECT_EQ(name_from_file_stem("/media/"), "");

    // A blank label, or one that only repeats the cue's number in whatever case, adds nothing to
    // "Cue 3".
    EXPECT_EQ(cue_label(3, "  "), "Cue 3");
    EXPECT_EQ(cue_label(3, " cue 3 "), "Cue 3");
    EXPECT_EQ(cue_label(3, " Intro "), "Cue 3 · Intro");

    // The fields are checking, total and received. Checking wins over the numbers; 100 of 300
    // gives 33%; without a total there is no percentage, only the amount.
    EXPECT_EQ(obs_download_progress_text({true, 100, 5}), "Checking OBS…");
    EXPECT_EQ(obs_download_progress_text({false, 300, 100}), "Downloading OBS… 33%");
    EXPECT_EQ(obs_download_progress_text({false, std::nullopt, 2'500'000}), "Downloading OBS… 2 MB");

    using Line = std::pair<std::string, bool>;
    EXPECT_EQ(output_status_line({"Main", false, "no encoder", std::nullopt}), Line("▭ Main didn't start (no encoder)", false));
    EXPECT_EQ(output_status_line({"Portrait", true, std::nullopt, std::nullopt}).first, "▯ Portrait sent nothing");
    // The pair is total frames and dropped frames. 9 of 1000 still counts as steady, while 10 of
    // 1000, a full 1%, is reported.
    EXPECT_EQ(output_status_line({"Main", false, std::nullopt, std::pair<std::int64_t, std::int64_t>{1000, 9}}),
              Line("▭ Main steady", true));
    EXPECT_EQ(output_status_line({"Main", false, std::nullopt, std::pair<std::int64_t, std::int64_t>{1000, 10}}).first,
              "▭ Main dropped 10 of 1000 frames");

    // The byte that isn't valid UTF-8 becomes the replacement character. The literals are split
    // because "b" is a hex digit and would otherwise be read as part of the escape.
    EXPECT_EQ(lossy_text("a\xff" "b"), "a\xEF\xBF\xBD" "b");
    EXPECT_EQ(lossy_text("ok é"), "ok é");
    // Both parts are trimmed, then joined by a control character.
    EXPECT_EQ(pair_key(" a ", "b "), "a\x1f" "b");
    // The first occurrence stays in its place and later ones go.
    EXPECT_EQ(dedup_texts({"a", "b", "a", "c", "b"}), (std::vector<std::string>{"a", "b", "c"}));
}

TEST(TopPanel, ObsVersionNoticeTexts) {
    namespace v = private_obs::verdict;
    // A version that is fine gives no notice at all, so callers must check before they read a
    // text.
    EXPECT_FALSE(obs_version_notice(v::Fine{}));
    auto not_found = obs_version_notice(v::NoVersion{"the latest version"});
    EXPECT_EQ(not_found->text, "⚠ OBS Studio not found. Install the latest version — Korvane needs OBS running on this computer.");
    EXPECT_EQ(not_found->style, NoticeStyle::Warning);
    auto cant = obs_version_notice(v::NeedsNewerOs{"32.2", "Debian 11", "32.1.2"});
    EXPECT_EQ(cant->text, "⚠ OBS 32.2 can't run on Debian 11. Install OBS 32.1.2 instead — it's the newest that supports this system.");
    // The version to install is also given as a field of its own, apart from the sentence.
    EXPECT_EQ(cant->get_version, "32.1.2");
    EXPECT_EQ(obs_version_notice(v::TooOld{"28.1", "29.0"})->text, "⚠ OBS 28.1 is too old for Korvane — 29.0 or newer is required.");
    // A version newer than the tested one gets the weak style, not the warning.
    auto newer = obs_version_notice(v::Untested{"30.0", "29.0.2"});
    EXPECT_EQ(newer->style, NoticeStyle::Weak);
    EXPECT_EQ(newer->text, "OBS 30.0 is newer than the version Korvane has been tested against (29.0.2). It should work — tell us if anything misbehaves.");
}
