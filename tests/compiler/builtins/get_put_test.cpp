// The OPEN, GET and PUT records against the runtime's entry points: the argument
// positions, choice numbers and mask bits that separatearguments hands out drive
// sub_open, sub_put2 and sub_get2 directly, as the statement call passes them, and
// a variable-length string written by PUT comes back by GET unchanged.
#include <cstdlib>
#include <unistd.h>
#include "builtins_test.h"
#include "runtime/runtime.h"
#include "tests/support/scratch_folder.h"

namespace {

class GetPutRecords : public ::testing::Test {
 protected:
  ScratchFolder scratch;
  std::string dir;
  void SetUp() override {
    ASSERT_TRUE(scratch.enter("builtins"));
    dir = scratch.path();
    strings_init();
    new_error = 0;
    startwithbuiltins();
  }
  void TearDown() override {
    new_error = 0;
    sub_close(0, 0);
    new_error = 0;
    if (!scratch.leave()) ADD_FAILURE() << "cleanup";
  }

  // Matches a statement against the record that its first word finds.
  int32 matchstatement(const std::string &statement, const char *runtimename) {
    EXPECT_NE(statementrecord(statement), 0) << statement;
    EXPECT_EQ(compiler.tables.currentrecord.runtimename, runtimename) << statement;
    std::string arguments = statement.substr(statement.find(' ') + 1);
    int32 mask = 0;
    compiler.argumentmatch.layouterrorflag = 0;
    std::vector<Token> words = wordsof(arguments);
    separatearguments(words, 1, (int32)words.size(), mask);
    EXPECT_EQ(compiler.argumentmatch.layouterrorflag, 0) << statement;
    return mask;
  }
  // A numeric argument as the call passes it: 0 when left out.
  static int64 number(int32 k) {
    return compiler.argumentmatch.matchedleftout[k]
               ? 0
               : std::atoll(shownwords(compiler.argumentmatch.matchedargs[k]).c_str());
  }

  void open(const std::string &statement, const std::string &name) {
    int32 mask = matchstatement(statement, "sub_open");
    file_open_bytes((const uint8 *)name.data(), (int64)name.size(), (int32)number(2), (int32)number(3),
                    (int32)number(4), (int32)number(5), number(6), mask);
    ASSERT_EQ(new_error, 0) << statement;
  }
  // PUT # with a variable-length string: a byte element of its data, and the
  // variable's own bit out of the mask.
  void put(const std::string &statement, const std::string &text) {
    int32 mask = matchstatement(statement, "sub_put");
    mask &= ~compiler.argumentmatch.matchedpassbit[3];
    byte_element_struct e;
    sub_put2((int32)number(1), number(2), byte_element((uint64)(uptrszint)text.data(), (int32)text.size(), &e), mask);
    ASSERT_EQ(new_error, 0) << statement;
  }
  // GET # into a variable-length string: the string itself.
  std::string get(const std::string &statement, size_t length) {
    int32 mask = matchstatement(statement, "sub_get");
    mask &= ~compiler.argumentmatch.matchedpassbit[3];
    vxs *v = vxs_new(0, 0);
    std::string blanks(length, ' ');
    vxs_set(v, vxs_new_txt_len(blanks.data(), (uint32)blanks.size()));
    sub_get2((int32)number(1), number(2), v, mask);
    EXPECT_EQ(new_error, 0) << statement;
    return std::string((const char *)v->chr, v->len);
  }
};

TEST_F(GetPutRecords, VariableBitAndChoiceNumbers) {
  matchstatement("GET # 1 , 7 , x", "sub_get");
  EXPECT_EQ(compiler.argumentmatch.matchedpassbit[2], 1);
  EXPECT_EQ(compiler.argumentmatch.matchedpassbit[3], 2);
  matchstatement("OPEN f FOR BINARY AS # 1", "sub_open");
  EXPECT_EQ(number(2), OPEN_BINARY);
  matchstatement("OPEN f FOR APPEND AS 1", "sub_open");
  EXPECT_EQ(number(2), OPEN_APPEND);
}

TEST_F(GetPutRecords, StringRoundTripInBinaryAndRandomFiles) {
  open("OPEN b.dat FOR BINARY AS # 1", "b.dat");
  put("PUT # 1 , , s$", "hello, world");
  put("PUT # 1 , 20 , s$", "again");
  EXPECT_EQ(get("GET # 1 , 1 , t$", 12), "hello, world");
  EXPECT_EQ(get("GET 1 , 20 , t$", 5), "again");

  open("OPEN r.dat FOR RANDOM AS # 2 LEN = 16", "r.dat");
  put("PUT # 2 , 3 , s$", "record three");
  put("PUT # 2 , 1 , s$", "one");
  EXPECT_EQ(get("GET # 2 , 3 , t$", 0), "record three");
  EXPECT_EQ(get("GET # 2 , 1 , t$", 0), "one");
}

}  // namespace
