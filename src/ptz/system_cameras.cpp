// The cameras the "ptz" thread opens in the program: the simulated one, or V4L2.
#include "ptz/camera_link.h"
#include "ptz/simulated_camera.h"
#include "ptz/stand_in.h"
#include "ptz/v4l2_camera.h"

namespace ptz {

namespace {

class SystemCameras final : public CameraOpener {
public:
    std::unique_ptr<CameraLink> open(const UsbCameraId& camera) override {
        if (camera == STAND_IN_ID) {
            if (auto* picture = stand_in()) return std::make_unique<SimulatedCamera>(picture->width(), picture->height());
        }
        return open_v4l2_camera(camera);
    }
};

}  // namespace

std::unique_ptr<CameraOpener> system_cameras() { return std::make_unique<SystemCameras>(); }

}  // namespace ptz
