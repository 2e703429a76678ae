#pragma once
// The Preflight upload test's button and result, and the stream bitrate fields beside it.
#include "base/channel.h"
#include "base/result.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace app {

struct UploadTest {
    std::shared_ptr<Channel<korvane::Result<double>>> running;  // a test runs while present
    std::optional<std::pair<double, std::string>> measurement;  // Mbps, and the local time it was taken
    std::optional<std::string> error;                           // of the last test, none after a success
    std::uint64_t started = 0;
};

// "Test upload" / "Testing upload…"; true when clicked. `service_page`: the host named in its hover.
bool upload_test_button(const UploadTest& test, bool streaming, const std::string& service_page);
// A bitrate drop-down under `id` ("wide_kbps", "tall_kbps"); the newly chosen kb/s, or none.
std::optional<std::uint32_t> kbps_field(const char* id, std::uint32_t value, bool enabled = true,
                                        const char* hover = nullptr);

}  // namespace app
