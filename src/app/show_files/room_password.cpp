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

korvane::Result<std::optional<TakenRoomPassword>> take_room_password_out_of(const std::filesystem::path& show_file) {
    auto record = show_format::load(show_file);
    if (!record) return korvane::fail(record.error());
    if (!record->room_password) return std::optional<TakenRoomPassword>();
    TakenRoomPassword taken{record->room, *record->room_password, std::nullopt};
    // The writer leaves the password out.
    if (auto written = show_format::save(*record, show_file); !written) taken.unwritten = written.error();
    return std::optional(std::move(taken));
}

korvane::Result<void> keep_room_password(credentials::CredentialStore& store, const TakenRoomPassword& taken) {
    std::optional<std::string> refused;
    if (taken.room && !taken.password.empty()) {
        if (auto kept = store.set(room_password_account(*taken.room), taken.password); !kept) refused = kept.error();
    }
    if (taken.unwritten)
        return korvane::fail(fmt::format("the show file couldn't be written without it ({})", *taken.unwritten));
    if (refused) return korvane::fail(fmt::format("the keyring didn't take it ({})", *refused));
    return {};
}

korvane::Result<void> move_room_password_out_of(const std::filesystem::path& show_file,
                                                credentials::CredentialStore& store) {
    auto taken = take_room_password_out_of(show_file);
    if (!taken) return korvane::fail(taken.error());
    if (!*taken) return {};
    return keep_room_password(store, **taken);
}

}  // namespace app
