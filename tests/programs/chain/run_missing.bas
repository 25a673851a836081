' RUN and CHAIN of a program that does not exist, and CHAIN of an empty name,
' raise error 53 and the program goes on.
ON ERROR GOTO failed
RUN "no_such_program"
CHAIN "no_such_program arg"
CHAIN ""
PRINT "end"
END
failed:
PRINT "error"; ERR
RESUME NEXT
