// Runtime input: the keyboard model and its key tables, the mouse, soft keys, the
// input method with dead keys and its overlay, and the INPUT statement. The public
// face of runtime/input.
#pragma once
#include "runtime/input/keyboard.h"
#include "runtime/input/soft_keys.h"
#include "runtime/input/mouse.h"
#include "runtime/input/input_method.h"
#include "runtime/input/input_statement.h"
