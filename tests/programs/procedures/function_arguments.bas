' FUNCTION arguments by reference (variables, an unsigned variable of the
' parameter's size, record elements, elements of a record array) and through a
' temporary (brackets, expressions, values of another type, rounded); built-in
' functions take each numeric type as it is (ABS, STR$, CHR$).
TYPE rec
  n AS LONG
  k AS INTEGER
END TYPE
DIM r AS rec, ua(3) AS rec
i% = 1: PRINT "integer"; incint%(i%); i%; incint%((i%)); i%
ui~% = 7: PRINT "unsigned"; incint%(ui~%); ui~%
s! = 3.5: PRINT "single"; inclong&(s!); s!; incint%(s!); s!
l& = 5: PRINT "expression"; inclong&(l& + 1); l&
r.n = 10: r.k = 20: PRINT "record"; inclong&(r.n); incint%(r.k); r.n; r.k
ua(1).k = 30: PRINT "record array"; incint%(ua(1).k); ua(1).k; ua(2).k
DIM bt AS _BIT * 5, o AS _OFFSET
u~% = 65535: bt = -16: q&& = 9007199254740993: f## = 1 / 4: o = 65
PRINT "built-in"; ABS(u~%); ABS(-2.5!); ABS(bt); STR$(q&&); STR$(f##); " "; CHR$(o)
SYSTEM

FUNCTION incint% (n AS INTEGER)
n = n + 1
incint% = n
END FUNCTION

FUNCTION inclong& (n AS LONG)
n = n + 1
inclong& = n
END FUNCTION
