// The editor road's test set-up, shared by the road's tests against a scripted
// editor and against the real one: the compiler as MainTest leaves it, a fresh
// exchange, the editor road chosen and the 80 x 25 text screen that the road's
// status rows go to.
#pragma once
#include "app/app.h"
#include "compiler/main/main_test.h"
#include "runtime/runtime.h"

class EditorRoadFixture : public MainTest {
 protected:
  void SetUp() override {
    MainTest::SetUp();
    static bool screenstarted = false;
    if (!screenstarted) screen_init();
    screenstarted = true;
    pending_width[0] = 80, pending_width[1] = 25, pending_width[2] = 16;
    vxg_screen(0, 0, 0, 0, 0, 1);
    new_error = 0;
    compiler.line.startpass();
    compiler.tables.passes = 0;
    compiler.editorexchange = EditorExchange();
    compiler.mainmodule.road = ROAD_EDITOR;
  }
};
