#pragma once
// Public keys and signatures in minisign's format, verified with libsodium (Ed25519).
#include <array>
#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

namespace quarlon::update {

using KeyId = std::array<std::uint8_t, 8>;

struct PublicKey {
  KeyId keyId{};
  std::array<std::uint8_t, 32> key{};
};

struct Signature {
  bool prehashed = false;  // "ED": the file's BLAKE2b-512 is signed; "Ed": the file itself
  KeyId keyId{};
  std::array<std::uint8_t, 64> signature{};
  std::string trustedComment;
  std::array<std::uint8_t, 64> globalSignature{};  // over signature + trusted comment
};

/**
 * A public key file ("untrusted comment: ..." then the Base64 key line), or that file
 * Base64-encoded as one line, the form the build setting carries.
 */
std::expected<PublicKey, std::string> parsePublicKey(std::string_view text);

/** A .minisig file: untrusted comment, signature line, trusted comment, global signature. */
std::expected<Signature, std::string> parseSignature(std::string_view text);

/** Checks key id, the file signature and the trusted comment's signature. */
std::expected<void, std::string> verify(const PublicKey& key, const Signature& signature, std::string_view file);

/** Key ids as minisign prints them: upper-case hex, most significant byte first. */
std::string keyIdText(const KeyId& id);

}  // namespace quarlon::update
