' Conversions by the type of their argument: CLNG, CINT, CSNG and CDBL round, keep
' or refuse (overflow) the value; HEX$ and OCT$ write a negative value with the
' digits of its type; EXP, INT, FIX and _ROUND of each type; LEN of variables,
' records and expressions; UBOUND and LBOUND of each dimension; STRING$, ENVIRON$,
' and the MK$ and CV families (their bytes and their round trips).
DIM i AS INTEGER, ui AS _UNSIGNED INTEGER, l AS LONG, ul AS _UNSIGNED LONG
DIM q AS _INTEGER64, uq AS _UNSIGNED _INTEGER64, s AS SINGLE, d AS DOUBLE, f AS _FLOAT
DIM by AS _BYTE, bt AS _BIT * 5, o AS _OFFSET, t AS STRING, fs AS STRING * 10
TYPE rec22
  a AS LONG
  b AS STRING * 10
  c AS DOUBLE
END TYPE
DIM r AS rec22
ON ERROR GOTO handler
s = 2.5: d = 3.5: f = -2.5: uq = 3000000000: q = -7: i = -1
PRINT "clng"; CLNG(s); CLNG(d); CLNG(f); CLNG(q); CLNG(i)
ul = 4000000000: PRINT "clng ulong";: x = CLNG(ul)
PRINT "clng unsigned integer64";: x = CLNG(uq)
q = 5000000000: PRINT "clng integer64";: x = CLNG(q)
ui = 300: l = -40000: q = 12345: d = 3.5: f = -2.5
PRINT "cint"; CINT(ui); CINT(i); CINT(q); CINT(d); CINT(f)
ui = 40000: PRINT "cint uinteger";: x = CINT(ui)
PRINT "cint long";: x = CINT(l)
q = 40000: PRINT "cint integer64";: x = CINT(q)
l = 16777217: d = 1 / 3: f = 1 / 3
PRINT "csng"; CSNG(l) - 16777216; CSNG(16777217) - 16777216; CSNG(d); CSNG(f)
s = .1
PRINT "cdbl"; CDBL(i); CDBL(s); CDBL(f)
i = -1: by = -1: l = -1: q = -1: bt = -1: d = 255.6: s = 8.4
PRINT HEX$(i); " "; HEX$(by); " "; HEX$(l); " "; HEX$(q); " "; HEX$(i - 1); " "; HEX$(bt); " "; HEX$(d)
PRINT OCT$(q); " "; OCT$(i); " "; OCT$(i - 1); " "; OCT$(bt); " "; OCT$(s)
i = 1: l = 1: s = 1: d = 1: bt = 1
PRINT "exp"; EXP(i); EXP(l); EXP(s); EXP(d); EXP(bt)
l = 7: d = -2.5: s = -2.5: f = 2.75: ui = 65535
PRINT "int fix"; INT(l); INT(d); FIX(s); FIX(f); FIX(ui)
d = 2.5: f = 3.5: o = 9
PRINT "round"; _ROUND(d); _ROUND(f); _ROUND(o)
t = "abc"
PRINT "len"; LEN(t); LEN(l); LEN(r); LEN(t + t); LEN(fs); LEN(q); LEN(by)
DIM a(5 TO 9) AS LONG, m(3, -2 TO 4) AS INTEGER, c3(1 TO 2, 3, 4) AS DOUBLE
REDIM od(2 TO 5, 7 TO 8) AS INTEGER
l = 2
PRINT "bounds"; LBOUND(a); UBOUND(a); UBOUND(m, 2); LBOUND(m, 2); LBOUND(c3); UBOUND(c3, 3); LBOUND(od, l); UBOUND(od)
t = "xyz"
PRINT STRING$(3, t); STRING$(3, 65); " "; ENVIRON$("SDL_VIDEODRIVER")
i = -2: s = 2.5: l = 100000: d = -1.25
PRINT "mk"; CVI(MKI$(i)); CVI(MKI$(s)); CVL(MKL$(3.7)); CVS(MKS$(l)); CVD(MKD$(d))
t = MKL$(-2): fs = MKL$(66000)
PRINT "cv"; CVI(t); CVL(fs); _CV(_INTEGER64, t + MKL$(-1)); _CV(_UNSIGNED LONG, t); CVS(MKS$(1.5)); CVD(MKD$(-3.25))
PRINT "_mk"; LEN(_MK$(_BIT * 12, l)); ASC(_MK$(_UNSIGNED _BYTE, 200)); _CV(_FLOAT, _MK$(_FLOAT, s)); _CV(_INTEGER64, _MK$(_INTEGER64, 3.5))
PRINT "bits"; _CV(_UNSIGNED _BIT * 3, _MK$(_UNSIGNED _BIT * 3, 13)); _CV(_BIT * 12, _MK$(_BIT * 12, -5)); _CV(_BIT * 7, CHR$(127)); _CV(_UNSIGNED _BIT * 7, CHR$(255))
t = MKSMBF$(1.5)
PRINT "mbf"; ASC(t, 1); ASC(t, 2); ASC(t, 3); ASC(t, 4); CVSMBF(t); CVDMBF(MKDMBF$(-0.75))
SYSTEM
handler:
PRINT " error"; ERR
RESUME NEXT
