/*
 * Picks the image service from the stored settings; the hosted credential wins when both are set.
 */
#include "app/ui/generate_image_mode.h"

#include "settings/app_settings.h"

namespace app {

GenerateImageMode generate_image_mode(const settings::AppSettings& settings) {
    if (settings.image_service_credential) return GenerateImageMode::Hosted;
    if (settings.hf_api_token) return GenerateImageMode::OwnToken;
    return GenerateImageMode::None;
}

}  // namespace app
