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

// Moves an older show file's password into the store and writes the file again with null in its
// place. The file is written again even when the store refuses, so the secret never stays in it
// in clear; the error says what became of it.
korvane::Result<void> move_room_password_out_of(const std::filesystem::path& show_file,
                                                credentials::CredentialStore& store);

}  // namespace app
