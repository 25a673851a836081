// Compiler source and identifier layer: type codes, compile errors, number texts,
// the name hash, the identifier table, the line tokeniser, element lists, lexical
// tests, the source reader and paths as shell words. The public face of
// compiler/source.
#pragma once
#include "compiler/source/basic_str.h"
#include "compiler/source/compile_error.h"
#include "compiler/state/state.h"
#include "compiler/source/ctypes.h"
#include "compiler/source/editor_requests.h"
#include "compiler/source/elements.h"
#include "compiler/source/files.h"
#include "compiler/source/fragments.h"
#include "compiler/source/id_table.h"
#include "compiler/source/lexical.h"
#include "compiler/source/name_hash.h"
#include "compiler/source/line_format.h"
#include "compiler/source/shell_path.h"
#include "compiler/source/number_text.h"
#include "compiler/source/source_reader.h"
#include "compiler/source/type_codes.h"
