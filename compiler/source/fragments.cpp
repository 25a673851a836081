// The table of the generated fragments: file numbers and names.
#include "compiler/source/fragments.h"
#include "compiler/source/files.h"
#include "compiler/source/number_text.h"

namespace {

const FragmentFile fragmentfiles[] = {
    {12, "main.txt", ""},    {12, "clear.txt", ""},    {13, "maindata.txt", "data"}, {19, "mainfree.txt", "free"},
    {15, "ret0.txt", "ret"}, {18, "global.txt", ""},   {17, "regsf.txt", ""},        {14, "mainerr.txt", ""},
    {21, "runline.txt", ""}, {16, "data.bin", ""},     {22, "chain.txt", "chain"},   {23, "inpchain.txt", "inpchain"},
    {24, "ontimer.txt", ""}, {25, "ontimerj.txt", ""}, {27, "onkey.txt", ""},        {28, "onkeyj.txt", ""},
    {29, "onstrig.txt", ""}, {30, "onstrigj.txt", ""}, {9, "debug.txt", ""},
};
static_assert(sizeof fragmentfiles / sizeof fragmentfiles[0] == (size_t)Fragment::Trace + 1, "one entry per fragment");

}  // namespace

const FragmentFile &fragmentfile(Fragment f) { return fragmentfiles[(size_t)f]; }

int32 fragmentfileno(Fragment f) { return fragmentfile(f).fileno; }

std::string fragmentname(Fragment f) { return fragmentfile(f).name; }

std::string fragmentname(Fragment f, int32 n) {
  return std::string(fragmentfile(f).numbered) + integertext(n) + ".txt";
}

bool openfragment(Fragment f, const std::string &path, int32 mode) {
  return compilerfileopen(fragmentfileno(f), path, mode);
}

void closefragment(Fragment f) { compilerfileclose(fragmentfileno(f)); }

bool fragmentisopen(Fragment f) { return compilerfileisopen(fragmentfileno(f)); }

void emit(Fragment f, const std::string &line) { compilerfileprint(fragmentfileno(f), line); }
