// Operator table: binding priorities and the C++ forms of BASIC's operators.
#include "compiler/expr/expr.h"
#include "compiler/expr/exprinternal.h"

const std::string negationtoken(1, char(241));

// Priorities from loosest (IMP) to tightest (^); 0 for anything that is no operator.
int32 operatorpriority(const std::string &token) {
    static const struct { const char *t; int32 p; } table[] = {
        {"IMP", 1}, {"EQV", 2}, {"XOR", 3}, {"OR", 4}, {"AND", 5}, {"NOT", 6},
        {"=", 7}, {">", 7}, {"<", 7}, {"<>", 7}, {"<=", 7}, {">=", 7},
        {"+", 8}, {"-", 8}, {"MOD", 9}, {"\\", 10}, {"*", 11}, {"/", 11},
        {"\xf1", 12}, {"^", 13}};
    if (token.empty() || token.size() > 3) return 0;
    std::string u = bas::ucase(token);
    for (const auto &e : table)
        if (u == e.t) return e.p;
    return 0;
}

// Form, operator text, operand masks (1 integer, 2 floating, 4 string) and result
// class (1 integer, 2 floating, 4 string, 8 truth value) for one operator whose
// left operand has type lefttype. The token must arrive in upper case.
int32 operatorcode(const std::string &token, int32 lefttype, std::string &optext,
                   int32 &leftmask, int32 &rightmask, int32 &resultclass) {
    leftmask = 7; rightmask = 7; resultclass = 0;
    const std::string &t = token;
    if (lefttype & ISSTRING) {
        leftmask = 4; rightmask = 4; resultclass = 4;
        if (t == "+") { optext = "vxs_add"; return 2; }
        resultclass = 8;
        static const char *rel[][2] = {{"=", "vxs_equal"}, {"<>", "vxs_notequal"},
            {">", "vxs_greaterthan"}, {"<", "vxs_lessthan"},
            {">=", "vxs_greaterorequal"}, {"<=", "vxs_lessorequal"}};
        for (auto &r : rel)
            if (t == r[0]) { optext = r[1]; return 2; }
        if (compiler.debugmode) debugtrace("INVALID STRING OPERATOR!");
    }
    leftmask = 3; rightmask = 3;
    if (t == "^") { resultclass = 2; optext = "pow2"; return 2; }
    if (t == negationtoken) { optext = "-"; return 5; }
    if (t == "/") {
        optext = "/ "; resultclass = 2;
        if (lefttype & ISFLOAT) { leftmask = 2; rightmask = 3; }
        else { leftmask = 3; rightmask = 2; }
        return 1;
    }
    if (t == "*" || t == "+" || t == "-") { optext = t; return 1; }
    resultclass = 8;
    static const char *cmp[][2] = {{"=", "=="}, {">", ">"}, {"<", "<"},
                                   {"<>", "!="}, {"<=", "<="}, {">=", ">="}};
    for (auto &c : cmp)
        if (t == c[0]) { optext = c[1]; return 3; }
    leftmask = 1; rightmask = 1; resultclass = 1;
    if (t == "MOD") { optext = "%"; return 1; }
    if (t == "\\") { optext = "/ "; return 1; }
    if (t == "IMP") { optext = "|"; return 4; }
    if (t == "EQV") { optext = "^"; return 4; }
    if (t == "XOR") { optext = "^"; return 1; }
    if (t == "OR") { optext = "|"; return 1; }
    if (t == "AND") { optext = "&"; return 1; }
    leftmask = 7;
    if (t == "NOT") { optext = "~"; return 5; }
    if (compiler.debugmode) debugtrace("INVALID NUMBERIC OPERATOR!");
    return 0;
}
