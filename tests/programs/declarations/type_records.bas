TYPE Point
    x AS INTEGER
    y AS INTEGER
END TYPE
TYPE Item
    label AS STRING * 6
    qty AS LONG
    at AS Point
END TYPE
DIM one AS Item
one.label = "bolt"
one.qty = 12
one.at.x = 3
one.at.y = -4
PRINT one.label; one.qty; one.at.x; one.at.y
DIM stock(1 TO 3) AS Item
FOR i = 1 TO 3
    stock(i).label = "n" + LTRIM$(STR$(i))
    stock(i).qty = i * 10
    stock(i).at.x = i
NEXT
total& = 0
FOR i = 1 TO 3
    total& = total& + stock(i).qty + stock(i).at.x
NEXT
PRINT stock(2).label; total&
PRINT LEN(one)
