/*
 * Translates UVC camera-terminal requests into V4L2 ioctls on one open video node.
 * open_v4l2_camera walks the nodes in number order, matches them to the wanted USB device and
 * probes a match by building a V4l2Camera, whose constructor records the controls the driver
 * offers. From then on get and set pick a control by UVC selector and convert between
 * little-endian bytes and V4L2 integers. A failed ioctl comes back as a refusal carrying errno.
 */
#include "ptz/v4l2_camera.h"

#include "ptz/uvc_values.h"

#include <fcntl.h>
#include <linux/videodev2.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <iterator>

namespace ptz {

namespace fs = std::filesystem;

namespace {

// Repeats a call that a signal interrupted; any other failure returns -1 with errno still set for
// the caller to report.
int retrying_ioctl(int fd, unsigned long request, void* argument) {
    int result;
    do result = ::ioctl(fd, request, argument);
    while (result == -1 && errno == EINTR);
    return result;
}

class V4l2Camera final : public CameraLink {
public:
    // Takes ownership of the open descriptor and probes it at once. Pan and tilt share one bit,
    // set only when the driver offers both, because the UVC control carries the two together.
    V4l2Camera(int fd, std::optional<std::vector<std::uint8_t>> descriptor) : fd_(fd), descriptor_(std::move(descriptor)) {
        if (offers(V4L2_CID_PAN_ABSOLUTE) && offers(V4L2_CID_TILT_ABSOLUTE)) controls_ |= pantilt_absolute_bit;
        if (offers(V4L2_CID_ZOOM_ABSOLUTE)) controls_ |= zoom_absolute_bit;
        if (offers(V4L2_CID_FOCUS_ABSOLUTE)) controls_ |= focus_absolute_bit;
        if (offers(V4L2_CID_FOCUS_AUTO)) controls_ |= focus_auto_bit;
    }
    ~V4l2Camera() override { ::close(fd_); }

    korvane::Result<std::vector<std::uint8_t>> config_descriptor() override {
        if (descriptor_) return *descriptor_;
        // Without sysfs's copy the controls found say everything; the walk needs a terminal.
        return std::vector<std::uint8_t>{0x09, 0x02, 0x21, 0x00, 0x01, 0x01, 0x00, 0x80, 0xFA,
                                         0x09, 0x04, 0x00, 0x00, 0x00, 0x0E, 0x01, 0x00, 0x00,
                                         0x0F, 0x24, 0x02, 0x01, 0x01, 0x02, 0x00, 0x00, 0x00,
                                         0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
    }
    std::optional<std::uint32_t> controls_found() const override { return controls_; }
    bool has_any_control() const { return controls_ != 0; }

    // The target is ignored, as the open node already stands for the camera. The buffer is written
    // only after the reads succeed, so a refused request leaves it untouched, even when pan reads
    // well and tilt fails.
    korvane::Result<void> get(const UvcTarget&, std::uint8_t request, std::uint8_t selector,
                              std::span<std::uint8_t> buffer) override {
        switch (selector) {
            case CT_PANTILT_ABSOLUTE_CONTROL: {
                if (buffer.size() < 8) return korvane::fail(refused(EINVAL));
                auto pan = read(V4L2_CID_PAN_ABSOLUTE, request);
                if (!pan) return korvane::fail(pan.error());
                auto tilt = read(V4L2_CID_TILT_ABSOLUTE, request);
                if (!tilt) return korvane::fail(tilt.error());
                put_i32(buffer, 0, *pan);
                put_i32(buffer, 4, *tilt);
                return {};
            }
            case CT_ZOOM_ABSOLUTE_CONTROL:
            case CT_FOCUS_ABSOLUTE_CONTROL: {
                if (buffer.size() < 2) return korvane::fail(refused(EINVAL));
                auto value = read(selector == CT_ZOOM_ABSOLUTE_CONTROL ? V4L2_CID_ZOOM_ABSOLUTE : V4L2_CID_FOCUS_ABSOLUTE,
                                  request);
                if (!value) return korvane::fail(value.error());
                // V4L2 values are signed 32-bit but the UVC field has 16 unsigned bits. Clamping
                // turns 70000 into 65535 and -5 into 0, where a bare cast would wrap 70000 to
                // 4464.
                put_u16(buffer, std::uint16_t(std::clamp(*value, 0, 0xFFFF)));
                return {};
            }
            case CT_FOCUS_AUTO_CONTROL: {
                if (buffer.empty()) return korvane::fail(refused(EINVAL));
                auto value = read(V4L2_CID_FOCUS_AUTO, request);
                if (!value) return korvane::fail(value.error());
                buffer[0] = *value != 0 ? 1 : 0;
                return {};
            }
            default: return korvane::fail(refused(EINVAL));
        }
    }

    // Decodes the bytes into a list of V4L2 controls, then sends the list in a single ioctl. Sizes
    // are checked before decoding because get_i32 and get_u16 index the span without a check of
    // their own.
    korvane::Result<void> set(const UvcTarget&, std::uint8_t selector, std::span<const std::uint8_t> data) override {
        std::vector<v4l2_ext_control> controls;
        switch (selector) {
            case CT_PANTILT_ABSOLUTE_CONTROL:
                if (data.size() < 8) return korvane::fail(refused(EINVAL));
                // Both sides count in arc-seconds, so the value passes unscaled: bytes 10 0E 00 00
                // decode to 3600, one degree.
                controls.push_back(control(V4L2_CID_PAN_ABSOLUTE, get_i32(data, 0)));
                controls.push_back(control(V4L2_CID_TILT_ABSOLUTE, get_i32(data, 4)));
                break;
            case CT_ZOOM_ABSOLUTE_CONTROL:
            case CT_FOCUS_ABSOLUTE_CONTROL:
                if (data.size() < 2) return korvane::fail(refused(EINVAL));
                controls.push_back(control(
                    selector == CT_ZOOM_ABSOLUTE_CONTROL ? V4L2_CID_ZOOM_ABSOLUTE : V4L2_CID_FOCUS_ABSOLUTE, get_u16(data)));
                break;
            case CT_FOCUS_AUTO_CONTROL:
                if (data.empty()) return korvane::fail(refused(EINVAL));
                controls.push_back(control(V4L2_CID_FOCUS_AUTO, data[0] != 0 ? 1 : 0));
                break;
            default: return korvane::fail(refused(EINVAL));
        }
        // Pan and tilt go in one request, as one UVC control carries both.
        v4l2_ext_controls all{};
        all.which = V4L2_CTRL_WHICH_CUR_VAL;
        all.count = std::uint32_t(controls.size());
        // The request points into the vector, so the vector must not grow or go away before the
        // ioctl returns.
        all.controls = controls.data();
        if (retrying_ioctl(fd_, VIDIOC_S_EXT_CTRLS, &all) == -1) return korvane::fail(refused(std::uint32_t(errno)));
        return {};
    }

private:
    static v4l2_ext_control control(std::uint32_t id, std::int32_t value) {
        v4l2_ext_control c{};
        c.id = id;
        c.value = value;
        return c;
    }

    // A control the driver lists but flags as disabled counts as absent, and so does any failed
    // query.
    bool offers(std::uint32_t id) const {
        v4l2_queryctrl query{};
        query.id = id;
        return retrying_ioctl(fd_, VIDIOC_QUERYCTRL, &query) == 0 && !(query.flags & V4L2_CTRL_FLAG_DISABLED);
    }

    // The current value has an ioctl of its own; minimum, maximum and step all come from the
    // control's description. A request other than these four is refused with EINVAL once the query
    // has succeeded.
    korvane::Result<std::int32_t> read(std::uint32_t id, std::uint8_t request) const {
        if (request == GET_CUR) {
            v4l2_control current{};
            current.id = id;
            if (retrying_ioctl(fd_, VIDIOC_G_CTRL, &current) == -1) return korvane::fail(refused(std::uint32_t(errno)));
            return current.value;
        }
        v4l2_queryctrl query{};
        query.id = id;
        if (retrying_ioctl(fd_, VIDIOC_QUERYCTRL, &query) == -1) return korvane::fail(refused(std::uint32_t(errno)));
        switch (request) {
            case GET_MIN: return query.minimum;
            case GET_MAX: return query.maximum;
            case GET_RES: return query.step;
            default: return korvane::fail(refused(EINVAL));
        }
    }

    // Owned: closed by the destructor.
    int fd_;
    std::optional<std::vector<std::uint8_t>> descriptor_;
    // Filled in by the constructor and fixed afterwards, so a control that appears later is not
    // noticed.
    std::uint32_t controls_ = 0;
};

}  // namespace

std::optional<std::vector<std::uint8_t>> sysfs_config_descriptor(const fs::path& usb_device) {
    std::ifstream in(usb_device / "descriptors", std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<std::uint8_t> all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The device descriptor comes first (18 bytes); the first configuration follows it.
    if (all.size() < 18 || all[0] != 18) return std::nullopt;
    all.erase(all.begin(), all.begin() + 18);
    if (all.size() < 9) return std::nullopt;
    // Bytes 2 and 3 hold the configuration's total length. With 500 bytes left, a total of 300
    // keeps 300 and drops later configurations, while a total of 800 keeps the 500 there are. The
    // floor of 9 keeps the configuration header whole.
    const std::size_t total = std::max<std::size_t>(9, get_u16(all, 2));
    all.resize(std::min(all.size(), total));
    return all;
}

std::unique_ptr<CameraLink> open_v4l2_camera(const UsbCameraId& camera, const fs::path& sysfs, const fs::path& dev) {
    std::error_code error;
    std::vector<std::string> names;
    // With the error code passed in, a missing directory gives an empty loop instead of an
    // exception, and the function ends with a null pointer.
    for (const auto& entry : fs::directory_iterator(sysfs / "class" / "video4linux", error)) {
        auto name = entry.path().filename().string();
        if (name.starts_with("video")) names.push_back(name);
    }
    // videoN in number order: a camera's capture node comes before its metadata node.
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        // Shorter names first, then alphabetical, which puts video2 before video10; plain string
        // order would reverse them.
        return a.size() != b.size() ? a.size() < b.size() : a < b;
    });
    for (const auto& name : names) {
        auto usb = usb_device_of_video(name, sysfs);
        if (!usb || camera_id_of_usb_device(*usb) != camera) continue;
        int fd = ::open((dev / name).c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        // A node that can't be opened doesn't end the search; the camera may have another.
        if (fd == -1) continue;
        // The link owns the descriptor from here. If the node turns out to have none of the
        // controls, the link is destroyed at the end of this pass, which closes the node before
        // the next is tried.
        auto link = std::make_unique<V4l2Camera>(fd, sysfs_config_descriptor(*usb));
        if (link->has_any_control()) return link;
    }
    return nullptr;
}

}  // namespace ptz
