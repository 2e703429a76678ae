// The machine snapshot's disks: which mount point holds a folder, and when the disk OBS records
// to is listed beside the startup disk.
#include "app/onboarding/machine_snapshot.h"

#include <gtest/gtest.h>

#include <map>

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
