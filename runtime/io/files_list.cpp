// FILES: the current folder, one 18-character item per matching entry flowing
// across the page, and the free byte count. Linux keeps no short names, so the
// long names are listed, in the case they have.
#include "runtime/io/os_services.h"
#include "runtime/io/files_list.h"
#include "runtime/io/file_os.h"
#include "runtime/io/io_strings.h"
#include "runtime/base/errors.h"
#include "runtime/screen/screen.h"
#include <dirent.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

// The cursor column of the destination page (runtime/screen).
int32 func_pos(int32 dummy);

// FILES works in two stages: files_list_bytes gathers the folder, the items and the free space
// without touching the screen, then sub_files prints them or raises the error. An item pads the
// part before the dot to 8 characters and the extension with its dot to 4, so "a.txt" fills 12,
// and the folder mark adds 6. Names of more than 12 characters stay whole and make longer items.
std::string files_item(const std::string &name, bool folder) {
  std::string item = name;
  if (name.size() <= 11) {
    size_t dot = name.find('.');
    if (dot != std::string::npos && dot <= 8) {
      std::string ext = name.substr(dot, 4);
      item = name.substr(0, dot) + std::string(8 - dot, ' ') + ext + std::string(4 - ext.size(), ' ');
      if (dot + 4 < name.size()) item += name.substr(dot + 4);
    }
    item.resize(12 > item.size() ? 12 : item.size(), ' ');
  }
  return item + (folder ? "<DIR> " : "      ");
}

files_listing files_list_bytes(const std::string &filespec, bool given) {
  files_listing out;
  std::string pathspec = given ? os_path(filespec.c_str()) : "";
  // With no name after the folder, or no filespec at all, every entry is wanted.
  if (pathspec.empty() || pathspec.back() == '\\' || pathspec.back() == '/') pathspec += "*";
  size_t cut = pathspec.find_last_of("/\\");
  // The separator stays at the end of the folder, so an entry's name can be appended directly for
  // stat.
  std::string folder = cut == std::string::npos ? "" : pathspec.substr(0, cut + 1);
  std::string pattern = cut == std::string::npos ? pathspec : pathspec.substr(cut + 1);
  char here[4096];
  if (!getcwd(here, sizeof here)) {
    out.error = 5;
    return out;
  }
  out.folder = here;
  std::string os_folder = os_path(folder.c_str());
  if (DIR *d = opendir(os_folder.empty() ? "." : os_folder.c_str())) {
    while (struct dirent *e = readdir(d)) {
      std::string name = e->d_name;
      if (!wildcard_match(pattern, name)) continue;
      struct stat st;
      // stat follows links, so a link to a folder is marked <DIR>; an entry that stat cannot read
      // is listed as a file.
      bool dir = stat((os_folder + name).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
      out.items.push_back(files_item(name, dir));
    }
    closedir(d);
  }
  // A folder that cannot be opened ends here as well, with the same error as one without a match.
  if (out.items.empty()) {
    out.error = 53;
    return out;
  }
  struct statvfs fs;
  if (statvfs(os_folder.empty() ? "." : os_folder.c_str(), &fs) == 0)
    out.bytes_free = (int64)fs.f_bavail * (int64)fs.f_frsize;
  return out;
}

static void print_text(const std::string &text, bool fit, int32 newline) {
  vxs *t = io_temp_string(text);
  if (fit) makefit(t);
  vxs_print(t, newline);
}

void sub_files(vxs *filespec, int32 passed) {
  std::string pathspec = passed ? io_take_bytes(filespec) : std::string();
  if (new_error || path_refused(pathspec)) return;
  files_listing l = files_list_bytes(pathspec, passed & 1);
  // Error 5 means that there is no folder line to print; error 53 is raised only after that line.
  if (l.error == 5) {
    error(5);
    return;
  }
  print_text(l.folder, false, 1);
  if (l.error) {
    error(l.error);
    return;
  }
  for (const std::string &item : l.items) print_text(item, true, 0);
  // Items are printed without line ends, so the last row is closed only when the cursor is not
  // already at column 1.
  if (func_pos(0) > 1) print_text("", false, 1);
  print_text(" " + std::to_string(l.bytes_free) + " Bytes free", false, 1);
}
