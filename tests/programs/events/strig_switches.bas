' ON STRIG and the STRIG switches build and run without a controller
ON STRIG(0) GOSUB b
ON STRIG(4, 1) GOSUB b
STRIG(0) ON
STRIG ON
STRIG(4, 1) STOP
STRIG OFF
PRINT "no controller"; n
END
b:
n = n + 1
RETURN
