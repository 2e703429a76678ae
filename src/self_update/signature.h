#pragma once
// Whether a downloaded release is Korvane's developer's own: the manifest's checksum comes from
// the same server as the file and proves nothing by itself, so every release carries an Ed25519
// signature, by the developer's key, of the 32 bytes of its archive's SHA-256 digest (signing
// the digest lets an archive of any size be checked while streamed through one buffer).
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace self_update {

using PublicKey = std::array<std::uint8_t, 32>;

struct Trust {
    std::vector<PublicKey> keys;  // whose signatures are accepted
    bool loopback_http = false;   // a download from http://127.0.0.1 or localhost (test builds only)
};

// The developer's key, the only one the application itself accepts.
Trust release_trust();

// Whether `signature` (Base64) is a signature of the digest (64 hexadecimal digits) by one of
// the trusted keys. A missing, malformed or foreign signature is not.
bool signed_by_developer(const std::string& sha256_hex, const std::optional<std::string>& signature, const Trust& trust);

// Whether a release may be fetched from `url`: https, or loopback http where the trust allows it.
bool download_url_allowed(const std::string& url, const Trust& trust);

}  // namespace self_update
