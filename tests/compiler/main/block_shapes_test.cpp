// The shapes the emitters record of the lines they write (BlockShape), against
// a scan of the lines: a shape on record is the line's own, after the main pass
// and after the passes over main.txt, which keep them in step with the lines;
// and no line of the files a cut reads is without one (a site that writes one
// would leave its function whole).
#include <dirent.h>
#include <algorithm>
#include <functional>
#include <map>
#include "tests/compiler/main/block_shapes_scan.h"
#include "tests/compiler/main/main_test.h"

namespace {

// The bench's shapes, small: one DO loop around lines of array statements, and
// SUBs of assignments, single-line IFs and string work.
std::string doloopprogram(int lines) {
  std::string t = "DIM a(100) AS LONG, b(100) AS DOUBLE\nDO\n  frame& = frame& + 1\n"
                  "  FOR i& = 1 TO 1000: s& = (s& + i& * 3) AND 65535: NEXT i&\n";
  for (int k = 0; k < lines; k++) {
    std::string i = std::to_string(k % 100), n = std::to_string(k);
    const char *forms[] = {"  a(I) = a(J) + N\n", "  b(I) = b(I) * 0.5 + a(I)\n",
                           "  IF a(I) > N THEN a(I) = a(I) - N\n", "  x = a(I) + b(I)\n"};
    std::string l = forms[k % 4];
    for (size_t p; (p = l.find('I')) != std::string::npos;) l.replace(p, 1, i);
    for (size_t p; (p = l.find('J')) != std::string::npos;) l.replace(p, 1, std::to_string((k + 1) % 100));
    for (size_t p; (p = l.find('N')) != std::string::npos;) l.replace(p, 1, n);
    t += l;
  }
  return t + "LOOP UNTIL frame& >= 1\nPRINT s&; a(5)\nSYSTEM\n";
}
std::string subsprogram(int subs) {
  std::string t = "FOR i& = 1 TO 100: s& = (s& + i& * 3) AND 65535: NEXT i&\nPRINT s&\nSYSTEM\n";
  for (int k = 1; k <= subs; k++) {
    t += "SUB filler" + std::to_string(k) + " (a&, b$)\n  DIM c&, d#, e$\n";
    for (int j = 1; j <= 12; j++) {
      std::string n = std::to_string(j);
      t += "  c& = c& + a& * " + n + "\n  IF c& > " + std::to_string(j * 100) + " THEN d# = d# + c& / " + n +
           " ELSE e$ = e$ + b$\n  b$ = LEFT$(b$ + STR$(c&), 40)\n";
    }
    t += "END SUB\n";
  }
  return t;
}

// The programs of the program tests, by their paths.
std::vector<std::string> testprograms() {
  std::vector<std::string> out;
  std::function<void(const std::string &)> walk = [&](const std::string &folder) {
    DIR *d = opendir(folder.c_str());
    if (!d) return;
    while (dirent *e = readdir(d)) {
      std::string name = e->d_name;
      if (name == "." || name == "..") continue;
      std::string path = folder + "/" + name;
      if (name.size() > 4 && name.compare(name.size() - 4, 4, ".bas") == 0) out.push_back(path);
      else if (e->d_type == DT_DIR) walk(path);
    }
    closedir(d);
  };
  walk(std::string(ZELV_SOURCE_DIR) + "/tests/programs");
  std::sort(out.begin(), out.end());
  return out;
}

class BlockShapesTest : public ConsoleCompileTest {
 protected:
  // The lines of the generated files a cut reads (main.txt, the RETURN switches,
  // the data files, the frame's jumps) whose shape on record is not theirs, as
  // "FILE: LINE (recorded STEPS)"; the forms of those with none on record,
  // counted, in unrecorded.
  std::vector<std::string> mismatches(std::map<std::string, int> &unrecorded) {
    std::vector<std::string> wrong;
    GeneratedFiles files = generatedfiles();
    for (const std::string &name : files.names()) {
      bool cut = name == "main.txt" || name.compare(0, 3, "ret") == 0 || name.compare(0, 4, "data") == 0 ||
                 name == "maindata.txt" || name == "mainerr.txt" || name == "runline.txt" || name == "ontimerj.txt" ||
                 name == "onkeyj.txt" || name == "onstrigj.txt";
      if (!cut) continue;
      std::vector<std::string> lines = files.lines(name);
      BlockShapes shapes = files.shapes(name);
      EXPECT_EQ(shapes.size(), lines.size()) << name;
      for (size_t i = 0; i < lines.size() && i < shapes.size(); i++) {
        if (shapes[i].known) {
          if (!sameshape(shapes[i], lines[i]))
            wrong.push_back(name + ": " + lines[i] + " (recorded " + shapetext(stepsof(shapes[i])) + ")");
        } else {
          // (the form: its digits as N; a line without a brace no emitter said so of marked)
          std::string form = holdsblocks(lines[i]) ? "" : "no brace ";
          form += name.substr(0, 3) + ": ";
          for (char c : lines[i])
            if (!std::isdigit((unsigned char)c) || form.empty() || form.back() != 'N')
              form += std::isdigit((unsigned char)c) ? 'N' : c;
          unrecorded[form]++;
        }
      }
    }
    return wrong;
  }
  // Compiles the program (a path, or a text as prog.bas), then runs the passes
  // over main.txt; the shapes found wrong after each.
  std::vector<std::string> check(const std::string &program, bool path, std::map<std::string, int> &unrecorded) {
    std::string error;
    keepfilesinmemory(compiler.mainmodule.tempfolder);  // as a build keeps them
    if (path) {
      compiler.mainmodule.consolesource = program;
      error = compileerrorof([] {
        compilereset();
        compilestart();
        consoleprepass();
        consolepasses();
      });
    } else {
      error = compile(program);
    }
    std::vector<std::string> wrong;
    if (!error.empty()) return wrong;
    endofcompile();
    std::map<std::string, int> ignored;
    for (const std::string &w : mismatches(ignored)) wrong.push_back("main pass: " + w);
    // The passes keep the shapes of the lines they keep.
    size_t known = knownlines(), lines = generatedfiles().lines("main.txt").size();
    generatedpasses();
    for (const std::string &w : mismatches(unrecorded)) wrong.push_back("passes: " + w);
    size_t after = generatedfiles().lines("main.txt").size(), dropped = lines > after ? lines - after : 0;
    if (knownlines() + dropped < known) wrong.push_back("passes: shapes lost");
    fresh();
    return wrong;
  }
  size_t knownlines() {
    size_t n = 0;
    for (const BlockShape &s : generatedfiles().shapes("main.txt")) n += s.known;
    return n;
  }
  void fresh() {
    compilerfilecloseall();
    keepfilesinmemory("");
    compiler.linefed = 0;
    compiler.line.startpass();
  }
};

// Every line of the files a cut reads has a shape on record over the program
// tests and the bench's shapes, and each is that of its line, after the main pass
// and after the passes; the lines with none are listed by form, the most frequent
// first.
TEST_F(BlockShapesTest, EveryShapeOnRecordIsItsLines) {
  std::map<std::string, int> unrecorded;
  std::vector<std::string> wrong;
  auto add = [&](const std::string &what, const std::vector<std::string> &found) {
    for (const std::string &w : found) wrong.push_back(what + ": " + w);
  };
  add("DO loop", check(doloopprogram(40), false, unrecorded));
  add("SUBs", check(subsprogram(3), false, unrecorded));
  for (const std::string &p : testprograms()) add(p.substr(p.rfind("/tests/") + 1), check(p, true, unrecorded));
  if (wrong.size() > 40) wrong.resize(40);
  EXPECT_EQ(wrong, std::vector<std::string>());
  std::vector<std::pair<int, std::string>> forms;
  size_t lines = 0;
  for (const auto &u : unrecorded) forms.push_back({-u.second, u.first}), lines += (size_t)u.second;
  std::sort(forms.begin(), forms.end());
  std::string listing;
  for (size_t i = 0; i < forms.size() && i < 60; i++)
    listing += std::to_string(-forms[i].first) + "  " + forms[i].second + "\n";
  EXPECT_EQ(lines, 0u) << "lines with no shape on record (" << forms.size() << " forms):\n" << listing;
}

}  // namespace
