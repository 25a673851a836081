DEFINT I-K
DEFSTR S
DEFLNG L, M
i = 7.6
s = "text"
l = 70000
x = 2.5
PRINT i; s; l; x
j = 32767
PRINT j
k% = 5
PRINT k
