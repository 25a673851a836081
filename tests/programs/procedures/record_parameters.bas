' Records, their elements and string elements as arguments; local arrays in recursion;
' an error trapped inside a FUNCTION; strings made and freed by calls in a long loop.
TYPE Pt
    x AS INTEGER
    y AS INTEGER
    nm AS STRING * 4
END TYPE
TYPE Rec
    nm AS STRING * 6
    n AS LONG
END TYPE
DIM p AS Pt
p.x = 3: p.y = 4: p.nm = "pq"
moveit p
PRINT p.x; p.y; p.nm
PRINT dist(p)
DIM ps(1 TO 3) AS Pt
ps(2).x = 6
moveit ps(2)
PRINT ps(2).x; ps(2).y; ps(2).nm
DIM w$(3), fw(2) AS STRING * 3, r AS Rec, rs(2) AS Rec
w$(2) = "ab": addx w$(2)
fw(1) = "p": addx fw(1)
r.nm = "rec": addx r.nm
rs(2).nm = "arr": addx rs(2).nm
PRINT w$(2); "|"; fw(1); "|"; r.nm; "|"; rs(2).nm; "|"
bumpl r.n
bumpl rs(1).n
PRINT r.n; rs(1).n
DIM u AS _UNSIGNED LONG
u = 5
bumpl u
PRINT u
FOR k = 1 TO 200000
    s$ = wrap$(wrap$("ab"))
NEXT
PRINT s$
levels 5
PRINT
e = tryit
PRINT "result"; e
SYSTEM
handler:
PRINT "handled"; ERR
RESUME NEXT

SUB moveit (q AS Pt)
    q.x = q.x + 10
    q.y = q.y * 2
    q.nm = "moved"
END SUB

FUNCTION dist (q AS Pt)
    dist = SQR(q.x * q.x + q.y * q.y)
END FUNCTION

SUB addx (s$)
    s$ = RTRIM$(s$) + "x"
END SUB

SUB bumpl (v AS LONG)
    v = v + 3
END SUB

FUNCTION wrap$ (t$)
    DIM lcl AS STRING
    lcl = "(" + t$ + ")"
    wrap$ = lcl
END FUNCTION

SUB levels (n)
    DIM here(1 TO 3) AS INTEGER
    here(1) = n
    IF n > 1 THEN levels n - 1
    PRINT here(1);
END SUB

FUNCTION tryit
    ON ERROR GOTO handler
    x = 1 \ 0
    tryit = 7
END FUNCTION
