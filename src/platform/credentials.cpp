#include "platform/credentials.h"

#include "platform/session_bus.h"

#include <libsecret/secret.h>

#include <string_view>

namespace credentials {
namespace {

// Without a session bus, GLib would start one of its own and the bus the keyring daemon, and
// both would outlive the program: the keyring is reported unavailable instead.
constexpr std::string_view no_session_bus = "no D-Bus session bus is running";

// Items are found by their attributes alone, so an item another tool made with the same
// service and account (secret-tool store service korvane account obs_password) is found too.
const SecretSchema* schema() {
    static const SecretSchema value = [] {
        SecretSchema s{};
        s.name = "org.korvane.Credential";
        s.flags = SECRET_SCHEMA_DONT_MATCH_NAME;
        s.attributes[0] = {"service", SECRET_SCHEMA_ATTRIBUTE_STRING};
        s.attributes[1] = {"account", SECRET_SCHEMA_ATTRIBUTE_STRING};
        return s;
    }();
    return &value;
}

std::string unavailable(std::string_view reason) {
    return "The keyring (Secret Service) didn't answer: " + std::string(reason);
}

// A keyring that is locked answers a lookup whose unlock prompt was dismissed (or couldn't be
// shown) with nothing at all, as if it held no such item.
constexpr std::string_view locked_text = keyring_locked_text;

std::string take_message(GError* error) {
    std::string text = error && error->message ? error->message : "no reason given";
    if (error) g_error_free(error);
    return unavailable(text);
}

class SecretServiceStore final : public CredentialStore {
public:
    explicit SecretServiceStore(std::string service) : service_(std::move(service)) {}

    korvane::Result<std::optional<std::string>> get(std::string_view account) override {
        if (!session_bus::present()) return korvane::fail(unavailable(no_session_bus));
        std::string key(account);
        GError* error = nullptr;
        gchar* found = secret_password_lookup_sync(schema(), nullptr, &error, "service", service_.c_str(),
                                                   "account", key.c_str(), nullptr);
        if (error) {
            if (found) secret_password_free(found);
            return korvane::fail(take_message(error));
        }
        if (!found) {
            if (holds_locked(key)) return korvane::fail(std::string(locked_text));
            return std::optional<std::string>();
        }
        std::string secret(found);
        secret_password_free(found);
        return std::optional<std::string>(std::move(secret));
    }

    korvane::Result<void> set(std::string_view account, std::string_view secret) override {
        if (!session_bus::present()) return korvane::fail(unavailable(no_session_bus));
        std::string key(account);
        std::string value(secret);
        std::string label = "Korvane: " + key;
        GError* error = nullptr;
        gboolean stored = secret_password_store_sync(schema(), SECRET_COLLECTION_DEFAULT, label.c_str(),
                                                     value.c_str(), nullptr, &error, "service",
                                                     service_.c_str(), "account", key.c_str(), nullptr);
        if (error || !stored) return korvane::fail(take_message(error));
        return {};
    }

    korvane::Result<void> remove(std::string_view account) override {
        if (!session_bus::present()) return korvane::fail(unavailable(no_session_bus));
        std::string key(account);
        GError* error = nullptr;
        secret_password_clear_sync(schema(), nullptr, &error, "service", service_.c_str(), "account",
                                   key.c_str(), nullptr);
        if (error) return korvane::fail(take_message(error));
        return {};
    }

private:
    // Whether a locked item of this account is there (looked for without unlocking anything).
    bool holds_locked(const std::string& key) {
        GError* error = nullptr;
        GList* items = secret_password_search_sync(schema(), SECRET_SEARCH_NONE, nullptr, &error, "service",
                                                   service_.c_str(), "account", key.c_str(), nullptr);
        if (error) g_error_free(error);
        bool locked = false;
        for (GList* item = items; item; item = item->next)
            if (SECRET_IS_ITEM(item->data) && secret_item_get_locked(SECRET_ITEM(item->data))) locked = true;
        g_list_free_full(items, g_object_unref);
        return locked;
    }

    std::string service_;
};

}  // namespace

std::unique_ptr<CredentialStore> secret_service_store(std::string service) {
    return std::make_unique<SecretServiceStore>(std::move(service));
}

CredentialStore& system_store() {
    static auto store = secret_service_store();
    return *store;
}

}  // namespace credentials
