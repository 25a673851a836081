OPTION BASE 1
DIM fixed(3) AS INTEGER
PRINT LBOUND(fixed); UBOUND(fixed)
fixed(1) = 4: fixed(3) = 9
ERASE fixed
PRINT fixed(1); fixed(3)
REDIM dyn(2) AS LONG
dyn(1) = 11: dyn(2) = 22
REDIM _PRESERVE dyn(4) AS LONG
dyn(4) = 44
PRINT dyn(1); dyn(2); dyn(4); UBOUND(dyn)
ERASE dyn
REDIM dyn(2) AS LONG
PRINT dyn(1); UBOUND(dyn)
DIM names$(2)
names$(1) = "a": names$(2) = "b"
ERASE names$
PRINT LEN(names$(1)); LEN(names$(2))
