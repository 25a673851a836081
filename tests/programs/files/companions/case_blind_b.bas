' Started by case_blind as "CASE_BLIND_B.EXE".
OPEN "result.txt" FOR APPEND AS #1
PRINT #1, "RUN found case_blind_b"
CLOSE #1
