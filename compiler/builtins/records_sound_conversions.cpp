// Built-in rows 148 to 210: the sound family, file position and status, INPUT$, screen
// read-back, ports and timing, SGN, array bounds, number bases and conversions, clock
// strings, PAINT, CIRCLE, BLOAD, BSAVE, and GET and PUT. The file forms of GET and PUT
// come before their graphics forms, which apply only when STEP or "(" follows.
#include "compiler/builtins/builtinrecords.h"

namespace builtintable {

// No., keyword, kind, runtime name, argument types, layout, result type
// [, following word, forbidden following word, optional suffix]
const BuiltinRow soundconversionrows[] = {
    {148, "_SNDRATE", FUNCTION, "func__sndrate", "", "", "LONG"},
    {149, "_SNDRAW", SUB, "sub__sndraw", "DOUBLE, DOUBLE", "?[,?]", ""},
    {150, "_SNDRAWLEN", FUNCTION, "func__sndrawlen", "", "", "DOUBLE"},
    {151, "_SNDLEN", FUNCTION, "func__sndlen", "_UNSIGNED LONG", "", "SINGLE"},
    {152, "_SNDPAUSED", FUNCTION, "func__sndpaused", "_UNSIGNED LONG", "", "LONG"},
    {153, "_SNDPLAYFILE", SUB, "sub__sndplayfile", "STRING, LONG, _FLOAT", "?[,[?][,?]]", ""},
    {154, "_SNDPLAYCOPY", SUB, "sub__sndplaycopy", "_UNSIGNED LONG, _FLOAT", "?[,?]", ""},
    {155, "_SNDSTOP", SUB, "sub__sndstop", "_UNSIGNED LONG", "", ""},
    {156, "_SNDLOOP", SUB, "sub__sndloop", "_UNSIGNED LONG", "", ""},
    {157, "_SNDLIMIT", SUB, "sub__sndlimit", "_UNSIGNED LONG, _FLOAT", "", ""},
    {158, "_SNDOPEN", FUNCTION, "func__sndopen", "STRING, STRING", "?[,?]", "_UNSIGNED LONG"},
    {159, "_SNDSETPOS", SUB, "sub__sndsetpos", "_UNSIGNED LONG, DOUBLE", "", ""},
    {160, "_SNDGETPOS", FUNCTION, "func__sndgetpos", "_UNSIGNED LONG", "", "SINGLE"},
    {161, "_SNDPLAYING", FUNCTION, "func__sndplaying", "_UNSIGNED LONG", "", "LONG"},
    {162, "_SNDPAUSE", SUB, "sub__sndpause", "_UNSIGNED LONG", "", ""},
    {163, "_SNDBAL", SUB, "sub__sndbal", "_UNSIGNED LONG, _FLOAT, _FLOAT, _FLOAT", "?,[?][,[?][,[?]]]", ""},
    {164, "_SNDVOL", SUB, "sub__sndvol", "_UNSIGNED LONG, _FLOAT", "", ""},
    {165, "_SNDPLAY", SUB, "sub__sndplay", "_UNSIGNED LONG", "", ""},
    {166, "_SNDCOPY", FUNCTION, "func__sndcopy", "_UNSIGNED LONG", "", "_UNSIGNED LONG"},
    {167, "_SNDCLOSE", SUB, "sub__sndclose", "_UNSIGNED LONG", "", ""},
    {168, "INPUT$", FUNCTION, "func_input", "LONG, LONG", "?[,?]", "STRING"},
    {169, "SEEK", SUB, "sub_seek", "LONG, _INTEGER64", "[#]?,?", ""},
    {170, "SEEK", FUNCTION, "func_seek", "LONG", "", "_INTEGER64"},
    {171, "LOC", FUNCTION, "func_loc", "LONG", "", "_INTEGER64"},
    {172, "EOF", FUNCTION, "func_eof", "LONG", "", "LONG"},
    {173, "LOF", FUNCTION, "func_lof", "LONG", "", "_INTEGER64"},
    {174, "SCREEN", FUNCTION, "func_screen", "LONG, LONG, LONG", "?,?[,?]", "_UNSIGNED LONG"},
    {175, "PMAP", FUNCTION, "func_pmap", "SINGLE, LONG", "", "SINGLE"},
    {176, "POINT", FUNCTION, "func_point", "SINGLE, SINGLE", "?[,?]", "DOUBLE"},
    {177, "TAB", FUNCTION, "func_tab", "LONG", "", "STRING"},
    {178, "SPC", FUNCTION, "func_spc", "LONG", "", "STRING"},
    {179, "WAIT", SUB, "sub_wait", "LONG, LONG, LONG", "?,?[,?]", ""},
    {180, "INP", FUNCTION, "func_inp", "LONG", "", "LONG"},
    {181, "POS", FUNCTION, "func_pos", "LONG", "", "LONG"},
    {182, "SGN", FUNCTION, "func_sgn", "any", "", "LONG"},
    {183, "LBOUND", FUNCTION, "", "any, LONG", "?,[?]", "LONG"},
    {184, "UBOUND", FUNCTION, "", "any, LONG", "?,[?]", "LONG"},
    {185, "OCT$", FUNCTION, "", "any", "", "STRING"},
    {186, "HEX$", FUNCTION, "", "any", "", "STRING"},
    {187, "SLEEP", SUB, "sub_sleep", "LONG", "[?]", ""},
    {188, "EXP", FUNCTION, "", "any", "", "any"},
    {189, "FIX", FUNCTION, "", "any", "", "any"},
    {190, "INT", FUNCTION, "", "any", "", "any"},
    {191, "CDBL", FUNCTION, "", "any", "", "DOUBLE"},
    {192, "CSNG", FUNCTION, "", "any", "", "SINGLE"},
    {193, "_ROUND", FUNCTION, "", "any", "", "_INTEGER64"},
    {194, "CINT", FUNCTION, "", "any", "", "INTEGER"},
    {195, "CLNG", FUNCTION, "", "any", "", "LONG"},
    {196, "TIME$", SUB, "sub_time", "STRING", "=?", ""},
    {197, "TIME$", FUNCTION, "func_time", "", "", "STRING"},
    {198, "DATE$", SUB, "sub_date", "STRING", "=?", ""},
    {199, "DATE$", FUNCTION, "func_date", "", "", "STRING"},
    {200, "CSRLIN", FUNCTION, "func_csrlin", "", "", "LONG"},
    {201, "PAINT", SUB, "sub_paint", "_FLOAT, _FLOAT, _UNSIGNED LONG, _UNSIGNED LONG, STRING", "[{STEP}](?,?)[,[?][,[?][,?]]]", ""},
    {202, "CIRCLE", SUB, "sub_circle", "_FLOAT, _FLOAT, _FLOAT, _UNSIGNED LONG, _FLOAT, _FLOAT, _FLOAT", "[{STEP}](?,?),?[,[?][,[?][,[?][,?]]]]", ""},
    {203, "BLOAD", SUB, "sub_bload", "STRING, LONG", "?[,?]", ""},
    {204, "BSAVE", SUB, "sub_bsave", "STRING, LONG, LONG", "", ""},
    {205, "GET", SUB, "sub_get", "LONG, LONG, variable", "[#]?[,[?][,?]]", ""},
    {206, "PUT", SUB, "sub_put", "LONG, LONG, variable", "[#]?[,[?][,?]]", ""},
    {207, "GET", SUB, "sub_graphics_get", "_FLOAT, _FLOAT, _FLOAT, _FLOAT, array, _UNSIGNED LONG", "[{STEP}](?,?)-[{STEP}](?,?),?[,?]", "", "STEP", "", ""},
    {208, "GET", SUB, "sub_graphics_get", "_FLOAT, _FLOAT, _FLOAT, _FLOAT, array, _UNSIGNED LONG", "[{STEP}](?,?)-[{STEP}](?,?),?[,?]", "", "(", "", ""},
    {209, "PUT", SUB, "sub_graphics_put", "_FLOAT, _FLOAT, array, LONG, _UNSIGNED LONG", "[{STEP}](?,?),?[,[{_CLIP}][{PSET|PRESET|AND|OR|XOR}][,?]]", "", "STEP", "", ""},
    {210, "PUT", SUB, "sub_graphics_put", "_FLOAT, _FLOAT, array, LONG, _UNSIGNED LONG", "[{STEP}](?,?),?[,[{_CLIP}][{PSET|PRESET|AND|OR|XOR}][,?]]", "", "(", "", ""},
};
// Taken from the array itself, so it follows the rows as they are added or removed. builtinrow
// adds up the counts of the stretches to find where each begins: these 63 rows answer for 148 to
// 210, so row 182 is index 34 here, and the classic rows start at 211. A row inserted here
// therefore moves every later one up by a place, and their written numbers must move too, because
// preparedrecords stops with a table fault at the first row whose number differs from its place.
// builtinrecordcount is a separate constant and has to be raised by hand, or the last row is never
// registered.
const int32 soundconversioncount = sizeof(soundconversionrows) / sizeof(soundconversionrows[0]);

} // namespace builtintable
