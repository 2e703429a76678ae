// The order of capture device lists: NDI Webcam entries go last, everything else keeps the
// order OBS or the companion plugin gave.
#include "obs/obs_device_lists.h"

#include <gtest/gtest.h>

namespace {

std::vector<std::string> names(const std::vector<obs::DeviceEntry>& entries) {
    std::vector<std::string> out;
    for (const auto& entry : entries) out.push_back(entry.name);
    return out;
}

TEST(DeviceOrder, NdiWebcamEntriesGoLastAndTheRestKeepTheirOrder) {
    const std::vector<obs::DeviceEntry> listed = {
        {"A", "a"},
        {"NDI Webcam Video 1", "b"},
        {"C", "c"},
        {"Mic (NDI Webcam Audio) 2", "d"},
        {"My NDI Webcam Video", "e"},
        {"B", "f"},
    };
    EXPECT_EQ(names(obs::sort_capture_devices(listed)),
              (std::vector<std::string>{"A", "C", "My NDI Webcam Video", "B", "NDI Webcam Video 1",
                                        "Mic (NDI Webcam Audio) 2"}));
}

}  // namespace
