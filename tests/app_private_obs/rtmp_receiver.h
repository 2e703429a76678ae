/*
 * Runs ffmpeg as a child process that listens on the given URL, throws away the media it receives
 * and writes its messages to a log. The constructor starts it, heard() judges by the log alone,
 * and the destructor kills it.
 */
#pragma once
// `ffmpeg -listen 1` on 127.0.0.1: it takes one publisher's stream, then ends.
#include "process/child_process.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

namespace private_obs_rig {

struct RtmpReceiver {
    std::filesystem::path log;
    // Stays -1 when the spawn failed, and the destructor then has nothing to stop.
    pid_t pid = -1;
    RtmpReceiver(const std::filesystem::path& folder, int n, const std::string& url)
        : log(folder / ("receiver-" + std::to_string(n) + ".log")) {
        int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        process::SpawnOptions options;
        options.argv = {"ffmpeg", "-nostdin", "-hide_banner", "-listen", "1", "-i", url, "-f", "null", "-"};
        options.stdin_null = true;
        options.stdout_fd = fd;
        options.stderr_fd = fd;
        // Covers a test process that dies before the destructor runs: ffmpeg must not outlive it
        // and hold the port.
        options.parent_death_signal = SIGKILL;
        auto started = process::spawn(options);
        ::close(fd);
        EXPECT_TRUE(started) << started.error();
        if (started) pid = *started;
    }
    ~RtmpReceiver() {
        if (pid > 0) process::stop(pid, SIGKILL, std::chrono::seconds(2));
    }
    // A copy's destructor would stop the same pid a second time.
    RtmpReceiver(const RtmpReceiver&) = delete;
    RtmpReceiver& operator=(const RtmpReceiver&) = delete;
    // The receiver read the stream's header: OBS's stream reached it.
    bool heard() const {
        std::ifstream in(log);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return text.find("Input #0") != std::string::npos;
    }
};

}  // namespace private_obs_rig
