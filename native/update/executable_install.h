#pragma once
// Replaces an executable file atomically: the new bytes are written beside it, flushed
// to disk and renamed over it. On any failure the old file stays as it was.
#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

namespace quarlon::update {

std::expected<void, std::string> replaceExecutable(const std::filesystem::path& target, std::string_view bytes);

}  // namespace quarlon::update
