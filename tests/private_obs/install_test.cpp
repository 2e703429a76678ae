// Installing a pinned OBS build from a download host on 127.0.0.1: the digest is checked
// before anything is unpacked, the archive cannot write outside its folder, and the previous
// install survives failures.
#include "fake_obs.h"
#include "private_obs/folders.h"
#include "private_obs/install.h"
#include "private_obs/installed.h"
#include "self_update/download.h"
#include "support/http_serving.h"
#include "support/temp_dir.h"
#include "support/zip_fixtures.h"

#include <sys/stat.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <httplib.h>

#include <thread>

using namespace private_obs;
using test_support::read_file;
using test_support::write_file;
using testing::HasSubstr;
namespace fs = std::filesystem;

namespace {

// The mode is a whole Unix mode, file type bits and permission bits together. For S_IFLNK the data
// is the link's target, not file contents, and for S_IFDIR it is empty.
struct Entry {
    std::string name;
    std::string data;
    mode_t mode = S_IFREG | 0644;
};

// A zip archive built at test time, the way a portable OBS build would be packed.
std::string make_zip(const std::vector<Entry>& entries) {
    // The folder is local to this call, so the archive is handed back as bytes rather than as a
    // path.
    test_support::TempDir dir;
    fs::path file = dir.path() / "a.zip";
    std::vector<test_support::ZipEntry> zipped;
    for (const auto& e : entries) zipped.push_back({e.name, e.data, static_cast<unsigned>(e.mode)});
    test_support::write_zip(file, zipped);
    return read_file(file);
}

// A link is packed before the file it points to, so unpacking has to accept a target that isn't
// there yet. data/libobs/ has no entry of its own, unlike bin/, so missing parent folders must be
// made on the way.
std::string good_archive() {
    return make_zip({{"bin/", "", S_IFDIR | 0755},
                     {"bin/64bit/obs", "#!/bin/sh\necho 'OBS Studio - 30.0.0 (linux)'\n", S_IFREG | 0755},
                     {"data/libobs/default.effect", "effect"},
                     {"bin/64bit/libobs.so", "lib", S_IFLNK | 0777},
                     {"bin/64bit/lib", "lib bytes"}});
}

// Uses the same file_sha256 as the download code, which takes a path, hence the temporary file.
std::string sha_of(const std::string& bytes) {
    test_support::TempDir dir;
    write_file(dir.path() / "f", bytes);
    return *self_update::file_sha256(dir.path() / "f");
}

// The download host: serves /30.0.0/<file> with whatever the test puts there.
struct Mirror {
    httplib::Server server;
    std::thread thread;
    int port = 0;
    // The handler reads body and status on the server's thread at each request, so tests change
    // them between installs, never during one.
    std::string body;
    int status = 200;
    Mirror() {
        // Whatever file name follows the version is answered with the same body; another version
        // in the path finds no route.
        server.Get(R"(/30\.0\.0/(.+))", [this](const httplib::Request&, httplib::Response& res) {
            res.status = status;
            if (status == 200) res.set_content(body, "application/zip");
        });
        // Bound before the thread starts, so pins_for can already put the real port in its
        // address.
        port = server.bind_to_any_port("127.0.0.1");
        thread = test_support::serve_in_background(server);
    }
    ~Mirror() {
        // Stopping comes first: it ends the serving loop, and without that the join would wait
        // forever. Destroying a thread still joinable would end the whole test program.
        server.stop();
        thread.join();
    }
    // Size and digest come from the archive passed in, not from the body being served, so a test
    // can pin one archive and serve another. The platform is this machine's, so the row fits
    // wherever the test runs.
    Pins pins_for(const std::string& archive, std::string sha = "") const {
        Build row{.obs = "30.0.0", .platform = this_platform(), .file = "obs-30.0.0-portable.zip",
                  .size = archive.size(), .sha256 = sha.empty() ? sha_of(archive) : sha};
        return Pins{.builds = {row}, .mirror = "http://127.0.0.1:" + std::to_string(port)};
    }
};

std::vector<ObsInstallMsg> drain(const std::shared_ptr<Channel<ObsInstallMsg>>& channel) { return channel->drain(); }

}  // namespace

TEST(ObsInstall, DownloadsChecksUnpacksAndRecords) {
    // Comes before everything else, so that the install, staging and download folders are worked
    // out under a home of the test's own.
    test_support::IsolatedHome home;
    Mirror mirror;
    mirror.body = good_archive();
    auto pins = mirror.pins_for(mirror.body);
    // An earlier install is replaced.
    write_file(*install_dir() / "bin/64bit/obs", "old");
    // The install runs on this thread, so its messages wait in the channel until it has returned
    // and are drained afterwards.
    auto channel = std::make_shared<Channel<ObsInstallMsg>>();
    auto build = install_pinned_obs(pins, Sender<ObsInstallMsg>(channel));
    ASSERT_TRUE(build) << build.error();
    EXPECT_EQ(*build, pins.builds[0]);
    EXPECT_EQ(read_installed(), pins.builds[0]);
    EXPECT_THAT(read_file(*pinned_executable_path()), HasSubstr("30.0.0"));
    // Zeroed first, so a stat that fails leaves no execute bit and the check below fails too.
    struct stat st {};
    ::stat(pinned_executable_path()->c_str(), &st);
    EXPECT_TRUE(st.st_mode & S_IXUSR) << "the program keeps its execute bit";
    // Reads the stored target text: the link must be unpacked as a link, still relative, not as a
    // copy of what it points to.
    EXPECT_EQ(fs::read_symlink(*install_dir() / "bin/64bit/libobs.so"), "lib");
    EXPECT_FALSE(fs::exists(*staging_dir()));
    EXPECT_FALSE(fs::exists(*old_install_dir()));
    EXPECT_FALSE(fs::exists(*download_dir()));

    auto messages = drain(channel);
    // An assertion rather than an expectation, because with fewer than two messages size() - 2
    // would wrap round and index out of range.
    ASSERT_GE(messages.size(), 2u);
    // The order matters: the last progress reports the full size, then Checking closes the list.
    // Success has no message here; the return value carries it.
    auto& last_progress = std::get<install_msg::Progress>(messages[messages.size() - 2]);
    EXPECT_EQ(last_progress.received, mirror.body.size());
    EXPECT_EQ(last_progress.total, mirror.body.size());
    EXPECT_TRUE(std::holds_alternative<install_msg::Checking>(messages.back()));
    EXPECT_EQ(download_progress_text(messages[messages.size() - 2]), "Downloading OBS… 100%");
    EXPECT_EQ(download_progress_text(messages.back()), "Checking OBS…");
    // Without a total there is no percentage, so the text falls back to megabytes received:
    // 2,500,000 bytes reads as 2 MB.
    EXPECT_EQ(download_progress_text(install_msg::Progress{2'500'000, std::nullopt}), "Downloading OBS… 2 MB");

    // Now the pinned build wins over a system obs.
    auto system = private_obs_test::write_fake_obs(home.path());
    EXPECT_EQ(ensure_installed_record(system), pins.builds[0]);
    EXPECT_TRUE(std::holds_alternative<UpToDate>(installed_state(pins.builds[0], read_installed())));
}

TEST(ObsInstall, ATamperedDownloadIsRefusedBeforeAnythingIsUnpacked) {
    test_support::IsolatedHome home;
    Mirror mirror;
    std::string genuine = good_archive();
    auto pins = mirror.pins_for(genuine);
    std::string tampered = genuine;
    // XOR with a nonzero value always changes the byte, and since the length still matches the
    // pinned size, only the digest can tell the two archives apart.
    tampered[tampered.size() / 2] ^= 0x20;  // same size, one byte changed
    mirror.body = tampered;
    write_file(*install_dir() / "bin/64bit/obs", "previous");
    auto channel = std::make_shared<Channel<ObsInstallMsg>>();
    auto build = install_pinned_obs(pins, Sender<ObsInstallMsg>(channel));
    ASSERT_FALSE(build);
    EXPECT_EQ(build.error(), "The download isn't the OBS Korvane expects (SHA-256 " + sha_of(tampered).substr(0, 12) +
                                 "…, expected " + pins.builds[0].sha256.substr(0, 12) + "…). Nothing was installed.");
    EXPECT_FALSE(fs::exists(*staging_dir())) << "nothing was unpacked";
    EXPECT_FALSE(fs::exists(*download_dir()));
    EXPECT_EQ(read_file(*install_dir() / "bin/64bit/obs"), "previous");
    // The earlier install was written by hand without a record, so a record here could only come
    // from the refused download.
    EXPECT_FALSE(read_installed());
}

TEST(ObsInstall, AnArchiveCannotWriteOutsideItsFolder) {
    // Paths are judged step by step: bin/../../escaped enters bin, returns to the root, then
    // leaves it. Writing through a link is refused even when it stays inside, as with inner/x
    // landing in bin. For x and y, x/.. looks like the root by its text, but x is the root itself,
    // so its parent is outside. The last pair lists a before b, so when a is met nothing yet shows
    // that b is a link.
    for (const auto& entries : std::vector<std::vector<Entry>>{
             {{"../escaped", "x"}},
             {{"bin/../../escaped", "x"}},
             {{"/tmp/korvane-escaped", "x"}},
             {{"link", "../..", S_IFLNK | 0777}},
             {{"link", "/etc", S_IFLNK | 0777}},
             {{"inner", "bin", S_IFLNK | 0777}, {"bin/", "", S_IFDIR | 0755}, {"inner/x", "through a link"}},
             // Each link alone points inside; followed as the system does, the second leaves.
             {{"x", ".", S_IFLNK | 0777}, {"y", "x/..", S_IFLNK | 0777}},
             {{"a", "b/..", S_IFLNK | 0777}, {"b", ".", S_IFLNK | 0777}}}) {
        test_support::IsolatedHome home;
        Mirror mirror;
        mirror.body = make_zip(entries);
        auto channel = std::make_shared<Channel<ObsInstallMsg>>();
        // The pins are made from the served bytes, so size and digest match and the refusal must
        // come from the entries themselves.
        auto build = install_pinned_obs(mirror.pins_for(mirror.body), Sender<ObsInstallMsg>(channel));
        ASSERT_FALSE(build) << entries[0].name;
        EXPECT_THAT(build.error(), HasSubstr("OBS's archive has an entry outside its folder: ")) << entries[0].name;
        EXPECT_FALSE(fs::exists(*staging_dir()));
        EXPECT_FALSE(fs::exists(*install_dir()));
        EXPECT_FALSE(fs::exists(home.path() / ".local/share/escaped"));
        EXPECT_FALSE(fs::exists(home.path() / ".local/share/korvane/escaped"));
    }
    // This path is outside the isolated homes, so one check after the loop is enough; a file left
    // there by anything else would fail it as well.
    EXPECT_FALSE(fs::exists("/tmp/korvane-escaped"));
}

TEST(ObsInstall, FailuresLeaveThePreviousInstall) {
    test_support::IsolatedHome home;
    Mirror mirror;
    auto channel = std::make_shared<Channel<ObsInstallMsg>>();
    Sender<ObsInstallMsg> sender(channel);

    Pins none{.builds = {}, .mirror = "http://127.0.0.1:1"};
    EXPECT_EQ(install_pinned_obs(none, sender).error(), "Korvane has no OBS for this computer.");
    // Checked while the home is still empty: having no matching build must end the install before
    // any folder is made.
    EXPECT_FALSE(fs::exists(*data_dir()));

    write_file(*install_dir() / "bin/64bit/obs", "previous");
    mirror.status = 404;
    // The pinned contents don't matter here, since the 404 ends the attempt before there is
    // anything to compare.
    auto pins = mirror.pins_for("x");
    EXPECT_EQ(install_pinned_obs(pins, sender).error(), "The download answered 404 Not Found.");

    mirror.status = 200;
    mirror.body = make_zip({{"README", "no program here"}});
    EXPECT_EQ(install_pinned_obs(mirror.pins_for(mirror.body), sender).error(), "OBS's archive has no bin/64bit/obs.");

    mirror.body = "not a zip at all";
    // The digest of this junk is the pinned one, so it passes the check and fails only when opened
    // as a zip.
    EXPECT_THAT(install_pinned_obs(mirror.pins_for(mirror.body), sender).error(), HasSubstr("Couldn't open OBS's archive: "));

    Pins unreachable = mirror.pins_for("x");
    unreachable.mirror = "http://127.0.0.1:1";
    EXPECT_THAT(install_pinned_obs(unreachable, sender).error(), HasSubstr("Couldn't download it: "));
    // Looked at once after four failed installs (404, no program, not a zip, no connection), so a
    // loss in any of them shows here.
    EXPECT_EQ(read_file(*install_dir() / "bin/64bit/obs"), "previous");
    EXPECT_FALSE(fs::exists(*staging_dir()));
}

TEST(Download, EndedEarlyAndUnsavable) {
    httplib::Server server;
    server.Get("/short", [](const httplib::Request&, httplib::Response& res) {
        // The declared length of 1000 is how the client can tell that 10 bytes are too few. The
        // provider is called at offset 0, then again at offset 10, where it gives up.
        res.set_content_provider(1000, "application/octet-stream", [](size_t offset, size_t, httplib::DataSink& sink) {
            if (offset > 0) return false;  // the connection ends after 10 of 1000 bytes
            sink.write("0123456789", 10);
            return true;
        });
    });
    server.Get("/ok", [](const httplib::Request&, httplib::Response& res) { res.set_content("hello", "text/plain"); });
    int port = server.bind_to_any_port("127.0.0.1");
    std::thread thread = test_support::serve_in_background(server);
    test_support::TempDir dir;
    std::string base = "http://127.0.0.1:" + std::to_string(port);
    EXPECT_EQ(self_update::download(base + "/short", dir.path() / "f", {}).error(), "The download ended early.");
    // The parent folders don't exist and download doesn't make them, so the save fails although
    // the server answers.
    EXPECT_THAT(self_update::download(base + "/ok", dir.path() / "no/such/folder/f", {}).error(),
                HasSubstr("Couldn't save it: "));
    std::vector<std::uint64_t> seen;
    ASSERT_TRUE(self_update::download(base + "/ok", dir.path() / "g",
                                      [&](std::uint64_t received, std::optional<std::uint64_t>) { seen.push_back(received); }));
    EXPECT_EQ(read_file(dir.path() / "g"), "hello");
    // The last progress call must report the whole body, the 5 bytes of "hello".
    EXPECT_EQ(seen.back(), 5u);
    // The digest is written out because sha_of relies on file_sha256 itself and could not reveal a
    // mistake in it.
    EXPECT_EQ(self_update::file_sha256(dir.path() / "g").value(),
              "2cf24dba5fb0a30e26e83b2ac5b9e29e1b161e5c1fa7425e73043362938b9824");
    EXPECT_THAT(self_update::file_sha256(dir.path() / "missing").error(), HasSubstr("Couldn't read the download: "));
    server.stop();
    thread.join();
}

TEST(ObsInstall, TheInstallThreadReportsTheOutcome) {
    test_support::IsolatedHome home;
    auto channel = std::make_shared<Channel<ObsInstallMsg>>();
    // With no builds the install fails without using the mirror, so the outcome arrives quickly
    // and needs no server.
    spawn_obs_install(Pins{.builds = {}, .mirror = "x"}, Sender<ObsInstallMsg>(channel));
    std::optional<ObsInstallMsg> message;
    // The deadline is fixed once, then the channel is polled every 10 ms until a message comes or
    // 20 seconds have passed.
    for (const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
         !message && std::chrono::steady_clock::now() < until;) {
        message = channel->try_recv();
        if (!message) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(message);
    EXPECT_EQ(std::get<install_msg::Failed>(*message).text, "Korvane has no OBS for this computer.");
    // Read as soon as the message is in, so this relies on the install thread writing its log line
    // before it sends Failed.
    EXPECT_THAT(read_file(*data_dir() / "logs/app.log"),
                HasSubstr("Korvane's OBS: install failed: Korvane has no OBS for this computer."));
}
