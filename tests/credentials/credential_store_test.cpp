// The credential store against a real Secret Service (this program runs in its own D-Bus session
// with an unlocked keyring).
#include "platform/credentials.h"
#include "process/child_process.h"

#include <gtest/gtest.h>

namespace {

// Reads the keyring without going through the store under test. A failure comes back as text in
// angle brackets, so a comparison fails with the reason in its message.
std::string secret_tool(const std::vector<std::string>& args) {
    std::vector<std::string> argv = {"secret-tool"};
    argv.insert(argv.end(), args.begin(), args.end());
    auto out = process::capture_output(argv);
    return out ? *out : "<secret-tool failed: " + out.error() + ">";
}

}  // namespace

TEST(CredentialStore, StoresReplacesFindsAndDeletesItems) {
    auto& store = credentials::system_store();
    // Clears what an earlier run may have left, so that the next line starts from no item. It
    // passes when there is none, too.
    ASSERT_TRUE(store.remove("round_trip"));
    // A failed lookup and a missing item are different results: value() throws on the first, and
    // an empty optional means the second.
    EXPECT_EQ(store.get("round_trip").value(), std::nullopt);

    ASSERT_TRUE(store.set("round_trip", "first"));
    ASSERT_TRUE(store.set("round_trip", "sécond päss"));
    EXPECT_EQ(store.get("round_trip").value(), "sécond päss");
    // One item, not two: the replacement took the first one's place.
    EXPECT_EQ(secret_tool({"lookup", "service", "korvane", "account", "round_trip"}), "sécond päss");

    ASSERT_TRUE(store.remove("round_trip"));
    EXPECT_EQ(store.get("round_trip").value(), std::nullopt);
    EXPECT_TRUE(store.remove("round_trip")) << "deleting a missing item is not an error";
}

// Both stores use the same account name, so only the service keeps the items apart. Removing one
// must leave the other.
TEST(CredentialStore, ItemsAreKeptPerServiceAndAccount) {
    auto mine = credentials::secret_service_store();
    auto other = credentials::secret_service_store("another-app");
    ASSERT_TRUE(mine->set("obs_password", "ours"));
    ASSERT_TRUE(other->set("obs_password", "theirs"));
    EXPECT_EQ(mine->get("obs_password").value(), "ours");
    EXPECT_EQ(mine->get("hf_api_token").value(), std::nullopt);
    ASSERT_TRUE(mine->remove("obs_password"));
    EXPECT_EQ(other->get("obs_password").value(), "theirs");
    ASSERT_TRUE(other->remove("obs_password"));
}

TEST(CredentialStore, FindsAnItemAnotherToolStored) {
    process::SpawnOptions shell;
    // printf adds no newline, which secret-tool would store as part of the secret. The label is
    // arbitrary: the item is found by service and account.
    shell.argv = {"sh", "-c", "printf 'from-the-shell' | secret-tool store --label=x service korvane account shell_item"};
    auto stored = process::spawn(shell);
    ASSERT_TRUE(stored);
    ASSERT_TRUE(process::wait_for(*stored, std::chrono::seconds(20)));
    EXPECT_EQ(credentials::system_store().get("shell_item").value(), "from-the-shell");
    ASSERT_TRUE(credentials::system_store().remove("shell_item"));
}
