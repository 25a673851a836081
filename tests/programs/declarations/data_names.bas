' Variables named by DATA with a string suffix or as a part of a dotted name,
' beside DATA statements in their usual forms: the assignments keep their
' values and READ takes only the DATA.
data$ = "xy"
my.data = 3: data.count = 9
PRINT LEN(data$); data$; my.data; data.count
DATA 1, "a,b"
DATA
data 4:DATA 5 : PRINT "after DATA"
READ a, b$, c$, d, e
PRINT a; b$; "["; c$; "]"; d; e
SYSTEM
