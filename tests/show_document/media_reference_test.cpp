// Where a show's media live: the cache references, relative references under the show's media
// folder, and the show's own media folder. References from a file may never leave their root.
#include "base/unicode_text.h"
#include "platform/paths.h"
#include "show_records/project_file.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;
using show::ProjectFile;

TEST(JoinRelative, AppendsEachPieceDroppingEmptyAndDot) {
    EXPECT_EQ(paths::join_relative("/shows/x", "clips/a.mov").value(), fs::path("/shows/x/clips/a.mov"));
    EXPECT_EQ(paths::join_relative("/shows/x", "//clips/./a.mov/").value(), fs::path("/shows/x/clips/a.mov"));
    EXPECT_EQ(paths::join_relative("/shows/x", "").value(), fs::path("/shows/x"));
    // A leading slash inside a reference does not escape the root.
    EXPECT_EQ(paths::join_relative("/shows/x", "/etc/passwd").value(), fs::path("/shows/x/etc/passwd"));
    // A name that merely contains dots is an ordinary name.
    EXPECT_EQ(paths::join_relative("/r", "a..b/...").value(), fs::path("/r/a..b/..."));
}

TEST(JoinRelative, RefusesPiecesThatLeaveTheRoot) {
    for (std::string_view hostile : std::initializer_list<std::string_view>{"..", "../x", "a/../../x", "clips/..", std::string_view("a\0b", 3)}) {
        auto joined = paths::join_relative("/shows/x", hostile);
        EXPECT_FALSE(joined.has_value()) << hostile;
    }
}

class ResolveCacheRef : public testing::Test {
protected:
    test_support::IsolatedHome home;
    fs::path cache = paths::app_cache_dir();
};

TEST_F(ResolveCacheRef, FollowsTheReferenceKinds) {
    EXPECT_EQ(cache, home.path() / ".cache" / "korvane");
    EXPECT_EQ(ProjectFile::resolve_cache_ref("", fs::path("/shows/x")).value(), fs::path());
    EXPECT_EQ(ProjectFile::resolve_cache_ref("cache:thumbs/a.png", std::nullopt).value(), cache / "thumbs" / "a.png");
    EXPECT_EQ(ProjectFile::resolve_cache_ref("cache:", std::nullopt).value(), cache);
    EXPECT_EQ(ProjectFile::resolve_cache_ref("C:/media/a.mov", fs::path("/b")).value(), fs::path("C:/media/a.mov"));
    EXPECT_EQ(ProjectFile::resolve_cache_ref("/media/a.mov", fs::path("/b")).value(), fs::path("/media/a.mov"));
    EXPECT_EQ(ProjectFile::resolve_cache_ref("\\media\\a.mov", fs::path("/b")).value(), fs::path("\\media\\a.mov"));
    EXPECT_EQ(ProjectFile::resolve_cache_ref("clips/a.mov", fs::path("/shows/x")).value(), fs::path("/shows/x/clips/a.mov"));
    EXPECT_EQ(ProjectFile::resolve_cache_ref("clips/a.mov", std::nullopt).value(), fs::path("clips/a.mov"));
    // "cache" without the colon, or a short drive-like text, is an ordinary relative reference.
    EXPECT_EQ(ProjectFile::resolve_cache_ref("cache/a", fs::path("/b")).value(), fs::path("/b/cache/a"));
    EXPECT_EQ(ProjectFile::resolve_cache_ref("C:", fs::path("/b")).value(), fs::path("/b/C:"));
}

TEST_F(ResolveCacheRef, HostileReferencesNeverResolveOutsideTheirRoot) {
    for (const char* hostile : {"cache:../../x", "cache:thumbs/../../../etc/passwd", "cache:.."})
        EXPECT_FALSE(ProjectFile::resolve_cache_ref(hostile, fs::path("/shows/x")).has_value()) << hostile;
    for (const char* hostile : {"../secret.mov", "clips/../../secret.mov", ".."}) {
        EXPECT_FALSE(ProjectFile::resolve_cache_ref(hostile, fs::path("/shows/x")).has_value()) << hostile;
        EXPECT_FALSE(ProjectFile::resolve_cache_ref(hostile, std::nullopt).has_value()) << hostile;
    }
    // A cache reference with a leading slash stays inside the cache folder.
    EXPECT_EQ(ProjectFile::resolve_cache_ref("cache:/etc/passwd", std::nullopt).value(), cache / "etc" / "passwd");
}

TEST(MediaFolderIn, NamesTheFolderAfterTheShowFile) {
    const fs::path root = "/media";
    EXPECT_EQ(ProjectFile::media_folder_in(root, fs::path("/shows/ Sunday .json")), root / "Sunday");
    EXPECT_EQ(ProjectFile::media_folder_in(root, fs::path("/shows/Sunday.backup.json")), root / "Sunday.backup");
    EXPECT_EQ(ProjectFile::media_folder_in(root, std::nullopt), root / "Untitled");
    EXPECT_EQ(ProjectFile::media_folder_in(root, fs::path("/shows/   .json")), root / "Untitled");
    EXPECT_EQ(ProjectFile::media_folder_in(root, fs::path("/shows/\u00a0\u3000.json")), root / "Untitled");
    EXPECT_EQ(ProjectFile::media_folder_in(root, fs::path("/")), root / "Untitled");
    // Stems that would name the root itself or its parent are no names.
    EXPECT_EQ(ProjectFile::media_folder_in(root, fs::path("/shows/...json")), root / "Untitled");
    EXPECT_EQ(ProjectFile::media_folder_in(root, fs::path("/shows/ .. .json")), root / "Untitled");
    EXPECT_EQ(ProjectFile::media_folder_in(root, fs::path("/shows/..json")), root / "Untitled");
    // Invalid UTF-8 in a file name is shown as U+FFFD.
    EXPECT_EQ(ProjectFile::media_folder_in(root, fs::path("/shows/a\xff.json")), root / "a\xEF\xBF\xBD");
}

TEST(UnicodeText, TrimsUnicodeWhiteSpace) {
    EXPECT_EQ(unicode_text::trim("\u2003 \t name \u3000\n"), "name");
    EXPECT_TRUE(unicode_text::is_blank(" \t\u00a0\u2028"));
    EXPECT_FALSE(unicode_text::is_blank(" x "));
    EXPECT_EQ(unicode_text::trim("\xff "), "\xff");
}
