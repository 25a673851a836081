' FUNCTIONs with string results and string parameters.
DECLARE FUNCTION pad$ (s AS STRING, n AS INTEGER)
a$ = "abc"
PRINT "["; pad$(a$, 6); "]"
PRINT "["; pad$("x", 3) + pad$("yz", 3); "]"
PRINT LEN(pad$(a$, 10))
PRINT upper$("mixed Case")
PRINT twice$(twice$("ab"))
PRINT nothing$; "|"
b$ = twice$(a$)
PRINT b$, a$
PRINT words$(3)
PRINT initials$("ada", "lovelace")
DIM fs AS STRING * 5
fs = "hello"
PRINT twice$(fs)
PRINT my.fn$("dot")
SYSTEM

FUNCTION pad$ (s AS STRING, n AS INTEGER)
    pad$ = s + SPACE$(n - LEN(s))
END FUNCTION

FUNCTION upper$ (s$)
    upper$ = UCASE$(s$)
END FUNCTION

FUNCTION twice$ (s$)
    twice$ = s$ + s$
END FUNCTION

FUNCTION nothing$
END FUNCTION

FUNCTION words$ (n)
    DIM w AS STRING
    FOR i = 1 TO n
        w = w + "w" + LTRIM$(STR$(i))
    NEXT
    words$ = w
END FUNCTION

FUNCTION initials$ (first$, last$)
    initials$ = UCASE$(LEFT$(first$, 1)) + "." + UCASE$(LEFT$(last$, 1)) + "."
END FUNCTION

FUNCTION my.fn$ (s$)
    my.fn$ = "<" + s$ + ">"
END FUNCTION
