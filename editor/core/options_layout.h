// The layout of the settings file "options.bin", which the editor owns and the
// start-up's update check reads: the byte positions of its fields, 1-based as
// GET and PUT count them, every number little-endian (INTEGER 2 bytes, LONG 4).
#pragma once
#include "runtime/base/types.h"

constexpr const char *OPTIONSFILE = ".\\internal\\temp\\options.bin";
enum OptionsField : int64 {
  OPTION_AUTOSPACING = 1,  // INTEGER: lines laid out after the check
  OPTION_AUTOINDENT = 3,   // INTEGER: blocks indented
  OPTION_INDENTSIZE = 5,   // INTEGER: 0 to 64 spaces
  OPTION_WIDTH = 7,        // INTEGER: columns, 80 to 1000
  OPTION_HEIGHT = 9,       // INTEGER: rows, 25 to 1000
  OPTION_CUSTOMFONT = 11,  // INTEGER: the font file below is used
  OPTION_FONTFILE = 13,    // OPTION_FONTFILESIZE bytes, padded with blanks
  OPTION_FONTROWHEIGHT = 1037,
  OPTION_UPDATECHECK = 1039,      // INTEGER
  OPTION_UPDATEONCEDAILY = 1041,  // INTEGER
  OPTION_UPDATEAUTOAPPLY = 1043,  // INTEGER
  OPTION_UPDATELASTDAY = 1045,    // LONG: day + 32 x month + 416 x year of the last check
  OPTION_CODEPAGE = 1049,         // INTEGER: 0 (none) to 27
  OPTION_UNDOLIMIT = 1051,        // LONG: 10 to 2000 (MB of the undo ring)
};
constexpr int32 OPTION_FONTFILESIZE = 1024;
// A shorter file is written afresh with the defaults (the start-up leaves it to
// the editor); the code page and the undo limit are added to one that ends
// before them.
constexpr int64 OPTIONS_COMPLETESIZE = 1048;
