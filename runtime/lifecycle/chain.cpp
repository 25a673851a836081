// CHAIN: the hand-over file that carries the working folder, the screen and the
// COMMON variables to the program it starts, and its reading at every start.
// The file is created exclusively, moved by a system call, and read back with
// every length checked against what is live and against the bytes left in it.
#include "runtime/lifecycle/program_run.h"
#include "runtime/lifecycle/chain_names.h"
#include "runtime/lifecycle/program_start.h"
#include "runtime/base/errors.h"
#include "runtime/lifecycle/startup.h"
#include "runtime/base/string_store.h"
#include "runtime/base/thread_flags.h"
#include "runtime/base/timing.h"
#include "runtime/base/arithmetic.h"
#include "runtime/io/io.h"
#include "runtime/platform/platform.h"
#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// CHAIN writes its state to a numbered file in the current folder, moves that file to the folder
// where the target is tried, and starts the target with this tag and the file's name as its last
// argument. At a start, read_chain_state finds the tag, takes it off the command line, restores
// the state in the order it was written and deletes the file. The checked readers share new_error:
// once it is set they read nothing more and return 0, so a failure passes through a row of calls.
const char chain_tag[] = "(unique-tag:=/@*$+-)";

// Splitting the target's name -------------------------------------------------

static std::string upper(std::string s) {
  for (char &c : s) c = (char)toupper((unsigned char)c);
  return s;
}

static void to_backslashes(std::string &s) {
  for (char &c : s)
    if (c == '/') c = '\\';
}

chain_names chain_split_name(const std::string &given) {
  chain_names n;
  size_t dot = given.find('.');
  std::string ext = dot == std::string::npos ? "" : upper(given.substr(dot + 1, 3));
  if (ext == "BAS") {
    n.source = given.substr(0, dot + 4);
    n.program = given.substr(0, dot + 1) + "exe" + given.substr(dot + 4);
  } else if (ext == "EXE") {
    n.source = given.substr(0, dot + 1) + "bas";
    n.program = given;
  } else {
    // The search starts at 1, so a leading space stays in the base name. "menu /x" has its space
    // at 4 and gives "menu.exe  /x" with two spaces, as the arguments keep their own.
    size_t space = given.size() > 1 ? given.find(' ', 1) : std::string::npos;
    std::string base = given.substr(0, space);
    std::string arguments = space == std::string::npos ? "" : given.substr(space);
    n.program = base + ".exe " + arguments;
    if (arguments.empty()) n.program.pop_back();
    n.source = base + ".bas";
  }
  to_backslashes(n.source);
  to_backslashes(n.program);
  // Both names begin with the same folder text, so a cut found in source fits program too.
  size_t cut = n.source.find_last_of("\\/:");
  if (cut != std::string::npos) {
    n.folder = n.source.substr(0, cut + 1);
    // "C:menu.bas" cuts at 1 and gives the folder "C:\".
    if (n.source[cut] == ':') n.folder += '\\';
    n.source.erase(0, cut + 1);
    n.program.erase(0, cut + 1);
  }
  return n;
}

// Checked reading ---------------------------------------------------------------

static int32 refuse() {
  if (!new_error) error(5);
  return 0;
}

// func_seek counts from 1: in a file of 100 bytes, position 41 leaves 60. The -1 on an error is
// below any valid count, so the callers' comparisons fail.
static int64 bytes_left(int32 ff) {
  int64 size = func_lof(ff), position = func_seek(ff) - 1;
  if (new_error) return -1;
  return size - position;
}

// The count is checked against the file before the read, so a damaged length raises an error and
// does not give a short read. The upper bound is there because the descriptor holds its length as
// an int32.
int32 chain_get(int32 ff, void *address, int64 bytes) {
  if (new_error) return 0;
  if (bytes < 0 || bytes > INT32_MAX || bytes_left(ff) < bytes) return refuse();
  if (bytes == 0) return 1;
  byte_element_struct e;
  sub_get(ff, 0, byte_element((uint64)(uptrszint)address, (int32)bytes, &e), 0);
  return !new_error;
}

int32 chain_get_element(int32 ff, byte_element_struct *element) {
  return chain_get(ff, (void *)(uptrszint)element->address, element->length);
}

int32 chain_get_tag(int32 ff, int32 *tag) {
  if (!chain_get(ff, tag, 4)) return 0;
  return *tag >= 0 && *tag <= 2 ? 1 : refuse();
}

// Accepts the tags 0 to 2 as chain_get_tag does, and also the one kind that the caller expects.
int32 chain_get_kind(int32 ff, int32 *value, int32 kind) {
  if (!chain_get(ff, value, 4)) return 0;
  return (*value >= 0 && *value <= 2) || *value == kind ? 1 : refuse();
}

// Sizes are in bits, while bytes_left counts bytes. An expected size of 0 or more must match
// exactly; -2 takes any size from 1 bit up; other negative values take whole bytes only, 0
// included. A stored 80 thus needs 10 bytes left in the file.
int32 chain_check_size(int32 ff, int64 stored, int64 expected) {
  if (new_error) return 0;
  if (expected >= 0) return stored == expected ? 1 : refuse();
  if (expected == -2) return stored >= 1 && stored / 8 <= bytes_left(ff) ? 1 : refuse();
  if (stored < 0 || stored % 8 || stored / 8 > UINT32_MAX / 2 || stored / 8 > bytes_left(ff)) return refuse();
  return 1;
}

// With no fixed count expected, each dimension must have 16 bytes left in the file, so 3
// dimensions need 48.
int32 chain_check_dims(int32 ff, int32 stored, int32 expected) {
  if (new_error) return 0;
  if (expected > 0) return stored == expected ? 1 : refuse();
  return stored >= 1 && (int64)stored * 16 <= bytes_left(ff) ? 1 : refuse();
}

// Multiplies the caller's running count by this dimension's size: from 1, bounds 0 to 10 and then
// 1 to 5 give 11 and 55. After a refusal the count must not be used, as an overflowing product has
// already been stored in it.
int32 chain_check_bounds(int32 ff, int64 lower, int64 upper, int64 *count, int64 element_bytes) {
  if (new_error) return 0;
  int64 span;
  // A span of INT64_MAX is refused because span + 1 would overflow below.
  if (upper < lower || __builtin_sub_overflow(upper, lower, &span) || span == INT64_MAX) return refuse();
  if (__builtin_mul_overflow(*count, span + 1, count)) return refuse();
  // Dividing the bytes left avoids the overflow that count * element_bytes could have.
  if (element_bytes > 0 && *count > bytes_left(ff) / element_bytes) return refuse();
  return 1;
}

int32 chain_append(uint8 **buffer, int64 *size, const void *bytes, int64 count) {
  if (new_error) return 0;
  // The result goes to its own variable first: on failure realloc leaves the old block allocated,
  // and the caller's pointer must still reach it.
  uint8 *grown = (uint8 *)realloc(*buffer, (size_t)(*size + count));
  if (!grown) {
    error(257);
    return 0;
  }
  *buffer = grown;
  memcpy(grown + *size, bytes, (size_t)count);
  *size += count;
  return 1;
}

// Like chain_append, but the bytes come straight from the file.
int32 chain_pass(int32 ff, uint8 **buffer, int64 *size, int64 count) {
  if (new_error) return 0;
  if (count < 0 || count > INT32_MAX || bytes_left(ff) < count) return refuse();
  // The extra byte keeps the request above zero when size and count are both 0; realloc may return
  // null for a zero size, which would look like a failure.
  uint8 *grown = (uint8 *)realloc(*buffer, (size_t)(*size + count + 1));
  if (!grown) {
    error(257);
    return 0;
  }
  *buffer = grown;
  // The size grows only after a full read, so a failed one leaves it describing the valid bytes.
  // The pointer is stored before this, as realloc may have moved the block.
  if (!chain_get(ff, grown + *size, count)) return 0;
  *size += count;
  return 1;
}

// The hand-over file ----------------------------------------------------------

static std::string handover_name(int32 n) { return "chain" + std::to_string(n) + ".tmp"; }
// Staying within 100 to 999 keeps each name at 12 characters, the length that handover_in_command
// cuts off.
static int32 next_number(int32 n) { return n >= 999 ? 100 : n + 1; }

// From TIMER's thousandths: 100 to 999.
static int32 handover_number() {
  double t = func_timer(0.001, 1);
  int32 n = (int32)vxr((long double)(t - floor(t)) * 999);
  // A fraction of 0.05 gives about 50, which is raised to 100 to keep three digits.
  return n < 100 ? 100 : n;
}

// Claims chainNNN.tmp in folder from number n on; the number, 0 when none is free.
static int32 handover_create(const std::string &folder, int32 n) {
  // 900 steps try each number from 100 to 999 once, wherever the search begins.
  for (int32 i = 0; i < 900; i++, n = next_number(n)) {
    // O_EXCL makes the check and the creation one step, so two programs cannot claim the same
    // number. The empty file holds the claim after the close.
    int fd = open((folder + handover_name(n)).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
      close(fd);
      return n;
    }
    // Only a taken name is worth another number; a missing folder or denied access would fail for
    // the others too.
    if (errno != EEXIST) return 0;
  }
  return 0;
}

static bool same_folder(const std::string &a, const std::string &b) {
  struct stat sa, sb;
  // Device and inode are compared because one folder can be written in several ways, such as "./"
  // and its full path.
  return stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// 1 copied, -1 the target exists, 0 another failure.
static int copy_new(const std::string &from, const std::string &to) {
  int in = open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return 0;
  int out = open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (out < 0) {
    // errno is saved first, since close may change it.
    int e = errno;
    close(in);
    return e == EEXIST ? -1 : 0;
  }
  char buffer[65536];
  bool ok = true;
  for (;;) {
    ssize_t got = read(in, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      ok = got == 0;
      break;
    }
    // write may take fewer bytes than asked, so the rest is sent again from where it stopped.
    for (ssize_t done = 0; done < got;) {
      ssize_t put = write(out, buffer + done, (size_t)(got - done));
      if (put < 0 && errno == EINTR) continue;
      if (put <= 0) {
        ok = false;
        break;
      }
      done += put;
    }
    if (!ok) break;
  }
  close(in);
  // Some file systems report a failed write only at the close, so its result counts too.
  if (close(out) != 0) ok = false;
  if (!ok) unlink(to.c_str());
  return ok ? 1 : 0;
}

// Moves the file numbered n from one folder into another, under a number that is
// free there; the new number, 0 on failure. Done before the new program starts.
static int32 handover_move(const std::string &from, const std::string &to, int32 n) {
  // Within one folder the file would find its own name taken and move to another number for
  // nothing.
  if (same_folder(from, to)) return n;
  std::string source = from + handover_name(n);
  int32 m = n;
  for (int32 i = 0; i < 900; i++, m = next_number(m)) {
    std::string target = to + handover_name(m);
    if (renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) return m;
    if (errno == EEXIST) continue;
    // EXDEV means another file system and EINVAL one that does not support the flag; both can
    // still be served by a copy. A copy that finds the name taken goes on to the next number.
    if (errno != EXDEV && errno != EINVAL) return 0;
    int copied = copy_new(source, target);
    if (copied == 1) {
      unlink(source.c_str());
      return m;
    }
    if (copied == 0) return 0;
  }
  return 0;
}

static void put_bytes(int32 ff, const void *bytes, int64 count) {
  const uint8 *p = (const uint8 *)bytes;
  while (count > 0 && !new_error) {
    // The descriptor's length is an int32, so large blocks go out in parts of 1 GiB; 3 GiB take
    // three.
    int32 part = count > (1 << 30) ? (1 << 30) : (int32)count;
    byte_element_struct e;
    sub_put(ff, 0, byte_element((uint64)(uptrszint)p, part, &e), 0);
    p += part;
    count -= part;
  }
}

void chain_put_int32(int32 ff, int32 value) { put_bytes(ff, &value, 4); }
void chain_put_bytes(int32 ff, const void *bytes, int64 count) { put_bytes(ff, bytes, count); }

// Closes the file whatever is pending, keeping the pending error.
static void close_keeping_error(int32 ff) {
  int32 pending = new_error;
  new_error = 0;
  sub_close(ff, 1);
  // An error from the close itself stays only when none was pending before.
  if (pending) new_error = pending;
}

static std::string with_slash(std::string folder) {
  // An empty folder becomes "/", the root.
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

static std::string current_folder() {
  char buffer[4097];
  if (!getcwd(buffer, sizeof buffer)) return "./";
  return with_slash(buffer);
}

// CHAIN ---------------------------------------------------------------------------

void sub_chain(vxs *name) {
  if (new_error) return;
  if (!name->len) {
    error(53);
    return;
  }
  if (path_refused(name->chr, name->len)) return;
  chain_names names = chain_split_name(std::string((const char *)name->chr, name->len));
  std::string folder = os_path(names.folder.c_str());
  if (folder.empty()) folder = current_folder();
  else if (folder[0] != '/') folder = current_folder() + folder;
  std::string own = with_slash(module_folder());

  // The file is first built in the current folder, whichever folder the target is in; start moves
  // it later.
  int32 number = handover_create("./", handover_number());
  if (!number) {
    error(75);
    return;
  }
  std::string at = "./";
  {
    std::string file = handover_name(number);
    int32 ff = func_freefile();
    file_open_bytes((const uint8 *)file.data(), (int64)file.size(), OPEN_BINARY, 0, 0, ff, 0, 0);
    if (new_error) {
      unlink(file.c_str());
      return;
    }
    // The folder travels without its last slash, except the root, which stays "/".
    std::string text = folder.size() > 1 ? folder.substr(0, folder.size() - 1) : folder;
    // read_chain_state reads in this same order: 512, the length, the folder, the screen, the
    // COMMON variables. A change here needs the same change there.
    chain_put_int32(ff, 512);
    chain_put_int32(ff, (int32)text.size());
    chain_put_bytes(ff, text.data(), (int64)text.size());
    chain_screen_save(ff);
    if (!new_error) chain_common_save(ff);
    chain_put_int32(ff, 0);
    // The close comes before the check so that an error it raises also stops the CHAIN.
    close_keeping_error(ff);
    if (new_error) {
      unlink(file.c_str());
      return;
    }
  }
  // A start: the file moves to where the program looks for it, then the program.
  auto start = [&](const std::string &where) {
    int32 moved = handover_move(at, where, number);
    if (!moved) return;
    // Both are updated before the start is tried: if it fails, the next try and the final unlink
    // must find the file where it now is.
    at = where;
    number = moved;
    program_command c = program_command_split(names.program, where);
    // The tag's 20 characters and the name's 12 make the 32 that the receiving side looks for.
    c.args.push_back(std::string(chain_tag) + handover_name(number));
    if (!program_start_detached(c)) return;
    close_program = 1;
    end();
  };
  // The folder named by the CHAIN comes first, then this program's own.
  start(folder);
  start(own);
  // Start 3: the system's compiler beside this program builds the target from its source.
  std::string source = case_blind_name(folder + os_path(names.source.c_str()));
  struct stat st;
  if (stat(source.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
    program_command compile{own + "zelv", {"-c", source}};
    if (program_run_waited(compile) >= 0) start(own);
  }
  // No start succeeded, so the file is removed from the last folder it reached.
  unlink((at + handover_name(number)).c_str());
  error(53);
}

// The receiving side ----------------------------------------------------------------

// The 12-character name that ends COMMAND$ after the tag, or "".
static std::string handover_in_command() {
  const std::string &c = command_line_text;
  if (c.size() < 32 || c.compare(c.size() - 4, 4, ".tmp") != 0) return "";
  std::string tail = c.substr(c.size() - 32);
  // 25 is the tag's 20 characters plus the 5 of "chain"; the three digits are checked one by one
  // below, so the name cannot contain a folder.
  if (tail.compare(0, 25, std::string(chain_tag) + "chain") != 0) return "";
  std::string file = tail.substr(20);
  for (int i = 5; i < 8; i++)
    if (!isdigit((unsigned char)file[i])) return "";
  return file;
}

static bool read_folder(int32 ff, std::string &folder) {
  int32 tag = 0, n = 0;
  if (!chain_get(ff, &tag, 4)) return false;
  if (tag != 512) return refuse();
  if (!chain_get(ff, &n, 4)) return false;
  // The length is checked before the string is sized by it.
  if (n < 0 || n > 4095) return refuse();
  folder.assign((size_t)n, '\0');
  if (!chain_get(ff, &folder[0], n)) return false;
  // A zero byte would end the path early in system calls.
  if (folder.find('\0') != std::string::npos) return refuse();
  if (folder.empty()) folder = "/";
  return true;
}

void read_chain_state() {
  std::string file = handover_in_command();
  if (file.empty()) return;
  // The tag and name go, then the space before them, so the program sees its own arguments only.
  // This is done before the file is looked at and holds even when the restore fails.
  command_line_text.resize(command_line_text.size() - 32);
  if (!command_line_text.empty()) command_line_text.pop_back();
  struct stat st;
  if (stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
    error(53);
    return;
  }
  int32 ff = func_freefile();
  file_open_bytes((const uint8 *)file.data(), (int64)file.size(), OPEN_BINARY, 2, 0, ff, 0, 0);
  if (new_error) return;
  std::string folder;
  if (read_folder(ff, folder) && chain_screen_restore(ff)) chain_common_restore(ff);
  // Success is noted before the close, so only the restore decides whether the folder changes.
  bool ok = !new_error;
  close_keeping_error(ff);
  // The file goes whether or not it could be restored. Its name is relative to the starting
  // folder, so this must come before the folder change.
  unlink(file.c_str());
  if (ok) folder_change_bytes(folder);
}
