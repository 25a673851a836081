// The zelv executable is the runtime library plus the compiler and the editor;
// its entry point and VXMAIN come from those libraries.
