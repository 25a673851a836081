DECLARE SUB hello ()
DECLARE SUB twice ()
PRINT "start"
hello
CALL hello
CALL twice
PRINT "done"
SYSTEM

SUB hello
    PRINT "hello"
END SUB

SUB twice
    hello
    hello
    EXIT SUB
    PRINT "skipped"
END SUB
