' Inside a SUB, a line that is only the SUB's own name and a colon is a label, where
' a call would recurse without end; elsewhere such a line still calls the SUB.
password:
Other
Check
Retry
END
SUB password
PRINT "password"
password:
PRINT "after the label"
END SUB
SUB Other
password:
END SUB
SUB Check
PRINT "check"
Check: ' a comment after it
END SUB
SUB Retry
tries = 0
Retry:
tries = tries + 1
IF tries < 3 THEN GOTO Retry
PRINT "tries"; tries
END SUB
