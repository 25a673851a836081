// Runtime screen and graphics: image records and pages, colours, coordinates
// and primitives, fonts and glyphs, and text output. The public face of
// runtime/screen; each topic has its own header.
#pragma once
#include "runtime/screen/images.h"
#include "runtime/screen/graphics.h"
#include "runtime/screen/fonts.h"
#include "runtime/screen/screen_modes.h"
#include "runtime/screen/display.h"
#include "runtime/screen/print.h"
