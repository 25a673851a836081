// The short waits: a held Alt is waited out through the host's input wait.
#include "editor/harness/scripted_host.h"
#include "editor/dialogs/dialogs.h"

namespace {

// Alt is held until the third input wait; far more flag reads than waits
// mean a busy loop.
struct AltHeldHost : ScriptedHost {
  int32 reads = 0, altwaits = 0;
  int32 keyboardflags() override {
    if (++reads > 1000) throw WaitedTooLong();
    return altwaits < 3 ? 8 : 0;
  }
  void limit(double fps) override {
    altwaits++;
    ScriptedHost::limit(fps);
  }
};

TEST(Waits, HeldAltIsWaitedOutWithoutSpinning) {
  AltHeldHost host;
  Editor ed;
  ed.host = &host;
  waitaltrelease(ed);
  EXPECT_EQ(host.altwaits, 3);
  EXPECT_EQ(host.reads, 4);
}

}  // namespace
