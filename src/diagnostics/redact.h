#pragma once
// Keeping secrets, and for texts that leave the machine also the user's name, out of what the
// program writes.
#include <string>
#include <string_view>
#include <vector>

namespace diagnostics {

inline constexpr std::string_view redacted_text = "<redacted>";
inline constexpr std::string_view user_text = "<user>";
inline constexpr std::string_view home_text = "<home>";
// Access tokens of the image-generation inference service begin with this.
inline constexpr std::string_view inference_token_prefix = "hf_";

// Masks the token after every marker that is not glued to a preceding letter or digit.
std::string redact_after_marker(std::string_view text, std::string_view marker);
// Masks the values of secret-looking keys ("password=x", "token: y", "\"stream_key\": \"z\""), in
// one pass from left to right.
std::string redact_key_values(std::string_view text);
// Bearer tokens, inference tokens, then key values: everything written to the log.
std::string redact_secrets(std::string_view text);
// This account's home folders (written without "/" at the end) and user names.
struct ThisUser {
    std::vector<std::string> homes;
    std::vector<std::string> names;
};
// $HOME and the account database's home, $USER, $LOGNAME and the database's name.
ThisUser this_user();
// Each of the user's home folders, where it stands as a path of its own, becomes "<home>"; each
// of the user's names, where it stands as a part of a path (between "/", "-", "." and the like),
// becomes "<user>".
std::string mask_user(std::string_view text, const ThisUser& user);
// User names of home-folder paths, this account's home and names (mask_user), then
// redact_secrets: every text meant to be shared.
std::string redact(std::string_view text);

}  // namespace diagnostics
