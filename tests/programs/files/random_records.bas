' RANDOM files: records through FIELD with LSET, RSET, GET and PUT, and records
' of a TYPE written and read whole.
OPEN "fields.dat" FOR RANDOM AS #1 LEN = 16
FIELD #1, 8 AS nm$, 4 AS qty$, 4 AS price$
FOR i = 1 TO 3
  READ n$, q%, p!
  LSET nm$ = n$: RSET qty$ = LTRIM$(STR$(q%)): LSET price$ = MKS$(p!)
  PUT #1, i
NEXT
DATA apples, 12, 1.25, pears, 7, 2.5, a-very-long-name, 1234, 0.5
PRINT LOF(1); LOC(1)
LSET nm$ = "changed": PUT #1
FOR i = 4 TO 1 STEP -1
  GET #1, i
  PRINT i; "["; nm$; "]["; qty$; "]"; CVS(price$); LOC(1)
NEXT
CLOSE #1
TYPE item
  nm AS STRING * 6
  qty AS INTEGER
  price AS DOUBLE
END TYPE
DIM it AS item, back AS item
OPEN "items.dat" FOR RANDOM AS #2 LEN = LEN(it)
FOR i = 1 TO 4
  it.nm = "item" + LTRIM$(STR$(i)): it.qty = i * i: it.price = i / 4
  PUT #2, , it
NEXT
PRINT LOF(2); LEN(it); SEEK(2)
GET #2, 2, back: PRINT back.nm; back.qty; back.price
GET #2, , back: PRINT back.nm; back.qty; back.price
it.qty = -1: PUT #2, 1, it
GET #2, 1, back: PRINT back.nm; back.qty; back.price
' A record past the end reads as zeros.
GET #2, 9, back: PRINT "["; back.nm; "]"; back.qty; back.price; EOF(2)
CLOSE #2
