// The saved shows: which files are listed and in what order, the summary cache, the list's
// filter and the names that can become show files.
#include "show_format/show_list.h"
#include "support/temp_dir.h"

#include "platform/files.h"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using show_format::SavedShow;

// The name is pasted into the JSON unescaped, so it must not hold quotes or backslashes. A failed
// assertion here leaves only this helper, and the calling test goes on.
void write_show(const fs::path& file, const std::string& name) {
    ASSERT_TRUE(files::write_private(file, "{\"name\": \"" + name + "\"}"));
}

std::vector<std::string> names(const std::vector<SavedShow>& shows) {
    std::vector<std::string> out;
    for (const auto& s : shows) out.push_back(s.name);
    return out;
}

// The stored name sets the order, not the file name. Compared by bytes, Banana would come before
// apple; lower-cased, it comes between apple and cherry. The upper-case extension, the welcome
// file and the numbered tutorial are left out, while the tutorial without a number is listed.
TEST(ShowList, ListsShowFilesByLowerCasedNameWithoutTutorialsOrBrokenFiles) {
    test_support::TempDir dir;
    write_show(dir / "Morning.json", "Morning");
    write_show(dir / "Notes.JSON", "Notes");
    write_show(dir / "Welcome to Korvane.json", "Welcome");
    write_show(dir / "Korvane Tutorial 2.json", "Tutorial two");
    write_show(dir / "Korvane Tutorial.json", "Korvane Tutorial");
    write_show(dir / "c.json", "cherry");
    write_show(dir / "b.json", "Banana");
    write_show(dir / "a.json", "apple");
    ASSERT_TRUE(files::write_private(dir / "Broken.json", "{not json"));
    show_format::ShowSummaries summaries;
    EXPECT_EQ(names(show_format::saved_shows(dir.path(), summaries)),
              (std::vector<std::string>{"apple", "Banana", "cherry", "Korvane Tutorial", "Morning"}));
    // A broken file is read again at every listing, and listed once it parses.
    write_show(dir / "Broken.json", "Mended");
    EXPECT_EQ(names(show_format::saved_shows(dir.path(), summaries)).back(), "Morning");
    // Mended sorts after the tutorial and before Morning, which puts it at index 4 and leaves
    // Morning last.
    EXPECT_EQ(names(show_format::saved_shows(dir.path(), summaries))[4], "Mended");
    EXPECT_TRUE(show_format::saved_shows(std::nullopt, summaries).empty());
}

TEST(ShowList, ASummaryIsReadAgainOnlyWhenTheFileTimeChanged) {
    test_support::TempDir dir;
    auto file = dir / "Show.json";
    write_show(file, "First");
    show_format::ShowSummaries summaries;
    ASSERT_EQ(summaries.summary(file)->name, "First");
    // The old time is put back after the second write, so only the contents differ. Even the
    // file's length has changed, yet the cached name is given, because the time alone decides.
    auto time = fs::last_write_time(file);
    write_show(file, "Second");
    fs::last_write_time(file, time);
    EXPECT_EQ(summaries.summary(file)->name, "First");
    // Setting the time a full second on makes the change visible on file systems with coarse times
    // too.
    fs::last_write_time(file, time + std::chrono::seconds(1));
    EXPECT_EQ(summaries.summary(file)->name, "Second");
    ASSERT_TRUE(files::write_private(file, R"({"name": "C", "content": {"layers": []}})"));
    EXPECT_FALSE(summaries.summary(file)->content);
    fs::remove(file);
    // A summary read earlier doesn't outlive its file.
    EXPECT_FALSE(summaries.summary(file));
}

TEST(ShowList, FilterByKindAndSearchText) {
    // Only whether a recurrence is present matters to the filter here, so a default one will do.
    show_format::Recurrence weekly;
    using F = show_format::ShowListFilter;
    struct Case { F filter; const char* search; const char* name; bool scheduled; bool shown; };
    // Kind and text must both match: the third case has the right name but no schedule and stays
    // hidden. An empty search matches any name, and letter case is ignored beyond ASCII too, so
    // ÉTÉ finds Été and the other way round.
    const Case cases[] = {
        {F::Scheduled, "morn", "Morning Show", true, true},
        {F::Scheduled, "morn", "Evening Show", true, false},
        {F::Scheduled, "morn", "Morning Show", false, false},
        {F::OneTime, "", "Morning Show", true, false},
        {F::OneTime, "", "Morning Show", false, true},
        {F::All, "ÉTÉ", "Été", false, false},
        {F::All, "été", "ÉTÉ Special", false, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(show_format::listed_show_matches(c.filter, c.search, c.name,
                                                   c.scheduled ? std::optional(weekly) : std::nullopt),
                  c.shown)
            << c.name << " / " << c.search;
}

TEST(ShowList, NamesThatCannotBeShowFiles) {
    // The length limit is tested on both sides: 200 letters pass and 201 don't. Names of dots
    // alone, either kind of slash and a line break are refused, while accents, spaces and symbols
    // are fine.
    const std::pair<std::string, bool> cases[] = {
        {"Morning", true},  {"", false},        {".", false},        {"..", false}, {"a/b", false},
        {"a\\b", false},    {"a\nb", false},    {std::string(200, 'x'), true},      {std::string(201, 'x'), false},
        {"...", false},     {"Été ✓", true},
    };
    for (const auto& [name, ok] : cases) EXPECT_EQ(show_format::usable_show_name(name), ok) << name;
}

}  // namespace
