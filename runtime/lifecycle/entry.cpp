// Process entry: main() hands the arguments to runtime_main.
#include "runtime/lifecycle/startup.h"

int main(int argc, char **argv) { return runtime_main(argc, argv); }
