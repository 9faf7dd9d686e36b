/*
 * Decides whether a downloaded package may replace the running program. checkPackage runs its
 * checks in a fixed order and returns the first failure with the "Update abgelehnt: " prefix. The
 * order is the minisign signature, the version named in the trusted comment against the offered
 * one, the ELF header against the running program's own header, the version stamped inside the
 * package against the offered one, and finally that this version is strictly newer than the
 * running one. Only signed data decides the version, so an unsigned manifest cannot steer the
 * update.
 */
#include "package_check.h"

#include <elf.h>
#include <link.h>

#include <cstring>

#include "version_order.h"
#include "version_stamp.h"

// The running program's own ELF header, placed by the linker.
extern "C" const ElfW(Ehdr) __ehdr_start;

namespace quarlon::update {

namespace {

using Header = ElfW(Ehdr);
using ProgramHeader = ElfW(Phdr);

constexpr std::string_view VERSION_FIELD = "version:";

std::unexpected<std::string> refused(const std::string& why) { return std::unexpected("Update abgelehnt: " + why); }

template <class T>
T readAt(std::string_view bytes, std::size_t offset) {
  // memcpy copies the value because the package bytes have no alignment guarantee; callers must
  // keep offset plus sizeof(T) within bytes.
  T value;
  std::memcpy(&value, bytes.data() + offset, sizeof value);
  return value;
}

/** A position-independent executable is ET_DYN like a library; only it asks for a program interpreter. */
bool hasInterpreter(std::string_view package, const Header& header) {
  // An unexpected entry size counts as no interpreter, so such an ET_DYN file is refused.
  if (header.e_phentsize != sizeof(ProgramHeader)) return false;
  const std::size_t count = header.e_phnum;
  // Bounds are checked by division so count times entry size cannot overflow: a 4096-byte package
  // with e_phoff 64 and 56-byte entries allows at most 72 entries.
  if (header.e_phoff > package.size() || count > (package.size() - header.e_phoff) / sizeof(ProgramHeader)) {
    return false;
  }
  for (std::size_t i = 0; i < count; ++i) {
    if (readAt<ProgramHeader>(package, header.e_phoff + i * sizeof(ProgramHeader)).p_type == PT_INTERP) return true;
  }
  return false;
}

}  // namespace

std::optional<std::string> signedVersion(std::string_view trustedComment) {
  // minisign's fields are separated by tabs; release tooling may use spaces as well.
  while (!trustedComment.empty()) {
    // Fields split at tabs or spaces: "file:quarlon version:2.1.0" yields "2.1.0", a bare
    // "version:" yields an empty string, and doubled separators only produce empty fields that are
    // skipped.
    const std::size_t end = trustedComment.find_first_of("\t ");
    const std::string_view field = trustedComment.substr(0, end);
    if (field.starts_with(VERSION_FIELD)) return std::string(field.substr(VERSION_FIELD.size()));
    if (end == std::string_view::npos) break;
    trustedComment.remove_prefix(end + 1);
  }
  return std::nullopt;
}

std::expected<void, std::string> checkRunsHere(std::string_view package) {
  // The running program's header supplies the class, byte order and machine the package must
  // match.
  const Header& own = __ehdr_start;
  // The length is checked before the header is read, and the first SELFMAG bytes must be the ELF
  // magic.
  if (package.size() < sizeof(Header) || std::memcmp(package.data(), ELFMAG, SELFMAG) != 0) {
    return std::unexpected("das Paket ist kein ausführbares Programm (keine ELF-Datei)");
  }
  const auto header = readAt<Header>(package, 0);
  if (header.e_ident[EI_CLASS] != own.e_ident[EI_CLASS] || header.e_ident[EI_DATA] != own.e_ident[EI_DATA] ||
      header.e_machine != own.e_machine) {
    return std::unexpected("das Paket ist für eine andere Rechnerarchitektur gebaut");
  }
  // ET_EXEC always passes; ET_DYN passes only with a PT_INTERP entry, which rules out shared
  // libraries.
  const bool executable = header.e_type == ET_EXEC || (header.e_type == ET_DYN && hasInterpreter(package, header));
  if (!executable)
    return std::unexpected("das Paket ist kein ausführbares Programm (ELF-Typ " + std::to_string(header.e_type) + ")");
  return {};
}

std::expected<void, std::string> checkPackage(std::string_view package, const PackageExpectation& expected) {
  // Authenticity is checked before any other part of the package's content is examined.
  if (auto verified = verify(expected.key, expected.signature, package); !verified) return refused(verified.error());
  const auto signedFor = signedVersion(expected.signature.trustedComment);
  if (!signedFor) return refused("die Signatur nennt keine Version");
  // Versions are compared as exact strings, so "2.1" and "2.1.0" do not match.
  if (*signedFor != expected.offeredVersion) {
    return refused("die Signatur gilt für Version " + *signedFor + ", angeboten war " +
                   std::string(expected.offeredVersion));
  }
  if (auto runs = checkRunsHere(package); !runs) return refused(runs.error());
  // The manifest is not signed; only the version inside the signed package counts.
  const auto packaged = stampedVersion(package);
  if (!packaged) return refused("das Paket trägt keine Versionsangabe");
  if (*packaged != expected.offeredVersion) {
    return refused("das Paket enthält Version " + *packaged + ", angeboten war " +
                   std::string(expected.offeredVersion));
  }
  // Equal versions are refused too, so the running version is never reinstalled.
  if (!isStrictlyNewer(*packaged, expected.runningVersion)) {
    return refused("Version " + *packaged + " ist nicht neuer als die installierte " +
                   std::string(expected.runningVersion));
  }
  return {};
}

}  // namespace quarlon::update
