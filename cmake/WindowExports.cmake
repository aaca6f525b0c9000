# Writes the dynamic list of the program: every symbol the window module names (the core's
# functions it calls, and the inline functions and templates it holds its own copy of, so that
# both use the program's one). Exporting all of the program instead costs a headless run half a
# megabyte of symbol tables in memory. Run as: cmake -DNM=nm -DMODULE=lib.so -DOUT=list -P this
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND "${NM}" -D --format=just-symbols "${MODULE}"
                OUTPUT_VARIABLE symbols RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "cannot list the symbols of ${MODULE}")
endif()
string(REGEX REPLACE "@[^\n]*" "" symbols "${symbols}")
string(REPLACE "\n" ";" symbols "${symbols}")
list(REMOVE_DUPLICATES symbols)
list(SORT symbols)
set(text "{\n")
foreach(s IN LISTS symbols)
    if(NOT s STREQUAL "")
        string(APPEND text "  \"${s}\";\n")
    endif()
endforeach()
string(APPEND text "};\n")
file(WRITE "${OUT}.tmp" "${text}")
file(COPY_FILE "${OUT}.tmp" "${OUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT}.tmp")
