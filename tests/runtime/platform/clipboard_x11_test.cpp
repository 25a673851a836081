// The X CLIPBOARD read from another program (xclip) on a private Xvfb: a small
// text in one piece, and texts large enough that the owner sends them in parts
// (INCR), each whole and unchanged.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cstdlib>
#include <string>
#include "runtime/platform/platform.h"
#include "tests/support/file_text.h"
#include "tests/support/temp_path.h"
#include "tests/support/x_server.h"

namespace {

// What clipboard_get gives in a fresh process on the display (the X connection
// is made once per process).
std::string fetched_in_child(const std::string &display) {
  int out[2];
  if (pipe(out) != 0) return "pipe failed";
  pid_t pid = fork();
  if (pid == 0) {
    close(out[0]);
    setenv("DISPLAY", display.c_str(), 1);
    std::string text = clipboard_get();
    for (size_t done = 0; done < text.size();) {
      ssize_t n = write(out[1], text.data() + done, text.size() - done);
      if (n <= 0) _exit(1);
      done += (size_t)n;
    }
    _exit(0);
  }
  close(out[1]);
  std::string text;
  char buffer[65536];
  for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, (size_t)n);
  close(out[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? text : "child failed";
}

// Whether the shell command succeeds within 30 s, tried again every 50 ms.
bool served(const std::string &command) {
  for (int i = 0; i < 600; i++) {
    if (std::system(command.c_str()) == 0) return true;
    usleep(50000);
  }
  return false;
}

}  // namespace

TEST(ClipboardX11, TextsFromAnotherProgramSmallAndInParts) {
  if (access("/usr/bin/xclip", X_OK) != 0) GTEST_SKIP() << "xclip is not installed (tools/deps.sh)";
  xvfb_server x;
  if (!x.start()) GTEST_SKIP() << "Xvfb cannot start";
  for (size_t size : {1000u, 3000000u, 9000000u}) {
    std::string text;
    for (int line = 1; text.size() < size; line++) text += "line " + std::to_string(line) + " of the text\n";
    text.resize(size);
    const std::string file = test_temp_path("clip" + std::to_string(size) + ".txt");
    ASSERT_TRUE(write_file(file, text));
    const std::string xclip = "DISPLAY=" + x.name() + " xclip -selection clipboard ";
    ASSERT_EQ(std::system((xclip + "-i '" + file + "'").c_str()), 0);
    // xclip takes the selection once it has gone to the background: until then
    // the CLIPBOARD has no owner, or the previous xclip's text.
    ASSERT_TRUE(served(xclip + "-o 2>/dev/null | cmp -s - '" + file + "'")) << size << " bytes never owned";
    std::string got = fetched_in_child(x.name());
    EXPECT_EQ(got.size(), size);
    EXPECT_TRUE(got == text) << size << " bytes: got " << got.substr(0, 40);
  }
}
