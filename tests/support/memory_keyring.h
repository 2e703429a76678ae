#pragma once
// A keyring that keeps its items in memory, as the Secret Service would for the session.
#include "platform/credentials.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace test_support {

struct MemoryKeyring : credentials::CredentialStore {
    std::map<std::string, std::string, std::less<>> items;
    korvane::Result<std::optional<std::string>> get(std::string_view account) override {
        auto it = items.find(account);
        return it == items.end() ? std::nullopt : std::optional(it->second);
    }
    korvane::Result<void> set(std::string_view account, std::string_view secret) override {
        items[std::string(account)] = std::string(secret);
        return {};
    }
    korvane::Result<void> remove(std::string_view account) override {
        if (auto it = items.find(account); it != items.end()) items.erase(it);
        return {};
    }
};

}  // namespace test_support
