/*
 * Reads minisign public keys and signature files and verifies a file with libsodium's Ed25519.
 * parsePublicKey accepts the key file itself or one Base64 line that decodes to it. In both cases
 * the key line must decode to an algorithm tag, a key id and a key. parseSignature splits a
 * four-line signature file into its file signature, key id, trusted comment and global signature.
 * verify then compares key ids, checks the file signature (over a BLAKE2b digest when prehashed)
 * and finally the global signature over signature plus trusted comment.
 */
#include "minisign.h"

#include <sodium.h>

#include <cstring>
#include <optional>
#include <vector>

namespace quarlon::update {

namespace {

constexpr std::string_view UNTRUSTED = "untrusted comment:";
constexpr std::string_view TRUSTED = "trusted comment: ";

std::optional<std::vector<std::uint8_t>> fromBase64(std::string_view text) {
  // Decoded Base64 is never longer than its text, so a buffer of the text's size suffices; it is
  // shrunk to the decoded length afterwards.
  std::vector<std::uint8_t> bytes(text.size());
  std::size_t length = 0;
  // With no characters to ignore, any whitespace or line break inside the text makes decoding
  // fail, so callers trim first.
  if (sodium_base642bin(bytes.data(), bytes.size(), text.data(), text.size(), nullptr, &length, nullptr,
                        sodium_base64_VARIANT_ORIGINAL) != 0) {
    return std::nullopt;
  }
  bytes.resize(length);
  return bytes;
}

/** The text's lines without line ends; a trailing newline adds no empty line. */
std::vector<std::string_view> lines(std::string_view text) {
  std::vector<std::string_view> result;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // Handles CRLF files: "a\r\nb\n" gives the lines "a" and "b".
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    result.push_back(line);
    // A last line without a newline ends the loop here.
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return result;
}

std::string_view trim(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  return text;
}

template <std::size_t N>
void copyTo(std::array<std::uint8_t, N>& target, const std::uint8_t* source) {
  std::memcpy(target.data(), source, N);
}

}  // namespace

std::expected<PublicKey, std::string> parsePublicKey(std::string_view text) {
  text = trim(text);
  std::string decoded;
  // Text that does not start with the untrusted comment is taken as Base64 of the whole key file;
  // decoded owns those bytes and text views into them, so it must stay alive while parts is used.
  if (!text.starts_with(UNTRUSTED)) {
    const auto file = fromBase64(text);
    if (!file) return std::unexpected("public key is neither a key file nor Base64 of one");
    decoded.assign(file->begin(), file->end());
    text = decoded;
  }
  const auto parts = lines(text);
  if (parts.size() != 2 || !parts[0].starts_with(UNTRUSTED)) return std::unexpected("public key file is malformed");
  const auto key = fromBase64(trim(parts[1]));
  // 42 bytes are the 2-byte algorithm tag, the 8-byte key id at offset 2 and the 32-byte key at
  // offset 10.
  if (!key || key->size() != 42) return std::unexpected("public key line is malformed");
  if ((*key)[0] != 'E' || (*key)[1] != 'd') return std::unexpected("public key algorithm is not Ed25519");
  PublicKey result;
  copyTo(result.keyId, key->data() + 2);
  copyTo(result.key, key->data() + 10);
  return result;
}

std::expected<Signature, std::string> parseSignature(std::string_view text) {
  const auto parts = lines(text);
  // Exactly four lines; the trusted-comment prefix includes its trailing space, which is stripped
  // with it below.
  if (parts.size() != 4 || !parts[0].starts_with(UNTRUSTED) || !parts[2].starts_with(TRUSTED)) {
    return std::unexpected("signature file is malformed");
  }
  const auto line = fromBase64(trim(parts[1]));
  // 74 bytes are the 2-byte tag, the 8-byte key id at offset 2 and the 64-byte signature at offset
  // 10.
  if (!line || line->size() != 74) return std::unexpected("signature line is malformed");
  Signature result;
  // "ED" marks a prehashed signature and "Ed" a plain one; any other tag is refused.
  if ((*line)[0] == 'E' && (*line)[1] == 'D') {
    result.prehashed = true;
  } else if (!((*line)[0] == 'E' && (*line)[1] == 'd')) {
    return std::unexpected("signature algorithm is unknown");
  }
  copyTo(result.keyId, line->data() + 2);
  copyTo(result.signature, line->data() + 10);
  // The trusted comment is kept untrimmed because the global signature covers its exact bytes.
  result.trustedComment = std::string(parts[2].substr(TRUSTED.size()));
  const auto global = fromBase64(trim(parts[3]));
  if (!global || global->size() != 64) return std::unexpected("trusted comment signature is malformed");
  copyTo(result.globalSignature, global->data());
  return result;
}

std::expected<void, std::string> verify(const PublicKey& key, const Signature& signature, std::string_view file) {
  if (sodium_init() < 0) return std::unexpected("libsodium could not be initialised");
  // A key id mismatch is reported before any cryptographic work, naming both ids in minisign's
  // notation.
  if (signature.keyId != key.keyId) {
    return std::unexpected("signed with key " + keyIdText(signature.keyId) + ", expected " + keyIdText(key.keyId));
  }
  std::array<std::uint8_t, crypto_generichash_BYTES_MAX> digest{};
  const auto* message = reinterpret_cast<const std::uint8_t*>(file.data());
  std::size_t messageLength = file.size();
  if (signature.prehashed) {
    // Unkeyed BLAKE2b with the largest output libsodium offers; the digest then replaces the file
    // as the signed message.
    crypto_generichash(digest.data(), digest.size(), message, messageLength, nullptr, 0);
    message = digest.data();
    messageLength = digest.size();
  }
  if (crypto_sign_verify_detached(signature.signature.data(), message, messageLength, key.key.data()) != 0) {
    return std::unexpected("signature does not match the file");
  }
  // The global message is the 64 raw signature bytes followed by the trusted comment, so neither
  // can be swapped without this check failing.
  std::string global(reinterpret_cast<const char*>(signature.signature.data()), signature.signature.size());
  global += signature.trustedComment;
  if (crypto_sign_verify_detached(signature.globalSignature.data(),
                                  reinterpret_cast<const std::uint8_t*>(global.data()), global.size(),
                                  key.key.data()) != 0) {
    return std::unexpected("trusted comment signature does not match");
  }
  return {};
}

std::string keyIdText(const KeyId& id) {
  static constexpr char HEX[] = "0123456789ABCDEF";
  std::string text;
  // Walks the bytes from last to first: id bytes {0x01, 0x02, 0, 0, 0, 0, 0, 0} print as
  // "0000000000000201".
  for (auto it = id.rbegin(); it != id.rend(); ++it) {
    text += HEX[*it >> 4];
    text += HEX[*it & 0xF];
  }
  return text;
}

}  // namespace quarlon::update
