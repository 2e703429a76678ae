// Loose device matching: a camera's name against the microphones, a saved name against today's
// device list.
#include "app/show/show_model.h"

#include <gtest/gtest.h>

namespace {

TEST(DeviceMatching, KeysOfDeviceNames) {
    const std::pair<const char*, const char*> cases[] = {
        {"FaceTime HD Camera", "facetime hd"},
        {"  facetime hd ", "facetime hd"},
        {"USB Audio (Logitech BRIO)", "logitech brio"},
        {"Cam (Rear) ", "rear"},
        {"(Rear)", "(rear)"},
        {"Desk Microphone", "desk"},
        {"Desk mic", "desk"},
        {"mic", "mic"},
        {"", ""},
    };
    for (const auto& [name, key] : cases) EXPECT_EQ(app::device_key(name), key) << name;
}

TEST(DeviceMatching, FindsByKeyThenByAPartOfTheIdentifier) {
    const std::vector<app::NamedDevice> devices = {
        {"Built-in Output", "builtin:0"},
        {"USB Audio (Logitech BRIO)", "usb-1"},
        {"Studio", "AppleUSBAudioEngine:Vendor:BRIO:1234:1"},
        {"", "empty"},
    };
    struct Case {
        const char* name;
        const char* found;  // its identifier, or nothing
    };
    const Case cases[] = {
        {"Logitech BRIO Camera", "usb-1"},
        {"BRIO", "AppleUSBAudioEngine:Vendor:BRIO:1234:1"},
        {"vendor", "AppleUSBAudioEngine:Vendor:BRIO:1234:1"},
        {"1234", "AppleUSBAudioEngine:Vendor:BRIO:1234:1"},
        {"", nullptr},
        {"   ", nullptr},
        {"Nothing like it", nullptr},
    };
    for (const auto& c : cases) {
        const auto* found = app::find_device_by_name(devices, c.name);
        EXPECT_EQ(found ? found->id : std::string("(none)"), c.found ? c.found : "(none)") << c.name;
    }
}

}  // namespace
