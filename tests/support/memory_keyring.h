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
    // Set: no Secret Service answers, and every call fails with this text, as libsecret's would.
    std::optional<std::string> unavailable;
    korvane::Result<std::optional<std::string>> get(std::string_view account) override {
        if (unavailable) return korvane::fail(*unavailable);
        auto it = items.find(account);
        return it == items.end() ? std::nullopt : std::optional(it->second);
    }
    korvane::Result<void> set(std::string_view account, std::string_view secret) override {
        if (unavailable) return korvane::fail(*unavailable);
        items[std::string(account)] = std::string(secret);
        return {};
    }
    korvane::Result<void> remove(std::string_view account) override {
        if (unavailable) return korvane::fail(*unavailable);
        if (auto it = items.find(account); it != items.end()) items.erase(it);
        return {};
    }
};

}  // namespace test_support
