// Version order, the release manifest and minisign key/signature parsing, as tables.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "minisign.h"
#include "release_manifest.h"
#include "version_order.h"

namespace quarlon::update {
namespace {

struct NewerCase {
  const char* candidate;
  const char* running;
  bool newer;
};

TEST(VersionOrder, OnlyStrictlyNewerWellFormedVersionsCount) {
  const NewerCase cases[] = {
      {"0.1.1", "0.1.0", true},       {"0.2.0", "0.1.9", true},    {"1.0.0", "0.99.99", true},
      {"0.10.0", "0.9.0", true},  // numeric, not text order
      {"0.1.0", "0.1.0", false},      {"0.0.9", "0.1.0", false},   {"0.1.0", "0.10.0", false},
      {"1.0", "0.1.0", false},        {"1.0.0.1", "0.1.0", false}, {"v1.0.0", "0.1.0", false},
      {"1.0.0-beta", "0.1.0", false}, {"01.0.0", "0.1.0", false},  {"1..0", "0.1.0", false},
      {"", "0.1.0", false},           {"1.0.0", "", false},        {"99999999999.0.0", "0.1.0", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(isStrictlyNewer(c.candidate, c.running), c.newer) << c.candidate << " vs " << c.running;
  }
}

constexpr const char* SIGNATURE = "untrusted comment: x\nRUQ=\ntrusted comment: t\nAAAA\n";

struct ManifestCase {
  std::string json;
  const char* error;  // nullptr: valid
};

TEST(ReleaseManifest, ReadsFieldsAndRefusesWhatCannotBeInstalled) {
  const auto manifest = [](std::string version, std::string url, std::string signature = SIGNATURE) {
    return nlohmann::json{{"version", version}, {"url", url}, {"signature", signature}, {"notes", "n"}}.dump();
  };
  const ManifestCase cases[] = {
      {manifest("0.2.0", "https://r.example/p"), nullptr},
      {manifest("0.2", "https://r.example/p"), "keine gültige Version"},
      {manifest("0.2.0", "http://r.example/p"), "keine HTTPS-Adresse"},
      {manifest("0.2.0", "file:///tmp/p"), "keine HTTPS-Adresse"},
      {manifest("0.2.0", "https://r.example/p", ""), "keine Signatur"},
      {R"({"url":"https://r.example/p","signature":"s"})", "keine gültige Version"},
      {"[1,2]", "kein JSON-Objekt"},
      {"{not json", "kein JSON-Objekt"},
  };
  for (const auto& c : cases) {
    const auto release = parseManifest(c.json);
    if (c.error == nullptr) {
      ASSERT_TRUE(release) << c.json << ": " << release.error();
    } else {
      ASSERT_FALSE(release) << c.json;
      EXPECT_NE(release.error().find(c.error), std::string::npos) << release.error();
    }
  }
  const auto release = parseManifest(
      R"({"version":"1.2.3","date":"2025-03-01","notes":"Neu","url":"https://r.example/p","signature":"s","extra":1})");
  ASSERT_TRUE(release);
  EXPECT_EQ(release->version, "1.2.3");
  EXPECT_EQ(release->date, "2025-03-01");
  EXPECT_EQ(release->notes, "Neu");
  EXPECT_EQ(release->url, "https://r.example/p");
}

// A key made once with `minisign -G`; its secret half was never kept.
constexpr const char* KEY_FILE =
    "untrusted comment: minisign public key F588BE8958DA8377\n"
    "RWR3g9pYib6I9emoFdp6cR7yDip9ib6Zs4MccLFQUtfnlwSCKbuHYh8E\n";
constexpr const char* KEY_SETTING =
    "dW50cnVzdGVkIGNvbW1lbnQ6IG1pbmlzaWduIHB1YmxpYyBrZXkgRjU4OEJFODk1OERBODM3NwpSV1IzZzlwWWliNkk5ZW1vRmRwNmNSN3lE"
    "aXA5aWI2WnM0TWNjTEZRVXRmbmx3U0NLYnVIWWg4RQo=";

TEST(MinisignKey, ReadsTheKeyFileAndItsBase64FormWithTheKeyId) {
  for (const char* text : {KEY_FILE, KEY_SETTING}) {
    const auto key = parsePublicKey(text);
    ASSERT_TRUE(key) << key.error();
    EXPECT_EQ(keyIdText(key->keyId), "F588BE8958DA8377");
  }
  const struct {
    const char* text;
    const char* why;
  } bad[] = {
      {"", "empty"},
      {"untrusted comment: k\n", "no key line"},
      {"untrusted comment: k\nRWR3g9pYib6I9emoFdp6cR7yDip9ib6Zs4MccLFQUtfnlwSCKbuH\n", "short key"},
      {"untrusted comment: k\n!!!!\n", "not Base64"},
      {"c29tZSB0ZXh0", "Base64 of something else"},
      // A signature line (algorithm "ED") where a key belongs.
      {"untrusted comment: k\nRUR3g9pYib6I9emoFdp6cR7yDip9ib6Zs4MccLFQUtfnlwSCKbuHYh8E\n", "wrong algorithm"},
  };
  for (const auto& c : bad) EXPECT_FALSE(parsePublicKey(c.text)) << c.why;
}

TEST(MinisignSignature, RefusesMalformedFiles) {
  const char* bad[] = {
      "",
      "untrusted comment: x\n",
      "untrusted comment: x\nRUQ=\ntrusted comment: t\nAAAA\n",
      "untrusted comment: x\nnot base64\ntrusted comment: t\nAAAA\n",
  };
  for (const char* text : bad) EXPECT_FALSE(parseSignature(text)) << text;
}

}  // namespace
}  // namespace quarlon::update
