// The keyring harness: this program runs in its own D-Bus session with an unlocked Secret
// Service, so credential code can be tested against a real keyring.
#include "process/child_process.h"
#include "support/build_paths.h"
#include "support/program_run.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <libsecret/secret.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

TEST(KeyringHarness, StoresAndFindsASecret) {
    const SecretSchema schema = {"org.korvane.test", SECRET_SCHEMA_NONE,
                                 {{"account", SECRET_SCHEMA_ATTRIBUTE_STRING}, {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}}};
    GError* error = nullptr;
    ASSERT_TRUE(secret_password_store_sync(&schema, SECRET_COLLECTION_DEFAULT, "harness", "s3cret", nullptr, &error,
                                           "account", "harness", nullptr))
        << (error ? error->message : "");
    gchar* found = secret_password_lookup_sync(&schema, nullptr, &error, "account", "harness", nullptr);
    ASSERT_NE(found, nullptr) << (error ? error->message : "");
    EXPECT_STREQ(found, "s3cret");
    secret_password_free(found);
}

namespace {

// The program's path on PATH, as the harness would find it.
std::string on_path(const std::string& name) {
    std::stringstream dirs(std::getenv("PATH") ? std::getenv("PATH") : "");
    for (std::string dir; std::getline(dirs, dir, ':');)
        if (!dir.empty() && fs::exists(fs::path(dir) / name)) return (fs::path(dir) / name).string();
    return {};
}

}  // namespace

// A daemon that answers but never makes its login keyring, as a daemon on a loaded machine has
// not yet when the program would start: the harness makes the keyring, and the program stores
// and finds its secret.
TEST(KeyringHarness, MakesTheLoginKeyringWhenTheDaemonDoesNot) {
    const std::string daemon = on_path("gnome-keyring-daemon");
    ASSERT_FALSE(daemon.empty());
    test_support::TempDir bin;
    {
        std::ofstream shim(bin / "gnome-keyring-daemon");
        shim << "#!/bin/sh\n# Starts the daemon without the password that would make the login keyring.\nexec " << daemon
             << " --start --components=secrets </dev/null\n";
    }
    fs::permissions(bin / "gnome-keyring-daemon", fs::perms::owner_all);
    const auto run = test_support::run_program(
        {test_support::test_data_dir() + "/support/with-keyring", "--maker", test_support::keyring_maker_path(),
         fs::read_symlink("/proc/self/exe").string(), "--gtest_filter=KeyringHarness.StoresAndFindsASecret"},
        {{"PATH", bin.path().string() + ":" + std::getenv("PATH")}, {"KORVANE_IN_KEYRING_SESSION", std::nullopt}});
    EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("[  PASSED  ] 1 test"), std::string::npos) << run.out;
    EXPECT_NE(run.err.find("with-keyring: no login keyring after a wait; made /org/freedesktop/secrets/collection/login "
                           "as the default"),
              std::string::npos)
        << run.err;
}

namespace {

// Whether the process runs (a zombie has ended).
bool process_runs(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("State:")) return line.find('Z') == std::string::npos;
    return false;
}

}  // namespace

// The harness ends the keyring daemon of its session by its id before it returns, even one that
// no longer answers (stopped here, as a daemon stuck in a prompt would be, so it can't notice the
// session's bus going away either); a keyring daemon of another session of the same user, named
// alike, keeps running.
TEST(KeyringHarness, EndsTheDaemonItStartedAndNoOther) {
    auto other = process::spawn({.argv = {"bash", "-c", "exec -a 'gnome-keyring-daemon --components=secrets' sleep 600"},
                                 .parent_death_signal = SIGKILL,
                                 .quiet = true,
                                 .stdin_null = true});
    ASSERT_TRUE(other) << other.error();
    test_support::TempDir dir;
    const fs::path owner_file = dir / "owner";
    const auto run = test_support::run_program(
        {test_support::test_data_dir() + "/support/with-keyring", "--maker", test_support::keyring_maker_path(), "sh", "-c",
         "owner=$(gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus --method "
         "org.freedesktop.DBus.GetConnectionUnixProcessID org.freedesktop.secrets | sed 's/.* \\([0-9]*\\),.*/\\1/') && echo $owner > '" +
             owner_file.string() + "' && kill -STOP $owner"},
        {{"KORVANE_IN_KEYRING_SESSION", std::nullopt}});
    EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
    const std::string owner = test_support::read_file(owner_file);
    ASSERT_FALSE(owner.empty()) << run.err;
    const pid_t daemon = std::stoi(owner);
    const bool left = process_runs(daemon);
    if (left) ::kill(daemon, SIGKILL);  // the session's own, which the harness should have ended
    EXPECT_FALSE(left) << "the session's keyring daemon " << daemon << " outlived the harness";
    EXPECT_TRUE(process_runs(*other)) << "a keyring daemon of another session was ended";
    process::stop(*other, SIGKILL, std::chrono::seconds(5));
}
