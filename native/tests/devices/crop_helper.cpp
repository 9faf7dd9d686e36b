// A stand-in for the station process in the Ghostscript tests: crops the PDF at argv[1]
// into argv[2] with a long time limit, so that a test can kill it mid-crop.
#include <chrono>
#include <cstdio>

#include "pdf_crop.h"

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  const quarlon::devices::PrintLimits limits{.timeouts = {.ghostscript = std::chrono::minutes(10)}};
  const auto cropped = quarlon::devices::cropPdfWhitespace(argv[1], argv[2], limits);
  if (!cropped) std::fprintf(stderr, "%s\n", cropped.error().c_str());
  return cropped ? 0 : 1;
}
