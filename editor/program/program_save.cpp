// Saving the program to its file. The text goes to a new file beside the
// target, flushed to disk, then renamed over it, so a crash or a full disk
// never leaves half a file. A symbolic link is followed to the file it names;
// the new file takes the old one's mode, owner and group; a file the user may
// not write is refused, never replaced. A file that a new one cannot stand in
// for (other names, another owner) or whose folder takes no new file is
// written in place, its new length reserved first and its old bytes put back
// when the write fails; the box of a failed save says what became of the file.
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

bool writeall(int fd, const std::string &bytes, off_t at) {
  for (size_t done = 0; done < bytes.size();) {
    ssize_t n = pwrite(fd, bytes.data() + done, bytes.size() - done, at + (off_t)done);
    if (n < 0 && errno == EINTR) continue;
    if (n == 0) errno = ENOSPC;
    if (n <= 0) return false;
    done += (size_t)n;
  }
  return true;
}

// The whole of an open file, from its start; false when it cannot be read.
bool readall(int fd, off_t size, std::string &bytes) {
  bytes.resize((size_t)size);
  for (size_t done = 0; done < bytes.size();) {
    ssize_t n = pread(fd, &bytes[done], bytes.size() - done, (off_t)done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += (size_t)n;
  }
  return true;
}

bool outofroom(int err) { return err == ENOSPC || err == EDQUOT; }

// The full text in a new file beside the target, with the old file's mode,
// owner and group. Not made when the folder takes no new file or the text does
// not fit; err then says why.
struct Copy {
  std::string path;
  bool made = false;
  bool ownerkept = true;  // the new file could be given the old one's owner and group
  int err = 0;
  void remove() {
    if (made) std::remove(path.c_str());
    made = false;
  }
};

Copy writecopy(const std::string &target, const std::string &bytes, const struct stat *old) {
  Copy copy;
  std::vector<char> name(target.begin(), target.end());
  for (char c : std::string(".XXXXXX")) name.push_back(c);
  name.push_back(0);
  int fd = mkstemp(name.data());
  if (fd < 0) {
    copy.err = errno;
    return copy;
  }
  copy.path = name.data();
  copy.made = true;
  mode_t mode;
  if (old) {
    struct stat made;
    if (fstat(fd, &made) == 0 && (made.st_uid != old->st_uid || made.st_gid != old->st_gid) &&
        fchown(fd, old->st_uid, old->st_gid) != 0)
      copy.ownerkept = false;
    mode = old->st_mode & 07777;
  } else {
    mode_t mask = umask(0);
    umask(mask);
    mode = 0666 & ~mask;
  }
  // After the owner: a change of owner clears the set-id bits.
  bool written = fchmod(fd, mode) == 0 && writeall(fd, bytes, 0) && fsync(fd) == 0;
  if (!written) copy.err = errno;
  if (close(fd) != 0 && written) {
    written = false;
    copy.err = errno;
  }
  if (!written) copy.remove();
  return copy;
}

// How a write into the file itself ended.
struct InPlace {
  bool written = false;
  bool intact = true;  // not written: the file holds its old bytes
  int err = 0;
};

// Writes into the existing file itself. Room for the new length is reserved
// before the first old byte is overwritten (the copy beside it gives up its room
// when the disk has no other), and a write that fails all the same puts the old
// bytes and length back.
InPlace writeinplace(const std::string &target, const std::string &bytes, Copy &copy) {
  InPlace r;
  int fd = open(target.c_str(), O_RDWR | O_NOCTTY);
  if (fd < 0 && errno == EACCES) fd = open(target.c_str(), O_WRONLY | O_NOCTTY);
  struct stat st;
  if (fd < 0 || fstat(fd, &st) != 0) {
    r.err = errno;
    if (fd >= 0) close(fd);
    return r;
  }
  if (!S_ISREG(st.st_mode)) {
    // A device or a pipe: its bytes cannot be kept, and it may not flush.
    r.written = writeall(fd, bytes, 0);
    r.err = errno;
    r.intact = false;
    if (close(fd) != 0 && r.written) r.written = false;
    return r;
  }
  off_t oldsize = st.st_size, newsize = (off_t)bytes.size();
  if (newsize > oldsize) {
    int reserved = fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, newsize);
    if (reserved != 0 && outofroom(errno) && copy.made) {
      copy.remove();
      reserved = fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, newsize);
    }
    if (reserved != 0 && outofroom(errno)) {
      r.err = errno;
      if (ftruncate(fd, oldsize) != 0) r.err = errno;  // gives back what was reserved past the end
      close(fd);
      return r;
    }
    // A file system without reservations: the old bytes go back on a failure.
  }
  std::string oldbytes;
  bool keptold = readall(fd, oldsize, oldbytes);
  r.written = writeall(fd, bytes, 0) && ftruncate(fd, newsize) == 0 && fsync(fd) == 0;
  if (!r.written) {
    r.err = errno;
    r.intact = keptold && writeall(fd, oldbytes, 0) && ftruncate(fd, oldsize) == 0 && fsync(fd) == 0;
  }
  if (close(fd) != 0 && r.written) {
    r.written = false;
    r.err = errno;
    r.intact = false;
  }
  return r;
}

std::string basename(const std::string &path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The box's text for a save that failed: why, and what became of the file.
[[noreturn]] void savefailed(Editor &ed, int err, const std::string &target, const std::string &state) {
  std::string why = err == ENOSPC ? "Disk full" : err == EDQUOT ? "Disk quota exceeded" : "Write error";
  std::string name = basename(target);
  // One row of the box: a long name keeps its end.
  size_t room = (size_t)(ed.settings.editorwidth > 24 ? ed.settings.editorwidth - 6 : 18);
  size_t others = why.size() + 2 + state.size();
  if (others + name.size() > room) {
    size_t keep = room > others + 3 + 4 ? room - others - 3 : 4;
    if (name.size() > keep) name = "..." + name.substr(name.size() - keep);
  }
  ed.link.errorboxtext = why + ": " + name + state;
  editorerror(70);
}

}  // namespace

void saveprogramfile(Editor &ed, const std::string &path) {
  std::string bytes;
  for (int32 n = 1; n <= ed.text.linecount; n++) bytes += buffergetline(ed, n) + "\r\n";
  std::string target = linktarget(path);
  struct stat old;
  bool exists = stat(target.c_str(), &old) == 0;
  if (exists && faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) editorerror(75);

  Copy copy = writecopy(target, bytes, exists ? &old : nullptr);
  if (!exists && !copy.made) {
    if (outofroom(copy.err)) savefailed(ed, copy.err, target, " was not saved");
    editorerror(70);
  }
  bool inplace = exists && (!S_ISREG(old.st_mode) || old.st_nlink > 1 || !copy.made || !copy.ownerkept);
  if (!inplace) {
    if (std::rename(copy.path.c_str(), target.c_str()) != 0) {
      copy.remove();
      editorerror(70);
    }
  } else {
    InPlace r = writeinplace(target, bytes, copy);
    if (r.written || r.intact) copy.remove();
    if (!r.written) {
      if (r.intact) savefailed(ed, r.err, target, " was not saved and is unchanged");
      if (copy.made) savefailed(ed, r.err, target, " is damaged; the text is in " + basename(copy.path));
      savefailed(ed, r.err, target, " is damaged; save it again");
    }
  }
  ed.program.editorunsaved = 0;
}
