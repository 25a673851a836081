// Finding the on-demand libraries: each is opened once, at its first call, and
// kept for the life of the process.
#include "runtime/platform/libraries/on_demand.h"
#include <dlfcn.h>
#include <map>
#include <mutex>

// Names the candidate files of each library and turns a library and function name into an address.
// The first request opens the library and stores its handle in a map keyed by the descriptor's
// address; later requests reuse it. A mutex guards that map.
const on_demand_library mixer_library = {{"libSDL_mixer-1.2.so.0", "libSDL_mixer.so", nullptr}};
const on_demand_library net_library = {{"libSDL_net-1.2.so.0", "libSDL_net.so", nullptr}};
const on_demand_library ttf_library = {{"libSDL_ttf-2.0.so.0", "libSDL_ttf.so", nullptr}};
const on_demand_library image_library = {{"libSDL_image-1.2.so.0", "libSDL_image.so", nullptr}};
const on_demand_library xtest_library = {{"libXtst.so.6", "libXtst.so", nullptr}};

namespace {

std::mutex open_lock;
std::map<const on_demand_library *, void *> &handles() {
  static std::map<const on_demand_library *, void *> opened;
  return opened;
}

// The lock is held across dlopen, so two threads cannot both open a library.
void *library_handle(const on_demand_library &library) {
  std::lock_guard<std::mutex> hold(open_lock);
  auto found = handles().find(&library);
  if (found != handles().end()) return found->second;
  void *handle = nullptr;
  for (const char *name : library.names)
    if (name && (handle = dlopen(name, RTLD_NOW | RTLD_LOCAL)) != nullptr) break;
  // A null handle is stored as well, so a missing library is searched for only once.
  handles()[&library] = handle;
  return handle;
}

}  // namespace

void *on_demand_symbol(const on_demand_library &library, const char *name) {
  void *handle = library_handle(library);
  return handle ? dlsym(handle, name) : nullptr;
}

// Only looks in the map and never starts a load; a failed attempt also answers false.
bool on_demand_loaded(const on_demand_library &library) {
  std::lock_guard<std::mutex> hold(open_lock);
  auto found = handles().find(&library);
  return found != handles().end() && found->second;
}
