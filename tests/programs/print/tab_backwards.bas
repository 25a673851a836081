' A price list whose columns go back with TAB: an item that ends past the next
' column starts one new line, not two. SPC that crosses the line end likewise, and
' TAB or SPC after a line filled to its last column counts from the new line.
WIDTH 40
FOR i = 1 TO 3
  READ item$, price
  PRINT TAB(2); item$; TAB(31); USING "$$###.##"; price;
  PRINT TAB(4); "code"; i
NEXT
PRINT STRING$(36, "-"); SPC(10); "next"
PRINT STRING$(40, "="); TAB(5); "tab"
PRINT STRING$(40, "="); SPC(3); "spc"
PRINT "row"; CSRLIN
DATA "Apples", 1.25, "Bread", 2.5, "Cheese", 10
