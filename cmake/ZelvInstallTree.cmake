# Assembles internal/c: the runtime's headers, the generated-program shell and the link line.
file(GLOB_RECURSE ZELV_RUNTIME_HEADERS CONFIGURE_DEPENDS
     RELATIVE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/runtime/*.h)
file(GLOB ZELV_SHELL_FILES CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/internal/c/*)
set(ZELV_TREE_OUTPUTS)
foreach(f ${ZELV_RUNTIME_HEADERS})
  add_custom_command(OUTPUT ${ZELV_INTERNAL_C}/${f}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_SOURCE_DIR}/${f} ${ZELV_INTERNAL_C}/${f}
    DEPENDS ${CMAKE_SOURCE_DIR}/${f})
  list(APPEND ZELV_TREE_OUTPUTS ${ZELV_INTERNAL_C}/${f})
endforeach()
foreach(f ${ZELV_SHELL_FILES})
  get_filename_component(name ${f} NAME)
  add_custom_command(OUTPUT ${ZELV_INTERNAL_C}/${name}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_SOURCE_DIR}/${f} ${ZELV_INTERNAL_C}/${name}
    DEPENDS ${CMAKE_SOURCE_DIR}/${f})
  list(APPEND ZELV_TREE_OUTPUTS ${ZELV_INTERNAL_C}/${name})
endforeach()

# The libraries a built program links with, after libzelvrt.a.
set(ZELV_LINK_LIBS ${SDL_LDFLAGS} -lpthread -ldl)
if(X11_FOUND)
  list(APPEND ZELV_LINK_LIBS -lX11)
  if(X11_XTest_FOUND)
    list(APPEND ZELV_LINK_LIBS -lXtst)
  endif()
endif()
if(ZELV_SANITIZE)
  list(APPEND ZELV_LINK_LIBS -fsanitize=address,undefined)
endif()
list(REMOVE_DUPLICATES ZELV_LINK_LIBS)
string(REPLACE ";" " " ZELV_LINK_LIBS_TEXT "${ZELV_LINK_LIBS}")
file(WRITE ${ZELV_INTERNAL_C}/link_libs.txt "${ZELV_LINK_LIBS_TEXT}\n")

add_custom_target(zelv_install_tree ALL DEPENDS ${ZELV_TREE_OUTPUTS} zelvrt zelv)
