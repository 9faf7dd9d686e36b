// Runs against a real Secret Service: register and start it through with-keyring.sh.
#include "secrets.h"

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <gtest/gtest.h>
#include <libsecret/secret.h>

namespace quarlon::secrets {
namespace {

// Set by with-keyring.sh; without it the tests skip rather than touch the user's keyring.
bool launchedWith(std::string_view store) {
  const char* actual = std::getenv("QUARLON_TEST_SECRET_STORE");
  return actual != nullptr && actual == store;
}

constexpr SecretSchema serviceAccountSchema(const char* name, SecretSchemaFlags flags) {
  return {name,
          flags,
          {{"service", SECRET_SCHEMA_ATTRIBUTE_STRING},
           {"account", SECRET_SCHEMA_ATTRIBUTE_STRING},
           {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
          0,
          nullptr,
          nullptr,
          nullptr,
          nullptr,
          nullptr,
          nullptr,
          nullptr};
}

struct ObjectListDeleter {
  void operator()(GList* list) const { g_list_free_full(list, g_object_unref); }
};

const char* errorText(const GError* error) { return error ? error->message : "no error set"; }

// One key per test, removed afterwards, so tests never see each other's items.
class PrivateKeyring : public testing::Test {
 protected:
  void SetUp() override {
    if (!launchedWith("keyring")) GTEST_SKIP() << "needs native/tests/with-keyring.sh";
    key_ = std::string("test-") + testing::UnitTest::GetInstance()->current_test_info()->name();
  }
  void TearDown() override {
    if (!key_.empty()) {
      EXPECT_TRUE(remove(key_).has_value());
    }
  }

  std::optional<std::string> read(const std::string& key) {
    auto value = get(key);
    EXPECT_TRUE(value.has_value()) << value.error();
    return value.value_or(std::nullopt);
  }

  std::string key_;
};

TEST_F(PrivateKeyring, NeverSetKeyReadsAsNone) {
  auto value = get(key_);
  ASSERT_TRUE(value.has_value()) << value.error();
  EXPECT_EQ(*value, std::nullopt);
}

TEST_F(PrivateKeyring, RemovingANeverSetKeySucceeds) {
  auto removed = remove(key_);
  EXPECT_TRUE(removed.has_value()) << removed.error();
}

TEST_F(PrivateKeyring, SetGetRemoveRoundTrip) {
  ASSERT_TRUE(set(key_, "token-1").has_value());
  EXPECT_EQ(read(key_), "token-1");

  ASSERT_TRUE(remove(key_).has_value());
  EXPECT_EQ(read(key_), std::nullopt);
}

// Items of the program's service for `key`, whatever schema created them.
int itemsStoredFor(const std::string& key) {
  static const SecretSchema anySchema = serviceAccountSchema("org.example.AnySchema", SECRET_SCHEMA_DONT_MATCH_NAME);
  g_autoptr(GError) error = nullptr;
  std::unique_ptr<GList, ObjectListDeleter> items(secret_password_search_sync(
      &anySchema, SECRET_SEARCH_ALL, nullptr, &error, "service", "quarlon-wms", "account", key.c_str(), nullptr));
  EXPECT_EQ(error, nullptr) << errorText(error);
  return static_cast<int>(g_list_length(items.get()));
}

TEST_F(PrivateKeyring, SettingAgainReplacesTheSecretInOneItem) {
  ASSERT_TRUE(set(key_, "first").has_value());
  ASSERT_TRUE(set(key_, "second").has_value());

  EXPECT_EQ(read(key_), "second");
  EXPECT_EQ(itemsStoredFor(key_), 1);
}

TEST_F(PrivateKeyring, KeysAreSeparateItems) {
  const std::string otherKey = key_ + "-other";
  ASSERT_TRUE(set(key_, "mine").has_value());
  ASSERT_TRUE(set(otherKey, "theirs").has_value());

  ASSERT_TRUE(remove(otherKey).has_value());
  EXPECT_EQ(read(key_), "mine");
  EXPECT_EQ(read(otherKey), std::nullopt);
}

TEST_F(PrivateKeyring, TextIsKeptExactly) {
  const std::string values[] = {
      "Prüfzeichen: äöüß € – 日本語 🙂",
      "  blanks at both ends  ",
      "line one\nline two",
      "",
      std::string(4096, 'x'),
  };
  for (const std::string& value : values) {
    ASSERT_TRUE(set(key_, value).has_value());
    EXPECT_EQ(read(key_), value);
  }
}

TEST_F(PrivateKeyring, ItemCreatedOutsideTheProgramIsRead) {
  static const SecretSchema otherTool = serviceAccountSchema("org.example.OtherTool", SECRET_SCHEMA_NONE);
  g_autoptr(GError) error = nullptr;
  ASSERT_TRUE(secret_password_store_sync(&otherTool, SECRET_COLLECTION_DEFAULT, "outside", "from-outside", nullptr,
                                         &error, "service", "quarlon-wms", "account", key_.c_str(), nullptr))
      << errorText(error);

  EXPECT_EQ(read(key_), "from-outside");
  ASSERT_TRUE(remove(key_).has_value());
  EXPECT_EQ(itemsStoredFor(key_), 0);
}

TEST_F(PrivateKeyring, TextWithNulIsRefusedNotTruncated) {
  ASSERT_TRUE(set(key_, "kept").has_value());

  EXPECT_FALSE(set(key_, std::string("cut\0off", 7)).has_value());
  EXPECT_FALSE(get(key_ + std::string("\0x", 2)).has_value());
  EXPECT_EQ(read(key_), "kept");
}

class WithoutSecretService : public testing::Test {
 protected:
  void SetUp() override {
    if (!launchedWith("absent")) {
      GTEST_SKIP() << "needs native/tests/with-keyring.sh --no-secret-service";
    }
  }
};

// The station reads an error as "not set"; it must come back, not hang.
TEST_F(WithoutSecretService, EveryOperationFailsWithTheStoresMessage) {
  auto value = get("session-token");
  ASSERT_FALSE(value.has_value());
  EXPECT_FALSE(value.error().empty());

  auto stored = set("session-token", "must-not-leak");
  ASSERT_FALSE(stored.has_value());
  EXPECT_FALSE(stored.error().empty());
  EXPECT_EQ(stored.error().find("must-not-leak"), std::string::npos);

  auto removed = remove("session-token");
  ASSERT_FALSE(removed.has_value());
  EXPECT_FALSE(removed.error().empty());
}

}  // namespace
}  // namespace quarlon::secrets
