// The settings' credentials at start: read from the keyring off the frame, so the first frames
// draw at once while a locked keyring asks for its password; what it held fills in when it answers.
#include "app/app.h"
#include "app/going_live/going_live_desk.h"
#include "app/guests/guest_desk.h"

#include "app/keyring_jobs.h"
#include "app/settings_window/settings_window_desk.h"
#include "settings/settings_file.h"

void App::read_settings_credentials() {
    keyring().run(settings_file_->credential_reader(),
                  [this](const settings::CredentialReads& reads) { take_settings_credentials(reads); });
}

void App::take_settings_credentials(const std::vector<settings::CredentialRead>& reads) {
    using S = settings::AppSettings;
    for (auto field : settings_file_->take_credentials(reads, settings_)) {
        const std::string& value = *(settings_.*field);
        // Fields drawn before the value came show it now: saving them empty would delete it.
        if (field == &S::obs_password) obs_connection_desk().take_stored_password(value);
        settings_window_desk_->fill_empty_credential(field, value);
    }
    guest_desk().room_credentials_read();
}
