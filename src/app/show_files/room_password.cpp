/*
 * Moves guest room passwords between show files and the credential store, keyed by room name. The
 * move runs store, then backup, then rewrite, and a refusal at either of the first two returns
 * before the show file is touched.
 */
#include "app/show_files/room_password.h"

#include "app/show_files/show_backup.h"
#include "json/json.h"
#include "platform/files.h"
#include "show_format/show_format.h"

#include <fmt/format.h>

#include <cerrno>
#include <cstring>

namespace app {

// Reading and moving both build the key here, so room "studio" is "room_password:studio" in each;
// a changed format would no longer find passwords already stored.
std::string room_password_account(std::string_view room) { return fmt::format("room_password:{}", room); }

std::optional<std::string> stored_room_password(credentials::CredentialStore& store, std::string_view room) {
    auto kept = store.get(room_password_account(room));
    if (!kept) return std::nullopt;
    return *kept;
}

korvane::Result<void> move_room_password_out_of(const std::filesystem::path& show_file,
                                                credentials::CredentialStore& store) {
    // Cleared so a failed read can't report an earlier call's error; EIO stands in if errno stays
    // 0.
    errno = 0;
    auto bytes = files::read(show_file);
    if (!bytes) return korvane::fail(std::strerror(errno ? errno : EIO));
    // Read whole, without the open's cut of long texts: this write keeps everything but the password.
    auto record = json::from_text<show_format::ShowFormat>(*bytes);
    if (!record) return korvane::fail(record.error());
    if (!record->room_password) return {};
    // An empty password, or one with no room to name its account, skips the store but is still
    // nulled below.
    if (record->room && !record->room_password->empty()) {
        if (auto kept = store.set(room_password_account(*record->room), *record->room_password); !kept)
            return korvane::fail(fmt::format("the keyring didn't take it ({}); it stays in the show file", kept.error()));
    }
    // The copy is written with the password nulled too, which is why the store must have it first.
    if (auto copied = copy_before(show_file, "before-cleanup"); !copied)
        return korvane::fail(fmt::format("the show file wasn't written without it ({})", copied.error()));
    record->room_password.reset();  // the writer writes null
    if (auto written = show_format::save(*record, show_file); !written)
        return korvane::fail(fmt::format("the show file couldn't be written without it ({})", written.error()));
    return {};
}

}  // namespace app
