// The Pre-show list's rows: each numbered on from the first position, coloured by its stored
// colour, else by the bytes of its name; a file that can't be read still gets its row.
#include "app/show/preshow_items.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

TEST(ShowListRows, AStoredColourWinsElseTheNameColoursTheRow) {
    test_support::TempDir dir;
    auto write = [&](const std::string& file, const std::string& text) {
        std::ofstream(dir.path() / file) << text;
        return dir.path() / file;
    };
    const std::vector<show_format::SavedShow> shows{
        {write("a.json", R"({"name": "A"})"), "A"},
        {write("ab.json", R"({"name": "AB"})"), "AB"},
        {write("blue.json", R"({"name": "AB", "color": 5})"), "AB"},
        {write("broken.json", "{ not a show"), "A"},
        {dir.path() / "gone.json", ""},
    };
    show_format::ShowSummaries summaries;
    const auto rows = app::show_list_rows(shows, summaries, 10);
    ASSERT_EQ(rows.size(), shows.size());
    const std::uint8_t colours[] = {1, 3, 5, 1, 0};  // A is byte 65, AB 65 + 66 = 131; no name: 0
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].colour, colours[i]) << shows[i].path;
        EXPECT_EQ(rows[i].index, 10 + i) << "numbered on from the first position";
        EXPECT_EQ(rows[i].name, shows[i].name);
    }
    EXPECT_FALSE(rows[3].recurrence) << "an unreadable file has no summary";
}

}  // namespace
