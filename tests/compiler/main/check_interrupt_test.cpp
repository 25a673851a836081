// The editor's check stops for waiting input: while a step of a check runs, the
// hook that compilesetinterrupt sets is asked now and then, and when it says true
// the step ends at once with REQUEST_CHECKSTOPPED.
#include "compiler/compile.h"
#include "tests/compiler/main/main_test.h"

namespace {

int32 polls = 0;
bool waiting = false;
bool inputwaits() {
  polls++;
  return waiting;
}

TEST_F(MainTest, ACheckStepStopsWhenTheHookSaysInputWaits) {
  // One line of thousands of elements: the step asks the hook many times.
  std::string line = "a = a";
  for (int i = 0; i < 1500; i++) line += " + 1";
  struct {
    bool hook, input;
    bool stopped;
  } cases[] = {{false, false, false}, {true, false, false}, {true, true, true}};
  for (const auto &c : cases) {
    SCOPED_TRACE(std::to_string(c.hook) + std::to_string(c.input));
    polls = 0, waiting = c.input;
    compilesetinterrupt(c.hook ? inputwaits : nullptr);
    compilecheckstart(line);
    std::string first = compileanswer();
    EXPECT_EQ(first == editorrequestof(REQUEST_CHECKSTOPPED), c.stopped) << (int)first[0];
    EXPECT_EQ(polls > 0, c.hook) << polls;
    if (c.stopped) {
      EXPECT_LT(polls, 3) << "the step went on after the hook said true";
    }
    compilecheckallsent();
    compileanswer();
    polls = 0;
    compilechecknext(line);
    EXPECT_EQ(compileanswer() == editorrequestof(REQUEST_CHECKSTOPPED), c.stopped);
  }
  compilesetinterrupt(nullptr);
}

}  // namespace
