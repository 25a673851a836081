// Headless editor runs in an installation copy of their own.
#include "headless_editor.h"
#include <unistd.h>
#include <cstdlib>
#include <fstream>
#include "support/file_text.h"
#include "support/scratch_folder.h"

HeadlessEditor::HeadlessEditor(const std::string &name)
    : install_(make_test_install(name, false)), start_(make_scratch_folder(name + "_start")) {
  // ready() looks at install_ alone, so a missing start folder has to clear it too.
  if (start_.empty()) install_.clear();
}

HeadlessEditor::~HeadlessEditor() {
  if (!install_.empty()) remove_folder(install_);
  if (!start_.empty()) remove_folder(start_);
}

namespace {

// Runs f with the current folder changed to folder for its time.
template <class F> auto infolder(const std::string &folder, F f) {
  char here[4096];
  // The way back is taken only if the old folder is known and the change to the new one worked.
  bool back = getcwd(here, sizeof here) != nullptr;
  if (chdir(folder.c_str()) != 0) back = false;
  auto result = f();
  if (back && chdir(here) != 0) {
  }
  return result;
}

const char *const setpriv = "/usr/bin/setpriv";

}  // namespace

void HeadlessEditor::owntonobody() {
  if (std::system(("chown -R nobody:nogroup '" + install_ + "' '" + start_ + "'").c_str()) != 0) ordinary_ = false;
}

bool HeadlessEditor::asordinaryuser() {
  // Changing owner and user needs root, and setpriv must be there to run.
  if (getuid() != 0 || !ready() || access(setpriv, X_OK) != 0) return false;
  // Set before the chown because owntonobody() clears it again on failure; the value returned is
  // thus the outcome.
  ordinary_ = true;
  owntonobody();
  return ordinary_;
}

std::string HeadlessEditor::program() const { return ordinary_ ? setpriv : path("zelv"); }

std::vector<std::string> HeadlessEditor::arguments(const std::vector<std::string> &args) const {
  if (!ordinary_) return args;
  // As the ordinary user, setpriv is the program started, and zelv's path becomes an argument
  // between setpriv's options and zelv's own arguments.
  std::vector<std::string> all = {"--reuid", "nobody", "--regid", "nogroup", "--clear-groups", path("zelv")};
  all.insert(all.end(), args.begin(), args.end());
  return all;
}

std::vector<std::string> HeadlessEditor::prepare(std::string script) {
  size_t at = 0;
  while ((at = script.find("snap\n", at)) != std::string::npos) {
    // Only a whole line "snap" gets the file name: "snap\n" at the end of a longer line stays as
    // it is, and so does a last "snap" without a line break.
    if (at == 0 || script[at - 1] == '\n') script.replace(at, 5, "snap " + snapfile() + "\n");
    // Steps over "snap " to the inserted path, so the search does not find the same place again.
    at += 5;
  }
  write_file(path("script.txt"), script);
  // Without this, snap() could return the page of an earlier run.
  unlink(snapfile().c_str());
  // The script was just written by this process, so the folders are handed over again before each
  // start.
  if (ordinary_) owntonobody();
  return {"ZELV_SCREEN=-", "ZELV_SCRIPT=" + path("script.txt")};
}

program_run HeadlessEditor::run(const std::string &script, const std::vector<std::string> &args, double timeout) {
  // Has to come before program() and arguments(): it writes the script and may clear ordinary_,
  // which both of them read.
  std::vector<std::string> env = prepare(script);
  return infolder(start_, [&] { return program_start(program(), arguments(args), env, timeout); });
}

program_process HeadlessEditor::spawn(const std::string &script, const std::vector<std::string> &args) {
  std::vector<std::string> env = prepare(script);
  return infolder(start_, [&] { return program_spawn(program(), arguments(args), env); });
}

std::string HeadlessEditor::snap() const { return read_file(snapfile()); }
