// The machine snapshot's disks: which mount point holds a folder, and when the disk OBS records
// to is listed beside the startup disk; what a snapshot keeps for the next; and the watch that
// keeps the snapshot fresh off the frame.
#include "app/onboarding/machine_snapshot.h"
#include "app/onboarding/machine_snapshot_watch.h"
#include "private_obs/discovery.h"
#include "support/eventually.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

TEST(MachineSnapshot, MountPointsComeFromProcMountsWithTheirEscapesUndone) {
    const std::string mounts = "overlay / overlay rw 0 0\n"
                               "proc /proc proc rw 0 0\n"
                               "/dev/sdb1 /media/me/Show\\040Disk ext4 rw 0 0\n"
                               "tmpfs /dev/shm tmpfs rw 0 0\n"
                               "garbage\n";
    EXPECT_EQ(app::mount_points_in(mounts),
              (std::vector<std::string>{"/", "/proc", "/media/me/Show Disk", "/dev/shm"}));
}

TEST(MachineSnapshot, AFolderIsOnTheLongestMountPointThatLeadsItsPath) {
    const std::vector<std::string> points = {"/", "/media/me", "/media/me/Show Disk", "/home"};
    struct Case {
        const char* path;
        const char* mount;
    } cases[] = {
        {"/", "/"},
        {"/media/me/Show Disk/Recordings", "/media/me/Show Disk"},
        {"/media/me/Show Diskette", "/media/me"},  // whole folder names only
        {"/homework/x", "/"},
        {"/home", "/home"},
        {"/home/me/../../media/me/Show Disk/a", "/media/me/Show Disk"},
    };
    for (const auto& c : cases) EXPECT_EQ(app::mount_point_of(c.path, points), c.mount) << c.path;
}

TEST(MachineSnapshot, TheRecordingDiskIsListedOnlyWhenItIsAnotherVolume) {
    const std::vector<std::string> points = {"/", "/media/show"};
    const std::map<std::string, std::uint64_t> free = {{"/", 50'000'000'000}, {"/media/show", 7'000'000'000}};
    auto free_of = [&](const std::filesystem::path& p) -> std::optional<std::uint64_t> {
        auto it = free.find(p.string());
        if (it == free.end()) return std::nullopt;
        return it->second;
    };
    auto labels = [](const std::vector<app::DiskFact>& disks) {
        std::string text;
        for (const auto& d : disks) text += d.label + "=" + std::to_string(d.free) + ";";
        return text;
    };
    EXPECT_EQ(labels(app::snapshot_disks(std::nullopt, points, free_of)), "the startup disk=50000000000;");
    EXPECT_EQ(labels(app::snapshot_disks(std::string(), points, free_of)), "the startup disk=50000000000;");
    EXPECT_EQ(labels(app::snapshot_disks(std::string("/home/me/Videos"), points, free_of)),
              "the startup disk=50000000000;");
    EXPECT_EQ(labels(app::snapshot_disks(std::string("/media/show/Recordings"), points, free_of)),
              "the startup disk=50000000000;the disk OBS records to=7000000000;");
}

namespace {

// A machine whose free space the test sets; each snapshot notes the thread that took it, by its
// folder (a refresh for another folder may be taken on the worker meanwhile).
struct Machine {
    std::atomic<std::uint64_t> free{1000};
    std::atomic<int> taken{0};
    std::mutex mutex;
    std::map<std::string, std::thread::id> takers;

    std::thread::id taker_of(const std::string& folder) {
        std::lock_guard lock(mutex);
        return takers[folder];
    }

    app::MachineSnapshot take(const app::MachineSnapshotAsk& ask) {
        ++taken;
        {
            std::lock_guard lock(mutex);
            takers[ask.record_folder.value_or("")] = std::this_thread::get_id();
        }
        app::MachineSnapshot snapshot;
        snapshot.disks.push_back({"the startup disk", free.load()});
        snapshot.record_folder = ask.record_folder;
        return snapshot;
    }
};

}  // namespace

TEST(MachineSnapshotWatch, TakesTheFirstAndANewFoldersAtOnceAndTheTenSecondRefreshesOffTheFrame) {
    using namespace std::chrono_literals;
    auto machine = std::make_shared<Machine>();
    app::MachineSnapshotWatch watch([machine](const app::MachineSnapshotAsk& ask) { return machine->take(ask); });
    std::optional<app::MachineSnapshot> kept;
    const auto t0 = std::chrono::steady_clock::time_point{} + 100s;
    const app::MachineSnapshotAsk videos{std::string("/videos"), std::nullopt};

    watch.update(kept, t0, videos);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->disks.at(0).free, 1000u) << "the first is taken at once";
    EXPECT_EQ(machine->taker_of("/videos"), std::this_thread::get_id());
    watch.update(kept, t0 + 9s, videos);
    EXPECT_EQ(machine->taken, 1) << "none again within ten seconds";

    // Ten seconds on, the worker takes the next; the frame keeps the last until it is in.
    machine->free = 2000;
    watch.update(kept, t0 + 10s, videos);
    EXPECT_EQ(kept->disks.at(0).free, 1000u);
    EXPECT_TRUE(test_support::eventually([&] {
        watch.update(kept, t0 + 11s, videos);
        return kept->disks.at(0).free == 2000u;
    }, 20s));
    EXPECT_NE(machine->taker_of("/videos"), std::this_thread::get_id()) << "the refresh was taken off the frame";
    EXPECT_EQ(machine->taken, 2) << "one refresh for the many frames that waited for it";
    EXPECT_EQ(kept->taken, t0 + 10s) << "timed from when it was asked for";

    // OBS records somewhere else: that folder's snapshot at once, and a refresh asked for the
    // earlier folder is dropped when it comes.
    watch.update(kept, t0 + 20s, videos);
    const app::MachineSnapshotAsk elsewhere{std::string("/elsewhere"), std::nullopt};
    watch.update(kept, t0 + 20s, elsewhere);
    EXPECT_EQ(kept->record_folder, std::optional<std::string>("/elsewhere"));
    EXPECT_EQ(machine->taker_of("/elsewhere"), std::this_thread::get_id());
    // The dropped one is taken up, so the next refresh is asked for this folder ten seconds on.
    EXPECT_TRUE(test_support::eventually([&] {
        watch.update(kept, t0 + 30s, elsewhere);
        return machine->taken == 5;
    }, 20s));
    EXPECT_EQ(kept->record_folder, std::optional<std::string>("/elsewhere"));
    EXPECT_TRUE(test_support::eventually([&] {
        watch.update(kept, t0 + 31s, elsewhere);
        return kept->taken == t0 + 30s;
    }, 20s));
    EXPECT_EQ(kept->record_folder, std::optional<std::string>("/elsewhere"));
}

// A snapshot keeps what seldom changes (OBS's renderer setting, where the media tools were found)
// only while it is so: a new setting, tools taken away and put back are each read at the next one.
TEST(MachineSnapshot, WhatItKeepsFromOneToTheNextIsReadAgainOnceItChanges) {
    const auto config = private_obs::obs_config_dir();
    ASSERT_TRUE(config);
    std::filesystem::create_directories(*config);
    const test_support::TempDir tools;
    const auto ffmpeg = (tools / "ffmpeg").string();
    auto put = [](const std::filesystem::path& file, const std::string& text) { std::ofstream(file) << text; };
    put(*config / "global.ini", "[Video]\nRenderer=OpenGL\n");
    put(tools / "ffmpeg", "");
    put(tools / "ffprobe", "");

    auto snapshot = app::take_machine_snapshot(std::nullopt, ffmpeg);
    EXPECT_EQ(snapshot.renderer, "OpenGL");
    EXPECT_TRUE(snapshot.tools_found);

    put(*config / "global.ini", "[Video]\nRenderer=Direct3D 11\n");
    std::filesystem::remove(tools / "ffprobe");
    snapshot = app::take_machine_snapshot(std::nullopt, ffmpeg);
    EXPECT_EQ(snapshot.renderer, "Direct3D 11");
    EXPECT_FALSE(snapshot.tools_found) << "ffprobe was taken away";

    put(tools / "ffprobe", "");
    EXPECT_TRUE(app::take_machine_snapshot(std::nullopt, ffmpeg).tools_found) << "ffprobe was put back";
    EXPECT_FALSE(app::take_machine_snapshot(std::nullopt, (tools / "elsewhere" / "ffmpeg").string()).tools_found)
        << "another ffmpeg path setting";
    std::filesystem::remove(*config / "global.ini");
    EXPECT_FALSE(app::take_machine_snapshot(std::nullopt, ffmpeg).renderer);
}
