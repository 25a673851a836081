' _PRINTIMAGE without a printer: each page is the next free pageNNNN.bmp of the
' spool folder, the image stretched to the page size; a freed handle and a text
' page print nothing.
ON ERROR GOTO failed
ENVIRON "ZELV_PRINT_SPOOL=spool"
ENVIRON "ZELV_PRINT_PAGE=200x100"
MKDIR "spool"
OPEN "spool/page0002.bmp" FOR OUTPUT AS #1: PRINT #1, "taken": CLOSE #1
img& = _NEWIMAGE(100, 50, 32)
_DEST img&
LINE (0, 0)-(49, 49), _RGB32(255, 0, 0), BF
LINE (50, 0)-(99, 49), _RGB32(0, 0, 255), BF
PSET (0, 0), _RGB32(0, 255, 0)
PSET (99, 49), _RGB32(255, 255, 0)
_DEST 0
_PRINTIMAGE img&
_PRINTIMAGE img&
_FREEIMAGE img&
PRINT "freed:";
_PRINTIMAGE img&
PRINT "text page:";
_PRINTIMAGE 0
PRINT
FOR n = 1 TO 4
  f$ = "spool/page000" + LTRIM$(STR$(n)) + ".bmp"
  PRINT f$; " "; _FILEEXISTS(f$)
NEXT
FOR n = 1 TO 3 STEP 2
  p& = _LOADIMAGE("spool/page000" + LTRIM$(STR$(n)) + ".bmp", 32)
  _SOURCE p&
  PRINT _WIDTH(p&); _HEIGHT(p&);
  PRINT HEX$(POINT(0, 0)); " "; HEX$(POINT(1, 1)); " "; HEX$(POINT(2, 0)); " "; HEX$(POINT(99, 99));
  PRINT " "; HEX$(POINT(100, 0)); " "; HEX$(POINT(197, 97)); " "; HEX$(POINT(199, 99))
  _SOURCE 0
  _FREEIMAGE p&
NEXT
SYSTEM
failed:
PRINT " error"; ERR;
RESUME NEXT
