// Finding the camera terminal in a configuration descriptor.
#include "ptz/descriptor.h"
#include "ptz/simulated_camera.h"
#include "ptz/v4l2_camera.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Builds USB configuration descriptors byte by byte and checks which camera terminal is found in
// them. The small builders return single descriptors, and join strings them together in the order
// the walk will meet them. config leaves its total length field at 0, so finds in the joined
// descriptors rest on the length bytes and the size of the buffer. The last test writes
// descriptors to a file, as sysfs holds them, and reads back one configuration.
Bytes config() { return {0x09, 0x02, 0x00, 0x00, 0x01, 0x01, 0x00, 0x80, 0xFA}; }
Bytes interface(std::uint8_t number, std::uint8_t klass, std::uint8_t subclass) {
    return {0x09, 0x04, number, 0x00, 0x00, klass, subclass, 0x00, 0x00};
}
// The length byte counts 15 fixed bytes plus the control bytes, while control_size is written as
// given, so a case can make the two disagree: size 2 with the bytes 20 0A 02 reads as 0x0A20, and
// size 3 as 0x020A20.
Bytes terminal(std::uint8_t id, std::uint8_t control_size, Bytes controls) {
    Bytes t{std::uint8_t(15 + controls.size()), 0x24, 0x02, id, 0x01, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
            0x00, control_size};
    t.insert(t.end(), controls.begin(), controls.end());
    return t;
}
Bytes join(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

TEST(CameraTerminal, TheWalkTakesTheFirstCameraTerminalOfAVideoControlInterface) {
    using ptz::UvcTarget;
    struct Case {
        const char* what;
        Bytes descriptor;
        std::optional<UvcTarget> found;
    };
    const Case cases[] = {
        {"the simulated camera", Bytes(ptz::simulated_descriptor.begin(), ptz::simulated_descriptor.end()),
         UvcTarget{0x020A20, 0, 1}},
        {"bControlSize 2 leaves focus auto out",
         join({config(), interface(2, 0x0E, 0x01), terminal(4, 2, {0x20, 0x0A, 0x02})}), UvcTarget{0x0A20, 2, 4}},
        {"a terminal before any interface",
         join({config(), terminal(1, 3, {0x20, 0x0A, 0x02}), interface(0, 0x0E, 0x01)}), std::nullopt},
        {"a terminal inside a streaming interface",
         join({config(), interface(1, 0x0E, 0x02), terminal(1, 3, {0x20, 0x0A, 0x02})}), std::nullopt},
        {"the second interface is the video-control one",
         join({config(), interface(0, 0x01, 0x01), terminal(7, 3, {0x01}), interface(3, 0x0E, 0x01),
               terminal(5, 1, {0x08})}),
         UvcTarget{0x08, 3, 5}},
        {"cut inside the terminal", [] {
             auto d = join({config(), interface(0, 0x0E, 0x01), terminal(1, 3, {0x20, 0x0A, 0x02})});
             // The terminal is 18 bytes long and 14 remain, so its length byte points past the end
             // of the buffer.
             d.resize(d.size() - 4);
             return d;
         }(), std::nullopt},
        {"a zero length byte", join({config(), Bytes{0x00, 0x04}}), std::nullopt},
        {"empty", Bytes{}, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(ptz::find_camera_terminal(c.descriptor), c.found) << c.what;
}

TEST(CameraTerminal, SysfsDescriptorsAreCutToTheFirstConfiguration) {
    test_support::TempDir dir;
    Bytes device(18, 0);
    device[0] = 18;
    device[1] = 0x01;
    auto configuration = Bytes(ptz::simulated_descriptor.begin(), ptz::simulated_descriptor.end());
    auto all = join({device, configuration, Bytes{0x09, 0x02}});  // a second configuration follows
    // Binary mode keeps the control byte 0x0A from being widened to two bytes on Windows. The
    // temporary stream closes at the end of this statement, so the file is complete before it is
    // read.
    std::ofstream(dir.path() / "descriptors", std::ios::binary).write(reinterpret_cast<const char*>(all.data()),
                                                                       std::streamsize(all.size()));
    EXPECT_EQ(ptz::sysfs_config_descriptor(dir.path()), configuration);
    EXPECT_EQ(ptz::sysfs_config_descriptor(dir.path() / "none"), std::nullopt);
}

}  // namespace
