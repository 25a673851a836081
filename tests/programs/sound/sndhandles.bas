' Writes a half-second WAV file, plays it and a raw tone, and prints what the
' sound functions report.
ON ERROR GOTO failed
f$ = "tone.wav"
up$ = "": down$ = ""
FOR i = 1 TO 25: up$ = up$ + MKI$(6000) + MKI$(6000): down$ = down$ + MKI$(-6000) + MKI$(-6000): NEXT
period$ = up$ + down$
bytes& = 11025 * 4
OPEN f$ FOR OUTPUT AS #1: CLOSE #1
OPEN f$ FOR BINARY AS #1
h$ = "RIFF" + MKL$(36 + bytes&) + "WAVEfmt " + MKL$(16) + MKI$(1) + MKI$(2)
h$ = h$ + MKL$(22050) + MKL$(88200) + MKI$(4) + MKI$(16) + "data" + MKL$(bytes&)
PUT #1, , h$
FOR i = 1 TO 220: PUT #1, , period$: NEXT
half$ = LEFT$(period$, 100)
PUT #1, , half$
CLOSE #1

h& = _SNDOPEN(f$, "sync, len, vol, pause")
PRINT "handle"; h& > 1
PRINT "length"; _SNDLEN(h&)
_SNDVOL h&, .5
_SNDPLAY h&
PRINT "playing"; _SNDPLAYING(h&)
_SNDPAUSE h&
PRINT "paused"; _SNDPAUSED(h&); _SNDPLAYING(h&)
_SNDPLAY h&
t# = TIMER
DO WHILE _SNDPLAYING(h&) AND TIMER - t# < 5: _DELAY .01: LOOP
PRINT "ended"; _SNDPLAYING(h&); "after about half a second"; ABS(TIMER - t# - .5) < .3
c& = _SNDCOPY(h&)
PRINT "copy"; c& > h&; _SNDLEN(c&)
_SNDCLOSE h&
_SNDCLOSE c&
e = 0: _SNDPLAY h&
PRINT "closed handle: error"; e
e = 0: x = _SNDLEN(9999)
PRINT "never opened: error"; e
PRINT "missing file"; _SNDOPEN("missing.wav", "SYNC")

PRINT "rate"; _SNDRATE
FOR i = 1 TO 4000: _SNDRAW SIN(i * .1254) * .4: NEXT
PRINT "raw before 4096 frames"; _SNDRAWLEN
FOR i = 1 TO 7000: _SNDRAW SIN(i * .1254) * .4, 0: NEXT
PRINT "raw waiting"; _SNDRAWLEN > 0
t# = TIMER
DO WHILE _SNDRAWLEN > 0 AND TIMER - t# < 5: _DELAY .01: LOOP
PRINT "raw played"; _SNDRAWLEN; TIMER - t# < 2
KILL f$
END

failed:
e = ERR
RESUME NEXT
