// Compiler source and identifier layer: type codes, compile errors, number texts,
// the name hash, the identifier table, the line tokeniser, element lists, lexical
// tests, the source reader and paths as shell words. The public face of
// compiler/source.
#pragma once
#include "compiler/source/basicstr.h"
#include "compiler/source/compileerror.h"
#include "compiler/state/state.h"
#include "compiler/source/ctypes.h"
#include "compiler/source/editorrequests.h"
#include "compiler/source/elements.h"
#include "compiler/source/files.h"
#include "compiler/source/fragments.h"
#include "compiler/source/idtable.h"
#include "compiler/source/lexical.h"
#include "compiler/source/namehash.h"
#include "compiler/source/lineformat.h"
#include "compiler/source/shellpath.h"
#include "compiler/source/numbertext.h"
#include "compiler/source/sourcereader.h"
#include "compiler/source/typecodes.h"
