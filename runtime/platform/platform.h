// Linux stand-ins for the host services the runtime expects (message boxes,
// module path, clipboard, window placement). Public face of runtime/platform.
#pragma once
#include <string>
#include "runtime/core/types.h"

// The clipboard: this process's text, or the X11 CLIPBOARD selection when a
// display is present. Line ends and all other bytes travel unchanged.
void clipboard_set(const std::string &text);
std::string clipboard_get();
