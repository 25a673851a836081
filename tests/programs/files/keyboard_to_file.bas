' Keyboard INPUT fed by the run's input script, kept in a file with WRITE # and
' read back with INPUT #: strings with commas and quotes, numbers of several types.
OPEN "answers.txt" FOR OUTPUT AS #1
DO
  INPUT "Name, age"; nm$, age%
  IF nm$ = "" THEN EXIT DO
  LINE INPUT "Note: "; note$
  WRITE #1, nm$, age%, note$
LOOP
INPUT ; "Total"; total#
PRINT " ="; total#
PRINT #1, total#
CLOSE #1
OPEN "answers.txt" FOR INPUT AS #1
DO UNTIL EOF(1)
  INPUT #1, a$
  IF EOF(1) THEN PRINT "total"; VAL(a$): EXIT DO
  INPUT #1, b%, c$
  PRINT "["; a$; "]"; b%; "["; c$; "]"
LOOP
CLOSE
