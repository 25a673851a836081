// The generated files that a test wrote into a folder, as a compile keeps them
// in memory for the build's passes: each NAME.txt of the folder but the files of
// a split into parts is loaded (keepfolder), and write() puts a KeptFolder's
// files back, as the build's flush does.
#pragma once
#include <dirent.h>
#include <string>
#include "compiler/main/cpp_build.h"
#include "compiler/source/source.h"
#include "tests/support/file_text.h"

inline void keepfolder(KeptFiles &kept, const std::string &folder) {
  kept.folder = folder;
  if (DIR *d = opendir(folder.c_str())) {
    while (dirent *e = readdir(d)) {
      std::string name = e->d_name;
      if (name.size() > 4 && name.compare(name.size() - 4, 4, ".txt") == 0 && !buildpartsfile(name)) {
        KeptFile &f = kept.files[folder + name];
        f.bytes = read_file(folder + name), f.current = true, f.shaped = false;  // (lines read, not written)
      }
    }
    closedir(d);
  }
}

struct KeptFolder {
  KeptFiles kept;
  GeneratedFiles files{kept};
  explicit KeptFolder(const std::string &folder) { keepfolder(kept, folder); }
  KeptFolder(const KeptFolder &) = delete;
  KeptFolder &operator=(const KeptFolder &) = delete;
  void write() {
    for (const auto &k : kept.files)
      if (k.second.current) write_file(k.first, k.second.bytes);
  }
};
