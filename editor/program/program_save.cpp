// Saving the program to its file. The text goes to a new file beside the
// target, flushed to disk, then renamed over it, so a crash or a full disk
// never leaves half a file. A symbolic link is followed to the file it names;
// the new file takes the old one's mode, owner and group; a file the user may
// not write is refused, never replaced.
#include "editor/dialogs/dialogs.h"
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <vector>

namespace {

// The file a path names once its symbolic links are followed (a dangling link
// names the file that a save creates).
std::string linktarget(std::string path) {
  for (int hops = 0; hops < 40; hops++) {
    struct stat st;
    if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    std::vector<char> link((size_t)(st.st_size > 0 ? st.st_size : 255) + 2);
    ssize_t n = readlink(path.c_str(), link.data(), link.size() - 1);
    if (n < 0 || (size_t)n >= link.size() - 1) editorerror(75);
    std::string to(link.data(), (size_t)n);
    size_t slash = path.rfind('/');
    if (to[0] != '/' && slash != std::string::npos) to = path.substr(0, slash + 1) + to;
    path = to;
  }
  editorerror(75);
}

bool writeall(int fd, const std::string &bytes) {
  for (size_t done = 0; done < bytes.size();) {
    ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += (size_t)n;
  }
  return fsync(fd) == 0;
}

// Writes into the existing file itself, for a file that a new one cannot stand
// in for: one with other names (hard links), not a plain file, or one whose
// owner or group the process may not give a new file. The full copy beside it
// is kept when this write fails.
bool writeinplace(const std::string &target, const std::string &bytes) {
  int fd = open(target.c_str(), O_WRONLY | O_TRUNC | O_NOCTTY);
  if (fd < 0) return false;
  bool written = writeall(fd, bytes);
  return close(fd) == 0 && written;
}

}  // namespace

void saveprogramfile(Editor &ed, const std::string &path) {
  std::string bytes;
  for (int32 n = 1; n <= ed.text.linecount; n++) bytes += buffergetline(ed, n) + "\r\n";
  std::string target = linktarget(path);
  struct stat old;
  bool exists = stat(target.c_str(), &old) == 0;
  if (exists && faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) editorerror(75);

  std::vector<char> temporary(target.begin(), target.end());
  for (char c : std::string(".XXXXXX")) temporary.push_back(c);
  temporary.push_back(0);
  int fd = mkstemp(temporary.data());
  if (fd < 0) editorerror(70);
  bool inplace = exists && (!S_ISREG(old.st_mode) || old.st_nlink > 1);
  mode_t mode;
  if (exists) {
    struct stat made;
    if (fstat(fd, &made) == 0 && (made.st_uid != old.st_uid || made.st_gid != old.st_gid) &&
        fchown(fd, old.st_uid, old.st_gid) != 0)
      inplace = true;
    mode = old.st_mode & 07777;
  } else {
    mode_t mask = umask(0);
    umask(mask);
    mode = 0666 & ~mask;
  }
  // After the owner: a change of owner clears the set-id bits.
  bool written = fchmod(fd, mode) == 0 && writeall(fd, bytes);
  if (close(fd) != 0) written = false;
  if (!written) {
    std::remove(temporary.data());
    editorerror(70);
  }
  if (inplace) {
    if (!writeinplace(target, bytes)) editorerror(70);
    std::remove(temporary.data());
  } else if (std::rename(temporary.data(), target.c_str()) != 0) {
    std::remove(temporary.data());
    editorerror(70);
  }
  ed.program.editorunsaved = 0;
}
