// The zelv executable is the layers' libraries linked together; its entry point
// comes from the runtime and VXMAIN from the application (app/).
