#pragma once

namespace quarlon {

/** The whole program: start-up, the window's event loop, the exit status. */
int run(int argc, char** argv);

}  // namespace quarlon
