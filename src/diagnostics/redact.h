#pragma once
// Keeping secrets, and for texts that leave the machine also the user's name, out of what the
// program writes.
#include <string>
#include <string_view>

namespace diagnostics {

inline constexpr std::string_view redacted_text = "<redacted>";
inline constexpr std::string_view user_text = "<user>";
// Access tokens of the image-generation inference service begin with this.
inline constexpr std::string_view inference_token_prefix = "hf_";

// Masks the token after every marker that is not glued to a preceding letter or digit.
std::string redact_after_marker(std::string_view text, std::string_view marker);
// Masks the values of secret-looking keys ("password=x", "token: y", "\"stream_key\": \"z\""), in
// one pass from left to right.
std::string redact_key_values(std::string_view text);
// Bearer tokens, inference tokens, then key values: everything written to the log.
std::string redact_secrets(std::string_view text);
// User names of home-folder paths, then redact_secrets: every text meant to be shared.
std::string redact(std::string_view text);

}  // namespace diagnostics
