// Test fixture for element references and function calls: the built-in records,
// variables and arrays of every kind, two user types, and capture of the generated
// declaration files.
#pragma once
#include <fstream>
#include <regex>
#include "expr_test.h"
#include "compiler/builtins/builtins.h"
#include "support/temp_path.h"

// TYPE Pt: x AS INTEGER, y AS LONG (48 bits)
// TYPE Rec: n AS LONG, k AS INTEGER, s AS STRING * 10, p AS Pt (176 bits)
// TYPE Bits: f AS _BIT * 3, v AS INTEGER (v not byte aligned)
inline void adduserelement(const char *name, int32 type, int32 bits, int32 bytesize, int32 aligned, bool last) {
  compiler.tables.udtelementname.push_back(name);
  compiler.tables.udtelementdisplayname.push_back(name);
  compiler.tables.udtelementtype.push_back(type);
  compiler.tables.udtelementbits.push_back(bits);
  compiler.tables.udtelementbytesize.push_back(bytesize);
  compiler.tables.udtelementbytealigned.push_back(aligned);
  int32 next = last ? 0 : int32(compiler.tables.udtelementname.size());
  compiler.tables.udtelementnext.push_back(next);
}

inline void addusertype(const char *name, const char *display, int32 bits) {
  compiler.tables.udtcount++;
  compiler.tables.udtname.push_back(name);
  compiler.tables.udtdisplayname.push_back(display);
  compiler.tables.udtbits.push_back(bits);
  compiler.tables.udtbytealigned.push_back(1);
  compiler.tables.udtfirstelement.push_back(int32(compiler.tables.udtelementname.size()));
}

inline void addusertypes() {
  addusertype("PT", "Pt", 48);  // type 1, elements 1 and 2
  adduserelement("X", TYPEINTEGER, 16, 0, 1, false);
  adduserelement("Y", TYPELONG, 32, 0, 1, true);
  addusertype("REC", "Rec", 176);  // type 2, elements 3 to 6
  adduserelement("N", TYPELONG, 32, 0, 1, false);
  adduserelement("K", TYPEINTEGER, 16, 0, 1, false);
  adduserelement("S", TYPESTRING + ISFIXEDLENGTH, 80, 10, 1, false);
  adduserelement("P", ISUDTTYPE + ISPOINTER + 1, 48, 0, 1, true);
  addusertype("BITS", "Bits", 19);  // type 3, elements 7 and 8
  adduserelement("F", TYPEBIT + 2, 3, 0, 0, false);
  adduserelement("V", TYPEINTEGER, 16, 0, 0, true);
}

struct CallCase {
  std::string expr, text;
  int32 type;
};

class Calls : public ::testing::Test {
 public:
  void SetUp() override {
    startexpr();
    registerbuiltins();
    addusertypes();
    const struct {
      const char *name;
      int32 type;
      int32 bytes;
    } scalars[] = {{"I", TYPEINTEGER, 0},
                   {"UI", TYPEUINTEGER, 0},
                   {"L", TYPELONG, 0},
                   {"UL", TYPEULONG, 0},
                   {"Q", TYPEINTEGER64, 0},
                   {"UQ", TYPEUINTEGER64, 0},
                   {"S", TYPESINGLE, 0},
                   {"D", TYPEDOUBLE, 0},
                   {"F", TYPEFLOAT, 0},
                   {"T", TYPESTRING, 0},
                   {"FS", TYPESTRING + ISFIXEDLENGTH, 10},
                   {"BT", TYPEBIT + 4, 0},
                   {"O", compiler.typeoffset, 0},
                   {"BY", TYPEBYTE, 0},
                   {"R", ISUDTTYPE + ISPOINTER + 2, 0},
                   {"PT1", ISUDTTYPE + ISPOINTER + 1, 0},
                   {"BF", ISUDTTYPE + ISPOINTER + 3, 0},
                   {"CL", TYPELONG + ISINCONVENTIONALMEMORY, 0},
                   {"CT", TYPESTRING + ISINCONVENTIONALMEMORY, 0},
                   {"CFS", TYPESTRING + ISFIXEDLENGTH + ISINCONVENTIONALMEMORY, 10},
                   {"CUI", TYPEUINTEGER + ISINCONVENTIONALMEMORY, 0},
                   {"CR", ISUDTTYPE + ISPOINTER + 2 + ISINCONVENTIONALMEMORY, 0}};
    try {
      for (auto &v : scalars) declare(v.name, v.type, 0, 1, v.bytes);
      const struct {
        const char *name;
        int32 type;
        int16 dims;
        int32 bytes;
      } arrays[] = {{"A", TYPELONG, 1, 0},
                    {"M", TYPEINTEGER, 2, 0},
                    {"C3", TYPEDOUBLE, 3, 0},
                    {"SA", TYPESTRING, 1, 0},
                    {"FA", TYPESTRING + ISFIXEDLENGTH, 1, 10},
                    {"BA", TYPEBIT + 2, 1, 0},
                    {"UA", ISUDTTYPE + ISPOINTER + 2, 1, 0},
                    {"OD", TYPEINTEGER, -1, 0},
                    {"OD1", TYPEINTEGER, -1, 0},
                    {"CA", TYPEINTEGER + ISINCONVENTIONALMEMORY, 1, 0},
                    {"CSA", TYPESTRING + ISINCONVENTIONALMEMORY, 1, 0},
                    {"CFA", TYPESTRING + ISFIXEDLENGTH + ISINCONVENTIONALMEMORY, 1, 10},
                    {"CBA", TYPEBIT + ISINCONVENTIONALMEMORY, 1, 0},
                    {"CUA", ISUDTTYPE + ISPOINTER + 2 + ISINCONVENTIONALMEMORY, 1, 0},
                    {"UL2", TYPEULONG, 2, 0}};
      for (auto &a : arrays) declare(a.name, 0, a.type, a.dims, a.bytes);
    } catch (const CompileError &e) {
      ADD_FAILURE() << e.message << " " << compiler.tables.currentrecord.lookupname;
    } catch (...) {
      ADD_FAILURE() << compiler.tables.currentrecord.lookupname;
    }
  }

  // C++ declarations of the fixture's variables and arrays as generated code names them.
  std::string variabledeclarations() {
    std::string globals;
    for (int32 i = builtinrecordcount + 1; i <= compiler.tables.idcount; i++) {
      const IdEntry &e = compiler.tables.idtable[i];
      if (e.routinekind) continue;
      if (e.arrayelementtype) {
        std::string name = bas::rtrim(e.runtimename);
        globals += "ptrszint *" + name + ";\n";
        if (e.arrayelementtype & ISUDTTYPE) globals += "ptrszint *__ARRAY_UDT_" + bas::rtrim(e.lookupname) + ";\n";
        continue;
      }
      int32 t = e.vartype + ISVARREF;
      std::string name = referencevalue(std::to_string(i), t, 1);
      if (e.vartype & ISUDTTYPE) globals += "uint8 *" + name + ";\n";
      else globals += ctypename(e.vartype & ~ISINCONVENTIONALMEMORY, "") + " *" + name + ";\n";
    }
    return globals;
  }

  // A FUNCTION of the program: parameters as type codes (ISPOINTER: by reference).
  int32 userfunction(const char *name, std::vector<int32> params, int32 result = TYPELONG - ISPOINTER) {
    resetid();
    IdEntry &e = compiler.tables.currentrecord;
    e.lookupname = name;
    e.displayname = name;
    e.routinekind = 1;
    e.runtimename = std::string("FUNC_") + name;
    e.argcount = int16(params.size());
    for (size_t k = 0; k < params.size(); k++) e.argtypes[k] = params[k];
    e.returntype = result;
    registerid();
    return compiler.tables.currentrecordindex;
  }

  // The expression's C++ text, the temporaries' numbers as "PASS" unless raw.
  std::string compile(const std::string &expr, int32 &typ, bool raw = false) {
    compiler.expr.operationorderlevel = 0;
    compiler.compileerrorflag = 0;  // as the main module's error exit leaves it
    LayoutBuilder layout;
    std::string r = evaluate(fixoperationorder(elementvector(expr), layout), typ);
    return raw ? r : std::regex_replace(r, std::regex("pass[0-9]+"), "PASS");
  }
  std::string compile(const std::string &expr) {
    int32 typ;
    return compile(expr, typ);
  }
  std::string errorof(const std::string &expr) {
    return compileerrorof([&] { compile(expr); });
  }
  // Each expression compiles without error to its text and type.
  void expectforms(const std::vector<CallCase> &cases) {
    for (const auto &c : cases) {
      int32 typ = 0;
      std::string text;
      std::string err = compileerrorof([&] { text = compile(c.expr, typ); });
      EXPECT_EQ(err, "") << c.expr;
      EXPECT_EQ(text, c.text) << c.expr;
      EXPECT_EQ(typ, c.type) << c.expr;
    }
  }
  void expecterrors(const std::vector<std::pair<std::string, std::string>> &errors) {
    for (auto &e : errors) {
      EXPECT_EQ(errorof(e.first), e.second) << e.first;
      EXPECT_EQ(compiler.compileerrorflag, 1) << e.first;
    }
  }
  // The reference text of a compiled reference with the identifier index as "#".
  std::string refform(const std::string &ref) {
    std::string s = replaceall(ref, compiler.referenceseparator, "|");
    size_t p = s.find('|');
    return "#" + s.substr(p == std::string::npos ? s.size() : p);
  }
  int32 id(const std::string &name) {
    std::string n = name;
    findid(n);
    return compiler.tables.currentrecordindex;
  }
};

// Opens the generated files (13, 18 and 19 unless others are named) in the build
// folder under the prefix and reads them back.
class CapturedFiles {
 public:
  explicit CapturedFiles(std::vector<int32> numbers = {13, 18, 19}, std::string prefix = "calls")
      : files(std::move(numbers)), name(std::move(prefix)) {
    for (int32 f : files) compilerfileopen(f, path(f), COMPILERFILE_OUTPUT);
  }
  ~CapturedFiles() { close(); }
  void close() {
    for (int32 f : files) compilerfileclose(f);
  }
  // The file's lines ending in "\n", the temporaries' numbers as "PASS" unless raw.
  std::string text(int32 f, bool raw = false) {
    close();
    std::ifstream in(path(f), std::ios::binary);
    std::string s((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    s = replaceall(s, "\r\n", "\n");
    return raw ? s : std::regex_replace(s, std::regex("pass[0-9]+"), "PASS");
  }

 private:
  std::vector<int32> files;
  std::string name;
  std::string path(int32 f) const { return test_temp_path(name + "_file" + std::to_string(f) + ".txt"); }
};
