CONST count = 3, twice = count * 2
CONST ratio! = 1.5, precise# = 1 / 3
CONST small% = 2.7, big& = 100000, huge&& = 2 ^ 40
CONST title$ = "totals"
CONST mask~%% = 255
PRINT title$; count; twice
PRINT ratio!; small%; big&; huge&&
PRINT mask~%%
PRINT precise# > 0.333 AND precise# < 0.334
CONST third = 1 / 3
d# = third: PRINT third; d#
