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

# The libraries a built program links with, after libzelvrt.a, and the exported
# input-method functions (named one by one: the line goes through a shell). Sound,
# connections, TrueType, image files and XTest are not among them: the runtime
# loads each at its first use.
set(ZELV_LINK_LIBS ${SDL_LDFLAGS} -lpthread -ldl ${ZELV_EXPORTED_LINK_OPTION})
if(X11_FOUND)
  list(APPEND ZELV_LINK_LIBS -lX11)
endif()
if(ZELV_SANITIZE)
  list(APPEND ZELV_LINK_LIBS -fsanitize=address,undefined)
endif()
list(REMOVE_DUPLICATES ZELV_LINK_LIBS)
string(REPLACE ";" " " ZELV_LINK_LIBS_TEXT "${ZELV_LINK_LIBS}")
file(WRITE ${ZELV_INTERNAL_C}/link_libs.txt "${ZELV_LINK_LIBS_TEXT}\n")

# The build templates of a user's program (one line each): the build line, which
# ends in "-o " for the output path, and the DATA object commands. The line names
# -lSDL_image, behind which the build inserts the DATA object. Built programs are
# optimised (program_build.sh lowers the level for a very large program); the link
# uses mold, or gold, when the machine has it.
set(ZELV_PROGRAM_CXXFLAGS "-std=c++17 -w -O2 -fwrapv" CACHE STRING "Compiler flags of built programs")
find_program(ZELV_MOLD mold)
find_program(ZELV_GOLD ld.gold)
if(ZELV_MOLD)
  set(ZELV_PROGRAM_LINKER "-fuse-ld=mold")
elseif(ZELV_GOLD)
  set(ZELV_PROGRAM_LINKER "-fuse-ld=gold")
else()
  set(ZELV_PROGRAM_LINKER "")
endif()
# -lSDL_image stays on the line as the place of the DATA object; behind
# --as-needed it is dropped from the executable, since the runtime defines IMG_Load.
# A built program holds the C++ library and its support library in itself: two
# shared libraries fewer to map and bind where it starts (SDL's own are the rest).
# It exports none of their names, so a library loaded later that needs them (sound,
# image files) gets the shared ones for itself. A sanitized build keeps them shared.
set(ZELV_PROGRAM_LIBS ${ZELV_LINK_LIBS})
if(NOT ZELV_SANITIZE)
  list(APPEND ZELV_PROGRAM_LIBS -static-libstdc++ -static-libgcc)
endif()
string(REPLACE ";" " " ZELV_PROGRAM_LIBS_TEXT "${ZELV_PROGRAM_LIBS}")
# -pipe: the assembler reads the compiler's output as it comes, with no file between.
file(WRITE ${ZELV_INTERNAL_C}/makeline_lnx.txt
     "sh program_build.sh g++ ${ZELV_PROGRAM_CXXFLAGS} -pipe ${ZELV_PROGRAM_LINKER} -I. vxx.cpp libzelvrt.a -Wl,--as-needed -lSDL_image ${ZELV_PROGRAM_LIBS_TEXT} -o \n")
file(WRITE ${ZELV_INTERNAL_C}/makedat_lnx64.txt "objcopy -Ibinary -Oelf64-x86-64 -Bi386:x86-64\n")
file(WRITE ${ZELV_INTERNAL_C}/makedat_lnx32.txt "objcopy -Ibinary -Oelf32-i386 -Bi386\n")

# The runtime that built programs link with: the library without its debugging
# sections (a third of a link's time and most of an executable's bytes; zelv
# itself links the library as it is built), but for a sanitized or a debug build,
# whose reports and debugger read them.
if(ZELV_SANITIZE OR CMAKE_BUILD_TYPE STREQUAL "Debug")
  set(ZELV_RUNTIME_COPY ${CMAKE_COMMAND} -E copy $<TARGET_FILE:zelvrt> ${ZELV_INTERNAL_C}/libzelvrt.a)
else()
  set(ZELV_RUNTIME_COPY ${CMAKE_OBJCOPY} --strip-debug $<TARGET_FILE:zelvrt> ${ZELV_INTERNAL_C}/libzelvrt.a)
endif()
add_custom_command(OUTPUT ${ZELV_INTERNAL_C}/libzelvrt.a
  COMMAND ${ZELV_RUNTIME_COPY}
  DEPENDS zelvrt $<TARGET_FILE:zelvrt>
  COMMENT "Copying the runtime of built programs")

# The shell's first include, precompiled with the build line's compiler and flags.
# A build line with other flags (a debug build) finds it unfit and reads the header.
separate_arguments(ZELV_PROGRAM_CXXFLAGS_LIST UNIX_COMMAND "${ZELV_PROGRAM_CXXFLAGS}")
# A sanitized installation's build line ends in the sanitizer flags; the header
# must be made with them too, or the compiler finds it unfit.
if(ZELV_SANITIZE)
  list(APPEND ZELV_PROGRAM_CXXFLAGS_LIST -fsanitize=address,undefined)
endif()
# The flags are kept in a stamp rewritten only when they change, so new flags
# make the header again and an unchanged configuration does not.
set(ZELV_PCH_STAMP ${CMAKE_BINARY_DIR}/program_pch_flags.txt)
set(ZELV_PCH_OLD "")
if(EXISTS ${ZELV_PCH_STAMP})
  file(READ ${ZELV_PCH_STAMP} ZELV_PCH_OLD)
endif()
if(NOT ZELV_PCH_OLD STREQUAL "${ZELV_PROGRAM_CXXFLAGS_LIST}\n")
  file(WRITE ${ZELV_PCH_STAMP} "${ZELV_PROGRAM_CXXFLAGS_LIST}\n")
endif()
# A large program, which program_build.sh builds at -O0, gets a header of its own,
# precompiled with the line's flags and -O0, that the runner names with -include.
file(WRITE ${ZELV_INTERNAL_C}/runtime/program_large.h
     "// The first include of a large program built at -O0 (program_build.sh).\n#include \"runtime/program.h\"\n")
set(ZELV_PCH_FILES ${ZELV_INTERNAL_C}/runtime/program.h.gch ${ZELV_INTERNAL_C}/runtime/program_large.h.gch)
add_custom_command(OUTPUT ${ZELV_PCH_FILES}
  COMMAND rm -rf runtime/program.h.gch
  COMMAND g++ ${ZELV_PROGRAM_CXXFLAGS_LIST} -I. -x c++-header runtime/program.h -o runtime/program.h.gch
  COMMAND g++ ${ZELV_PROGRAM_CXXFLAGS_LIST} -O0 -I. -x c++-header runtime/program_large.h -o runtime/program_large.h.gch
  WORKING_DIRECTORY ${ZELV_INTERNAL_C}
  DEPENDS ${ZELV_TREE_OUTPUTS} ${ZELV_PCH_STAMP}
  COMMENT "Precompiling the header of built programs")
add_custom_target(zelv_install_tree ALL DEPENDS ${ZELV_TREE_OUTPUTS} ${ZELV_PCH_FILES} ${ZELV_INTERNAL_C}/libzelvrt.a zelvrt zelv)
