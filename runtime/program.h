// What a built program's translation unit includes: the runtime's public face and
// the C library parts that generated code calls. The installation precompiles it
// (internal/c/runtime/program.h.gch) with the flags of the build line, so it must
// stay the first include of the generated-program shell. Nothing it includes may
// include <string>: generated code names no std::string, and the templates that
// <string> leaves pending are instantiated again at the end of every unit (0.07 s
// of an empty unit's 0.10 s), which the precompiled header cannot hold. Runtime
// headers declare std::string through <iosfwd>.
#pragma once
// <cmath> without the mathematical special functions of C++17 (std::beta,
// std::riemann_zeta ...): no generated code calls them, and their templates cost
// every unit about 0.04 s of instantiation at its end, which the precompiled
// header cannot hold.
#if __has_include(<bits/c++config.h>)
#include <bits/c++config.h>
#undef _GLIBCXX_USE_STD_SPEC_FUNCS
#endif
#include <cmath>
#include <cstdlib>
#include <cstring>
#include "runtime/runtime.h"
