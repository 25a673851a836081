// Registration of the built-in records: every compile start walks the rows of the
// four table files in order and enters each as an identifier record, so that the
// program's own identifiers begin at entry builtinrecordcount + 1 in every pass.
#include <cstring>
#include <vector>
#include "compiler/builtins/builtins.h"

using namespace builtintable;

namespace {

struct Stretch {
  const BuiltinRow *rows;
  const int32 *count;
};

const Stretch stretches[] = {
    {devicesdisplayrows, &devicesdisplaycount},
    {imagesfilesrows, &imagesfilescount},
    {soundconversionrows, &soundconversioncount},
    {classicrows, &classiccount},
};

// A row whose types or order do not hold is a fault of the table, not of the program.
[[noreturn]] void tablefault(const BuiltinRow &row) {
  compileerror("Compiler error (check for syntax errors) (Reference:9-" + integertext(row.number) + ")");
}

void fillrecord(const BuiltinRow &row) {
  IdEntry &e = compiler.tables.currentrecord;
  std::string keyword = row.keyword;
  if (keyword.size() > 1 && keyword.back() == '$') {
    keyword.pop_back();
    e.requiredsuffix = "$";
  }
  e.lookupname = keyword;
  e.optionalsuffix = row.optionalsuffix;
  e.routinekind = row.routinekind;
  e.runtimename = row.runtimename;
  int16 n = 0;
  for (const char *p = row.argtypes; *p;) {
    const char *end = std::strstr(p, ", ");
    std::string name = end ? std::string(p, end) : std::string(p);
    p = end ? end + 2 : p + name.size();
    if (name == "HANDLE") {
      if (n < 64) e.handleargs |= uint64(1) << n;
      name = "LONG";
    }
    int32 entry = builtintypeentry(name.c_str());
    if (!entry || n == 100) tablefault(row);
    e.argtypes[n++] = entry;
  }
  e.argcount = n;
  e.arglayout = row.arglayout;
  e.followword = row.followword;
  e.notfollowword = row.notfollowword;
  if (row.routinekind == FUNCTION) {
    e.returntype = builtintypeentry(row.returntype);
    if (!e.returntype) tablefault(row);
  }
}

}  // namespace

const BuiltinRow *builtinrow(int32 n) {
  int32 first = 1;
  for (const Stretch &s : stretches) {
    if (n >= first && n < first + *s.count) return &s.rows[n - first];
    first += *s.count;
  }
  return nullptr;
}

int32 builtintypeentry(const char *name) {
  if (!std::strcmp(name, "any")) return -1;
  if (!std::strcmp(name, "array")) return -3;
  if (!std::strcmp(name, "variable")) return -4;
  if (!*name) return 0;
  int32 code = typenamecode(name);
  if (code & ISUDTTYPE) return 0;
  return code & ~ISPOINTER;
}

namespace {

// The records as registerid receives them. They depend only on the target word
// size, so they are built once per word size rather than at every compile start.
const std::vector<IdEntry> &preparedrecords() {
  static std::vector<IdEntry> records;
  static int32 bits = 0;
  if (bits == compiler.targetbits && !records.empty()) return records;
  records.clear();
  IdEntry keep = compiler.tables.currentrecord;
  for (int32 i = 1; i <= builtinrecordcount; i++) {
    const BuiltinRow *row = builtinrow(i);
    resetid();
    if (!row || row->number != i) tablefault(row ? *row : BuiltinRow{(int16)i, "", 0, "", "", "", ""});
    fillrecord(*row);
    records.push_back(compiler.tables.currentrecord);
  }
  compiler.tables.currentrecord = keep;
  bits = compiler.targetbits;
  return records;
}

}  // namespace

void registerbuiltins() {
  CompilerState &c = compiler;
  const std::vector<IdEntry> &records = preparedrecords();
  c.builtinregistration = 1;
  try {
    for (const IdEntry &record : records) {
      compiler.tables.currentrecord = record;
      registerid();
    }
  } catch (...) {
    c.builtinregistration = 0;
    throw;
  }
  c.builtinregistration = 0;
}
