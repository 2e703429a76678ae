// Installing the companion plugin into a plugins folder: version checks and the folder swap.
#include "private_obs/plugin_install.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <thread>

using namespace test_support;
namespace fs = std::filesystem;
namespace ci = companion_install;

namespace {

// Lays out small plugin folders that the tests feed to the installer, as the carried bundle, the
// installed copy or a leftover staging folder. The library is plain text, so reading it back tells
// which copy ended up in place. Without a version the data folder is still made but holds no
// VERSION file. The tests then look at the returned result and at what is left on disk, since a
// failed install must clean up after itself as well as report its reason.
fs::path make_bundle(const fs::path& at, const std::optional<std::string>& version, const std::string& library = "new") {
    fs::create_directories(at / "bin" / "64bit");
    fs::create_directories(at / "data");
    write_file(at / "bin" / "64bit" / "korvane-companion.so", library);
    if (version) write_file(at / "data" / "VERSION", *version);
    return at;
}

}  // namespace

TEST(PluginVersion, IsTheTrimmedVersionFileAndNoneWhenBlankOrMissing) {
    TempDir dir;
    EXPECT_EQ(ci::bundle_version(make_bundle(dir / "a", " 1.2.3+abc \n")), "1.2.3+abc");
    // A file with nothing but white space counts as no version, the same as a missing file or
    // folder, so callers have one case to handle.
    EXPECT_EQ(ci::bundle_version(make_bundle(dir / "b", " \n\t")), std::nullopt);
    EXPECT_EQ(ci::bundle_version(make_bundle(dir / "c", std::nullopt)), std::nullopt);
    EXPECT_EQ(ci::bundle_version(dir / "nothing-here"), std::nullopt);
}

TEST(PluginVersion, TheBuildCarriesTheBundleItAssembled) {
    auto bundle = ci::carried_bundle_path();
    ASSERT_TRUE(bundle.has_value());
    EXPECT_TRUE(fs::exists(*bundle / "bin" / "64bit" / "korvane-companion.so"));
    // The version known to the build must equal the one in the bundle's file; value() throws and
    // fails the test if that file gives none.
    EXPECT_EQ(ci::carried_version(), ci::bundle_version(*bundle).value());
}

TEST(PluginVersion, InstalledDiffersTable) {
    TempDir dir;
    auto plugins = dir / "plugins";
    fs::create_directories(plugins);
    // No bundle folder at all: nothing to update.
    EXPECT_FALSE(ci::installed_differs(plugins, "1.0"));
    // A bundle without a version file.
    make_bundle(plugins / "korvane-companion", std::nullopt);
    // A bundle of unknown version counts as different, unlike a missing bundle.
    EXPECT_TRUE(ci::installed_differs(plugins, "1.0"));
    write_file(plugins / "korvane-companion" / "data" / "VERSION", "1.0\n");
    EXPECT_FALSE(ci::installed_differs(plugins, "1.0"));
    EXPECT_TRUE(ci::installed_differs(plugins, "1.0.1"));
    // Only the file's text is trimmed, not the argument: "1.0\n" on disk equals "1.0" but not "1.0
    // ".
    EXPECT_TRUE(ci::installed_differs(plugins, "1.0 "));
}

TEST(PluginInstall, WithoutACarriedBundleTouchesNothing) {
    TempDir dir;
    auto plugins = dir / "config" / "plugins";
    auto result = ci::install(plugins, std::nullopt);
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error(),
              "This build of Korvane doesn't carry a copy of the Companion Plugin to install (unpackaged dev build, or "
              "an unsupported platform).");
    // The missing bundle is noticed before any folder is created, so even the parent folders stay
    // away.
    EXPECT_FALSE(fs::exists(plugins));
}

TEST(PluginInstall, ReplacesAnOldCopyAndRemovesALeftoverStagingFolder) {
    TempDir dir;
    auto carried = make_bundle(dir / "carried", "2.0", "fresh library");
    auto plugins = dir / "config" / "obs-studio" / "plugins";
    make_bundle(plugins / "korvane-companion", "1.0", "old library");
    // The carried bundle has no such file, so its absence afterwards shows that the folder was
    // replaced and not copied over.
    write_file(plugins / "korvane-companion" / "data" / "stale-file", "x");
    // This is the name install stages under. What an interrupted run left there must not mix with
    // the new copy.
    make_bundle(plugins / "korvane-companion.korvane-new", "half", "interrupted");

    ASSERT_TRUE(ci::install(plugins, carried).has_value());
    EXPECT_EQ(ci::bundle_version(plugins / "korvane-companion"), "2.0");
    EXPECT_EQ(read_file(plugins / "korvane-companion" / "bin" / "64bit" / "korvane-companion.so"), "fresh library");
    EXPECT_FALSE(fs::exists(plugins / "korvane-companion" / "data" / "stale-file"));
    EXPECT_FALSE(fs::exists(plugins / "korvane-companion.korvane-new"));
    EXPECT_FALSE(ci::installed_differs(plugins, "2.0"));

    // Installing over an identical copy still replaces it.
    write_file(plugins / "korvane-companion" / "data" / "marker", "x");
    // Equal versions don't make install skip its work: the marker goes only because the whole
    // folder is swapped.
    ASSERT_TRUE(ci::install(plugins, carried).has_value());
    EXPECT_FALSE(fs::exists(plugins / "korvane-companion" / "data" / "marker"));
}

TEST(PluginInstall, TwoInstallsAtOnceBothSucceedAndLeaveOneWholeCopy) {
    // The private OBS's set-up and the App's install button can meet: neither may remove the
    // copy the other has just put in place.
    TempDir dir;
    auto plugins = dir / "plugins";
    auto carried = make_bundle(dir / "carried", "2.0");
    // Whether the two installs overlap depends on timing, hence the repeats. The first round
    // starts without a plugins folder, the later ones replace the copy from the round before.
    for (int round = 0; round < 20; ++round) {
        // Each thread writes its own result, and both are read only after the join, so they need
        // no lock.
        korvane::Result<void> first, second;
        std::thread other([&] { second = ci::install(plugins, carried); });
        first = ci::install(plugins, carried);
        other.join();
        ASSERT_TRUE(first) << first.error();
        ASSERT_TRUE(second) << second.error();
        ASSERT_EQ(ci::bundle_version(plugins / "korvane-companion"), "2.0") << "round " << round;
        // The version file alone wouldn't show a whole copy, so the library is read too.
        ASSERT_EQ(read_file(plugins / "korvane-companion" / "bin" / "64bit" / "korvane-companion.so"), "new");
    }
}

TEST(PluginInstall, ACopyThatFailsLeavesTheInstalledCopyAndNoStaging) {
    TempDir dir;
    auto carried = make_bundle(dir / "carried", "2.0");
    // The copy follows links, and this one points back to the folder that contains it, so the copy
    // descends into itself until it fails.
    fs::create_directory_symlink(dir / "carried", dir / "carried" / "data" / "loop");
    auto plugins = dir / "plugins";
    make_bundle(plugins / "korvane-companion", "1.0", "old library");

    auto result = ci::install(plugins, carried);
    ASSERT_FALSE(result.has_value());
    EXPECT_TRUE(result.error().starts_with("Couldn't copy the plugin: ")) << result.error();
    EXPECT_FALSE(fs::exists(plugins / "korvane-companion.korvane-new"));
    // The old version is still there because the new files are copied to the staging folder before
    // the installed copy is touched.
    EXPECT_EQ(ci::bundle_version(plugins / "korvane-companion"), "1.0");
}

TEST(PluginInstall, UncreatablePluginsFolderIsReported) {
    TempDir dir;
    auto carried = make_bundle(dir / "carried", "2.0");
    // A regular file as the parent makes creating the folder fail, for root as well. The failure
    // must come back as a result with its reason.
    write_file(dir / "blocker", "a file where a folder should be");
    auto result = ci::install(dir / "blocker" / "plugins", carried);
    ASSERT_FALSE(result.has_value());
    EXPECT_TRUE(result.error().starts_with("Couldn't create the plugins folder: ")) << result.error();
}

TEST(PluginInstall, AnOldCopyThatCannotBeRemovedKeepsItsPlace) {
    if (::geteuid() == 0) GTEST_SKIP() << "folder permissions don't hold for root";
    TempDir dir;
    auto carried = make_bundle(dir / "carried", "2.0");
    auto plugins = dir / "plugins";
    make_bundle(plugins / "korvane-companion", "1.0");
    ::chmod((plugins / "korvane-companion" / "data").c_str(), 0500);
    // The data folder is read-only at this point, so the VERSION file in it can't be deleted and
    // removing the old copy fails.
    auto result = ci::install(plugins, carried);
    ::chmod((plugins / "korvane-companion" / "data").c_str(), 0700);
    // The permissions are restored before this first assertion, which could leave the test early
    // and with a folder that can't be cleared.
    ASSERT_FALSE(result.has_value());
    EXPECT_TRUE(result.error().starts_with("Couldn't remove the old plugin (is OBS still running?")) << result.error();
    // The new copy was already staged when the removal failed, so it has to be dropped again.
    EXPECT_FALSE(fs::exists(plugins / "korvane-companion.korvane-new"));
}

TEST(CopyFolder, CopiesFilesThroughLinksAndNestedFolders) {
    TempDir dir;
    fs::create_directories(dir / "src" / "a" / "b");
    write_file(dir / "src" / "a" / "b" / "deep.txt", "deep");
    write_file(dir / "elsewhere.txt", "linked content");
    // The target lies outside the copied folder, so a copied link would still depend on a file
    // that isn't part of the copy.
    fs::create_symlink(dir / "elsewhere.txt", dir / "src" / "link.txt");
    ASSERT_TRUE(ci::copy_folder(dir / "src", dir / "dst").has_value());
    EXPECT_EQ(read_file(dir / "dst" / "a" / "b" / "deep.txt"), "deep");
    // This would also hold if nothing had been copied; the content check after it shows that a
    // real file is there.
    EXPECT_FALSE(fs::is_symlink(dir / "dst" / "link.txt"));
    EXPECT_EQ(read_file(dir / "dst" / "link.txt"), "linked content");
}
