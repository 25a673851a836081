' An unsigned loop variable takes its start as it holds it, in every width: a
' start of -1 is the top of the type, past a limit of 2, so no pass runs; counting
' down from -1 starts at the top. Each line prints the passes, the first value
' and the variable after the loop.
DEFLNG N
n = 0: f&& = -7
FOR b~%% = -1 TO 2
  n = n + 1: IF n = 1 THEN f&& = b~%%
NEXT
PRINT "byte up"; n; f&&; b~%%
n = 0: f&& = -7
FOR u~% = -1 TO 2
  n = n + 1: IF n = 1 THEN f&& = u~%
NEXT
PRINT "integer up"; n; f&&; u~%
n = 0: f&& = -7
FOR l~& = -1 TO 2
  n = n + 1: IF n = 1 THEN f&& = l~&
NEXT
PRINT "long up"; n; f&&; l~&
n = 0: f&& = -7
FOR q~&& = -1 TO 2
  n = n + 1: IF n = 1 THEN f&& = q~&&
NEXT
PRINT "integer64 up"; n; f&&; q~&&
n = 0: g&& = -7
FOR b~%% = -1 TO 250 STEP -2
  n = n + 1: IF n = 1 THEN g&& = b~%%
NEXT
PRINT "byte down"; n; g&&; b~%%
n = 0: g&& = -7
FOR u~% = -1 TO 65530 STEP -2
  n = n + 1: IF n = 1 THEN g&& = u~%
NEXT
PRINT "integer down"; n; g&&; u~%
n = 0: g&& = -7
FOR l~& = -1 TO 4294967290 STEP -2
  n = n + 1: IF n = 1 THEN g&& = l~&
NEXT
PRINT "long down"; n; g&&; l~&
n = 0: x~&& = 0
FOR q~&& = -1 TO 18446744073709551610 STEP -2
  n = n + 1: IF n = 1 THEN x~&& = q~&&
NEXT
PRINT "integer64 down"; n; x~&&; q~&&
' A start the variable holds as written runs as before.
n = 0
FOR u~% = 3 TO 5
  n = n + 1
NEXT
PRINT "plain"; n; u~%
SYSTEM
