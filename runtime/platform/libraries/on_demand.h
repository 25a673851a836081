// Libraries that a program loads on its first call into them: sound (SDL_mixer),
// connections (SDL_net), TrueType (SDL_ttf), image files (SDL_image) and simulated
// input (XTest). Neither the runtime nor a built program links them, so a program
// that never plays a sound or opens a connection maps none of them and their own
// dependencies. Each library's functions are defined here under their own names
// and forward to the library, found with dlopen at the first call; while it cannot
// be found, each answers as the library does on failure (a null pointer, -1, 0).
// A function of these libraries that the code starts to use is added to its
// library's file here; without it the link fails with an undefined reference.
#pragma once

struct on_demand_library {
  const char *names[3];  // tried in order: the versioned name first
};

// The address of the library's function name; null when either is missing.
void *on_demand_symbol(const on_demand_library &library, const char *name);
// True once the library has been loaded into the process.
bool on_demand_loaded(const on_demand_library &library);

extern const on_demand_library mixer_library, net_library, ttf_library, image_library, xtest_library;

// Defines the library function NAME with the header's PARAMS; ARGS names them for
// the call, FALLBACK is the answer while the library is missing ((void)0 for none).
#define ON_DEMAND_FUNCTION(library, result, name, params, args, fallback)                                              \
  result name params {                                                                                                 \
    using entry = result(*) params;                                                                                    \
    static const entry target = (entry)on_demand_symbol(library, #name);                                               \
    if (!target) return fallback;                                                                                      \
    return target args;                                                                                                \
  }
