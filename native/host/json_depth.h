#pragma once
#include <cstddef>
#include <string_view>

namespace quarlon {

/**
 * Whether arrays and objects in the JSON text `text` nest at most `maxDepth` deep.
 * Checked before parsing: a parsed value is copied and printed recursively, so a
 * message nested a million deep would overflow the stack.
 */
bool jsonNestingWithin(std::string_view text, std::size_t maxDepth);

}  // namespace quarlon
