// The pinned ffmpeg download from a local HTTP server: a good archive installs both tools, a wrong
// body installs nothing, and an archive that names places outside its folder is refused; tools
// on the search path that run are used and nothing is fetched.
#include "library/ffmpeg_download.h"
#include "support/http_serving.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <zip.h>

#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

namespace fs = std::filesystem;
using test_support::TempDir;

// A zip archive in memory holding the named files.
std::string zip_of(const std::vector<std::pair<std::string, std::string>>& entries) {
    TempDir dir;
    const auto path = dir / "a.zip";
    int error = 0;
    zip_t* zip = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    for (const auto& [name, data] : entries) {
        zip_source_t* source = zip_source_buffer(zip, data.data(), data.size(), 0);
        zip_file_add(zip, name.c_str(), source, ZIP_FL_OVERWRITE);
    }
    zip_close(zip);
    return test_support::read_file(path);
}

class ArchiveHost {
public:
    explicit ArchiveHost(std::string body) : body_(std::move(body)) {
        server_.Get("/ffmpeg.zip", [this](const httplib::Request&, httplib::Response& res) {
            ++requests;
            res.set_content(body_, "application/zip");
        });
        server_.set_keep_alive_max_count(1);  // so stopping never waits for an idle connection
        // Bound before the thread starts: a request made meanwhile waits in the listen queue.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = test_support::serve_in_background(server_);
    }
    ~ArchiveHost() {
        server_.stop();
        thread_.join();
    }
    library::FfmpegPin pin(const std::string& expected) const {
        return {"http://127.0.0.1:" + std::to_string(port_), "ffmpeg.zip", expected.size(), library::sha256_hex(expected)};
    }

    std::atomic<int> requests = 0;

private:
    std::string body_;
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
};

TEST(FfmpegDownload, APinnedArchiveInstallsBothTools) {
    const std::string archive = zip_of({{"ffmpeg", "#!/bin/sh\n"}, {"ffprobe", "#!/bin/sh\n"}, {"doc/README", "r"}});
    ArchiveHost host(archive);
    TempDir folder;
    auto installed = library::install_ffmpeg(host.pin(archive), folder / "ffmpeg-downloaded");
    ASSERT_TRUE(installed) << installed.error();
    for (const char* tool : {"ffmpeg", "ffprobe"}) {
        struct stat info {};
        ASSERT_EQ(::stat((folder / "ffmpeg-downloaded" / tool).c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0755u);
    }
    EXPECT_TRUE(fs::exists(folder / "ffmpeg-downloaded/doc/README"));
    EXPECT_FALSE(fs::exists(folder / "ffmpeg-downloaded/ffmpeg.zip")) << "the archive goes once unpacked";
}

TEST(FfmpegDownload, AnythingElseInstallsNothing) {
    const std::string expected = zip_of({{"ffmpeg", "a"}, {"ffprobe", "b"}});
    TempDir folder;
    {
        // A different body (an error page, another build): the digest check says so, nothing is written.
        ArchiveHost host("<html>Not here</html>");
        auto refused = library::install_ffmpeg(host.pin(expected), folder.path());
        ASSERT_FALSE(refused);
        EXPECT_EQ(refused.error(), "the download isn't the ffmpeg Korvane expects (SHA-256 " +
                                       library::sha256_hex("<html>Not here</html>").substr(0, 12) +
                                       "…), so nothing was installed");
        EXPECT_TRUE(fs::is_empty(folder.path()));
    }
    {
        // A body longer than the pinned length is not kept.
        ArchiveHost host(expected + std::string(100000, 'x'));
        EXPECT_FALSE(library::install_ffmpeg(host.pin(expected), folder.path()));
        EXPECT_TRUE(fs::is_empty(folder.path()));
    }
    {
        const std::string escaping = zip_of({{"../outside", "x"}, {"ffmpeg", "a"}, {"ffprobe", "b"}});
        ArchiveHost host(escaping);
        auto refused = library::install_ffmpeg(host.pin(escaping), folder / "inner");
        ASSERT_FALSE(refused);
        EXPECT_EQ(refused.error(), "the archive has an entry outside its folder: ../outside");
        EXPECT_FALSE(fs::exists(folder / "outside"));
    }
    {
        const std::string no_probe = zip_of({{"ffmpeg", "a"}});
        ArchiveHost host(no_probe);
        auto refused = library::install_ffmpeg(host.pin(no_probe), folder / "third");
        ASSERT_FALSE(refused);
        EXPECT_EQ(refused.error(), "expected " + (folder / "third/ffprobe").string() + " after extraction, not found");
    }
}

// The download's one answer, waited for with a generous limit.
std::optional<std::string> download_answer(const library::FfmpegPin& pin, const fs::path& folder) {
    auto results = std::make_shared<Channel<std::optional<std::string>>>();
    library::spawn_ffmpeg_download(Sender<std::optional<std::string>>(results), pin, folder);
    for (auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60); std::chrono::steady_clock::now() < until;) {
        if (auto answer = results->try_recv()) return *answer;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return "no answer within a minute";
}

TEST(FfmpegDownload, ToolsOnThePathThatRunAreUsedAndOnlyOtherwiseTheArchiveIsFetched) {
    const std::string archive = zip_of({{"ffmpeg", "#!/bin/sh\n"}, {"ffprobe", "#!/bin/sh\n"}});
    struct Case {
        const char* probe_script;
        int fetches;
    } cases[] = {{"#!/bin/sh\nexit 0\n", 0}, {"#!/bin/sh\nexit 1\n", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.probe_script);
        TempDir tools, folder;
        test_support::write_file(tools / "ffmpeg", "#!/bin/sh\nexit 0\n");
        test_support::write_file(tools / "ffprobe", c.probe_script);
        for (const char* tool : {"ffmpeg", "ffprobe"}) ::chmod((tools / tool).c_str(), 0755);
        test_support::ScopedEnv path("PATH", tools.path().string() + ":/usr/bin:/bin");
        ArchiveHost host(archive);
        EXPECT_EQ(download_answer(host.pin(archive), folder / "ffmpeg-downloaded"), std::nullopt);
        EXPECT_EQ(host.requests, c.fetches);
        EXPECT_EQ(fs::exists(folder / "ffmpeg-downloaded/ffprobe"), c.fetches == 1);
    }
    // Without a pinned digest nothing is fetched, even from a host that answers.
    TempDir empty, folder;
    test_support::ScopedEnv path("PATH", empty.path().string());
    ArchiveHost host(archive);
    auto pin = host.pin(archive);
    pin.sha256.clear();
    EXPECT_EQ(download_answer(pin, folder.path()), "download failed: this build has no ffmpeg download");
    EXPECT_EQ(host.requests, 0);
}

}  // namespace
