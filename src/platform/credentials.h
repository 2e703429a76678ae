#pragma once
// The credential store: secrets the program keeps for this user outside its files (the OBS
// WebSocket password, the image service's token, stream keys). On Linux it is the user's
// keyring, reached through the Secret Service; every item carries the attributes
// service = "korvane" and account = the secret's key.
//
// When no Secret Service answers, the store says so with an error text: nothing is ever written
// in clear text instead, and the caller decides how to keep the value for the session.
#include "base/result.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace credentials {

inline constexpr std::string_view service_name = "korvane";
// A read's failure when the item is there but the keyring stays locked (its prompt cancelled).
inline constexpr std::string_view keyring_locked_text =
    "The keyring is locked: it holds this secret, but its password wasn't given.";

class CredentialStore {
public:
    virtual ~CredentialStore() = default;
    // The secret kept under `account`; none when no item exists.
    virtual korvane::Result<std::optional<std::string>> get(std::string_view account) = 0;
    // Creates or replaces the item.
    virtual korvane::Result<void> set(std::string_view account, std::string_view secret) = 0;
    // Deletes the item; an item that does not exist is not an error.
    virtual korvane::Result<void> remove(std::string_view account) = 0;
};

// The user's keyring through the Secret Service, items under the given service name.
std::unique_ptr<CredentialStore> secret_service_store(std::string service = std::string(service_name));

// The store the program uses for the run: the user's keyring.
CredentialStore& system_store();

}  // namespace credentials
