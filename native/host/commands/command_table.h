#pragma once
#include <span>

#include "dispatcher.h"

namespace quarlon {

/** The host's own commands: the one table every native command is added to. */
std::span<const bridge::Command> commandTable();

}  // namespace quarlon
