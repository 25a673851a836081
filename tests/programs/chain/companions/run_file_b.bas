' Started by run_file: adds its COMMAND$ to the trail.
OPEN "trail.txt" FOR APPEND AS #1
PRINT #1, "second ["; COMMAND$; "]"
CLOSE #1
