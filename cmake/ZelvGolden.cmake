# zelv_golden (tools/golden_dump.cpp): the compiler's answers, laid-out lines and
# generated files for one program, which tools/golden_check.sh compares between
# two commits.
add_executable(zelv_golden tools/golden_dump.cpp)
target_link_libraries(zelv_golden PRIVATE zelvcompiler)
