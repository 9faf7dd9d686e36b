#pragma once
#include <functional>

namespace quarlon {

/** Runs `fn` on the default main context (the window's thread), from any thread. */
void runOnMainThread(std::function<void()> fn);

}  // namespace quarlon
