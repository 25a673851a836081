' A game's tunes: a fanfare in the background while the program goes on, an
' effect in the foreground, and a closing phrase with rests and note numbers.
PLAY "MB T160 O1 L8 CDEDCDL4ECC"
PRINT "fanfare queued, notes left"; PLAY(0) >= 8
t# = TIMER
DO WHILE PLAY(0) > 0 AND TIMER - t# < 10: _DELAY .02: LOOP
PRINT "fanfare played"; PLAY(0)
PLAY "MF T255 O2 L64 >C<C>C<C"
PRINT "effect heard"
PLAY "MB T120 O3 L16 GFEDC P8 N40 N38 L8 N36 P16 O4 C."
PRINT "closing phrase, notes left"; PLAY(0) >= 8
DO WHILE PLAY(0) > 0 AND TIMER - t# < 20: _DELAY .02: LOOP
PLAY "MF MS L32 O5 CEG>C MN"
PRINT "done"; PLAY(0)
