// Identifier records: one IdEntry per variable, array, SUB, FUNCTION and built-in,
// kept in compiler.tables.idtable; registration (registerid) and lookup (findid).
#pragma once
#include <string>
#include "runtime/base/types.h"

// The record's arrays, plain data in one block, so that a copy of a record (each
// lookup fills currentrecord) moves them at once rather than element by element.
struct IdEntryArrays {
  int32 argtypes[100] = {};
  int32 argbytesizes[100] = {};
  uint8 nele[100] = {};
  uint8 nelereq[100] = {};
};

// Text fields hold their text without padding; a field is blank when it is empty
// (or starts with a blank) and values compare after trailing blanks are removed.
// The arrays (argtypes, argbytesizes, nele, nelereq) are those of IdEntryArrays.
struct IdEntry : IdEntryArrays {
  std::string lookupname;      // name without suffix, upper case; the name in the hash
  std::string displayname;     // the name as first written
  int32 arrayelementtype = 0;  // element type code of an array; 0 = not an array
  int16 arraydims = 0;         // -1 = still open
  int16 staticbounds = 0;
  std::string optionalsuffix;  // suffix that may follow the name
  std::string requiredsuffix;  // suffix that must follow the name
  int32 vartype = 0;           // type code of a scalar variable; 0 = not one
  int32 bytesize = 0;
  int16 routinekind = 0;  // 0 none, 1 FUNCTION, 2 SUB
  int16 builtinflag = 0;
  std::string runtimename;
  int16 libraryroutine = 0;
  int16 argcount = 0;
  std::string arglayout;
  std::string followword;
  std::string notfollowword;
  int32 returntype = 0;
  // A built-in's parameters that take a handle or a number that must be exactly
  // a 32-bit one (bit k - 1 for parameter k): LONG, without the unsigned range
  // that a colour may use.
  uint64 handleargs = 0;
  std::string ownername;
  int32 ownernumber = 0;
  int16 sharedflag = 0;
  int32 arrayparamof = 0;
  int16 arrayparampos = 0;
  int16 staticflag = 0;
  int32 paramof = 0;
  int16 parampos = 0;
};

// Start-up: idcapacity 1,024, empty table and side arrays, blank template.
void initidtable();

void resetid();       // currentrecord = blankid
void getid(int32 i);  // currentrecord = idtable(i); "-1 passed to getid!"
void registerid();    // appends currentrecord, checks and hashes its name

// Newest visible identifier that accepts the written name (and findidnextword);
// 0 none (currentrecordindex -1), 1 found, 2 found and an older one may follow.
int32 findid(const std::string &name);

// Every visible identifier that accepts a written name, newest first: the idtable
// indexes, each with currentrecord and currentrecordindex filled as findid fills
// them. nextword is the word after the name, which a SUB may demand or refuse.
// The walk goes through the name hash's one cursor, so the loop body looks up no
// other name before it asks for the next match.
//   for (int32 i : IdMatches(name)) if (compiler.tables.currentrecord.vartype) ...
class IdMatches {
 public:
  explicit IdMatches(const std::string &name, const std::string &nextword = "") : name_(name), next_(nextword) {}
  class iterator {
   public:
    int32 operator*() const { return index_; }
    int32 result() const { return result_; }  // findid's 1 or 2
    iterator &operator++();
    bool operator!=(const iterator &o) const { return index_ != o.index_; }

   private:
    friend class IdMatches;
    iterator(const IdMatches *m, int32 result);
    const IdMatches *m_ = nullptr;
    int32 result_ = 0, index_ = 0;
  };
  iterator begin() const;
  iterator end() const { return iterator(nullptr, 0); }

 private:
  std::string name_, next_;
};
// The scalar variable that a written name means: the name as written, then, when
// it has no suffix, with the default suffix of its first letter. 1 with
// currentrecord filled; 0 when none has it, with missing set to the name to
// declare ("" when the name cannot be a variable).
int32 findscalarid(const std::string &name, std::string &missing);
// The array that a written name means: the name as written, then, when it has no
// suffix, with the default suffix of its first letter (DEFINT and the like).
// The idtable index with currentrecord filled, 0 when no array has the name.
int32 findarrayid(const std::string &name);
// The newest defined CONST named name (upper case, without its suffix) that the
// routine being compiled sees: its index in the CONST table, 0 when none.
int32 findconstant(const std::string &name);
// Reference text and type code of the scalar variable in currentrecord.
void makeidreference(std::string &reference, int32 &type);
