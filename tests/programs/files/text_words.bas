' Text processing: writes a 10 MB text of words (the same every run), counts its
' lines and words as it reads it back with LINE INPUT #, tallies the distinct
' words, sorts them and writes them with their counts. The phase times go to a
' file of their own, so that the screen and the result are the same every run.
DEFLNG A-Z
CONST VOCAB = 1500, SLOTS = 4096, TARGET = 10485760
DIM vocab$(1 TO VOCAB), key$(0 TO SLOTS - 1), tally(0 TO SLOTS - 1)
sy$ = "ba be bi bo bu da de di do du ka ke ki ko ku la le li lo lu ma me mi mo mu na ne ni no nu ra re ri ro ru sa se si so su ta te ti to tu za ze zi zo zu "
nsy = LEN(sy$) \ 3
FOR i = 1 TO VOCAB
  w$ = "": k = i
  DO
    w$ = w$ + MID$(sy$, (k MOD nsy) * 3 + 1, 2): k = k \ nsy
  LOOP WHILE k > 0
  vocab$(i) = w$
NEXT
t0# = TIMER
' The text: lines of 1 to 16 words, picked with a skew towards the first words.
seed&& = 20261226
OPEN "words.txt" FOR OUTPUT AS #1
size&& = 0
DO WHILE size&& < TARGET
  seed&& = (seed&& * 1103515245 + 12345) AND &H7FFFFFFF
  n = 1 + seed&& MOD 16
  l$ = ""
  FOR j = 1 TO n
    seed&& = (seed&& * 1103515245 + 12345) AND &H7FFFFFFF
    r# = seed&& / 2147483648#
    k = 1 + INT(r# * r# * VOCAB)
    IF j = 1 THEN l$ = vocab$(k) ELSE l$ = l$ + " " + vocab$(k)
  NEXT
  PRINT #1, l$
  size&& = size&& + LEN(l$) + 2
LOOP
CLOSE #1
t1# = TIMER
' Lines, words and the tally of each distinct word.
OPEN "words.txt" FOR INPUT AS #1
lines = 0: words&& = 0: distinct = 0
DO UNTIL EOF(1)
  LINE INPUT #1, l$
  lines = lines + 1
  s = 1
  DO
    p = INSTR(s, l$, " ")
    IF p = 0 THEN w$ = MID$(l$, s) ELSE w$ = MID$(l$, s, p - s)
    words&& = words&& + 1
    h = (LEN(w$) * 977 + ASC(w$) * 31 + ASC(w$, LEN(w$)) * 7 + ASC(w$, 2) * 131) MOD SLOTS
    DO
      IF tally(h) = 0 THEN key$(h) = w$: distinct = distinct + 1: EXIT DO
      IF key$(h) = w$ THEN EXIT DO
      h = (h + 1) MOD SLOTS
    LOOP
    tally(h) = tally(h) + 1
    s = p + 1
  LOOP WHILE p
LOOP
CLOSE #1
t2# = TIMER
' The distinct words in byte order (a Shell sort), then the result file.
DIM sorted$(1 TO distinct), counts(1 TO distinct)
k = 0
FOR h = 0 TO SLOTS - 1
  IF tally(h) THEN k = k + 1: sorted$(k) = key$(h): counts(k) = tally(h)
NEXT
gap = distinct \ 2
DO WHILE gap > 0
  FOR i = gap + 1 TO distinct
    w$ = sorted$(i): c = counts(i): j = i
    DO WHILE j > gap
      IF sorted$(j - gap) <= w$ THEN EXIT DO
      sorted$(j) = sorted$(j - gap): counts(j) = counts(j - gap): j = j - gap
    LOOP
    sorted$(j) = w$: counts(j) = c
  NEXT
  gap = gap \ 2
LOOP
OPEN "result.txt" FOR OUTPUT AS #2
PRINT #2, "lines"; lines
PRINT #2, "words"; words&&
PRINT #2, "distinct"; distinct
FOR i = 1 TO distinct: PRINT #2, sorted$(i); counts(i): NEXT
CLOSE #2
t3# = TIMER
OPEN "times.txt" FOR OUTPUT AS #3
PRINT #3, USING "write ##.## s, count ##.## s, sort and result ##.## s"; t1# - t0#; t2# - t1#; t3# - t2#
CLOSE #3
PRINT "lines"; lines; "words"; words&&; "distinct"; distinct
FOR i = 1 TO 5: PRINT sorted$(i); counts(i): NEXT
PRINT "..."
FOR i = distinct - 2 TO distinct: PRINT sorted$(i); counts(i): NEXT
