// A large main module cut into functions: what the frame and the segments hold,
// and the text that leaves the main module whole.
#include <algorithm>
#include "block_shapes_scan.h"
#include "main_test.h"

namespace {

// The records the emitters keep of the jumps and labels of the lines below, made
// as they make them: the targets of a line's jumps ("" for return NULL), its label.
JumpRecords records;
std::string jumps(Fragment f, const std::string &line, const std::vector<std::string> &targets) {
  recordjumps(records, f, line, targets);
  return line;
}
std::string jumps(const std::string &line, const std::vector<std::string> &targets) {
  return jumps(Fragment::Main, line, targets);
}
std::string label(Fragment f, const std::string &name, const char *after = ":;") {
  recordjumps(records, f, name + after, {}, name);
  return name + after;
}
std::string label(const std::string &name) { return label(Fragment::Main, name); }
// The declarations and includes of the lines below, recorded as their emitters
// record them.
DeclarationRecords declared;
std::string declaration(Fragment f, const std::string &line, DeclarationKind kind = DeclarationKind::Variable) {
  recorddeclaration(declared, f, line, kind);
  return line;
}
// A variable's declaration in the data, recorded with the parts its emitter gives.
std::string variable(bool isstatic, const std::string &type, const std::string &name,
                     const std::string &initialiser = "", bool constant = true) {
  return recorddeclaration(declared, Fragment::Data, isstatic, type, name, initialiser, constant);
}
// The event check that closes the frame of the statement of line n, as the main
// pass records it (its break leaves the frame).
CheckRecords checks;
std::string frameend(const std::string &n) {
  std::string line = "if(!vxevent)break;evnt(" + n + ");}while(r);";
  CheckRecord &r = checks[line];
  r.kind = CheckKind::Statement, r.line = std::stoi(n), r.statement = 0;
  return line;
}

// A main module of statements of n bytes each at its outer level: a GOSUB in the
// first, its subroutine in the last, an ON ERROR handler between, a FOR block.
MainModuleText sample() {
  MainModuleText t;
  t.jumps = &records, t.declarations = &declared, t.checks = &checks;
  t.main = {jumps("if (__builtin_expect(return_dispatch_entry,0)) goto RETURN_DISPATCH;", {"RETURN_DISPATCH"}),
            label("S_0"),
            "do{",
            "return_point_push(1);",
            jumps("goto LABEL_SUB;", {"LABEL_SUB"}),
            label("RETURN_1"),
            frameend("1"),
            "do{",
            "vxs_print_item(vxs_new_txt_len(\"goto LABEL_SUB; return 1;\",25));",
            frameend("2"),
            label("S_3"),
            "while(1){",
            jumps("if(vxevent){evnt(3);if(r)goto S_3;}", {"S_3"}),
            jumps("if (x) goto loop_exit;", {"loop_exit"}),
            "}",
            label("loop_exit"),
            "do{",
            "sub_end();",
            frameend("4"),
            label("LABEL_HANDLER"),
            "do{",
            jumps("if (!error_handling){goto LABEL_SUB;}else{error_handling=0; return NULL;}", {"LABEL_SUB", ""}),
            frameend("5"),
            label("LABEL_SUB"),
            "do{",
            jumps("return_site=1;goto RETURN_DISPATCH;", {"RETURN_DISPATCH"}),
            label("RETURN_SITE_1"),
            frameend("6"),
            "sub_end();",
            jumps("return NULL;", {""}),
            declaration(Fragment::Main, "#include \"ret0.txt\"", DeclarationKind::ReturnSwitch),
            "}",
            "void SUB_X(){",
            "ZELV_STATEMENT_LOCALS;",
            "}"};
  t.data = {variable(false, "int32 ", "return_site"),
            variable(true, "int32 ", "ongo_1", "0"),
            variable(true, "vxs *", "sc_2", "vxs_new(0,0)", false),
            "if(x==NULL){",
            variable(false, "int32 ", "inner"),
            "}"};
  const Fragment R = Fragment::Return;
  t.ret = {label(R, "RETURN_DISPATCH"),
           "if (next_return_point){",
           "next_return_point--;",
           "switch(return_point[next_return_point]){",
           "case 0:",
           jumps(R, "return NULL;", {""}),
           "case 1:",
           jumps(R, "goto RETURN_1;", {"RETURN_1"}),
           "}",
           "}",
           "error(3);",
           "switch(return_site){",
           jumps(R, "case 1:goto RETURN_SITE_1;", {"RETURN_SITE_1"}),
           "}",
           "return NULL;"};
  t.framejumps = {
      {Fragment::Errors,
       {"if (error_occurred){",
        jumps(Fragment::Errors, "if (error_goto_line==1){error_handling=1; goto LABEL_HANDLER;}", {"LABEL_HANDLER"}),
        "}"},
       {}}};
  t.globals = {"float *__SINGLE_X=NULL;"};
  t.prototypes = {"void SUB_X();"};
  return t;
}

// The shapes of its lines, as their emitters give them.
void shape(MainModuleText &t) {
  t.mainshapes = scannedrecords(t.main), t.datashapes = scannedrecords(t.data), t.retshapes = scannedrecords(t.ret);
  for (FrameJumps &f : t.framejumps) f.shapes = scannedrecords(f.lines);
}
bool cut(MainModuleText &t, size_t segmentbytes) {
  shape(t);
  return mainsegments(t, segmentbytes);
}

size_t find(const std::vector<std::string> &lines, const std::string &line) {
  return std::find(lines.begin(), lines.end(), line) - lines.begin();
}

bool has(const std::vector<std::string> &lines, const std::string &line) { return find(lines, line) < lines.size(); }

TEST(MainSegments, TheFrameReachesEveryLabelThroughItsSegment) {
  MainModuleText t = sample();
  ASSERT_TRUE(cut(t, 100));
  const std::vector<std::string> &m = t.main;
  // Four segments, each passed the frame's own local by reference.
  std::vector<std::string> p = {"void SUB_X();"};
  for (int s = 1; s <= 4; s++)
    p.push_back("int32 vxmain_seg" + std::to_string(s) + "(int32 vxseg_entry,uint32 vxs_tmp_base,int32 &return_site);");
  EXPECT_EQ(t.prototypes, p);
  EXPECT_EQ(m[0], sample().main[0]);
  EXPECT_TRUE(has(m, "vxseg_target=1048576;"));  // segment 1 from its start
  EXPECT_TRUE(has(m, "case 4:vxseg_target=vxmain_seg4(vxseg_target,vxs_tmp_base,return_site);break;"));
  // ON ERROR's jump lands on a stub for the handler, entry 1 of segment 3; the
  // RETURN switch reaches the GOSUB's return place and the RETURN's own place.
  EXPECT_TRUE(has(m, "LABEL_HANDLER:;{vxseg_target=3145729;goto VXSEG_RUN;}"));
  EXPECT_TRUE(has(m, "{vxseg_target=1048577;goto VXSEG_RUN;}"));
  EXPECT_TRUE(has(m, "case 1:{vxseg_target=4194306;goto VXSEG_RUN;}"));
  EXPECT_LT(find(m, "RETURN_DISPATCH:;"),
            find(m, "int32 vxmain_seg1(int32 vxseg_entry,uint32 vxs_tmp_base,int32 &return_site){"));
  // In the segments: the GOSUB's jump to segment 4 and the entries reached from
  // outside; RETURN goes to the frame's switch and RESUME NEXT ends the frame.
  EXPECT_TRUE(has(m, "return 4194305;"));
  EXPECT_TRUE(has(m, "case 1048577:goto RETURN_1;"));
  EXPECT_TRUE(has(m, "case 4194306:goto RETURN_SITE_1;"));
  EXPECT_TRUE(has(m, "return_site=1;return -2;"));
  EXPECT_TRUE(has(m, "if (!error_handling){return 4194305;}else{error_handling=0; return -1;}"));
  EXPECT_TRUE(has(m, "return 2097152;"));  // the first segment goes on with the second
  // A literal and the jumps within a segment are left as they are.
  EXPECT_TRUE(has(m, "vxs_print_item(vxs_new_txt_len(\"goto LABEL_SUB; return 1;\",25));"));
  EXPECT_TRUE(has(m, "if(vxevent){evnt(3);if(r)goto S_3;}"));
  EXPECT_TRUE(has(m, "if (x) goto loop_exit;"));
  EXPECT_EQ(std::vector<std::string>(m.end() - 3, m.end()),
            (std::vector<std::string>{"void SUB_X(){", "ZELV_STATEMENT_LOCALS;", "}"}));
  // Statics move out (one made by a call is made where it stood); the frame's
  // own locals stay.
  EXPECT_EQ(t.globals, (std::vector<std::string>{"float *__SINGLE_X=NULL;", "int32 ongo_1=0;", "vxs *sc_2;"}));
  EXPECT_EQ(t.data, (std::vector<std::string>{"int32 return_site;", "if(!sc_2)sc_2=vxs_new(0,0);", "if(x==NULL){",
                                              "int32 inner;", "}"}));
}

TEST(MainSegments, TextOfAnUnknownFormLeavesTheMainModuleWhole) {
  enum File { Main, Data, Ret, Errors };
  struct {
    const char *why;
    File file;
    size_t line;  // where it goes into the sample's main.txt (else added to the file)
    const char *text;
    std::vector<std::string> targets;  // the jumps its emitter recorded
    int declares;                      // what its emitter recorded it as: 1 a declaration, 2 an include
    bool shaped;                       // its emitter gave its shape (else a plain emit wrote it)
  } cases[] = {
      {"a jump to a label it does not know", Main, 17, "goto NOWHERE;", {"NOWHERE"}, 0, true},
      {"a jump its emitter did not write", Main, 17, "x=1;", {"LABEL_SUB"}, 0, true},
      {"a declaration at the outer level", Main, 16, "int32 x=1;", {}, 1, true},
      {"a declaration of a template", Main, 16, "std::vector<int> v;", {}, 1, true},
      {"an include", Main, 16, "#include \"other.txt\"", {}, 2, true},
      {"a comment that goes on", Main, 17, "x=1; /* more", {}, 0, true},
      {"a literal that goes on", Main, 17, "x=\"more", {}, 0, true},
      {"a static array", Data, 0, "static int32 a[4];", {}, 1, true},
      {"a set-up call for a number", Data, 0, "static int32 n=f();", {}, 1, true},
      {"a jump in the declarations", Data, 0, "goto LABEL_SUB;", {"LABEL_SUB"}, 0, true},
      {"an include in the declarations", Data, 0, "#include \"other.txt\"", {}, 2, true},
      // Braces no emitter recorded, each pair closed on its line: the text would
      // allow the cut, its shape not known does not.
      {"a block with no shape", Main, 17, "if(x){y=1;}", {}, 0, false},
      {"a line of no brace with no shape", Main, 17, "y=1;", {}, 0, false},
      {"a block with no shape in the declarations", Data, 0, "if(!p){p=q();}", {}, 0, false},
      {"a block with no shape in the RETURN switch", Ret, 0, "if(x){y=1;}", {}, 0, false},
      {"a block with no shape in the error jumps", Errors, 0, "if(x){y=1;}", {}, 0, false},
  };
  MainModuleText whole = sample();
  ASSERT_TRUE(cut(whole, 100));
  for (const auto &c : cases) {
    MainModuleText t = sample();
    shape(t);
    Fragment f = c.file == Data ? Fragment::Data : Fragment::Main;
    if (!c.targets.empty()) recordjumps(records, f, c.text, c.targets);
    if (c.declares)
      recorddeclaration(declared, f, c.text, c.declares == 1 ? DeclarationKind::Variable : DeclarationKind::Include);
    BlockShape shape = c.shaped ? scannedrecord(c.text) : BlockShape();
    if (c.file == Main) {
      t.main.insert(t.main.begin() + c.line, c.text);
      t.mainshapes.insert(t.mainshapes.begin() + c.line, shape);
    } else {
      std::vector<std::string> &lines = c.file == Data ? t.data : c.file == Ret ? t.ret : t.framejumps[0].lines;
      BlockShapes &shapes = c.file == Data ? t.datashapes : c.file == Ret ? t.retshapes : t.framejumps[0].shapes;
      lines.push_back(c.text);
      shapes.push_back(shape);
    }
    std::vector<std::string> before = t.main;
    EXPECT_FALSE(mainsegments(t, 100)) << c.why;
    EXPECT_EQ(t.main, before) << c.why;
  }
  // A lambda's body that goes on past its line (its return is the lambda's,
  // not the function's).
  MainModuleText t = sample();
  shape(t);
  t.main.insert(t.main.begin() + 17, {"x=[](int v){", "return v;}(1);"});
  t.mainshapes.insert(t.mainshapes.begin() + 17,
                      {BlockShape::none().open(BlockKind::Lambda).ending('{'), BlockShape::none().close()});
  std::vector<std::string> lambda = t.main;
  EXPECT_FALSE(mainsegments(t, 100));
  EXPECT_EQ(t.main, lambda);
  // Too small for two segments.
  t = sample();
  EXPECT_FALSE(cut(t, 100000));
  // The end of the main module is the line its emitter recorded as the RETURN
  // switch's include: the same text recorded as a plain include is no end.
  DeclarationRecords plain = declared;
  recorddeclaration(plain, Fragment::Main, "#include \"ret0.txt\"", DeclarationKind::Include);
  t = sample();
  t.declarations = &plain;
  std::vector<std::string> before = t.main;
  EXPECT_FALSE(cut(t, 100));
  EXPECT_EQ(t.main, before);
}

// A declaration is taken by what its record says, whatever its text looks like.
TEST(MainSegments, ADeclarationIsTakenByItsRecord) {
  DeclarationLine local, setup, parts;
  local.parts = true, local.declarator = "int32 n", local.type = "int32", local.name = "n";
  local.initialiser = "0", local.constant = true;
  setup = local, setup.isstatic = true, setup.initialiser = "f()", setup.constant = false;
  struct {
    const char *why;
    const char *text;
    const DeclarationLine &record;
    bool cut;
  } cases[] = {
      {"a local that reads as a static", "static int32 n=0;", local, true},
      {"a set-up call that reads as a constant", "static int32 n=0;", setup, false},
      {"a set-up call for a number", "static int32 n=f();", setup, false},
      {"a declaration whose parts are not on record", "static int32 n=0;", parts, false},
  };
  for (const auto &c : cases) {
    MainModuleText t = sample();
    DeclarationRecords own = declared;
    own.lines[{Fragment::Data, c.text}] = c.record;
    t.declarations = &own;
    t.data.push_back(c.text);
    std::vector<std::string> before = t.main;
    EXPECT_EQ(cut(t, 100), c.cut) << c.why;
    if (!c.cut) {
      EXPECT_EQ(t.main, before) << c.why;
      continue;
    }
    // The local stays in the frame, passed to each segment; nothing moves out for it.
    EXPECT_TRUE(has(t.data, c.text)) << c.why;
    EXPECT_FALSE(has(t.globals, "int32 n=0;")) << c.why;
    EXPECT_TRUE(
        has(t.prototypes, "int32 vxmain_seg1(int32 vxseg_entry,uint32 vxs_tmp_base,int32 &return_site,int32 &n);"))
        << c.why;
  }
}

// A main module of the given outer-level lines.
MainModuleText mainof(const std::vector<std::string> &body) {
  MainModuleText t;
  t.jumps = &records, t.declarations = &declared, t.checks = &checks;
  t.main = {jumps("if (__builtin_expect(return_dispatch_entry,0)) goto RETURN_DISPATCH;", {"RETURN_DISPATCH"})};
  t.main.insert(t.main.end(), body.begin(), body.end());
  for (const std::string &l :
       {std::string("sub_end();"), jumps("return NULL;", {""}),
        declaration(Fragment::Main, "#include \"ret0.txt\"", DeclarationKind::ReturnSwitch), std::string("}")})
    t.main.push_back(l);
  t.ret = {label(Fragment::Return, "RETURN_DISPATCH"), jumps(Fragment::Return, "return NULL;", {""})};
  return t;
}

// The source positions of the lines the cut writes stay on record, so that a part
// can hold its numbers relative to its first ones: the entry of a segment at a
// statement label, and a jump to it that leaves its segment.
TEST(MainSegments, TheLinesItWritesKeepTheirPositions) {
  PositionRecords positions;
  std::vector<std::string> body;
  for (int k = 1; k <= 40; k++) {
    std::string label = "S_" + std::to_string(k);
    body.push_back(jumps(positions.recordlabel(k), {}));
    recordjumps(records, Fragment::Main, body.back(), {}, label);
    body.push_back("if ((*__SINGLE_X==" + std::to_string(k) + ")){");
    PositionedLine condition;
    condition.add("if(vxevent){").check(100 + k).add(";if(r)goto ").label(k).add(";}");
    body.push_back(jumps(positions.record(condition), {label}));
    body.push_back("do{");
    body.push_back("*__SINGLE_Y=*__SINGLE_Y+ " + std::to_string(k) + " ;");
    body.push_back(positions.record(PositionedLine().add("if(!vxevent)break;").check(100 + k).add(";}while(r);")));
    checks[body.back()].kind = CheckKind::Statement;
    body.push_back("}");
  }
  body.push_back(jumps(positions.record(PositionedLine().add("goto ").label(1).add(";")), {"S_1"}));
  MainModuleText t = mainof(body);
  t.positions = &positions;
  ASSERT_TRUE(cut(t, 400));
  EXPECT_TRUE(has(t.main, "case 1048577:goto S_1;"));
  EXPECT_TRUE(has(t.main, "return 1048577;"));
  std::vector<std::string> lines = t.main;
  int64 base = -1;
  ASSERT_TRUE(relativepositions(lines, t.mainshapes, positions, base));
  EXPECT_EQ(base, 101);
  EXPECT_TRUE(has(lines, "case 1048577:goto S_0;"));
  EXPECT_TRUE(has(lines, "if(vxevent){evnt(39);if(r)goto S_39;}"));
}

// An IF's branch, a CASE or an ELSEIF's if ends a statement as a statement's
// frame does: runs of them are cut between their blocks, never before an else.
TEST(MainSegments, RunsOfBlocksAreCutBetweenTheirBlocks) {
  auto branch = [](int k, const std::string &test, const std::string &last) {
    std::string n = std::to_string(k);
    return std::vector<std::string>{label("S_" + n),
                                    "if (" + test + "){",
                                    jumps("if(vxevent){evnt(" + n + ");if(r)goto S_" + n + ";}", {"S_" + n}),
                                    "do{",
                                    "*__SINGLE_Y=*__SINGLE_Y+ " + n + " ;",
                                    frameend(n),
                                    last};
  };
  struct {
    const char *what;
    std::string test, last, end;
    bool cut;
  } cases[] = {
      {"single-line IFs", "(-(*__SINGLE_X== 1 ))", "}", "", true},
      {"CASEs", "((*__SINGLE_X==((float)( 1 ))))", jumps("goto sc_1_end;}", {"sc_1_end"}), label("sc_1_end"), true},
      {"ELSEIFs", "-(*__SINGLE_X== 2 )", jumps("goto ei_1_end;}", {"ei_1_end"}), label("ei_1_end"), true},
      {"branches each continued by an else", "(-(*__SINGLE_X== 1 ))", "}", "", false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> body;
    for (int k = 1; k <= 40; k++) {
      std::vector<std::string> b = branch(k, c.test, c.last);
      if (!c.cut) b.back() = k == 1 ? "}" : "}}";
      if (!c.cut && k < 40) b.push_back("else{");
      body.insert(body.end(), b.begin(), b.end());
    }
    if (!c.end.empty()) body.push_back(c.end);
    MainModuleText t = mainof(body);
    ASSERT_EQ(cut(t, 400), c.cut);
    if (!c.cut) continue;
    size_t segments = std::count_if(t.prototypes.begin(), t.prototypes.end(),
                                    [](const std::string &p) { return p.compare(0, 16, "int32 vxmain_seg") == 0; });
    EXPECT_GE(segments, 4u);
    // Each segment opens with a statement's label, never inside a block.
    for (size_t i = 0; i + 2 < t.main.size(); i++)
      if (t.main[i].compare(0, 16, "int32 vxmain_seg") == 0 && t.main[i + 2].compare(0, 6, "switch") != 0) {
        EXPECT_EQ(t.main[i + 2].compare(0, 2, "S_"), 0) << t.main[i + 2];
      }
  }
}

}  // namespace

namespace {

// n statements of a block's body, each in its frame.
std::vector<std::string> statements(int n) {
  std::vector<std::string> b;
  for (int k = 1; k <= n; k++) {
    std::string s = std::to_string(k);
    b.insert(b.end(), {label("S_" + s), "do{", "*__SINGLE_Y=*__SINGLE_Y+ " + s + " ;", frameend(s)});
  }
  return b;
}

// A block that spans the main module is cut inside where its statements can
// stand alone: not inside a statement's frame, nor a block that declares, and a
// break of the loop around them stays with the loop.
TEST(MainSegments, ALongBlockIsCutInsideWhereItsStatementsStandAlone) {
  struct {
    const char *what;
    std::vector<std::string> open, before, close;
    bool inside;
  } cases[] = {
      {"a DO loop", {label("S_0"), "do{"}, {}, {"}while(1);", label("dl_exit_1")}, true},
      {"an IF block", {"if (-(*__SINGLE_X== 1 )){"}, {}, {"}"}, true},
      {"a FOR loop's body after its exit test",
       {"while(1){"},
       {"if (fornext_value2>fornext_finalvalue2) break;", label("fornext_error2")},
       {"}", label("fornext_exit_1")},
       true},
      {"a statement's frame", {"do{"}, {}, {frameend("999")}, false},
      {"an IF block whose statements end in a break of the loop around it",
       {"while(1){", "if (-(*__SINGLE_X== 1 )){"},
       {},
       {"if (*__SINGLE_Z) break;", "}", "}"},
       true},
      {"a block that declares", {"{int32 vr_x=*__LONG_X;"}, {}, {"}"}, false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> body = c.open, inner = statements(40);
    body.insert(body.end(), c.before.begin(), c.before.end());
    body.insert(body.end(), inner.begin(), inner.end());
    body.insert(body.end(), c.close.begin(), c.close.end());
    MainModuleText t = mainof(body);
    bool done = cut(t, 400);
    if (!c.inside) {
      EXPECT_TRUE(!done || !has(t.main, "VXSEG_G1:;"));
      continue;
    }
    ASSERT_TRUE(done);
    size_t dispatch = find(t.main, "VXSEG_G1:;");
    ASSERT_LT(dispatch, t.main.size());
    // The block's own lines stay around the dispatch, in the segment that holds it.
    for (const std::string &l : c.open) EXPECT_LT(find(t.main, l), dispatch) << l;
    for (const std::string &l : c.before) EXPECT_LT(find(t.main, l), dispatch) << l;
    EXPECT_NE(std::find(t.main.begin() + dispatch, t.main.end(), c.close[0]), t.main.end());
    // A break stays in the function of its loop.
    auto function = [&](size_t at) {
      while (at > 0 && t.main[at].compare(0, 16, "int32 vxmain_seg") != 0) at--;
      return at;
    };
    for (const std::string &l : c.close)
      if (l.find("break;") != std::string::npos) {
        EXPECT_EQ(function(find(t.main, l)), function(find(t.main, c.open[0]))) << l;
      }
    // Each statement whole in one segment.
    for (int k = 1; k <= 40; k++) {
      size_t at = find(t.main, "*__SINGLE_Y=*__SINGLE_Y+ " + std::to_string(k) + " ;");
      ASSERT_LT(at + 1, t.main.size());
      EXPECT_EQ(t.main[at - 1], "do{");
      EXPECT_EQ(t.main[at + 1], frameend(std::to_string(k)));
    }
  }
}

// Whose break a break is comes from the kind of block its line's shape records,
// not from the text: inside a loop's block it is the block's own, and the
// statements stand alone; inside a block of another kind it leaves the loop
// around them, and the loop's body stays whole. Here each statement of a DO
// loop's body opens a block written "do{" and ends with a break of it.
TEST(MainSegments, TheKindOnRecordDecidesWhoseBreakItIs) {
  struct {
    const char *what;
    BlockKind kind;  // the kind each statement's "do{" is recorded as
    bool inside;     // the DO loop's body is cut
  } cases[] = {{"recorded as a loop's block", BlockKind::Loop, true},
               {"recorded as a block of another kind", BlockKind::Other, false}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> body = {label("S_0"), "do{"}, inner = statements(40);
    body.insert(body.end(), inner.begin(), inner.end());
    body.insert(body.end(), {"}while(1);", label("dl_exit_1")});
    MainModuleText t = mainof(body);
    shape(t);
    for (size_t i = 3; i < t.main.size(); i++)
      if (t.main[i] == "do{") t.mainshapes[i] = BlockShape::opens(c.kind).framing();
    bool done = mainsegments(t, 400);
    EXPECT_EQ(done && has(t.main, "VXSEG_G1:;"), c.inside);
  }
}

}  // namespace

namespace {

// A long routine is cut as its record gives its frame: the parameters and the
// frame's own locals the segments take come from the record, and the head ends
// where the record says (with or without the pool's marks and the entry test
// that the frame pass may drop).
TEST(RoutineSegments, TheFrameIsTheOneItsRecordGives) {
  struct {
    const char *what;
    bool pool, entry;
  } cases[] = {{"a frame that saves the pool", true, true}, {"a frame the frame pass trimmed", false, false}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    RoutineRecord r;
    r.name = "SUB_W", r.number = 1, r.head = "void SUB_W(float*_SUB_W_SINGLE_X){";
    r.parameters = {{"float", "_SUB_W_SINGLE_X", true}};
    if (c.pool) r.framelocals = {{"uint8 *", "tmp_mem_static_pointer", false}, {"uint32", "tmp_cmem_sp", false}};
    r.dispatchentry = c.entry;
    std::vector<std::string> head = {r.head, "ZELV_STATEMENT_LOCALS;"};
    if (c.pool)
      head.insert(head.end(), {"uint8 *tmp_mem_static_pointer=mem_static_pointer;", "uint32 tmp_cmem_sp=cmem_sp;"});
    head.push_back("#include \"data1.txt\"");
    head.push_back(jumps("if (new_error) goto exit_subfunc;", {"exit_subfunc"}));
    if (c.entry)
      head.push_back(
          jumps("if (__builtin_expect(return_dispatch_entry,0)) goto RETURN_DISPATCH;", {"RETURN_DISPATCH"}));
    std::vector<std::string> routine = head, body = statements(40);
    routine.insert(routine.end(), body.begin(), body.end());
    for (const std::string &l : {jumps("goto exit_subfunc;", {"exit_subfunc"}), std::string("#include \"ret1.txt\""),
                                 label("exit_subfunc"), std::string("#include \"free1.txt\""), std::string("}")})
      routine.push_back(l);
    std::map<std::string, std::vector<std::string>> included = {
        {"data1.txt",
         {variable(false, "int32 ", "return_site"), variable(false, "vxs*", "oldstr2", "NULL"),
          "if(_SUB_W_STRING_S->tmp){", "oldstr2=_SUB_W_STRING_S;", "}"}},
        {"ret1.txt", {label(Fragment::Return, "RETURN_DISPATCH"), "error(3);"}},
        {"free1.txt", {}}};
    std::map<std::string, BlockShapes> shapes;
    for (const auto &i : included) shapes[i.first] = scannedrecords(i.second);
    BlockShapes routineshapes = scannedrecords(routine);
    std::vector<std::string> globals, prototypes;
    std::vector<RoutineRecord> made;
    ASSERT_TRUE(routinesegments(routine, routineshapes, r, records, declared, checks, included, shapes, globals,
                                prototypes, made, 400));
    ASSERT_GE(prototypes.size(), 2u);
    EXPECT_EQ(prototypes[0],
              std::string("int32 vxseg1_SUB_W(int32 vxseg_entry,uint32 vxs_tmp_base,float* &_SUB_W_SINGLE_X") +
                  (c.pool ? ",uint8 * &tmp_mem_static_pointer,uint32 &tmp_cmem_sp" : "") +
                  ",int32 &return_site,vxs* &oldstr2);");
    EXPECT_EQ(std::vector<std::string>(routine.begin(), routine.begin() + head.size()), head);
    // The first segment starts with the body's first statement.
    size_t first = find(routine, prototypes[0].substr(0, prototypes[0].size() - 1) + "{");
    ASSERT_LT(first + 2, routine.size());
    EXPECT_EQ(routine[first + 2], "S_1:;");
    EXPECT_EQ(made.size(), prototypes.size());
    EXPECT_EQ(made[0].of, "SUB_W");
  }
}

}  // namespace

namespace {

// A program of the era's shape as the build's passes leave it: one DO loop around
// the whole program, a short FOR loop with an EXIT FOR at its top. The loop pass
// keeps that loop's variables in registers and closes their block on the line of
// its exit label, which keeps its record: the cut still knows where EXIT FOR goes
// and cuts the DO loop's body.
TEST_F(MainPassTest, ALoopThePassRewroteKeepsItsExitForTheCut) {
  std::string program = "DIM a(100) AS LONG\nDO\nFOR j& = 1 TO 10: IF j& = q& THEN EXIT FOR\nNEXT j&\n";
  for (int k = 0; k < 1000; k++)
    program +=
        "a(" + std::to_string(k % 100) + ") = a(" + std::to_string((k + 1) % 100) + ") + " + std::to_string(k) + "\n";
  program += "LOOP UNTIL j& > 0\nPRINT j&\n";
  keepfilesinmemory(compiler.mainmodule.tempfolder);
  ASSERT_EQ(compile(program), "");
  endofcompile();
  generatedpasses();
  GeneratedFiles files = generatedfiles();
  std::string main = files.text("main.txt");
  size_t exit = main.find("fornext_exit_");
  ASSERT_NE(exit, std::string::npos);
  ASSERT_NE(main.find("VR_SPILL", exit), std::string::npos) << "the loop is not kept in registers";
  EXPECT_GT(splitmainmodule(files, compiler.routines, compiler.jumps, compiler.declarationlines, compiler.checks,
                            compiler.globals, compiler.positions),
            0);
  main = files.text("main.txt");
  EXPECT_NE(main.find("VXSEG_G1:;"), std::string::npos);  // inside the DO loop
  EXPECT_NE(main.find("goto fornext_exit_"), std::string::npos);
}

// The files a routine's lines include are those their include records name: a
// line that reads as an include but has no record includes nothing.
TEST_F(MainPassTest, TheFilesIncludedAreThoseOnRecord) {
  keepfilesinmemory(compiler.mainmodule.tempfolder);
  GeneratedFiles files = generatedfiles();
  files.setlines("data1.txt", {"int32 a;"});
  files.setlines("data2.txt", {"int32 b;"});
  std::vector<std::string> main = {"#include \"data1.txt\"", "#include \"data2.txt\"", "#include \"data3.txt\"",
                                   "x=1;"};
  DeclarationRecords records;
  for (const char *name : {"data1.txt", "data3.txt"}) {
    DeclarationLine &d = records.lines[{Fragment::Main, "#include \"" + std::string(name) + "\""}];
    d.kind = DeclarationKind::Include, d.name = name;
  }
  std::map<std::string, std::vector<std::string>> included = includedfiles(files, main, records);
  // (data2.txt is not on record, data3.txt is not there)
  ASSERT_EQ(included.size(), 1u);
  EXPECT_EQ(included["data1.txt"], std::vector<std::string>{"int32 a;"});
  keepfilesinmemory("");
}

}  // namespace
