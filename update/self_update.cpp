// The self-updater: compares the published version with the installed one,
// fetches and checks the version's signed checksum list, decides per listed file
// whether it must be replaced, fetches and checks the replacements into the
// downloads folder and writes the setup script that installs them once the
// system has ended. Nothing from the server is used before its check passed.
#include "update/updater.h"
#include "runtime/base/base.h"
#include "runtime/io/io.h"
#include "runtime/screen/screen.h"
#include <cstdlib>

namespace {

const std::string RELEASEFILE = std::string(UPDATEFOLDER) + "release.txt";

std::string updatefile(const char *name) { return std::string(UPDATEFOLDER) + name; }
std::string binfile(int32 entry) { return std::string(DOWNLOADSFOLDER) + "\\" + std::to_string(entry) + ".bin"; }

}  // namespace

void selfupdate(UpdateUser &user, UpdateMode mode, const UpdateCaller &caller) {
  Updater u(user, mode, caller);
  int32 slot = updateslot >= 1 && updateslot <= 1 ? updateslot : 1;
  u.published = downloadslottext[slot];
  downloadslottext[slot].clear();
  downloadslots[slot].state = 0;
  new_error = 0;
  readupdatesettings();
  u.run();
  new_error = 0;
}

void Updater::run() {
  // However the run ends short of the setup it started (the program ended at a
  // question or a wait included), it leaves none of the files it made for it.
  struct Leftovers {
    Updater &u;
    ~Leftovers() {
      if (u.handedover) return;
      try {
        if (u.scripting) {
          u.closefile(10);
          if (path_exists_bytes("setup.bat", false)) u.killfile("setup.bat");
        }
        u.removetemporaries();
      } catch (...) {
      }
      new_error = 0;
    }
  } leftovers{*this};
  // The list that names the version is not signed: only a plain name goes into a
  // request path.
  if (!plainversionname(published) || !newversion()) {
    if (mode == UPDATE_COMMAND) message("Update", "No new updates available.");
    return;
  }
  if (!consent()) return;
  if (editormode()) updatepage();
  print("Updating ZELV");
  names.clear();
  sums.clear();
  for (const ChecksumLine &l : checksumlines(readwhole(updatefile("chksums.txt")))) {
    names.push_back(l.name);
    sums.push_back(l.sum);
  }
  if (!fetchlist()) return;
  pass();
}

// Only the first instance, with no other instance running, and only for a
// version other than the installed one.
bool Updater::newversion() {
  if (caller.instance != 1) return false;
  for (int32 n = 2; n <= 4; n++) {
    std::string folder = ".\\internal\\temp" + std::to_string(n);
    makefolder(folder);
    updateerror = 0;
    openfile(1, folder + "\\temp.bin", OPEN_OUTPUT, 2);
    if (updateerror) return false;
    closefile(1);
  }
  makefolder(".\\internal\\update");
  makefolder(DOWNLOADSFOLDER);
  std::string installed = "UNKNOWN";
  int64 length = 0;
  if (path_exists_bytes(updatefile("update.txt"), false)) {
    openfile(1, updatefile("update.txt"), OPEN_BINARY);
    length = filelength(1);
    closefile(1);
  }
  if (length > 0) {
    openfile(1, updatefile("update.txt"), OPEN_INPUT);
    std::string line;
    if (file_line_input_bytes(1, &line)) installed = line;
    trap();
    closefile(1);
  }
  return installed != published;
}

bool Updater::consent() {
  bool ask = mode == UPDATE_COMMAND || !caller.autoapply;
  if (editormode()) return !ask || question("Update Available", "Download and apply new update?") == "Y";
  if (ask) {
    if (caller.buildfailed) *caller.buildfailed = 0;
    print("Update available!");
    print("Download and apply new update? (Y/N)");
    if (waitkey(true) == "Y") return true;
    if (mode == UPDATE_AFTERERROR) endprogram();
    return false;
  }
  if (mode == UPDATE_AFTERERROR) {
    int32 row = func_csrlin();
    try {
      user.locate(25, 1);
      user.print("Press any key to continue", false);
      waitkey(false);
      user.locate(25, 1);
      user.print(std::string(25, ' '), false);
      user.locate(row, 1);
    } catch (const UpdateUserFailed &) {
      updateerror = 1;
    }
  }
  return true;
}

// The list and its signed statement, accepted whole or not at all.
bool Updater::fetchlist() {
  std::string base = updatesettings.host + "/" + published + "/";
  for (;;) {
    std::string text;
    if (downloadfile(base + "chksums.z", "") == -1) {
      std::string packed = downloadbody;
      if (downloadfile(base + "chksums.sig", "") == -1 && acceptlist(packed, downloadbody, text)) {
        writewhole(updatefile("chksums.tmp"), text);
        serverlist = checksumlines(text);
        return true;
      }
    }
    new_error = 0;
    if (!failuredialogue()) {
      removetemporaries();
      if (mode == UPDATE_AFTERERROR) endprogram();
      return false;
    }
  }
}

// The checks of a fetched list, each failing closed: the signature against the
// publisher's key before anything is unpacked, the release number against the
// last one accepted, the unpacking, then every name and every entry's hash.
bool Updater::acceptlist(const std::string &packed, const std::string &signature, std::string &text) {
  ReleaseStatement s;
  if (!verifyrelease(updatesettings.publisherkey, published, signature, packed, s)) return false;
  std::string recorded = readwhole(RELEASEFILE);
  uint64 last = recorded.empty() ? 0 : std::strtoull(recorded.c_str(), nullptr, 10);
  if (s.release <= last) return false;  // only a newer release than the last installed
  if (decompress(packed, text) != UNPACK_OK) return false;
  int32 entry = 0;
  for (const ChecksumLine &l : checksumlines(text)) {
    entry++;
    if (l.sum == "0") continue;
    if (!updatenameok(l.name) || !s.hash(entry)) return false;
  }
  statement = s;
  return true;
}

// Every file of the server's list: compared with the installed one, fetched
// when it differs, and scripted for the setup.
void Updater::pass() {
  bool listchanged = false, fetched = false;
  openfile(10, "setup.bat", OPEN_OUTPUT);
  scripting = true;
  putline(10, "@ping 127.0.0.1 -n 4 -w 1000 >NUL");
  int32 entry = 0;
  for (const ChecksumLine &line : serverlist) {
    entry++;
    const std::string &name = line.name, &sum = line.sum;
    if (sum == "0") continue;
    std::string installed = ".\\" + name;
    size_t i = 0;
    while (i < names.size() && names[i] != name) i++;
    bool compare = true;
    if (i < names.size()) {
      if (sums[i] == sum) continue;
      updateerror = 0;
      openfile(2, installed, OPEN_BINARY);
      if (updateerror) {
        sums[i] = "0";
        listchanged = true;
      } else if (filelength(2) == 0) {
        closefile(2);
        killfile(installed);
        sums[i] = "0";
        listchanged = true;
      } else {
        closefile(2);
        std::string now = checksumtext(installed);
        if (now != sums[i]) {
          listchanged = true;
          modifiedwarning(name);
        }
        sums[i] = now;
      }
    } else {
      listchanged = true;
      updateerror = 0;
      openfile(2, installed, OPEN_BINARY);
      names.emplace_back();
      sums.emplace_back();
      if (!updateerror) {
        if (filelength(2) == 0) {
          closefile(2);
          killfile(installed);
          compare = false;
        } else {
          closefile(2);
          names[i] = name;
          sums[i] = checksumtext(installed);
        }
      }
    }
    if (compare && sums[i] == sum) continue;
    names[i] = name;
    sums[i] = sum;
    if (!fetchentry(name, sum, entry)) {
      closefile(1);
      closefile(10);
      killfile("setup.bat");
      removetemporaries();
      if (mode == UPDATE_AFTERERROR) endprogram();
      return;
    }
    fetched = true;
    scriptlines(entry, name);
  }
  finish(fetched, listchanged);
}

// The entry's bytes must have both the list's checksum and the signed
// statement's SHA-256 before they are written.
bool Updater::fetchentry(const std::string &name, const std::string &sum, int32 entry) {
  for (;;) {
    print("Getting file:" + name + "(" + std::to_string(entry) + ".z)");
    std::string bytes;
    if (downloadfile(updatesettings.host + "/" + published + "/" + std::to_string(entry) + ".z", "") == -1 &&
        decompress(downloadbody, bytes) == UNPACK_OK && std::to_string(bytechecksum(bytes)) == sum &&
        statement.hash(entry) && sha256bytes(bytes) == *statement.hash(entry)) {
      downloaded.push_back(binfile(entry));
      if (writewhole(binfile(entry), bytes)) return true;
      print("The file could not be written (is the disk full?)");
      killfile(binfile(entry));
    }
    new_error = 0;
    if (!failuredialogue()) return false;
  }
}

void Updater::scriptlines(int32 entry, const std::string &name) {
  std::string folder = pathdirectory(name);
  if (!folder.empty()) putline(10, "md \".\\" + folder + "\"");
  putline(10, "del \".\\" + name + "\"");
  putline(10, "copy \"" + binfile(entry) + "\" \".\\" + name + "\"");
  putline(10, "del \"" + binfile(entry) + "\"");
}

void Updater::finish(bool fetched, bool listchanged) {
  std::string u = UPDATEFOLDER;
  if (fetched) {
    // The release record and the version are the script's last copies, so both
    // are raised only once every file of the release is in place.
    int32 before = updateerror;
    updateerror = 0;
    bool written = writelist(updatefile("chksums.tmp"));
    written = writewhole(updatefile("release.tmp"), std::to_string(statement.release)) && written;
    written = writewhole(updatefile("update.tmp"), published) && written;
    putline(10, "copy " + u + "chksums.tmp " + u + "chksums.txt");
    putline(10, "del " + u + "chksums.tmp");
    putline(10, "copy " + u + "release.tmp " + u + "release.txt");
    putline(10, "del " + u + "release.tmp");
    putline(10, "copy " + u + "update.tmp " + u + "update.txt");
    putline(10, "del " + u + "update.tmp");
    if (editormode()) putline(10, "start " + caller.executable);
    putline(10, "del setup.bat");
    closefile(10);
    sub_close(0, 0);
    trap();
    written = written && !updateerror;
    updateerror |= before;
    if (!written) {
      killfile("setup.bat");
      removetemporaries();
      if (editormode()) {
        guarded([&] { user.showpage(); });
        message("Update", "The update could not be written (is the disk full?); nothing was changed.");
      } else {
        print("The update could not be written (is the disk full?); nothing was changed.");
      }
      updateerror = 1;
      if (mode == UPDATE_AFTERERROR) endprogram();
      return;
    }
    if (mode == UPDATE_AFTERBUILD && caller.buildfailed && *caller.buildfailed) {
      print("C++ COMPILATION FAILED!");
      try {
        user.locate(25, 1);
        user.print("Press any key to continue", false);
      } catch (const UpdateUserFailed &) {
        updateerror = 1;
      }
      waitkey(false);
    }
    // The editor started again by the setup offers recovery only when work was
    // left unsaved; the marker is emptied before the setup can start it.
    bool emptied = false;
    if (editormode()) {
      try {
        emptied = user.beforerestart();
      } catch (const UpdateUserFailed &) {
        updateerror = 1;
      }
    }
    // A script that cannot be started installs nothing: the run ends, the lists
    // and the version as they were, and so does the marker.
    if (updatestartsetup("setup.bat") != 0) {
      try {
        if (emptied) user.restartfailed();
      } catch (const UpdateUserFailed &) {
      }
      killfile("setup.bat");
      removetemporaries();
      updateerror = 1;
      return;
    }
    handedover = true;
    endprogram();
  }
  closefile(10);
  killfile("setup.bat");
  if (listchanged) writelist(updatefile("chksums.txt"));
  writewhole(updatefile("update.txt"), published);
  writewhole(RELEASEFILE, std::to_string(statement.release));
  killfile(updatefile("chksums.tmp"));
  if (editormode()) {
    guarded([&] { user.showpage(); });
    message("Update", "No changes required.");
  }
  if (mode == UPDATE_AFTERBUILD) compilationfailed();
  if (mode == UPDATE_AFTERERROR) endprogram();
}

// What a run that installs nothing removes: the list, release and version files
// written for the script and the entries it downloaded.
void Updater::removetemporaries() {
  std::vector<std::string> files = downloaded;
  for (const char *name : {"chksums.tmp", "release.tmp", "update.tmp"}) files.push_back(updatefile(name));
  for (const std::string &file : files) {
    int32 before = updateerror;
    if (path_exists_bytes(file, false)) killfile(file);
    new_error = 0;
    updateerror = before;
  }
  downloaded.clear();
}
