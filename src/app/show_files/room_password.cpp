#include "app/show_files/room_password.h"

#include "show_format/show_format.h"

#include <fmt/format.h>

namespace app {

std::string room_password_account(std::string_view room) { return fmt::format("room_password:{}", room); }

std::optional<std::string> stored_room_password(credentials::CredentialStore& store, std::string_view room) {
    auto kept = store.get(room_password_account(room));
    if (!kept) return std::nullopt;
    return *kept;
}

korvane::Result<void> move_room_password_out_of(const std::filesystem::path& show_file,
                                                credentials::CredentialStore& store) {
    auto record = show_format::load(show_file);
    if (!record) return korvane::fail(record.error());
    if (!record->room_password) return {};
    std::optional<std::string> refused;
    if (record->room && !record->room_password->empty()) {
        if (auto kept = store.set(room_password_account(*record->room), *record->room_password); !kept)
            refused = kept.error();
    }
    // The writer leaves the password out.
    if (auto written = show_format::save(*record, show_file); !written)
        return korvane::fail(fmt::format("the show file couldn't be written without it ({})", written.error()));
    if (refused) return korvane::fail(fmt::format("the keyring didn't take it ({})", *refused));
    return {};
}

}  // namespace app
