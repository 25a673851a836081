// The array code is run, not only read: the declarations, DIM, REDIM and REDIM
// _PRESERVE statements that declarevariable emits are built into a program with the runtime
// library under AddressSanitizer, which checks the descriptor words, error 10 on a
// second DIM, error 9 for a count below 1, kept values and zeroed tails.
#include <cstdio>
#include <cstdlib>
#include "decl_test.h"
#include "tests/support/subprocess.h"

namespace {

// Wraps the statement code that one declaration writes to file 12 into a function.
void statement(const std::string &function, int32 redimmode, const std::string &name, const std::string &type,
               const std::string &bounds) {
  emit(Fragment::Main, "static void " + function + "(){");
  // Mode 0 is DIM, 1 is REDIM and 2 is REDIM _PRESERVE, as the calls in buildharness use them. The
  // field is set before dim because dim has no argument for the kind of statement.
  compiler.line.statement.redimmode = int16(redimmode);
  dim(name, type, 0, bounds);
  emit(Fragment::Main, "}");
}

// What the program checks, between the generated declarations and statements.
const char *harnessbody = R"CPP(
static int failures = 0;
static void check(const char *what, long long got, long long want) {
  std::printf("%s %s\n", got == want ? "ok" : "FAIL", what);
  if (got != want) { std::printf("  got %lld want %lld\n", got, want); failures++; }
}
static long long takeerror() { long long e = new_error; new_error = 0; return e; }
template <class T> static T *data(ptrszint *a) { return (T *)(a[0]); }

static void numbers() {
  *__INTEGER64_N = 10;
  dim_a();
  check("DIM allocates", __ARRAY_LONG_A[2], 1);
  check("lower bound", __ARRAY_LONG_A[4], 1);
  check("count", __ARRAY_LONG_A[5], 10);
  check("multiplier", __ARRAY_LONG_A[6], 1);
  check("no error", takeerror(), 0);
  for (int i = 0; i < 10; i++) data<int32>(__ARRAY_LONG_A)[i] = i + 1;
  dim_a();
  check("second DIM is error 10", takeerror(), 10);
  check("second DIM keeps the data", data<int32>(__ARRAY_LONG_A)[9], 10);
  *__INTEGER64_N = 20;
  preserve_a();
  check("grown count", __ARRAY_LONG_A[5], 20);
  long long kept = 0, zero = 0;
  for (int i = 0; i < 10; i++) kept += data<int32>(__ARRAY_LONG_A)[i] == i + 1;
  for (int i = 10; i < 20; i++) zero += data<int32>(__ARRAY_LONG_A)[i] == 0;
  check("grow keeps 10", kept, 10);
  check("grow zeroes 10", zero, 10);
  *__INTEGER64_N = 5;
  preserve_a();
  kept = 0;
  for (int i = 0; i < 5; i++) kept += data<int32>(__ARRAY_LONG_A)[i] == i + 1;
  check("shrink keeps 5", kept, 5);
  *__INTEGER64_N = 0;
  redim_a();
  check("count 0 is error 9", takeerror(), 9);
  check("left unallocated", __ARRAY_LONG_A[2], 0);
  check("unallocated count", __ARRAY_LONG_A[5], 0);
  check("unallocated lower bound", __ARRAY_LONG_A[4], 2147483647);
  check("placeholder", __ARRAY_LONG_A[0], (ptrszint)nothingvalue);
  *__INTEGER64_N = -4;
  preserve_a();
  check("negative count is error 9", takeerror(), 9);
  *__INTEGER64_N = 3;
  redim_a();
  check("REDIM allocates again", __ARRAY_LONG_A[2], 1);
  check("REDIM count", __ARRAY_LONG_A[5], 3);
  check("REDIM zeroed", data<int32>(__ARRAY_LONG_A)[2], 0);
  *__INTEGER64_N = 7;
  preserve_a();
  preserve_a();
  check("PRESERVE to the same count", __ARRAY_LONG_A[5], 7);
}

static void twodimensions() {
  *__INTEGER64_N = 3;
  dim_m();
  check("2-D first dimension lower", __ARRAY_DOUBLE_M[8], 0);
  check("2-D first dimension count", __ARRAY_DOUBLE_M[9], 4);
  check("2-D first dimension multiplier", __ARRAY_DOUBLE_M[10], 1);
  check("2-D second dimension lower", __ARRAY_DOUBLE_M[4], -1);
  check("2-D second dimension count", __ARRAY_DOUBLE_M[5], 4);
  check("2-D second dimension multiplier", __ARRAY_DOUBLE_M[6], 4);
  data<double>(__ARRAY_DOUBLE_M)[15] = 1.5;
  check("2-D last element", data<double>(__ARRAY_DOUBLE_M)[15] == 1.5, 1);
  check("static array flags", __ARRAY_INTEGER_ST[2], 3);
  check("static array count", __ARRAY_INTEGER_ST[5], 6);
  data<int16>(__ARRAY_INTEGER_ST)[5] = 9;
  redim_st();
  check("REDIM of a static array is error 10", takeerror(), 10);
  check("static data untouched", data<int16>(__ARRAY_INTEGER_ST)[5], 9);
  check("static dimensions are zero", __ARRAY_INTEGER_EMPTY[2], 0);
  check("static dimensions with error 9", startuperror, 9);
}

static std::string text(vxs *s) { return std::string((const char *)s->chr, s->len); }
static vxs *slot(ptrszint *a, int i) { return (vxs *)data<uint64>(a)[i]; }

static void strings() {
  *__INTEGER64_N = 3;
  dim_s();
  check("string array allocated", __ARRAY_STRING_S[2], 1);
  long long empty = 0;
  for (int i = 0; i < 3; i++) empty += slot(__ARRAY_STRING_S, i)->len == 0;
  check("each element an empty string", empty, 3);
  for (int i = 0; i < 3; i++) vxs_set(slot(__ARRAY_STRING_S, i), vxs_new_txt("abc"));
  *__INTEGER64_N = 1;
  preserve_s();
  check("string shrink keeps", text(slot(__ARRAY_STRING_S, 0)) == "abc", 1);
  *__INTEGER64_N = 3;
  preserve_s();
  check("string grow keeps", text(slot(__ARRAY_STRING_S, 0)) == "abc", 1);
  check("string grow adds empty", slot(__ARRAY_STRING_S, 1)->len + slot(__ARRAY_STRING_S, 2)->len, 0);
  vxs_set(slot(__ARRAY_STRING_S, 2), vxs_new_txt("xyz"));
  redim_s();
  check("REDIM frees and renews", slot(__ARRAY_STRING_S, 2)->len, 0);
  *__INTEGER64_N = 0;
  preserve_s();
  check("string count 0 is error 9", takeerror(), 9);
  check("string placeholder", __ARRAY_STRING_S[0], (ptrszint)&nothingstring);
}

static void bits() {
  *__INTEGER64_N = 20;
  dim_b();
  for (int i = 0; i < 20; i++) setbits(3, data<uint8>(__ARRAY_UBIT3_B), i, 7);
  *__INTEGER64_N = 10;
  preserve_b();
  *__INTEGER64_N = 20;
  preserve_b();
  long long kept = 0, zero = 0;
  for (int i = 0; i < 10; i++) kept += getubits(3, data<uint8>(__ARRAY_UBIT3_B), i) == 7;
  for (int i = 10; i < 20; i++) zero += getubits(3, data<uint8>(__ARRAY_UBIT3_B), i) == 0;
  check("bits kept", kept, 10);
  check("no stale bits after shrink and regrow", zero, 10);
  *__INTEGER64_N = 6;
  dim_r();
  std::memset(data<uint8>(__ARRAY_UDT_R), 0xAB, 6 * 10);
  *__INTEGER64_N = 9;
  preserve_r();
  long long newzero = 0;
  for (int i = 60; i < 90; i++) newzero += data<uint8>(__ARRAY_UDT_R)[i] == 0;
  check("user-type elements added zeroed", newzero, 30);
  check("user-type elements kept", data<uint8>(__ARRAY_UDT_R)[59], 0xAB);
}

static void conventional() {
  *__INTEGER64_N = 20;
  dim_c();
  check("conventional flags", __ARRAY_LONG_C[2], 5);
  uint8 *p = data<uint8>(__ARRAY_LONG_C);
  check("conventional data in cmem", p >= cmem && p < cmem + cmem_size, 1);
  for (int i = 0; i < 20; i++) data<int32>(__ARRAY_LONG_C)[i] = i + 1;
  *__INTEGER64_N = 10;
  preserve_c();
  long long kept = 0;
  for (int i = 0; i < 10; i++) kept += data<int32>(__ARRAY_LONG_C)[i] == i + 1;
  check("conventional shrink keeps 10", kept, 10);
  *__INTEGER64_N = 30;
  preserve_c();
  kept = 0;
  long long zero = 0;
  for (int i = 0; i < 10; i++) kept += data<int32>(__ARRAY_LONG_C)[i] == i + 1;
  for (int i = 10; i < 30; i++) zero += data<int32>(__ARRAY_LONG_C)[i] == 0;
  check("conventional grow keeps 10", kept, 10);
  check("conventional grow zeroes 20", zero, 20);
  check("conventional flags kept", __ARRAY_LONG_C[2], 5);
}

void *VXMAIN(void *) {
  const char *mode = std::getenv("HARNESS_MODE");
  datacode();
  startuperror = takeerror();
  if (mode && std::string(mode) == "overflow") {
    *__INTEGER64_N = 1LL << 40;
    dim_o();
    std::printf("not reached\n");
  } else {
    numbers();
    twodimensions();
    strings();
    bits();
    conventional();
    freecode();
    std::printf("failures %d\n", failures);
  }
  std::fflush(stdout);
  close_program = 1;
  end();
}
)CPP";

// Generates the declarations, joins them with harnessbody into one source and compiles it. Returns
// the path of the program, or an empty string when the build fails, with the compiler's output
// appended to log.
std::string buildharness(std::string &log) {
  startdecl("harness");
  // The type tables count from 1, so slot 0 is a filler. REC has 80 bits, that is 10 bytes, the
  // element size that bits() in the harness relies on: 6 elements end at byte 60 and 9 at byte 90.
  compiler.tables.udtcount = 1;
  compiler.tables.udtname = {"", "REC"};
  compiler.tables.udtdisplayname = {"", "Rec"};
  compiler.tables.udtbits = {0, 80};
  compiler.tables.udtbytealigned = {0, 1};
  // n has to exist before the bounds below can name it. Its storage is __INTEGER64_N, which the
  // harness sets before a call to choose the element count at run time.
  dim("n", "_INTEGER64");
  // The three functions work on one array, __ARRAY_LONG_A, so the harness can allocate, grow,
  // shrink and free it through separate calls.
  statement("dim_a", 0, "a", "LONG", "1 TO n");
  statement("redim_a", 1, "a", "LONG", "1 TO n");
  statement("preserve_a", 2, "a", "LONG", "1 TO n");
  // With n = 3 the first dimension runs from 0 to 3 and the second from -1 to 2, 4 elements each,
  // so the last of the 16 elements has index 15. The descriptor holds the last dimension first:
  // words 4 to 6 describe the second and 8 to 10 the first, with multipliers 4 and 1.
  statement("dim_m", 0, "m", "DOUBLE", "n , - 1 TO 2");
  // Constant bounds give a static array of 6 elements, 0 to 5. The harness reads its flags and
  // count without calling dim_st, so the storage has to be there from startup; redim_st must then
  // raise error 10 and leave the data alone.
  statement("dim_st", 0, "st", "INTEGER", "5");
  statement("redim_st", 1, "st", "INTEGER", "5");
  // An upper bound below the lower one gives a count of 0. The harness does not call dim_empty:
  // error 9 has to arise in datacode already, and it is kept in startuperror before the other
  // checks reset new_error.
  statement("dim_empty", 0, "empty", "INTEGER", "3 TO 2");
  statement("dim_s", 0, "s", "STRING", "1 TO n");
  statement("redim_s", 1, "s", "STRING", "1 TO n");
  statement("preserve_s", 2, "s", "STRING", "1 TO n");
  // Elements of 3 bits do not end on byte borders: 10 of them fill 30 bits, so the fourth byte
  // also holds the start of element 10. Growing again after a shrink has to clear those leftover
  // bits as well as the bytes after them.
  statement("dim_b", 0, "b", "_UNSIGNED _BIT * 3", "1 TO n");
  statement("preserve_b", 2, "b", "_UNSIGNED _BIT * 3", "1 TO n");
  statement("dim_r", 0, "r", "REC", "1 TO n");
  statement("preserve_r", 2, "r", "REC", "1 TO n");
  // The mark is indexed by the number that the next declared variable will get, so it has to be
  // set right before c is declared. It puts the data of c into cmem, which the harness sees as
  // flags 5 where array a has 1.
  compiler.tables.idneedscmem[(size_t)compiler.tables.idcount + 1] = 1;
  statement("dim_c", 0, "c", "LONG", "1 TO n");
  statement("preserve_c", 2, "c", "LONG", "1 TO n");
  // Called only in overflow mode, with n = 2^40. Each dimension then has 2^40 + 1 elements, and
  // their product is above 2^80, more than 64 bits can hold.
  statement("dim_o", 0, "o", "LONG", "n , n");
  compilerfilecloseall();

  std::string dir = compiler.mainmodule.tempfolder;
  // The order matters: the pointers from global.txt come first because the later code uses them,
  // the startup and release texts become the bodies of datacode and freecode, main.txt already
  // holds whole functions, and harnessbody comes last because it calls into what stands before it.
  std::string source = "#include \"runtime/runtime.h\"\n#include <cstdio>\n#include <cstdlib>\n#include <cstring>\n"
                       "#include <string>\n"
                       "void event_trap_run(int32, int32, int64) {}\n"
                       "static ptrszint tmp_long;\nstatic long long startuperror;\n" +
                       generated("global.txt") + "static void datacode(){\n" + generated("maindata.txt") +
                       "}\nstatic void freecode(){\n" + generated("mainfree.txt") + "}\n" + generated("main.txt") +
                       harnessbody;
  std::string c = std::string(ZELV_DIST_DIR) + "/internal/c";
  std::string src = dir + "harness.cpp", exe = dir + "harness";
  // The temporary stream closes at the end of this statement, so the source is complete on disk
  // before g++ reads it.
  std::ofstream(src, std::ios::binary) << source;
  std::string libs;
  std::getline(std::ifstream(c + "/link_libs.txt"), libs);
  // The extra libraries follow libzelvrt.a because a linker resolves the symbols of a static
  // library from what comes after it. Undefined behaviour ends the program at the first report,
  // and 2>&1 sends the compiler's messages into the pipe.
  std::string cmd =
      "g++ -std=c++17 -O0 -g -fsanitize=address,undefined -fno-sanitize=alignment -fno-sanitize-recover=undefined -I'" +
      c + "' '" + src + "' '" + c + "/libzelvrt.a' " + libs + " -o '" + exe + "' 2>&1";
  FILE *pipe = popen(cmd.c_str(), "r");
  char buf[512];
  while (pipe && std::fgets(buf, sizeof buf, pipe)) log += buf;
  // A pipe that could not be opened counts as a failed build too, with nothing added to log.
  int status = pipe ? pclose(pipe) : -1;
  return status == 0 ? exe : std::string();
}

TEST(ArrayCodeRun, AllocationRedimAndPreserveUnderAddressSanitizer) {
  std::string log;
  std::string exe = buildharness(log);
  ASSERT_FALSE(exe.empty()) << log;
  program_run run = program_start(exe, {}, {"ASAN_OPTIONS=detect_leaks=0"}, 60);
  // The exit code does not reveal a failed check, because the harness only counts failures and
  // ends the same way. The line with failures 0 is printed after freecode, so it also proves that
  // the groups ran to the end. The search for FAIL is case-sensitive and does not hit that line.
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(run.out.find("FAIL"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("failures 0"), std::string::npos) << run.out << run.err;
  EXPECT_EQ(run.err.find("AddressSanitizer"), std::string::npos) << run.err;
  EXPECT_EQ(run.err.find("runtime error"), std::string::npos) << run.err;

  // A size that overflows ends the program with the out-of-memory error.
  run = program_start(exe, {}, {"ASAN_OPTIONS=detect_leaks=0", "HARNESS_MODE=overflow"}, 60);
  EXPECT_EQ(run.code, 1) << run.out << run.err;
  // The harness prints this text right after dim_o, so its absence shows that the call did not
  // return.
  EXPECT_EQ(run.out.find("not reached"), std::string::npos);
  EXPECT_NE(run.err.find("Critical Error #1"), std::string::npos) << run.err;
  EXPECT_EQ(run.err.find("AddressSanitizer"), std::string::npos) << run.err;
}

}  // namespace
