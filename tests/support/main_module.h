// The main module of a test executable: runtime code that re-enters VXMAIN (the
// ON ERROR handler call) reaches test_main_module when a test sets it.
#pragma once
#include <functional>

extern std::function<void *(void *)> test_main_module;
