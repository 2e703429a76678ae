// The keyring harness: this program runs in its own D-Bus session with an unlocked Secret
// Service, so credential code can be tested against a real keyring.
#include <gtest/gtest.h>
#include <libsecret/secret.h>

TEST(KeyringHarness, StoresAndFindsASecret) {
    const SecretSchema schema = {"org.korvane.test", SECRET_SCHEMA_NONE,
                                 {{"account", SECRET_SCHEMA_ATTRIBUTE_STRING}, {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}}};
    GError* error = nullptr;
    ASSERT_TRUE(secret_password_store_sync(&schema, SECRET_COLLECTION_DEFAULT, "harness", "s3cret", nullptr, &error,
                                           "account", "harness", nullptr))
        << (error ? error->message : "");
    gchar* found = secret_password_lookup_sync(&schema, nullptr, &error, "account", "harness", nullptr);
    ASSERT_NE(found, nullptr) << (error ? error->message : "");
    EXPECT_STREQ(found, "s3cret");
    secret_password_free(found);
}
