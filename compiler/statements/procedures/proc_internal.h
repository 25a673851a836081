// Shared state of one statement-style call: the call text and the layout being
// built (sub_call.cpp) and the argument passing (sub_arguments.cpp).
#pragma once
#include <string>
#include "compiler/source/source.h"

struct SubCall {
  int32 routine = 0;        // idtable index of the SUB
  std::string runtimename;  // its C++ name
  std::string firstword;    // the statement's first word, upper case
  std::string text;         // the call text being built
  // The values of its arguments while each is a number stored in a temporary of
  // the caller's (convertsubargument).
  std::vector<std::string> stored;
  bool onlystored = true;
};

struct SubLayout {
  LayoutBuilder layout;
  bool timerorkey = false;     // TIMER and KEY keep their "(" on the name
  bool showargument = true;    // no zero byte came before the argument
  bool afterargument = false;  // the last item was a shown argument
  // Adds a matched layout text (length-prefixed tokens).
  void tokens(const std::string &text, bool lastargument);
  // Adds an argument's own layout.
  void argument(const LayoutBuilder &part);
};

// Argument i of the call: its C++ text. False when the argument loop ends here
// (the variable of a FIELD record's GET or PUT).
bool subargument(SubCall &call, int32 i, bool leftout, SubLayout &layout, std::string &text);

void proceduretrace(const std::string &line);
