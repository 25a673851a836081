' MOD of INTEGER, LONG and narrower values, at the ends of their ranges, beside
' wider ones.
a& = -2147483648: b& = -1
PRINT "min mod -1"; a& MOD b&; a& MOD 2147483647; a& MOD 10
PRINT "signs"; -7& MOD 3&; 7& MOD -3&; -7% MOD -3%
c% = -32768: PRINT "integer"; c% MOD 7; c% MOD -1; c% MOD c%
u& = 2147483647: PRINT "long top"; u& MOD 10; u& MOD u&; u& MOD -2147483648
v~& = 4000000000: PRINT "unsigned long"; v~& MOD 7; v~& MOD 3&
q&& = 9000000000: PRINT "integer64"; q&& MOD 7; q&& MOD 7&
d%% = -128: PRINT "byte"; d%% MOD 3; d%% MOD -1
PRINT "mixed"; 12345& MOD 100%; 7.9 MOD 3&
SYSTEM
