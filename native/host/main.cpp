/*
 * Program entry point: `run` does all the work and gives the exit status.
 */
#include "run.h"

int main(int argc, char** argv) { return quarlon::run(argc, argv); }
