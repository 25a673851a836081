// Headless runs of zelv's editor as a person drives it, in an installation copy
// of their own, started from a folder of their own: the dummy video driver, a
// ZELV_SCRIPT of keys, and the text page at the script's "snap" lines and at the
// end.
#pragma once
#include <string>
#include <vector>
#include "support/subprocess.h"

class HeadlessEditor {
 public:
  // Makes the installation copy (zelv and an empty internal/temp) and the
  // empty folder zelv is started from.
  explicit HeadlessEditor(const std::string &name);
  ~HeadlessEditor();
  bool ready() const { return !install_.empty(); }
  const std::string &install() const { return install_; }
  // A path inside the installation copy.
  std::string path(const std::string &relative) const { return install_ + "/" + relative; }
  // The folder zelv is started from.
  const std::string &startfolder() const { return start_; }
  // From now on zelv runs as the ordinary user "nobody", who owns the
  // installation copy and the start folder; false (nothing changed) where this
  // process cannot start one as that user.
  bool asordinaryuser();

  // Runs zelv with args and the script, killed after timeout seconds. A bare
  // "snap" line snaps the page to snapfile(); the page at the end is the run's
  // standard output.
  program_run run(const std::string &script, const std::vector<std::string> &args = {}, double timeout = 60);
  // The same, started and left running (program_finish waits for it).
  program_process spawn(const std::string &script, const std::vector<std::string> &args = {});
  std::string snapfile() const { return path("snap.txt"); }
  // The page of the last snap.
  std::string snap() const;

 private:
  std::vector<std::string> prepare(std::string script);
  void owntonobody();
  std::string program() const;
  std::vector<std::string> arguments(const std::vector<std::string> &args) const;
  std::string install_, start_;
  bool ordinary_ = false;
};
