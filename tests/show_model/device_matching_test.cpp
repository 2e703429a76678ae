// Loose device matching: a camera's name against the microphones, a saved name against today's
// device list.
#include "app/show/show_model.h"

#include <gtest/gtest.h>

namespace {

TEST(DeviceMatching, NamesMatchLooselyAndABlankNameMatchesNothing) {
    const std::vector<app::NamedDevice> devices = {
        {"(USB Audio)", "nameless"},
        {"Studio Cam Microphone (USB Audio)", "studio"},
        {"Desk Mic", "desk"},
    };
    const std::pair<const char*, const char*> cases[] = {
        {"studio cam microphone", "studio"},
        {"DESK MIC", "desk"},
        {"Desk Mic (2)", "desk"},
        {"", "(none)"},
        {"   ", "(none)"},
        {"Nothing like it", "(none)"},
    };
    for (const auto& [name, id] : cases) {
        const auto* found = app::find_device_by_name(devices, name);
        EXPECT_EQ(found ? found->id : std::string("(none)"), id) << "\"" << name << "\"";
    }
}

}  // namespace
