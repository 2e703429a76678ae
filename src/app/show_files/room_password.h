#pragma once
// A guest room's password lives in the credential store under the room's name, never in a show
// file: an older file that still holds one has it moved to the store, and only once the store has
// it is the file written again without it (a copy of the file as it was kept beside it).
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

// Moves an older show file's room password to the store. The file is written again with null in
// its place only after the store took it, and only once a copy of it as it was is kept beside it;
// the rest of the file is kept as it is, over-long texts too. A file without one is left alone.
// The error says where the password is: still in the file when the store or the copy refused.
korvane::Result<void> move_room_password_out_of(const std::filesystem::path& show_file,
                                                credentials::CredentialStore& store);

}  // namespace app
