' A library beside the program: its header is found in the program's own folder,
' although the program is built from another.
DECLARE LIBRARY "library_beside"
  FUNCTION besidesum& (BYVAL a&, BYVAL b&)
END DECLARE
PRINT besidesum&(40, 2)
SYSTEM
