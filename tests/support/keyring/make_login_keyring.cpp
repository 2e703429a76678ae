// korvane-test-keyring PASSWORD: makes the keyring of a test session (support/with-keyring)
// certain before the test program runs. The daemon makes its login keyring a moment after it
// answers, and on a loaded machine that moment can run long; when the default keyring has not
// appeared within 20 seconds this makes it (unlocked, with PASSWORD) and sets it as the
// default. Exit 0 once the default keyring answers; otherwise 1, with the reason on stderr.
#include <gio/gio.h>

#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;

constexpr const char* service_name = "org.freedesktop.secrets";
constexpr const char* service_path = "/org/freedesktop/secrets";
constexpr const char* service_interface = "org.freedesktop.Secret.Service";
// The daemon's own interface for making a keyring with a known password, without a prompt.
constexpr const char* maker_interface = "org.gnome.keyring.InternalUnsupportedGuiltRiddenInterface";
constexpr int call_timeout_ms = 10000;

struct Bus {
    GDBusConnection* connection = nullptr;
    std::string error;

    ~Bus() {
        if (connection) g_object_unref(connection);
    }

    // The reply, or none with `error` set.
    GVariant* call(const char* path, const char* interface, const char* method, GVariant* args, const char* reply_type) {
        GError* failure = nullptr;
        GVariant* reply = g_dbus_connection_call_sync(connection, service_name, path, interface, method, args,
                                                      reply_type ? G_VARIANT_TYPE(reply_type) : nullptr,
                                                      G_DBUS_CALL_FLAGS_NONE, call_timeout_ms, nullptr, &failure);
        if (!reply) {
            error = failure ? failure->message : "no reply";
            if (failure) g_error_free(failure);
        }
        return reply;
    }
};

// The default keyring's path when it exists, answers and is unlocked; none otherwise (a secret
// stored in a locked keyring is refused).
std::optional<std::string> default_keyring(Bus& bus) {
    GVariant* alias = bus.call(service_path, service_interface, "ReadAlias", g_variant_new("(s)", "default"), "(o)");
    if (!alias) return std::nullopt;
    const char* found = nullptr;
    g_variant_get(alias, "(&o)", &found);
    std::string path = found;
    g_variant_unref(alias);
    if (path == "/") {
        bus.error = "no default keyring";
        return std::nullopt;
    }
    GVariant* locked = bus.call(path.c_str(), "org.freedesktop.DBus.Properties", "Get",
                                g_variant_new("(ss)", "org.freedesktop.Secret.Collection", "Locked"), "(v)");
    if (!locked) return std::nullopt;
    GVariant* value = nullptr;
    g_variant_get(locked, "(v)", &value);
    const bool is_locked = g_variant_is_of_type(value, G_VARIANT_TYPE_BOOLEAN) && g_variant_get_boolean(value);
    g_variant_unref(value);
    g_variant_unref(locked);
    if (is_locked) {
        bus.error = "the default keyring is locked";
        return std::nullopt;
    }
    return path;
}

std::optional<std::string> wait_for_default_keyring(Bus& bus, std::chrono::milliseconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (true) {
        if (auto path = default_keyring(bus)) return path;
        if (std::chrono::steady_clock::now() >= until) return std::nullopt;
        std::this_thread::sleep_for(50ms);
    }
}

// Makes a keyring labelled "login", unlocked with `password`, and makes it the default.
bool make_login_keyring(Bus& bus, const std::string& password) {
    // The password travels in a session of this connection, in plain form (a private bus).
    GVariant* opened = bus.call(service_path, service_interface, "OpenSession",
                                g_variant_new("(sv)", "plain", g_variant_new_string("")), "(vo)");
    if (!opened) return false;
    GVariant* output = nullptr;
    const char* session = nullptr;
    g_variant_get(opened, "(v&o)", &output, &session);
    GVariantBuilder properties;
    g_variant_builder_init(&properties, G_VARIANT_TYPE("a{sv}"));
    g_variant_builder_add(&properties, "{sv}", "org.freedesktop.Secret.Collection.Label", g_variant_new_string("login"));
    GVariant* secret = g_variant_new("(o@ay@ays)", session, g_variant_new_fixed_array(G_VARIANT_TYPE_BYTE, "", 0, 1),
                                     g_variant_new_fixed_array(G_VARIANT_TYPE_BYTE, password.data(), password.size(), 1),
                                     "text/plain");
    GVariant* made = bus.call(service_path, maker_interface, "CreateWithMasterPassword",
                              g_variant_new("(a{sv}@(oayays))", &properties, secret), "(o)");
    g_variant_unref(output);
    g_variant_unref(opened);
    if (!made) return false;
    const char* path = nullptr;
    g_variant_get(made, "(&o)", &path);
    GVariant* aliased = bus.call(service_path, service_interface, "SetAlias", g_variant_new("(so)", "default", path), nullptr);
    std::fprintf(stderr, "with-keyring: no login keyring after a wait; made %s as the default\n", path);
    g_variant_unref(made);
    if (!aliased) return false;
    g_variant_unref(aliased);
    return true;
}

int fail(const std::string& reason) {
    std::fprintf(stderr, "The keyring (Secret Service) didn't answer: %s\n", reason.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: korvane-test-keyring PASSWORD\n");
        return 2;
    }
    Bus bus;
    GError* failure = nullptr;
    bus.connection = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &failure);
    if (!bus.connection) {
        std::string reason = failure ? failure->message : "no session bus";
        if (failure) g_error_free(failure);
        return fail(reason);
    }
    if (wait_for_default_keyring(bus, 20s)) return 0;
    if (!make_login_keyring(bus, argv[1])) return fail(bus.error);
    if (!wait_for_default_keyring(bus, 20s)) return fail(bus.error);
    return 0;
}
