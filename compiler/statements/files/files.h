// The file statements compiled inline: OPEN in both its syntaxes, CLOSE and RESET,
// and FIELD; rows of the main pass's statement table.
#pragma once
#include "compiler/statements/statement.h"

bool compilefieldstatement(Statement &s);
bool compileopenstatement(Statement &s);
bool compileclosestatement(Statement &s);  // CLOSE and RESET
