' The mouse driver through CALL INTERRUPT &H33 after a scripted move.
TYPE RegType
  ax AS INTEGER
  bx AS INTEGER
  cx AS INTEGER
  dx AS INTEGER
  bp AS INTEGER
  si AS INTEGER
  di AS INTEGER
  flags AS INTEGER
END TYPE
DIM r AS RegType, o AS RegType
r.ax = 0
CALL INTERRUPT(&H33, r, r)
PRINT "driver"; r.ax; r.bx
t! = TIMER
DO
  r.ax = 3: o.flags = 77
  INTERRUPT &H33, r, o
LOOP UNTIL o.cx <> 0 OR TIMER - t! > 5
PRINT "position"; o.cx; o.dx; "buttons"; o.bx; "flags"; o.flags
