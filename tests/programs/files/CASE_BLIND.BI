greeting$ = "included from CASE_BLIND.BI"
