' _PRINTIMAGE without a printer: each page is the next free pageNNNN.bmp of the
' spool folder, the screen page or image stretched to the page size; a freed
' handle and a text page print nothing.
ON ERROR GOTO failed
ENVIRON "ZELV_PRINT_SPOOL=spool"
ENVIRON "ZELV_PRINT_PAGE=200x100"
MKDIR "spool"
OPEN "spool/page0002.bmp" FOR OUTPUT AS #1: PRINT #1, "taken": CLOSE #1
SCREEN 13
LINE (0, 0)-(159, 199), 4, BF
_PRINTIMAGE 0
SCREEN 0: WIDTH 80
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
FOR n = 1 TO 5
  f$ = "spool/page000" + LTRIM$(STR$(n)) + ".bmp"
  PRINT f$; " "; _FILEEXISTS(f$)
NEXT
p& = _LOADIMAGE("spool/page0001.bmp", 32)
_SOURCE p&
PRINT "page 0:"; _WIDTH(p&); _HEIGHT(p&); " "; HEX$(POINT(99, 50)); " "; HEX$(POINT(100, 50))
_SOURCE 0
_FREEIMAGE p&
FOR n = 3 TO 4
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
