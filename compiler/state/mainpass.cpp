// The main pass's records.
#include "compiler/state/mainpass.h"

MainPass mainpass;
EditorExchange editorexchange;
