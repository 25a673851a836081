// COMMON across CHAIN: the save code (chain.txt) and the restore code
// (inpchain.txt) of the COMMON variables.
#pragma once

// The hand-over code of the COMMON scalar in compiler.currentrecord, appended to
// both fragments; the statement file is main.txt again afterwards.
void commonscalarcode();
// The per-array files of every COMMON array, at the end of the last main pass.
void commonarraycode();
// True when a COMMON array's dimension count was learned only from a use or a DIM
// after its declaration: a further pass declares it with that count.
bool commonarraysneedfurtherpass();
