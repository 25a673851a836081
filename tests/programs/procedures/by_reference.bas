' Arguments by reference and by value: variables, elements, brackets, strings; an
' unsigned variable of the parameter's size goes by reference, a SINGLE by value.
DECLARE SUB bump (n AS INTEGER)
DECLARE SUB setboth (a AS LONG, b AS LONG)
DECLARE SUB addword (s AS STRING, w AS STRING)
DECLARE SUB halve (x AS SINGLE)
TYPE Pair
    lo AS INTEGER
    hi AS INTEGER
END TYPE
n% = 1
bump n%
PRINT "by reference:"; n%
bump (n%)
PRINT "bracketed:"; n%
CALL bump(n%)
PRINT "CALL:"; n%
CALL bump((n%))
PRINT "CALL bracketed:"; n%
bump n% + 0
PRINT "expression:"; n%
DIM arr(3) AS INTEGER
arr(2) = 10
bump arr(2)
PRINT "element:"; arr(2)
DIM p AS Pair
p.hi = 40
bump p.hi
PRINT "record element:"; p.hi
s! = 2.5
bump s!
PRINT "other type:"; s!
x& = 0: y& = 0
setboth x&, y&
PRINT "two:"; x&; y&
setboth x&, x&
PRINT "same twice:"; x&
u~& = 5: s! = 2.5
setboth u~&, s!
PRINT "unsigned and single:"; u~&; s!
t$ = "one"
addword t$, "two"
PRINT "string: "; t$
addword (t$), "three"
PRINT "bracketed string: "; t$
DIM f AS STRING * 8
f = "abc"
addword f, "d"
PRINT "fixed: ["; f; "]"
h! = 9
halve h!
halve h!
PRINT "single:"; h!
PRINT "function:"; inc%(n%); n%; inc%((n%)); n%
PRINT "string function: "; shout$(t$); " "; shout$((t$)); " "; t$
f = "xy"
PRINT "bracketed fixed: "; shout$((f)); " ["; f; "]"
' A string expression whose value is the variable's own text (nothing added, a
' LEFT$ longer than the text) or a fixed-length view of it goes by value too.
t$ = "one"
addword t$ + "", "e"
addword LEFT$(t$, 99), "l"
addword f + "", "x"
PRINT "string expressions: "; t$; " ["; f; "] "; shout$(t$ + ""); " "; shout$(LEFT$(f, 8)); " "; t$; " ["; f; "]"
SYSTEM

SUB bump (n AS INTEGER)
    n = n + 1
END SUB

SUB setboth (a AS LONG, b AS LONG)
    a = a + 7
    b = b + 100
END SUB

SUB addword (s AS STRING, w AS STRING)
    s = RTRIM$(s) + "+" + w
END SUB

SUB halve (x AS SINGLE)
    x = x / 2
END SUB

FUNCTION inc% (v AS INTEGER)
    v = v + 1
    inc% = v * 10
END FUNCTION

FUNCTION shout$ (s AS STRING)
    s = UCASE$(RTRIM$(s)) + "!"
    shout$ = s
END FUNCTION
