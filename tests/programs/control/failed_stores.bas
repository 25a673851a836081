' A statement whose value or index raised an error leaves its target as it was:
' every target holds 7 before its statement, and the handler resumes after it
TYPE tt
  n AS LONG
  d AS DOUBLE
END TYPE
DIM at(3) AS tt, u AS tt, a&(3), s!(2)
DIM b AS _BIT * 3, k%(2)
ON ERROR GOTO trap
z& = 0
PRINT "values:";
x& = 7: x& = 1 \ z&: PRINT x&;
x& = 7: LET x& = 1 \ z&: PRINT x&;
x& = 7: x& = 1 \ z& + 100: PRINT x&;
x& = 7: x& = 5 MOD z&: PRINT x&;
x% = 7: x% = 1 \ z&: PRINT x%;
x&& = 7: x&& = 1 \ z&: PRINT x&&;
y! = 7: y! = SQR(-1): PRINT y!;
y# = 7: y# = LOG(0): PRINT y#;
y# = 7: y# = (-8) ^ .5: PRINT y#;
x& = 7: x& = ASC(""): PRINT x&;
x& = 7: x& = CVL("ab"): PRINT x&;
x% = 7: x% = CINT(1E+10): PRINT x%;
x& = 7: x& = CLNG(1E+20): PRINT x&;
x& = 7: x& = PEEK(2 ^ 31): PRINT x&;
x& = 7: x& = LBOUND(a&, 3): PRINT x&;
x& = 7: x& = EOF(77): PRINT x&;
x& = 7: x& = LEN(SPACE$(-1)): PRINT x&;
b = 3: b = 1 \ z&: PRINT b
PRINT "elements:";
a&(1) = 7: a&(1) = 1 \ z&: PRINT a&(1);
s!(1) = 7: s!(1) = SQR(-1): PRINT s!(1);
at(1).n = 7: at(1).n = 1 \ z&: PRINT at(1).n;
at(1).d = 7: at(1).d = LOG(0): PRINT at(1).d;
u.n = 7: u.n = 1 \ z&: PRINT u.n
PRINT "indexes:";
i = 9
at(0).n = 33: a&(0) = 44
at(i).n = 4: PRINT at(0).n;
u.n = 5: at(9) = u: PRINT at(0).n;
at(9).n = at(9).n + 1: PRINT at(0).n;
x& = 7: SWAP x&, a&(9): PRINT x&; a&(0);
a&(0) = 44: x& = 7: SWAP a&(9), x&: PRINT x&; a&(0);
at(0).n = 33: u.n = 7: u = at(9): PRINT u.n;
at(0).n = 33: u.n = 7: SWAP u, at(9): PRINT u.n; at(0).n;
a&(0) = 44: x& = 7: x& = a&(9): PRINT x&;
a&(1) = 7: a&(1) = a&(i): PRINT a&(1); a&(0)
PRINT "files:";
OPEN "failed_stores.txt" FOR OUTPUT AS #1
PRINT #1, "99999, 1E999, 5"
CLOSE #1
OPEN "failed_stores.txt" FOR INPUT AS #1
n% = 7: INPUT #1, n%: PRINT n%;
s! = 7: INPUT #1, s!: PRINT s!;
n% = 7: INPUT #1, n%: PRINT n%;
n% = 7: INPUT #1, n%: PRINT n%
CLOSE #1
PRINT "data:";
RESTORE big: n% = 7: READ n%: PRINT n%;
RESTORE huge: s! = 7: READ s!: PRINT s!;
RESTORE big: k%(1) = 7: READ k%(1): PRINT k%(1);
RESTORE last: n% = 7: READ x&, n%: PRINT n%
PRINT "errors:"; errors$
END
big: DATA 99999
huge: DATA 1E999
last: DATA 5
trap:
errors$ = errors$ + STR$(ERR)
RESUME NEXT
