' Numbers typed with a leading point, after an optional sign
INPUT a, b
INPUT c#, d!
PRINT a; b; c#; d!
INPUT e
PRINT e
