#pragma once
// The program's version is stamped into the executable at a marked place, so the version
// of a downloaded package can be read from its (signed) bytes, and release tooling can
// stamp a build without compiling it again.
#include <optional>
#include <string>
#include <string_view>

namespace quarlon::update {

/** The version of the running program, as stamped into its executable. */
std::string_view runningVersion();

/** The version stamped into an executable's bytes; none when it carries no single stamp. */
std::optional<std::string> stampedVersion(std::string_view executable);

}  // namespace quarlon::update
