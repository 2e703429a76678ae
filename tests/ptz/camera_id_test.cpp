// Which camera a capture device identifier names.
#include "ptz/camera_id.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using ptz::UsbCameraId;

// Checks how a device identifier string, or a Linux video device path, turns into a location,
// vendor and product triple. The first test runs a table of strings through usb_camera_id with a
// sysfs root of "/nowhere", so the text alone decides. The last test builds a small sysfs tree in
// a temporary directory and passes that as the root instead. location_hash supplies the expected
// location where it comes from a name and not from hex digits.
struct IdCase {
    const char* text;
    std::optional<UsbCameraId> id;
};

TEST(UsbCameraId, ReadsEachFormOfDeviceIdentifier) {
    // The hashed part is the text between the "#" after the ids and the next "#", or the end of
    // the text when no other "#" follows; both spellings below must give this value.
    const auto instance = ptz::location_hash("6&2b3c4d5e&0&0000");
    const IdCase cases[] = {
        {"korvane-ptz-stand-in", ptz::STAND_IN_ID},
        {"  korvane-ptz-stand-in\u00a0", ptz::STAND_IN_ID},
        {"0x14200000046d085e", UsbCameraId{0x14200000, 0x046d, 0x085e}},
        {"0x14200000046D085E", UsbCameraId{0x14200000, 0x046d, 0x085e}},
        {"0x142000000046d085e", std::nullopt},  // 17 digits
        {"0X14200000046d085e", std::nullopt},   // not the "0x" form, no ":"
        {"0x046d085e", std::nullopt},           // location 0
        {"0x142000000000085e", std::nullopt},  // vendor 0
        {"0x", std::nullopt},
        {"0x12g4", std::nullopt},
        {"USB Camera:\\\\?\\USB#VID_046D&PID_085E&MI_00#6&2b3c4d5e&0&0000#{65e8773d}", UsbCameraId{instance, 0x046d, 0x085e}},
        {"cam:\\\\?\\usb#vid_+46d&pid_85e#6&2b3c4d5e&0&0000", UsbCameraId{instance, 0x046d, 0x085e}},
        {"cam:\\\\?\\usb#vid_046d&pid_085e#", std::nullopt},  // empty instance
        {"cam:\\\\?\\usb#vid_046d&pid_085e", std::nullopt},   // no "#" after the ids
        {"cam:\\\\?\\usb#vid_0000&pid_085e#x", std::nullopt},
        {"cam:\\\\?\\usb#vid_1046d&pid_085e#x", std::nullopt},  // overflow
        {"cam:\\\\?\\usb#pid_085e#x", std::nullopt},
        {"no colon here", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(ptz::usb_camera_id(c.text, true, "/nowhere"), c.id) << c.text;
    EXPECT_EQ(ptz::usb_camera_id("korvane-ptz-stand-in", false, "/nowhere"), std::nullopt);
}

TEST(UsbCameraId, FnvHashOfTheInstanceIsNeverZero) {
    // An empty text leaves the FNV-1a start value as it is. The "a" below also fixes the order,
    // xor first and then multiply: the other order would give 0x050C5D7E.
    EXPECT_EQ(ptz::location_hash(""), 0x811C9DC5u);
    EXPECT_EQ(ptz::location_hash("a"), 0xE40C292Cu);
}

void write(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

// A sysfs tree: video2 and video3 are a camera's capture and metadata nodes on USB port 1-1.4.
TEST(UsbCameraId, AVideoDeviceIsTheUsbCameraBehindItInSysfs) {
    test_support::TempDir dir;
    const auto sys = dir.path() / "sys";
    const auto usb = sys / "devices" / "pci0000:00" / "usb1" / "1-1" / "1-1.4";
    write(usb / "idVendor", "046d\n");
    write(usb / "idProduct", "085e\n");
    std::filesystem::create_directories(usb / "1-1.4:1.0" / "video4linux" / "video2");
    std::filesystem::create_directories(sys / "class" / "video4linux" / "video2");
    // The link leads to the interface directory 1-1.4:1.0, while idVendor and idProduct lie one
    // level up in 1-1.4, so the lookup has to climb from the link's target to find them.
    std::filesystem::create_symlink(usb / "1-1.4:1.0", sys / "class" / "video4linux" / "video2" / "device");
    // A video device with no USB device behind it (a loopback, say).
    std::filesystem::create_directories(sys / "devices" / "virtual" / "video9");
    std::filesystem::create_directories(sys / "class" / "video4linux" / "video9");
    std::filesystem::create_symlink(sys / "devices" / "virtual" / "video9", sys / "class" / "video4linux" / "video9" / "device");

    const UsbCameraId camera{ptz::location_hash("1-1.4"), 0x046d, 0x085e};
    EXPECT_EQ(ptz::usb_camera_id("/dev/video2", false, sys), camera);
    EXPECT_EQ(ptz::usb_camera_id(" /dev/video2 ", false, sys), camera);
    // video9 has a class entry but no ids above its target, video5 has no class entry, and
    // /dev/null isn't a video device.
    EXPECT_EQ(ptz::usb_camera_id("/dev/video9", false, sys), std::nullopt);
    EXPECT_EQ(ptz::usb_camera_id("/dev/video5", false, sys), std::nullopt);
    EXPECT_EQ(ptz::usb_camera_id("/dev/null", false, sys), std::nullopt);
}

}  // namespace
