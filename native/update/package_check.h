#pragma once
// What a downloaded package must be before it replaces the program: signed by the
// maker for the offered version, an executable for this machine, and stamped with
// that version, which must be newer than the running one.
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "minisign.h"

namespace quarlon::update {

/** The version a signature's trusted comment names in its "version:" field; none without one. */
std::optional<std::string> signedVersion(std::string_view trustedComment);

/**
 * An ELF executable (not a library, script or object file) of the running program's
 * class, byte order and machine; fails with the German reason.
 */
std::expected<void, std::string> checkRunsHere(std::string_view package);

struct PackageExpectation {
  const PublicKey& key;
  const Signature& signature;
  std::string_view offeredVersion;
  std::string_view runningVersion;
};

/** Every check above, in that order; fails with "Update abgelehnt: " and the first reason. */
std::expected<void, std::string> checkPackage(std::string_view package, const PackageExpectation& expected);

}  // namespace quarlon::update
