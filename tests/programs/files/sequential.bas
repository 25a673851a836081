' Sequential files: PRINT # and WRITE # write, APPEND adds, INPUT #, LINE INPUT #
' and EOF read back, numbers of every type among the items.
OPEN "seq.txt" FOR OUTPUT AS #1
PRINT #1, "alpha"; 12; -3.5
PRINT #1, "zone", "next"
WRITE #1, "beta, with comma", 3.5, -7, 1E+20
PRINT #1, "  padded  "; ","; 65000
CLOSE #1
OPEN "seq.txt" FOR APPEND AS #1
WRITE #1, "added", 99&
PRINT #1, 1; 2; 3
CLOSE #1
OPEN "seq.txt" FOR INPUT AS #1
LINE INPUT #1, l$: PRINT "["; l$; "]"
LINE INPUT #1, l$: PRINT "["; l$; "]"
INPUT #1, a$, x!, n%, big#
PRINT a$; x!; n%; big#
INPUT #1, p$, w~%
PRINT "["; p$; "]"; w~%
INPUT #1, b$, m&
PRINT b$; m&
n = 0: s&& = 0
DO WHILE NOT EOF(1)
  INPUT #1, v&&: s&& = s&& + v&&: n = n + 1
LOOP
PRINT n; s&&; EOF(1)
CLOSE 1
' A line-by-line copy with LINE INPUT #, counting lines.
OPEN "seq.txt" FOR INPUT AS #1
OPEN "copy.txt" FOR OUTPUT AS #2
lines = 0
WHILE NOT EOF(1)
  LINE INPUT #1, l$
  PRINT #2, LTRIM$(STR$(lines)); ":"; l$
  lines = lines + 1
WEND
CLOSE
PRINT lines; "lines copied"
' Reading past the end raises error 62.
ON ERROR GOTO past
OPEN "copy.txt" FOR INPUT AS #3
FOR i = 1 TO lines + 1: LINE INPUT #3, l$: NEXT
' A failing item ends the statement: b keeps its value.
b = 7: INPUT #3, z$, b: PRINT "b"; b
' SEEK back to the start reads the file again: EOF answers for the new position,
' where a Ctrl-Z is the end.
SEEK #3, 1: PRINT EOF(3);
n = 0
DO UNTIL EOF(3): LINE INPUT #3, l$: n = n + 1: LOOP
PRINT n; "lines after SEEK"
CLOSE 3
OPEN "z.txt" FOR OUTPUT AS #4: PRINT #4, "ab"; CHR$(26); "cd": CLOSE #4
OPEN "z.txt" FOR INPUT AS #4
SEEK #4, 3: PRINT EOF(4);
SEEK #4, 4: PRINT EOF(4);: LINE INPUT #4, l$: PRINT l$
CLOSE 4
PRINT "done"
END
past:
PRINT "error"; ERR; "at line"; i
RESUME NEXT
