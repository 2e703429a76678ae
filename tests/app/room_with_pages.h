#pragma once
// Settings of a guest room with both director keys: started, it runs with both its pages.
#include "app/app.h"
#include "settings/app_settings.h"
#include "support/app_headless.h"
#include "support/eventually.h"

namespace app_test {

inline settings::AppSettings room_with_pages() {
    settings::AppSettings settings;
    settings.vdo_ninja_room = "Show_0101_abcdef";
    settings.vdo_ninja_api_id = "k1";
    settings.vdo_ninja_waiting_api_id = "k2";
    // Its lists are asked of a port here that nobody answers: the tests reach no other host.
    settings.guest_service_origin = "http://127.0.0.1:9";
    return settings;
}

// Frames until the keyring has handed the settings their director keys, as at every start.
inline bool director_keys_read(App& app, Headless& ui) {
    return test_support::eventually([&] {
        ui.frame(app);
        return app.settings().vdo_ninja_api_id.has_value() && app.settings().vdo_ninja_waiting_api_id.has_value();
    });
}

}  // namespace app_test
