' Positions past 2^31 in a BINARY file: LOF, LOC and SEEK give the full values
OPEN "big.bin" FOR BINARY AS #1
x% = 7
PUT #1, 3000000001, x%
PRINT LOF(1); LOC(1); SEEK(1)
SEEK #1, 2500000000
PRINT SEEK(1)
GET #1, 3000000001, y%
PRINT y%
CLOSE #1
KILL "big.bin"
