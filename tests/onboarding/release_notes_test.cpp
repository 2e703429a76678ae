// Release notes shaped for the Check for Updates window: title, bullets and body.
#include "self_update/release_notes.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

TEST(ReleaseNotes, TitleBulletsAndBodyComeFromTheParagraphs) {
    struct Case {
        const char* notes;
        // Set only when a "Korvane <version>" line stands alone as the first paragraph and more
        // follows; text after the dash wins, otherwise the whole line is the title.
        std::optional<std::string> title;
        // Filled only from a paragraph whose lines are all bullets: in "- a\nnot a bullet" one
        // plain line keeps the paragraph in the body.
        std::vector<std::string> bullets;
        std::string body;
    };
    const std::vector<Case> cases = {
        {"Korvane 1.1.18 — Faster start\r\n\r\n- One\n• Two\n\nMore text.\nSecond line.\n", "Faster start",
         {"One", "Two"}, "More text.\nSecond line."},
        {"Korvane 1.1.18\n\nBody", "Korvane 1.1.18", {}, "Body"},
        {"Korvane 1.1.18 - Hyphen title\n\nBody", "Hyphen title", {}, "Body"},
        {"Fixes\n- One", std::nullopt, {}, "Fixes\n- One"},
        {"Korvane 1.1.18 — one line only", std::nullopt, {}, "Korvane 1.1.18 — one line only"},
        {"  \n ", std::nullopt, {}, ""},
        {"First\n\n\n\n  \nSecond", std::nullopt, {}, "First\n\nSecond"},
        {"- a\n-  b  \n\nend", std::nullopt, {"a", "b"}, "end"},
        {"- a\nnot a bullet\n\nend", std::nullopt, {}, "- a\nnot a bullet\n\nend"},
        {"Korvane\n\nBody", std::nullopt, {}, "Korvane\n\nBody"},
    };
    for (const auto& c : cases) {
        // Prints the notes with a failure, since the comparison below doesn't name its case.
        SCOPED_TRACE(c.notes);
        EXPECT_EQ(update::release_notes_text(c.notes), (update::ReleaseNotes{c.title, c.bullets, c.body}));
    }
}
