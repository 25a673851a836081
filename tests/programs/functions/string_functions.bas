PRINT LEFT$("abcdef", 3); "|"; RIGHT$("abcdef", 2); "|"; MID$("abcdef", 2, 3)
PRINT LEN("hello"); INSTR("hello", "l"); ASC("A")
PRINT UCASE$("MiXeD"); " "; LCASE$("MiXeD")
PRINT "["; LTRIM$("   x"); "]["; RTRIM$("y   "); "]"
PRINT STRING$(5, "*"); SPACE$(2); CHR$(66)
PRINT STR$(42); VAL("3.25") * 2
PRINT HEX$(255); " "; OCT$(8)
