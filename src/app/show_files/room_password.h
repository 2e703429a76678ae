#pragma once
// A guest room's password lives in the credential store under the room's name, never in a show
// file: an older file that still holds one has it moved to the store and is written again
// without it.
#include "base/result.h"
#include "platform/credentials.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace app {

// The store's account for one room's password.
std::string room_password_account(std::string_view room);

// The password kept for the room; none when there is none or the store can't be read.
std::optional<std::string> stored_room_password(credentials::CredentialStore& store, std::string_view room);

// What an older show file held, once the file is written again without it.
struct TakenRoomPassword {
    std::optional<std::string> room;
    std::string password;
    std::optional<std::string> unwritten;  // why the file couldn't be written without it
};

// Writes an older show file again with null in place of its room password, and answers what it
// held; none when it held none. The store is not touched, so this never waits for a keyring.
korvane::Result<std::optional<TakenRoomPassword>> take_room_password_out_of(const std::filesystem::path& show_file);
// Keeps a taken password in the store (one without a room, or empty, is dropped); the error says
// what became of it, the file's own failure first.
korvane::Result<void> keep_room_password(credentials::CredentialStore& store, const TakenRoomPassword& taken);

// Both of the above: the file is written again even when the store refuses, so the secret never
// stays in it in clear.
korvane::Result<void> move_room_password_out_of(const std::filesystem::path& show_file,
                                                credentials::CredentialStore& store);

}  // namespace app
