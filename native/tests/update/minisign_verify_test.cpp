// Signature checks against signatures the minisign tool makes at test time.
#include <gtest/gtest.h>

#include "minisign.h"
#include "update/update_fixtures.h"

namespace quarlon::update {
namespace {

using test::makeKey;
using test::sign;

class MinisignVerify : public ::testing::Test {
 protected:
  test::TempFolder folder;
  test::TestKey maker = makeKey(folder.path(), "maker");
  test::TestKey other = makeKey(folder.path(), "other");
  std::string file = std::string("package bytes\0with a NUL", 24);

  /** The refusal, or "accepted". */
  std::string check(const std::string& signatureText, std::string_view bytes, const test::TestKey& trusted) {
    const auto key = parsePublicKey(trusted.publicKeyText);
    EXPECT_TRUE(key);
    const auto signature = parseSignature(signatureText);
    if (!signature) return signature.error();
    const auto verified = verify(*key, *signature, bytes);
    return verified ? "accepted" : verified.error();
  }
};

TEST_F(MinisignVerify, AcceptsPrehashedAndLegacySignaturesOfTheTrustedKey) {
  for (bool legacy : {false, true}) {
    const auto signature = sign(maker, file, legacy);
    ASSERT_TRUE(parseSignature(signature));
    EXPECT_EQ(parseSignature(signature)->prehashed, !legacy);
    EXPECT_EQ(check(signature, file, maker), "accepted") << (legacy ? "legacy" : "prehashed");
  }
}

TEST_F(MinisignVerify, RefusesChangedFilesOtherKeysAndChangedTrustedComments) {
  for (bool legacy : {false, true}) {
    const auto signature = sign(maker, file, legacy);
    std::string flipped = file;
    flipped[3] ^= 1;
    EXPECT_EQ(check(signature, flipped, maker), "signature does not match the file");
    EXPECT_EQ(check(signature, file.substr(0, file.size() - 1), maker), "signature does not match the file");
    // Signed by another key: refused by key id before any arithmetic.
    EXPECT_NE(check(sign(other, file, legacy), file, maker).find("signed with key"), std::string::npos);

    std::string changedComment = signature;
    const auto at = changedComment.find("\ntrusted comment: ") + 18;
    changedComment.insert(at, "file:evil ");
    EXPECT_EQ(check(changedComment, file, maker), "trusted comment signature does not match");
  }
}

TEST_F(MinisignVerify, RefusesAnotherKeysSignatureWearingTheTrustedKeyId) {
  // Same key id as the maker's, but made by the other key: the arithmetic must catch it.
  const auto signature = sign(other, file);
  auto forged = parseSignature(signature);
  ASSERT_TRUE(forged);
  const auto makerKey = parsePublicKey(maker.publicKeyText);
  forged->keyId = makerKey->keyId;
  const auto verified = verify(*makerKey, *forged, file);
  ASSERT_FALSE(verified);
  EXPECT_EQ(verified.error(), "signature does not match the file");
}

}  // namespace
}  // namespace quarlon::update
