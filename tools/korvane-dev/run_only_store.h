#pragma once
// A credential store that keeps nothing past the run: for commands that need no secrets and
// leave the user's keyring alone.
#include "platform/credentials.h"

#include <map>
#include <string>

class RunOnlyStore final : public credentials::CredentialStore {
public:
    korvane::Result<std::optional<std::string>> get(std::string_view account) override {
        const auto found = secrets_.find(std::string(account));
        if (found == secrets_.end()) return std::optional<std::string>();
        return std::optional<std::string>(found->second);
    }
    korvane::Result<void> set(std::string_view account, std::string_view secret) override {
        secrets_[std::string(account)] = std::string(secret);
        return {};
    }
    korvane::Result<void> remove(std::string_view account) override {
        secrets_.erase(std::string(account));
        return {};
    }

private:
    std::map<std::string, std::string> secrets_;
};

