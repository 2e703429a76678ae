// The Stream Deck over hidapi's hidraw back end. Without read and write access to the hidraw
// node (no udev rule) opening fails: the message names the rule that grants it.
#include "streamdeck/deck_models.h"
#include "streamdeck/hid_backend.h"

#include <hidapi/hidapi.h>

#include <cerrno>
#include <cstring>
#include <fmt/format.h>

namespace streamdeck {

namespace {

// Copies hidapi's wide text into plain ASCII: a character from 0x80 up becomes '?', so "é1" reads
// "?1", and null gives an empty string.
std::string narrow(const wchar_t* text) {
    std::string out;
    if (!text) return out;
    for (; *text; ++text) out += *text < 0x80 ? static_cast<char>(*text) : '?';
    return out;
}

// A null device asks hidapi for its global error, the one that applies when no handle exists yet.
std::string hid_error_text(hid_device* device) {
    const std::string text = narrow(hid_error(device));
    return text.empty() ? "unknown error" : text;
}

// Owns the open handle: the destructor closes it, so the raw pointer must not be closed anywhere
// else.
class HidapiDevice final : public HidDevice {
public:
    HidapiDevice(hid_device* device, DeckModel model) : device_(device), model_(model) {}
    ~HidapiDevice() override { hid_close(device_); }
    korvane::Result<void> write(const std::vector<std::uint8_t>& report) override {
        if (hid_write(device_, report.data(), report.size()) < 0) return std::unexpected(hid_error_text(device_));
        return {};
    }
    HidRead read(int timeout_ms) override {
        // At least 64 bytes, even for a model whose own report is shorter; the buffer is cut to
        // the bytes really received further down.
        std::vector<std::uint8_t> buffer(std::max<std::size_t>(input_report_length(model_), 64));
        const int got = hid_read_timeout(device_, buffer.data(), buffer.size(), timeout_ms);
        if (got < 0) return {HidRead::Kind::Error, {}, hid_error_text(device_)};
        // Zero bytes means the timeout passed without a report, which is no error.
        if (got == 0) return {};
        buffer.resize(static_cast<std::size_t>(got));
        return {HidRead::Kind::Report, std::move(buffer), {}};
    }

private:
    hid_device* device_;
    DeckModel model_;
};

class HidapiBackend final : public HidBackend {
public:
    ~HidapiBackend() override {
        // Only after a successful init, so that a backend that never started doesn't shut hidapi
        // down.
        if (started_) hid_exit();
    }
    korvane::Result<void> init() override {
        if (hid_init() != 0) return std::unexpected(hid_error_text(nullptr));
        started_ = true;
        return {};
    }
    std::vector<HidDeckInfo> list_decks() override {
        std::vector<HidDeckInfo> decks;
        // Product 0 matches every product of the vendor; the models are sorted out in the loop.
        // With nothing attached the list is null and the result empty.
        hid_device_info* all = hid_enumerate(elgato_vendor, 0);
        for (auto* info = all; info; info = info->next)
            if (model_for_product(info->product_id))
                decks.push_back({info->product_id, narrow(info->serial_number), info->path ? info->path : ""});
        // The entries above hold their own copies of the serial and path, so hidapi's list can go.
        hid_free_enumeration(all);
        return decks;
    }
    korvane::Result<std::unique_ptr<HidDevice>> open(const HidDeckInfo& deck) override {
        const auto model = model_for_product(deck.product);
        if (!model) return std::unexpected(fmt::format("unknown Stream Deck model 0x{:04x}", deck.product));
        // Cleared first, so that an EACCES left by an earlier call isn't taken for this open's
        // failure.
        errno = 0;
        hid_device* device = hid_open_path(deck.path.c_str());
        if (!device) {
            if (errno == EACCES || errno == EPERM)
                return std::unexpected(fmt::format(
                    "no permission to open {} — install resources/60-korvane-streamdeck.rules into "
                    "/etc/udev/rules.d/ and plug the deck in again",
                    deck.path));
            return std::unexpected(hid_error_text(nullptr));
        }
        // From here the HidapiDevice owns the handle and closes it.
        return std::unique_ptr<HidDevice>(std::make_unique<HidapiDevice>(device, *model));
    }

private:
    bool started_ = false;
};

}  // namespace

std::unique_ptr<HidBackend> hidapi_backend() { return std::make_unique<HidapiBackend>(); }

}  // namespace streamdeck
