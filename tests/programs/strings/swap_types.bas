' SWAP of every type: integers of each size and sign, floats, strings of both
' kinds, array elements, whole user-type values (of 8 bytes and of other sizes),
' their elements and nested values.
DIM b1 AS _BYTE, b2 AS _UNSIGNED _BYTE: b1 = -2: b2 = 200: SWAP b1, b2: PRINT b1; b2
x% = 1: y% = 2: SWAP x%, y%: u~% = 5: SWAP x%, u~%: PRINT x%; y%; u~%
l& = 7: m& = -8: SWAP l&, m&: q&& = 9: r~&& = 10: SWAP q&&, r~&&: PRINT l&; m&; q&&; r~&&
f! = 1.5: g! = 2.5: SWAP f!, g!: d# = 1.25: e# = -2.25: SWAP d#, e#: PRINT f!; g!; d#; e#
h## = 3.5: k## = 4.5: SWAP h##, k##: PRINT h##; k##
DIM o1 AS _OFFSET, o2 AS _OFFSET: o1 = 3: o2 = 4: SWAP o1, o2: PRINT o1; o2
c$ = "one": z$ = "two": SWAP c$, z$: PRINT c$; " "; z$
DIM fs AS STRING * 4: fs = "abcd": SWAP fs, c$: PRINT fs; "|"; c$
DIM arr(5) AS INTEGER, sa(2) AS STRING: arr(1) = 11: arr(2) = 22: SWAP arr(1), arr(2)
sa(1) = "first": SWAP sa(1), sa(2): PRINT arr(1); arr(2); "["; sa(1); "]["; sa(2); "]"
TYPE pt
  x AS INTEGER
  y AS INTEGER
  n AS STRING * 3
END TYPE
TYPE box
  a AS pt
  b AS pt
  w AS LONG
END TYPE
TYPE pair
  a AS LONG
  b AS LONG
END TYPE
TYPE pairs
  p AS pair
  q AS pair
  w AS INTEGER
END TYPE
DIM p1 AS pt, p2 AS pt
p1.x = 1: p1.y = 2: p1.n = "p1": p2.x = 3: p2.y = 4: p2.n = "p2"
SWAP p1, p2: PRINT p1.x; p1.y; p1.n; p2.x; p2.y; p2.n
SWAP p1.x, p2.y: SWAP p1.n, p2.n: PRINT p1.x; p2.y; p1.n; p2.n
DIM bx AS box
bx.a.x = 5: bx.b.x = 6: bx.b.n = "bn"
SWAP bx.a, bx.b: PRINT bx.a.x; bx.b.x; bx.a.n
SWAP bx.a, p1: PRINT bx.a.x; p1.x; p1.n
DIM pa(3) AS pt
pa(1).x = 100: pa(2).x = 200: pa(2).n = "two"
SWAP pa(1), pa(2): PRINT pa(1).x; pa(2).x; pa(1).n
SWAP pa(1).x, x%: PRINT pa(1).x; x%
SWAP arr(1), y%: PRINT arr(1); y%
DIM e1 AS pair, e2 AS pair, ps AS pairs
e1.a = 1: e1.b = 2: e2.a = 3: e2.b = 4: SWAP e1, e2: PRINT e1.a; e1.b; e2.a; e2.b
ps.p.a = 5: ps.p.b = 6: ps.q.a = 7: ps.q.b = 8: ps.w = 9
SWAP ps.p, ps.q: PRINT ps.p.a; ps.p.b; ps.q.a; ps.q.b; ps.w
SWAP ps.q, e1: SWAP ps.w, y%: PRINT ps.q.a; ps.q.b; e1.a; e1.b; ps.w; y%
DIM pp(2) AS pair: pp(1).a = 10: pp(2).b = 20: SWAP pp(1), pp(2): PRINT pp(1).a; pp(1).b; pp(2).a; pp(2).b
