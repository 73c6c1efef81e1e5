# The data-file reader's libFuzzer target (clang only). Included from the fuzz folder's
# CMakeLists. The reader's sources are compiled into the target itself, so only they carry the
# fuzzer's coverage instrumentation and the sanitizers, not the whole GL program.
#
# The target runs as a CTest test labelled "fuzz" for PLEXIMA_FUZZ_SECONDS seconds. New inputs
# it finds go to a corpus in the build folder; the committed seeds are only read.

set(PLEXIMA_FUZZ_SECONDS 60 CACHE STRING "Seconds each fuzz target runs as a test")

add_executable(fuzz_datatable ${CMAKE_CURRENT_LIST_DIR}/fuzz_datatable.cpp
                              ${PROJECT_SOURCE_DIR}/data/DataTable.cpp
                              ${PROJECT_SOURCE_DIR}/data/NumberReader.cpp
                              ${PROJECT_SOURCE_DIR}/data/NumberText.cpp
                              ${PROJECT_SOURCE_DIR}/data/CsvReader.cpp
                              ${PROJECT_SOURCE_DIR}/data/CsvNumber.cpp
                              ${PROJECT_SOURCE_DIR}/data/TextEncoding.cpp
                              ${PROJECT_SOURCE_DIR}/data/MapSetJoin.cpp
                              ${PROJECT_SOURCE_DIR}/common/Diagnostics.cpp)
target_include_directories(fuzz_datatable PRIVATE ${PROJECT_SOURCE_DIR} ${CSV_INCLUDE_DIR})
target_compile_definitions(fuzz_datatable PRIVATE QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII)
target_compile_options(fuzz_datatable PRIVATE -fsanitize=fuzzer,address,undefined
                       -fno-sanitize-recover=all -fno-omit-frame-pointer)
target_link_options(fuzz_datatable PRIVATE -fsanitize=fuzzer,address,undefined)
target_link_libraries(fuzz_datatable PRIVATE Qt6::Core ${CSV_LIBRARY} plexima_warnings)

set(PLEXIMA_DATATABLE_CORPUS ${CMAKE_CURRENT_BINARY_DIR}/corpus/datatable)
file(MAKE_DIRECTORY ${PLEXIMA_DATATABLE_CORPUS})
# -close_fd_mask=1: the reader's warning lines on standard output would flood the log
add_test(NAME fuzz_datatable
         COMMAND fuzz_datatable -max_total_time=${PLEXIMA_FUZZ_SECONDS} -max_len=4096
                 -rss_limit_mb=2048 -close_fd_mask=1 ${PLEXIMA_DATATABLE_CORPUS}
                 ${CMAKE_CURRENT_LIST_DIR}/corpus/datatable)
set_tests_properties(fuzz_datatable PROPERTIES LABELS fuzz TIMEOUT 900)
