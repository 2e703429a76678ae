// "📄 From a file…" lists each text file by name, cut after 35 characters with "…" past 36.
#include "app/titles/text_tab_panel.h"

#include <gtest/gtest.h>

namespace {

TEST(TextFileEntries, NamesPast36CharactersAreCutTo35AndAnEllipsis) {
    const std::string n36(36, 'a'), n37(37, 'b');
    const std::pair<std::string, std::string> cases[] = {
        {"lyrics.txt", "lyrics.txt"},
        {n36, n36},
        {n37, std::string(35, 'b') + "…"},
        {"ééééééééééééééééééééééééééééééééééééé.txt", "ééééééééééééééééééééééééééééééééééé…"},  // characters, not bytes
        {"", ""},
    };
    for (const auto& [name, label] : cases) EXPECT_EQ(app::ui::text_file_entry_label(name), label) << name;
}

}  // namespace
