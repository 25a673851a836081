// A weak VXMAIN for test executables, so that the runtime links without a
// program; executables that link the system's own main module use that one.
#include "tests/support/main_module.h"
#include "runtime/runtime.h"

std::function<void *(void *)> test_main_module;

__attribute__((weak)) void *VXMAIN(void *arg) { return test_main_module ? test_main_module(arg) : nullptr; }
