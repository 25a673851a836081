' Names written for a case-blind system find the one entry that matches them;
' new files keep the name as written. The results go to result.txt.
'$INCLUDE: 'case_blind.bi'
OPEN "result.txt" FOR OUTPUT AS #2
PRINT #2, greeting$
OPEN "INPUT.TXT" FOR OUTPUT AS #1: PRINT #1, "read from INPUT.TXT": CLOSE #1
OPEN "input.txt" FOR INPUT AS #1: LINE INPUT #1, a$: CLOSE #1
PRINT #2, a$
DEF SEG = &HB800
POKE 0, ASC("Z")
BSAVE "SCREEN.BSV", 0, 2
POKE 0, ASC("-")
BLOAD "screen.bsv"
PRINT #2, "BLOAD: "; CHR$(PEEK(0))
DEF SEG
' Two entries that differ only in case: not found.
OPEN "Two.txt" FOR OUTPUT AS #1: CLOSE #1
OPEN "TWO.TXT" FOR OUTPUT AS #1: CLOSE #1
ON ERROR GOTO missing
OPEN "two.txt" FOR INPUT AS #1
PRINT #2, "two.txt opened"
afterwards:
' A new file keeps the name as written.
OPEN "Input.txt" FOR APPEND AS #1: PRINT #1, "new": CLOSE #1
OPEN "Input.txt" FOR INPUT AS #1: LINE INPUT #1, a$: CLOSE #1
PRINT #2, a$
' The statements that name an existing file or folder find it the same way.
ON ERROR GOTO 0
MKDIR "Saves"
CHDIR "SAVES"
OPEN "Game.sav" FOR OUTPUT AS #1: CLOSE #1
PRINT #2, "exists:"; _FILEEXISTS("GAME.SAV"); _DIREXISTS("../saves");
NAME "GAME.SAV" AS "Old.sav"
KILL "OLD.SAV"
CHDIR ".."
RMDIR "SAVES"
PRINT #2, _DIREXISTS("Saves")
CLOSE #2
RUN "CASE_BLIND_B.EXE"
missing:
PRINT #2, "two.txt: error"; ERR
RESUME afterwards
