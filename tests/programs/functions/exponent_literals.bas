' Exponent numbers beyond SINGLE's range keep their value
x# = 1E+300
PRINT x#; 1.7E+308; 1E-50; 2.5E-40
PRINT 1E+10; 3E+38; 1.5E-10
y! = 1E+30: PRINT y! * 10
PRINT 1E+300 / 1E+299
