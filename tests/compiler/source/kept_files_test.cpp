// The generated text files that a compile keeps in memory: what the folder holds
// before and after a flush, what a reader sees, and which files are not kept.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <filesystem>
#include "compiler/source/files.h"
#include "compiler/source/fragments.h"
#include "compiler/state/subsystem_records.h"
#include "support/temp_path.h"
#include "tests/support/file_text.h"

namespace {

class KeptFiles : public ::testing::Test {
 protected:
  std::string folder;
  void SetUp() override {
    folder = test_temp_path("temp") + "/";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder + "sub");
    keepfilesinmemory(folder);
  }
  void TearDown() override {
    compilerfilecloseall();
    keepfilesinmemory("");
  }
  void writeto(const std::string &name, int32 mode, const std::string &line) {
    int32 f = compilerfreefile();
    ASSERT_TRUE(compilerfileopen(f, folder + name, mode));
    compilerfileprint(f, line);
    compilerfileclose(f);
  }
};

TEST_F(KeptFiles, TheFolderHoldsAFileFromTheFlushOn) {
  write_file(folder + "data3.txt", "old\r\n");
  writeto("main.txt", COMPILERFILE_OUTPUT, "a");
  writeto("main.txt", COMPILERFILE_APPEND, "b");
  writeto("data3.txt", COMPILERFILE_APPEND, "more");
  EXPECT_EQ(read_file(folder + "main.txt"), "");
  EXPECT_EQ(read_file(folder + "data3.txt"), "old\r\n");
  // A reader of the compiler's own sees the text already.
  std::string bytes;
  EXPECT_TRUE(readsourcebytes(folder + "main.txt", bytes));
  EXPECT_EQ(bytes, "a\r\nb\r\n");
  EXPECT_TRUE(flushkeptfiles());
  EXPECT_EQ(read_file(folder + "main.txt"), "a\r\nb\r\n");
  EXPECT_EQ(read_file(folder + "data3.txt"), "old\r\nmore\r\n");
  writeto("data3.txt", COMPILERFILE_OUTPUT, "new");
  compilerfilecloseall();
  EXPECT_EQ(read_file(folder + "data3.txt"), "new\r\n");
}

// After a flush the folder's file is the one to follow: the build's passes
// rewrite main.txt there, and the next compile appends to what they left.
TEST_F(KeptFiles, AFileChangedOnDiskAfterTheFlushIsReadAgain) {
  writeto("main.txt", COMPILERFILE_OUTPUT, "first");
  flushkeptfiles();
  write_file(folder + "main.txt", "rewritten\r\n");
  writeto("main.txt", COMPILERFILE_APPEND, "next");
  flushkeptfiles();
  EXPECT_EQ(read_file(folder + "main.txt"), "rewritten\r\nnext\r\n");
  // The same text as before the rewrite: the folder's copy still changes back.
  write_file(folder + "main.txt", "other\r\n");
  writeto("main.txt", COMPILERFILE_OUTPUT, "rewritten");
  writeto("main.txt", COMPILERFILE_APPEND, "next");
  flushkeptfiles();
  EXPECT_EQ(read_file(folder + "main.txt"), "rewritten\r\nnext\r\n");
}

// A file the folder cannot take (a folder stands in its place) fails the flush
// and keeps its text, which the next flush writes once the place is free.
TEST_F(KeptFiles, AFileThatCannotBeWrittenStaysInMemory) {
  writeto("global.txt", COMPILERFILE_OUTPUT, "g");
  std::filesystem::create_directories(folder + "main.txt");
  writeto("main.txt", COMPILERFILE_OUTPUT, "a");
  std::string unwritten;
  EXPECT_FALSE(flushkeptfiles(&unwritten));
  EXPECT_EQ(unwritten, folder + "main.txt");
  EXPECT_EQ(read_file(folder + "global.txt"), "g\r\n");
  std::string bytes;
  EXPECT_TRUE(readsourcebytes(folder + "main.txt", bytes));
  EXPECT_EQ(bytes, "a\r\n");
  writeto("main.txt", COMPILERFILE_APPEND, "b");
  EXPECT_FALSE(flushkeptfiles());
  std::filesystem::remove(folder + "main.txt");
  EXPECT_TRUE(flushkeptfiles());
  EXPECT_EQ(read_file(folder + "main.txt"), "a\r\nb\r\n");
}

TEST_F(KeptFiles, AnUnchangedFileIsNotWrittenAgain) {
  writeto("ret4.txt", COMPILERFILE_OUTPUT, "same");
  flushkeptfiles();
  struct timespec old[2] = {{1000000, 0}, {1000000, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, (folder + "ret4.txt").c_str(), old, 0), 0);
  auto modified = [&] {
    struct stat st;
    return stat((folder + "ret4.txt").c_str(), &st) == 0 ? (long long)st.st_mtim.tv_sec : -1;
  };
  writeto("ret4.txt", COMPILERFILE_OUTPUT, "same");
  flushkeptfiles();
  EXPECT_EQ(modified(), 1000000);
  writeto("ret4.txt", COMPILERFILE_OUTPUT, "changed");
  flushkeptfiles();
  EXPECT_NE(modified(), 1000000);
  EXPECT_EQ(read_file(folder + "ret4.txt"), "changed\r\n");
}

// Only NAME.txt directly in the folder waits for the flush; the trace, other
// files and other folders are written as they always were.
TEST_F(KeptFiles, WhatIsNotKept) {
  const char *names[] = {"debug.txt", "data.bin", "sub/main.txt", "recompile.sh"};
  for (const char *name : names) {
    int32 f = compilerfreefile();
    ASSERT_TRUE(compilerfileopen(f, folder + name, COMPILERFILE_OUTPUT)) << name;
    compilerfileprint(f, "line");
    compilerfileclose(f);
    EXPECT_EQ(read_file(folder + name), "line\r\n") << name;
  }
}

// A kept file reached any other way goes out first: INPUT reads its text.
TEST_F(KeptFiles, AnInputOpenReadsTheKeptText) {
  writeto("regsf.txt", COMPILERFILE_OUTPUT, "one");
  writeto("regsf.txt", COMPILERFILE_APPEND, "two");
  int32 f = compilerfreefile();
  ASSERT_TRUE(compilerfileopen(f, folder + "regsf.txt", COMPILERFILE_INPUT));
  EXPECT_EQ(compilerfilelineinput(f), "one");
  EXPECT_EQ(compilerfilelineinput(f), "two");
  EXPECT_TRUE(compilerfileeof(f));
  compilerfileclose(f);
}

// Two numbers open on one file add their lines in the order they are written,
// and a number held by a kept file is neither free nor open twice.
TEST_F(KeptFiles, TwoNumbersOnOneFile) {
  int32 a = compilerfreefile();
  ASSERT_TRUE(compilerfileopen(a, folder + "maindata.txt", COMPILERFILE_OUTPUT));
  EXPECT_TRUE(compilerfileisopen(a));
  int32 b = compilerfreefile();
  EXPECT_NE(b, a);
  EXPECT_FALSE(compilerfileopen(a, folder + "other.txt", COMPILERFILE_OUTPUT));
  EXPECT_FALSE(compilerfileopen(a, folder + "other.bin", COMPILERFILE_OUTPUT));
  ASSERT_TRUE(compilerfileopen(b, folder + "maindata.txt", COMPILERFILE_APPEND));
  compilerfileprint(a, "1");
  compilerfileprint(b, "2");
  compilerfileprint(a, "3");
  compilerfileclose(b);
  compilerfileclose(a);
  EXPECT_FALSE(compilerfileisopen(a));
  flushkeptfiles();
  EXPECT_EQ(read_file(folder + "maindata.txt"), "1\r\n2\r\n3\r\n");
}

// The build's passes read and change the kept files by their bare names: the
// folder holds none of it until the flush, which writes what changed; a file the
// compile did not make is read from the folder, and one that is nowhere is not found.
TEST_F(KeptFiles, ThePassesWorkOnTheKeptText) {
  write_file(folder + "free1.txt", "on disk\n");
  writeto("main.txt", COMPILERFILE_OUTPUT, "a");
  writeto("main.txt", COMPILERFILE_APPEND, "b");
  writeto("regsf.txt", COMPILERFILE_OUTPUT, "void SUB_A();");
  GeneratedFiles files = generatedfiles();
  EXPECT_EQ(files.folder(), folder);
  EXPECT_EQ(files.names(), (std::vector<std::string>{"main.txt", "regsf.txt"}));
  bool found = false;
  EXPECT_EQ(files.lines("main.txt", &found), (std::vector<std::string>{"a", "b"}));
  EXPECT_TRUE(found);
  EXPECT_EQ(files.text("free1.txt", &found), "on disk\n");
  EXPECT_TRUE(found);
  EXPECT_TRUE(files.lines("ontimerj.txt", &found).empty());
  EXPECT_FALSE(found);
  files.setlines("main.txt", {"a", "c"});
  EXPECT_EQ(files.text("main.txt"), "a\nc\n");
  EXPECT_FALSE(std::filesystem::exists(folder + "main.txt"));
  EXPECT_TRUE(flushkeptfiles());
  EXPECT_EQ(read_file(folder + "main.txt"), "a\nc\n");
  EXPECT_EQ(read_file(folder + "regsf.txt"), "void SUB_A();\r\n");
  EXPECT_EQ(read_file(folder + "free1.txt"), "on disk\n");
  EXPECT_TRUE(files.names().empty());  // written, the files leave memory
}

// Each line of a kept file has its shape beside it: a text of several lines that
// its emitter writes as brace-free has one known shape a line; a plain emit's
// lines are not known.
TEST_F(KeptFiles, EachLineKeepsTheShapeItsEmitterGave) {
  ASSERT_TRUE(openfragment(Fragment::Data, folder + "maindata.txt", COMPILERFILE_OUTPUT));
  emitplain(Fragment::Data, "a=1;");
  emitplain(Fragment::Data, "b=2;\r\nc=3;\r\nd=4;");
  emit(Fragment::Data, "e();\r\nf();");
  emitblock(Fragment::Data, "if(g){", BlockShape::opens(BlockKind::Other));
  closefragment(Fragment::Data);
  GeneratedFiles files = generatedfiles();
  EXPECT_EQ(files.lines("maindata.txt"),
            (std::vector<std::string>{"a=1;", "b=2;", "c=3;", "d=4;", "e();", "f();", "if(g){"}));
  BlockShapes shapes = files.shapes("maindata.txt");
  ASSERT_EQ(shapes.size(), 7u);
  std::vector<bool> known;
  for (const BlockShape &s : shapes) known.push_back(s.known);
  EXPECT_EQ(known, (std::vector<bool>{true, true, true, true, false, false, true}));
}

}  // namespace
