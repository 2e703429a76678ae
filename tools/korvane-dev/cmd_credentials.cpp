// credential set|get|delete KEY: the credential store (the user's keyring) as the program uses it.
#include "command.h"

#include "platform/credentials.h"

#include <cstdio>
#include <iostream>

namespace {

// Exit codes tell the outcomes apart: 2 for wrong usage, 1 when the store reports an error, and 3
// when `get` finds no item under the key.
int run_credential(const std::vector<std::string>& args) {
    if (args.size() < 2 || (args[0] != "get" && args[0] != "set" && args[0] != "delete")) return 2;
    auto& store = credentials::system_store();
    const std::string& key = args[1];
    if (args[0] == "get") {
        // The outer result is an error from the store, the inner one is empty when the key has no
        // item, so a missing key isn't mistaken for a failure.
        auto found = store.get(key);
        if (!found) return std::fprintf(stderr, "%s\n", found.error().c_str()), 1;
        if (!*found) return std::fprintf(stderr, "no item for %s\n", key.c_str()), 3;
        std::printf("%s\n", (*found)->c_str());
        return 0;
    }
    if (args[0] == "set") {
        // Without a SECRET argument, one line is read from standard input, and getline drops its
        // newline. With no input at all the secret is the empty string.
        std::string secret;
        if (args.size() > 2) secret = args[2];
        else std::getline(std::cin, secret);  // keeps the secret out of the process list
        auto done = store.set(key, secret);
        if (!done) return std::fprintf(stderr, "%s\n", done.error().c_str()), 1;
        // Names the key and the service only; the secret isn't echoed.
        std::printf("stored %s in the keyring (service %s)\n", key.c_str(), credentials::service_name.data());
        return 0;
    }
    auto done = store.remove(key);
    if (!done) return std::fprintf(stderr, "%s\n", done.error().c_str()), 1;
    std::printf("deleted %s from the keyring\n", key.c_str());
    return 0;
}

DevCommand credential_command("credential",
                              "credential set KEY [SECRET] | get KEY | delete KEY   the keyring items the program keeps",
                              run_credential);

}  // namespace
