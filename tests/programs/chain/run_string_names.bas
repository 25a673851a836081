' RUN of a string variable, a string CONST and a string variable of a SUB start the
' program that they name (this one again, one stage further); RUN of a label jumps.
CONST Again = "run_string_names 3"
DIM p AS STRING
OPEN "trail.txt" FOR APPEND AS #1
PRINT #1, "stage ["; COMMAND$; "]"
CLOSE #1
stage$ = COMMAND$
a$ = "run_string_names 2"
IF stage$ = "" THEN RUN a$
IF stage$ = "2" THEN RUN Again
p = "run_string_names 4"
IF stage$ = "3" THEN RUN p
IF stage$ = "4" THEN Restart
IF stage$ = "5" THEN RUN Finish
PRINT "not reached"
END
Finish:
OPEN "trail.txt" FOR APPEND AS #1
PRINT #1, "label"
CLOSE #1
SUB Restart
DIM target AS STRING
target = "run_string_names 5"
RUN target
END SUB
