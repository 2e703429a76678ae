// Installing a newer Korvane from a release server on 127.0.0.1 into a temporary PREFIX: only a
// release whose checksum matches and which the developer signed is unpacked, nothing an archive
// holds lands outside its folder, and `current` moves only when the update is applied.
#include "self_update/download.h"
#include "self_update/update_install.h"
#include "support/http_serving.h"
#include "support/temp_dir.h"
#include "support/update_test_trust.h"
#include "support/zip_fixtures.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <httplib.h>

#include <thread>

namespace fs = std::filesystem;
using test_support::read_file;
using test_support::write_file;
using test_support::ZipEntry;
using testing::HasSubstr;
using testing::StartsWith;

namespace {

// One text for each way a signature can fail: missing, made by another key, made for another file,
// or not decodable.
constexpr const char* unsigned_text = "This download isn't signed by Korvane's developer. Nothing was installed.";

// write_zip works on a path, so the archive goes through a temporary folder and is read back as
// bytes the server can hold.
std::string zip_bytes(const std::vector<ZipEntry>& entries) {
    test_support::TempDir dir;
    test_support::write_zip(dir.path() / "r.zip", entries);
    return read_file(dir.path() / "r.zip");
}

// file_sha256 hashes a file, not a string, hence the detour through a temporary one.
std::string sha_of(const std::string& bytes) {
    test_support::TempDir dir;
    write_file(dir.path() / "f", bytes);
    return *self_update::file_sha256(dir.path() / "f");
}

// The smallest archive that installs, with one entry of each kind that matters. 0100755 is a
// regular file with execute permission; 0120777 is a symbolic link, whose data is the path it
// points to.
std::vector<ZipEntry> good_entries() {
    return {{"bin/korvane", "#!/bin/sh\necho 1.2.0\n", 0100755}, {"lib/libkorvane_core.so", "core"},
            {"lib/libcore.so", "libkorvane_core.so", 0120777}};
}

// The release server: serves one archive under /Korvane-1.2.0.zip.
struct ReleaseServer {
    httplib::Server server;
    std::thread thread;
    int port = 0;
    // Read by the handler when a request arrives, on a thread of the server's, so a test assigns
    // it before it starts an installation.
    std::string body;
    ReleaseServer() {
        // The handler holds this, so the server object has to stay where it was constructed.
        server.Get("/Korvane-1.2.0.zip", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content(body, "application/zip");
        });
        // Binding comes before the serving thread starts, so the port the system picked is already
        // known when url() is first called.
        port = server.bind_to_any_port("127.0.0.1");
        thread = test_support::serve_in_background(server);
    }
    ~ReleaseServer() {
        // Stopping first lets the serving thread finish; join would otherwise wait for a loop that
        // nobody ends. Without the join, destroying a running std::thread would terminate the test
        // program.
        server.stop();
        thread.join();
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port) + "/Korvane-1.2.0.zip"; }
    // The request for what is served now, signed by the test key.
    self_update::InstallRequest signed_request() const {
        // The signature covers the checksum text, not the archive, so a case can change either one
        // on its own. Both describe the body at the time of the call: changing body afterwards
        // makes the request stale.
        const auto sha = sha_of(body);
        return {"1.2.0", url(), sha, test_support::update_test_signature(sha)};
    }
};

// A PREFIX as an installed 1.1.17 leaves it.
struct Prefix {
    test_support::TempDir dir;
    Prefix() {
        write_file(dir.path() / "versions/1.1.17/bin/korvane", "old");
        // A relative target, as the tests later expect to read back from `current`, with the
        // version folder as its last part.
        fs::create_directory_symlink("versions/1.1.17", dir.path() / "current");
    }
    fs::path path() const { return dir.path(); }
};

korvane::Result<self_update::StagedUpdate> run(const self_update::InstallRequest& request, const Prefix& prefix,
                                               std::vector<self_update::SelfUpdateProgress>* messages = nullptr,
                                               const self_update::Trust& trust = test_support::update_test_trust()) {
    auto channel = std::make_shared<Channel<self_update::SelfUpdateProgress>>();
    auto outcome = self_update::install(request, trust, prefix.path(), Sender<self_update::SelfUpdateProgress>(channel));
    // Drained after install has returned, so nothing has to wait for messages still on their way.
    if (messages) *messages = channel->drain();
    return outcome;
}

}  // namespace

TEST(SelfUpdateInstall, ASignedReleaseIsStagedBesideTheRunningOneAndTakesOverOnlyWhenApplied) {
    // Applying the update writes ~/.local/bin/korvane, so the home folder is replaced before
    // anything runs.
    test_support::IsolatedHome home;
    ReleaseServer server;
    server.body = zip_bytes(good_entries());
    Prefix prefix;
    // What an earlier installation left goes first.
    write_file(*self_update::work_dir() / "stale.zip", "left over");

    std::vector<self_update::SelfUpdateProgress> messages;
    const auto staged = run(server.signed_request(), prefix, &messages);
    ASSERT_TRUE(staged) << staged.error();
    EXPECT_EQ(staged->version, "1.2.0");
    EXPECT_EQ(staged->staged, prefix.path() / "versions/1.2.0");
    // Checks that the execute permission stored in the archive survived unpacking.
    EXPECT_EQ(::access((staged->staged / "bin/korvane").c_str(), X_OK), 0) << "the program stays executable";
    // read_symlink fails on a regular file, so this also proves the entry became a link and not a
    // file holding the target's name.
    EXPECT_EQ(fs::read_symlink(staged->staged / "lib/libcore.so"), "libkorvane_core.so");
    EXPECT_FALSE(fs::exists(prefix.path() / "versions/1.2.0.partial"));
    EXPECT_FALSE(fs::exists(*self_update::work_dir() / "stale.zip"));
    EXPECT_EQ(fs::read_symlink(prefix.path() / "current"), "versions/1.1.17") << "nothing running changes before exit";

    // Must stop the test here, because the next line indexes the last message but one.
    ASSERT_GE(messages.size(), 2u);
    // Progress has to end with the full byte count and then Checking. std::get throws if the
    // message is of another kind, which fails the test.
    const auto& last = std::get<self_update::progress::Downloading>(messages[messages.size() - 2]);
    EXPECT_EQ(last.received, server.body.size());
    EXPECT_TRUE(std::holds_alternative<self_update::progress::Checking>(messages.back()));

    // Second half: the staged folder already exists, and applying it moves `current` and returns
    // the path of the program to start.
    const auto program = self_update::apply_staged(*staged);
    ASSERT_TRUE(program) << program.error();
    EXPECT_EQ(fs::read_symlink(prefix.path() / "current"), "versions/1.2.0");
    EXPECT_EQ(read_file(*program), "#!/bin/sh\necho 1.2.0\n");
    EXPECT_TRUE(fs::exists(prefix.path() / "versions/1.1.17/bin/korvane")) << "the old version stays to go back to";
    // The command on the user's PATH leads through `current`, so it starts whichever version that names.
    const fs::path command = home.path() / ".local/bin/korvane";
    EXPECT_EQ(fs::read_symlink(command), prefix.path() / "current/bin/korvane");
    // Reading follows two links, the command and then `current`, so the new text appears without
    // the command link naming a version.
    EXPECT_EQ(read_file(command), "#!/bin/sh\necho 1.2.0\n");
}

// Zip tools other than Korvane's store only permissions, or no Unix mode at all: such entries
// are files, and an executable one stays executable.
TEST(SelfUpdateInstall, EntriesWithoutAFileTypeAreUnpackedAsFiles) {
    test_support::IsolatedHome home;
    ReleaseServer server;
    // These modes carry permissions without the file type bits, apart from the folder's 040755.
    // Mode 0 stands for a tool that stored nothing.
    server.body = zip_bytes({{"bin/", "", 040755},
                             {"bin/korvane", "#!/bin/sh\necho 1.2.0\n", 0755},
                             {"lib/libkorvane_core.so", "core", 0644},
                             {"share/korvane/readme.txt", "read me", 0}});
    Prefix prefix;
    const auto staged = run(server.signed_request(), prefix);
    ASSERT_TRUE(staged) << staged.error();
    EXPECT_EQ(::access((staged->staged / "bin/korvane").c_str(), X_OK), 0);
    EXPECT_EQ(read_file(staged->staged / "lib/libkorvane_core.so"), "core");
    EXPECT_EQ(read_file(staged->staged / "share/korvane/readme.txt"), "read me");
    // A file without a stored mode must not become executable by default. On Linux this holds for
    // the superuser too, who is refused X_OK when no execute bit is set.
    EXPECT_NE(::access((staged->staged / "share/korvane/readme.txt").c_str(), X_OK), 0);
}

TEST(SelfUpdateInstall, TheUserCommandLinkIsMadeOrMovedButNeverReplacesAFileOrALinkOfTheUsers) {
    test_support::IsolatedHome home;
    Prefix prefix;
    const fs::path command = home.path() / ".local/bin/korvane";
    // Missing, with no ~/.local/bin yet: made.
    ASSERT_TRUE(self_update::link_user_program(prefix.path()));
    EXPECT_EQ(fs::read_symlink(command), prefix.path() / "current/bin/korvane");
    // A link that leads elsewhere (an older PREFIX): moved.
    fs::remove(command);
    // The target still has the current/bin/korvane ending of an installed copy, which is what sets
    // it apart from the build folder's link further down.
    fs::create_symlink("/opt/old-korvane/current/bin/korvane", command);
    ASSERT_TRUE(self_update::link_user_program(prefix.path()));
    EXPECT_EQ(fs::read_symlink(command), prefix.path() / "current/bin/korvane");
    // The folder must hold one entry, the command itself, so any helper link used for the move has
    // to be gone.
    EXPECT_EQ(std::distance(fs::directory_iterator(command.parent_path()), fs::directory_iterator()), 1)
        << "no temporary link is left beside it";
    // A link of the user's own (to a build of theirs) and a program of the user's own: left
    // alone, and said so.
    fs::remove(command);
    fs::create_symlink("/home/someone/src/korvane/build/korvane", command);
    // Refusal is a returned error and not a silent success, so the caller can tell the user why
    // the command wasn't changed.
    const auto foreign = self_update::link_user_program(prefix.path());
    ASSERT_FALSE(foreign);
    EXPECT_EQ(foreign.error(), command.string() + " is not a link of Korvane's, so it was left as it is.");
    EXPECT_EQ(fs::read_symlink(command), "/home/someone/src/korvane/build/korvane");
    fs::remove(command);
    // A regular file this time: it has no target to judge by, and its content must come through
    // unchanged.
    write_file(command, "#!/bin/sh\necho mine\n");
    const auto refused = self_update::link_user_program(prefix.path());
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(), command.string() + " is not a link of Korvane's, so it was left as it is.");
    EXPECT_EQ(read_file(command), "#!/bin/sh\necho mine\n");
}

// Each case starts from a correctly signed request and spoils one thing, so the expected text
// shows which check refused it. After each refusal the PREFIX must look as it did before.
TEST(SelfUpdateInstall, WhatIsNotTheDevelopersPublishedReleaseIsRefusedAndLeavesNothing) {
    test_support::IsolatedHome home;
    ReleaseServer server;
    const std::string good = zip_bytes(good_entries());
    struct Case {
        const char* name;
        std::string body;
        // Runs after the served body was hashed and signed. Cases with an empty function therefore
        // have a valid checksum and signature, and what refuses them is the archive's content or
        // the trust in use.
        std::function<void(self_update::InstallRequest&)> alter;
        std::string text;  // the failure, or its beginning
        // Last and with a default, so most cases can leave it out.
        self_update::Trust trust = test_support::update_test_trust();
    };
    // Adds one bad entry to an otherwise good archive, so a refusal can only be due to that entry.
    auto with_entry = [&](ZipEntry extra) {
        auto entries = good_entries();
        entries.push_back(std::move(extra));
        return zip_bytes(entries);
    };
    // In the first case the server sends one byte more than the archive whose hash and signature
    // the request carries. The signature is valid for that hash, so only the comparison of
    // checksums can fail; the message shows the first 12 digits of both.
    const std::vector<Case> cases = {
        {"tampered", good + "x", [&](auto& r) { r.sha256 = sha_of(good), r.signature = test_support::update_test_signature(r.sha256); },
         "The download doesn't match the published file (SHA-256 " + sha_of(good + "x").substr(0, 12) + "…, expected " +
             sha_of(good).substr(0, 12) + "…). Nothing was installed."},
        {"unsigned", good, [](auto& r) { r.signature.reset(); }, unsigned_text},
        {"another key", good, [](auto& r) { r.signature = test_support::update_foreign_signature(r.sha256); }, unsigned_text},
        {"signature of another file", good, [](auto& r) { r.signature = test_support::update_test_signature(std::string(64, 'a')); },
         unsigned_text},
        {"not Base64", good, [](auto& r) { r.signature = "%%%"; }, unsigned_text},
        {"test key in the application", good, [](auto&) {}, unsigned_text,
         [] {
             // Takes the application's own trust but allows loopback http. Otherwise the address
             // would be refused first, as in the last case, and the signature would never be
             // reached.
             auto trust = self_update::release_trust();
             trust.loopback_http = true;
             return trust;
         }()},
        {"../ entry", with_entry({"../evil", "x"}), [](auto&) {},
         "The update has an entry outside its folder (../evil). Nothing was installed."},
        {"absolute entry", with_entry({"/tmp/korvane-evil", "x"}), [](auto&) {},
         "The update has an entry outside its folder (/tmp/korvane-evil). Nothing was installed."},
        {"link out", with_entry({"lib/out", "../../../../etc", 0120777}), [](auto&) {},
         "The update has an entry outside its folder (lib/out). Nothing was installed."},
        {"a device", with_entry({"lib/fifo", "", 0010644}), [](auto&) {},
         "The update holds something that isn't a file (lib/fifo). Nothing was installed."},
        {"no program", zip_bytes({{"lib/only.so", "x"}}), [](auto&) {}, "The update has no bin/korvane. Nothing was installed."},
        {"version as a path", good, [](auto& r) { r.version = "../../1.2.0"; },
         "The release's version can't name a folder. Nothing was installed."},
        {"plain http elsewhere", good, [](auto& r) { r.url = "http://192.0.2.1/Korvane-1.2.0.zip"; },
         "The release's address isn't https, so Korvane won't download it. Nothing was installed."},
        {"loopback http in the application", good, [](auto&) {},
         "The release's address isn't https, so Korvane won't download it. Nothing was installed.",
         self_update::release_trust()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.body = c.body;
        // A new PREFIX for each case, so what one leaves behind can't be mistaken for the work of
        // another.
        Prefix prefix;
        auto request = server.signed_request();
        c.alter(request);
        const auto outcome = run(request, prefix, nullptr, c.trust);
        ASSERT_FALSE(outcome);
        EXPECT_EQ(outcome.error(), c.text);
        // Neither the finished folder nor the partial one may remain, even where the refusal comes
        // after the download.
        EXPECT_FALSE(fs::exists(prefix.path() / "versions/1.2.0"));
        EXPECT_FALSE(fs::exists(prefix.path() / "versions/1.2.0.partial"));
        EXPECT_FALSE(fs::exists(prefix.path() / "evil"));
        EXPECT_EQ(fs::read_symlink(prefix.path() / "current"), "versions/1.1.17");
    }
    // The absolute path lies outside every temporary PREFIX, so it is looked for once, after all
    // the cases.
    EXPECT_FALSE(fs::exists("/tmp/korvane-evil"));
}

TEST(SelfUpdateInstall, TheExitStepStartsTheNewProgramInThisProcessStead) {
    test_support::TempDir dir;
    const fs::path program = dir.path() / "korvane";
    // The script writes the path it was started with into a file beside itself, which leaves proof
    // after the process has ended.
    write_file(program, "#!/bin/sh\necho \"$0\" > \"$(dirname \"$0\")/started\"\n");
    ::chmod(program.c_str(), 0755);
    // The restart replaces the calling process, so it happens in a child; otherwise the test
    // runner itself would be gone.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        self_update::restart_if_asked();  // nothing asked: returns
        self_update::ask_restart(program);
        self_update::restart_if_asked();
        ::_exit(99);  // only when the program could not be started
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    // 0 is the script's own exit status. 99 would mean that restart_if_asked returned although a
    // restart had been asked for.
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(read_file(dir.path() / "started"), program.string() + "\n");
}

// A download's name is the last part of the path once query and fragment are cut: k.zip?cb=1#top
// gives k.zip. Where nothing usable is left, as with "..", "." or ?file=a.zip, a fixed name is
// used, so the address can't choose another folder.
TEST(SelfUpdateInstall, NamesAndPlaces) {
    for (const auto& [url, name] : std::vector<std::pair<std::string, std::string>>{
             {"https://x/r/Korvane-1.2.0.zip", "Korvane-1.2.0.zip"},
             {"https://x/r/", "Korvane-update"},
             {"https://x/r/..", "Korvane-update"},
             {"https://x/r/.", "Korvane-update"},
             {"https://x/r/?file=a.zip", "Korvane-update"},
             {"https://x/r/k.zip?cb=1#top", "k.zip"},
             {"k.zip", "k.zip"}})
        EXPECT_EQ(self_update::download_file_name(url), name) << url;
    // The version becomes a folder name under versions, so slashes, spaces, a leading dot, an
    // empty text and 65 characters are all refused.
    for (const auto& [version, ok] : std::vector<std::pair<std::string, bool>>{
             {"1.2.0", true}, {"1.2.0-beta+3", true}, {"", false}, {".hidden", false}, {"1/2", false},
             {"..", false}, {std::string(65, '1'), false}, {"1.2 0", false}})
        EXPECT_EQ(self_update::version_names_folder(version), ok) << version;

    test_support::TempDir dir;
    write_file(dir.path() / "opt/versions/1.1.17/bin/korvane", "k");
    fs::create_directory_symlink("versions/1.1.17", dir.path() / "opt/current");
    write_file(dir.path() / "build/korvane", "k");
    // The PREFIX is the folder that holds versions, here opt. value_or turns a failure into a
    // plain mismatch instead of reading a missing value.
    EXPECT_EQ(self_update::probe_install_place(dir.path() / "opt/versions/1.1.17/bin/korvane").value_or("none"),
              dir.path() / "opt");
    // The same program outside a versions/<version>/bin layout counts as a development build.
    EXPECT_EQ(self_update::probe_install_place(dir.path() / "build/korvane").error(),
              "This copy of Korvane isn't an installed app (a development build).");
    EXPECT_EQ(self_update::probe_install_place("/usr/bin/korvane").error(),
              "Korvane is installed by the system's package manager: update it there.");
    // Asking whether an update is possible must leave no trace among the installed versions.
    EXPECT_FALSE(fs::exists(dir.path() / "opt/versions/.korvane-update-probe"));
    if (::geteuid() != 0) {  // the superuser writes anywhere
        ::chmod((dir.path() / "opt/versions").c_str(), 0500);
        // Mode 0500 takes away the right to create anything in versions, so the probe has to fail
        // with the folder named. The mode is set back afterwards so the temporary folder can be
        // removed.
        EXPECT_EQ(self_update::probe_install_place(dir.path() / "opt/versions/1.1.17/bin/korvane").error(),
                  "This account can't replace apps in " + (dir.path() / "opt/versions").string() + ".");
        ::chmod((dir.path() / "opt/versions").c_str(), 0700);
    }
}
