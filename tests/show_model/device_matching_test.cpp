// Loose device matching: a camera's name against the microphones, a saved name against today's
// device list.
#include "app/show/mic_order.h"
#include "app/show/show_model.h"

#include <gtest/gtest.h>

namespace {

TEST(DeviceMatching, TheKeyKeepsTheBracketedNameAndDropsTheKindOfDevice) {
    const std::pair<const char*, const char*> cases[] = {
        {"FaceTime HD Camera", "facetime hd"},
        {"  facetime hd ", "facetime hd"},
        {"USB Audio (Logitech BRIO)", "logitech brio"},
        {"Cam (Rear) ", "rear"},
        {"(USB Audio)", "(usb audio)"},  // nothing before the bracket: the name is the bracket
        {"Studio Microphone", "studio"},
        {"Desk Mic", "desk"},
        {"Mic", "mic"},
        {"Studio Camera Camera", "studio camera"},  // one word goes, not every one
        {"", ""},
    };
    for (const auto& [name, key] : cases) EXPECT_EQ(app::device_key(name), key) << "\"" << name << "\"";
}

TEST(DeviceMatching, NamesMatchByKeyThenByAPieceOfTheIdentifierAndABlankNameMatchesNothing) {
    const std::vector<app::NamedDevice> devices = {
        {"(USB Audio)", "nameless"},
        {"Built-in Audio Analog Stereo", "AppleUSBAudioEngine:Vendor:BRIO:1234:1"},
        {"Studio Cam Microphone", "studio"},
        {"Desk Mic", "desk"},
    };
    const std::pair<const char*, const char*> cases[] = {
        {"studio cam", "studio"},
        {"Studio Cam Camera", "studio"},
        {"DESK MIC", "desk"},
        {"Desk", "desk"},
        {"BRIO", "AppleUSBAudioEngine:Vendor:BRIO:1234:1"},
        {"USB Audio (BRIO)", "AppleUSBAudioEngine:Vendor:BRIO:1234:1"},
        {"", "(none)"},
        {"   ", "(none)"},
        {"Nothing like it", "(none)"},
    };
    for (const auto& [name, id] : cases) {
        const auto* found = app::find_device_by_name(devices, name);
        EXPECT_EQ(found ? found->id : std::string("(none)"), id) << "\"" << name << "\"";
    }
}

// A new camera shot pairs with the microphone of the same device, whichever word each name ends in.
TEST(DeviceMatching, ACameraPairsWithTheMicrophoneOfTheSameDevice) {
    const std::vector<app::NamedDevice> microphones = {
        {"Desk Mic", "desk"},
        {"Studio Microphone", "studio-mic"},
        {"Studio Headset", "headset"},
        {"USB Audio (Logitech BRIO)", "brio-mic"},
    };
    const std::pair<const char*, const char*> cases[] = {
        {"Studio Camera", "studio-mic"},
        {"Logitech BRIO", "brio-mic"},
        {"Desk Camera", "desk"},
        {"Garden Camera", "(none)"},
    };
    for (const auto& [camera, mic] : cases) {
        const auto ordered = app::order_mic_devices(camera, "", microphones);
        EXPECT_EQ(ordered.own ? ordered.own->id : std::string("(none)"), mic) << camera;
    }
    // Best first, then those named like the camera, then the rest; none twice.
    const auto ordered = app::order_mic_devices(" Studio ", "", microphones);
    ASSERT_TRUE(ordered.own);
    std::vector<std::string> ids{ordered.own->id};
    for (const auto* d : ordered.others) ids.push_back(d->id);
    EXPECT_EQ(ids, (std::vector<std::string>{"studio-mic", "headset", "desk", "brio-mic"}));
}

}  // namespace
