// The module path of the running executable.
#include <unistd.h>
#include <string>
#include <climits>
#include <vector>
#include "runtime/platform/platform.h"

// Finds the executable's path and folder through /proc/self/exe, and keeps the first working
// folder that launch_folder_take manages to read. Failures give empty strings.
std::string module_path() {
  std::vector<char> buffer(65536);
  ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
  if (n <= 0) return std::string();
  return std::string(buffer.data(), (size_t)n);
}

std::string module_folder() {
  std::string path = module_path();
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return std::string();
  // For "/game" the folder is the root itself, where cutting at the slash would leave nothing.
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

static std::string launch;

void launch_folder_take() {
  char buffer[PATH_MAX];
  if (launch.empty() && getcwd(buffer, sizeof buffer)) launch = buffer;
}

const std::string &launch_folder() { return launch; }
