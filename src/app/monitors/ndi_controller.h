#pragma once
// App construction's NDI step: the runtime is looked for once (logging "NDI unavailable: {}"
// when there is none); Korvane starts either way and NDI features say so.
#include "app/controllers.h"

#include <memory>

namespace app {

// "NDI": running when the runtime loaded.
std::unique_ptr<DeviceController> ndi_runtime_controller();

}  // namespace app
