#pragma once
// The few HID operations the Stream Deck needs, behind an interface so that tests and
// korvane-dev can hand the device loop a fake that records writes and replays key reports.
#include "base/result.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace streamdeck {

// An attached deck as the bus lists it.
struct HidDeckInfo {
    std::uint16_t product = 0;
    std::string serial;
    std::string path;
};

// What one read gave: nothing in time, a report, or an error (the deck was unplugged or lost).
struct HidRead {
    enum class Kind { Nothing, Report, Error } kind = Kind::Nothing;
    std::vector<std::uint8_t> report;
    std::string error;
};

class HidDevice {
public:
    virtual ~HidDevice() = default;
    // One output report (its first byte is the report id); the error text on failure.
    virtual korvane::Result<void> write(const std::vector<std::uint8_t>& report) = 0;
    virtual HidRead read(int timeout_ms) = 0;
};

class HidBackend {
public:
    virtual ~HidBackend() = default;
    virtual korvane::Result<void> init() = 0;
    // The attached Stream Decks (vendor 0x0fd9 and a known model), in the bus's order.
    virtual std::vector<HidDeckInfo> list_decks() = 0;
    virtual korvane::Result<std::unique_ptr<HidDevice>> open(const HidDeckInfo& deck) = 0;
};

// The real one, over hidapi's hidraw back end.
std::unique_ptr<HidBackend> hidapi_backend();

}  // namespace streamdeck
