/*
 * Asks for the NDI runtime once, when the controller is built, and keeps that answer, so running()
 * is a plain read that doesn't change later.
 */
#include "app/monitors/ndi_controller.h"

#include "ndi/ndi_runtime.h"

namespace app {

namespace {

class NdiRuntimeController : public DeviceController {
public:
    NdiRuntimeController() : loaded_(ndi::runtime().has_value()) {}
    const char* name() const override { return "NDI"; }
    bool running() const override { return loaded_; }

private:
    bool loaded_;
};

}  // namespace

std::unique_ptr<DeviceController> ndi_runtime_controller() { return std::make_unique<NdiRuntimeController>(); }

}  // namespace app
