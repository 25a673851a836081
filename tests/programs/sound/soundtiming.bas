' SOUND and PLAY in the foreground wait for their sound; in the background PLAY
' returns at once and PLAY(0) counts the notes still to come.
x = _SNDRAWLEN ' starts the audio device and its lead-in silence
_DELAY .6
t# = TIMER
SOUND 440, 9.1
first# = TIMER - t#
SOUND 440, 9.1
second# = TIMER - t#
PRINT "first SOUND returns at once"; first# < .25
PRINT "second SOUND after about 0.5 s"; ABS(second# - .5) < .25
_DELAY .7
t# = TIMER
PLAY "T120 L4 CDEF"
PRINT "PLAY returns after about 2 s"; ABS(TIMER - t# - 2) < .4
t# = TIMER
PLAY "MB T120 L4 CDEFG"
PRINT "background PLAY returns at once"; TIMER - t# < .2
PRINT "four or five notes left"; PLAY(0) >= 4
DO WHILE PLAY(0) > 2 AND TIMER - t# < 5: _DELAY .01: LOOP
PRINT "two left after about 1 s"; ABS(TIMER - t# - 1) < .4
DO WHILE PLAY(0) > 0 AND TIMER - t# < 5: _DELAY .01: LOOP
PRINT "none left"; PLAY(0)
ON ERROR GOTO failed
SOUND 36, 1
PRINT "SOUND 36: error"; e
e = 0: PLAY "C D X"
PRINT "PLAY X: error"; e
END

failed:
e = ERR
RESUME NEXT
