' RUN "file" starts another program with its arguments and ends this one.
OPEN "trail.txt" FOR OUTPUT AS #1
PRINT #1, "first"
CLOSE #1
RUN "run_file_b.exe two words"
PRINT "RUN returned"
