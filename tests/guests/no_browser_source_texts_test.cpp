// What Korvane says of an OBS without a browser source names only what is true on Linux and
// controls the operator has: Debian's obs-studio package, and Open only once the room exists.
#include "app/guests/no_browser_source_note.h"
#include "vdo_ninja/render_probe.h"

#include <gtest/gtest.h>

#include <string>

TEST(NoBrowserSourceTexts, NameDebiansPackageAndNoControlThatIsNotThere) {
    struct Case {
        std::string text;
        bool names_open;
    };
    const Case cases[] = {
        {obs::no_browser_source_verdict, false},
        {app::no_browser_source_note_hover(false), false},
        {app::no_browser_source_note_hover(true), true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.text.find("Install OBS"), std::string::npos) << c.text;
        EXPECT_EQ(c.text.find("obsproject.com"), std::string::npos) << c.text;
        EXPECT_NE(c.text.find("Debian's obs-studio package"), std::string::npos) << c.text;
        EXPECT_EQ(c.text.find("(Open)") != std::string::npos, c.names_open) << c.text;
    }
}
