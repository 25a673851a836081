// The updater's user on the console road: lines and keys of a host (the
// runtime's text screen in zelv); the editor's boxes and pages do not exist
// there. Private to app/ and its tests.
#pragma once
#include <string>
#include "editor/editor.h"
#include "update/update.h"

struct ConsoleUpdateUser : UpdateUser {
  EditorHost &host;
  explicit ConsoleUpdateUser(EditorHost &h) : host(h) {}

  void print(const std::string &text, bool newline) override;
  void locate(int32 row, int32 column) override;
  std::string inkey() override;
  void limit(double fps) override;
  void showpage() override {}
  void message(const std::string &title, const std::string &text) override;
  std::string question(const std::string &title, const std::string &text) override;
  void afterbox() override {}
  void progresspage() override {}
  bool beforerestart() override { return false; }
  void restartfailed() override {}
  [[noreturn]] void endprogram() override;

 private:
  // A host call that failed is the updater's failed step.
  template <class F> void checked(F call) {
    try {
      call();
    } catch (const EditorRuntimeError &) {
      throw UpdateUserFailed();
    }
  }
};
