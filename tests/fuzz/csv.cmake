# The CSV reader's libFuzzer target (clang only). Included from the fuzz folder's CMakeLists; the
# reader is compiled into the target itself, libcsv is linked as Debian ships it.
#
# The target runs as a CTest test labelled "fuzz" for PLEXIMA_FUZZ_SECONDS seconds. New inputs
# it finds go to a corpus in the build folder; the committed seeds are only read.

add_executable(fuzz_csv ${CMAKE_CURRENT_LIST_DIR}/fuzz_csv.cpp
                        ${PROJECT_SOURCE_DIR}/data/CsvReader.cpp
                        ${PROJECT_SOURCE_DIR}/data/CsvNumber.cpp
                        ${PROJECT_SOURCE_DIR}/data/NumberReader.cpp
                        ${PROJECT_SOURCE_DIR}/data/NumberText.cpp
                        ${PROJECT_SOURCE_DIR}/data/TextEncoding.cpp)
target_include_directories(fuzz_csv PRIVATE ${PROJECT_SOURCE_DIR} ${CSV_INCLUDE_DIR})
target_compile_definitions(fuzz_csv PRIVATE QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII)
target_compile_options(fuzz_csv PRIVATE -fsanitize=fuzzer,address,undefined
                       -fno-sanitize-recover=all -fno-omit-frame-pointer)
target_link_options(fuzz_csv PRIVATE -fsanitize=fuzzer,address,undefined)
target_link_libraries(fuzz_csv PRIVATE Qt6::Core ${CSV_LIBRARY} plexima_warnings)

set(PLEXIMA_CSV_CORPUS ${CMAKE_CURRENT_BINARY_DIR}/corpus/csv)
file(MAKE_DIRECTORY ${PLEXIMA_CSV_CORPUS})
add_test(NAME fuzz_csv
         COMMAND fuzz_csv -max_total_time=${PLEXIMA_FUZZ_SECONDS} -max_len=4096
                 -rss_limit_mb=2048 ${PLEXIMA_CSV_CORPUS} ${CMAKE_CURRENT_LIST_DIR}/corpus/csv)
set_tests_properties(fuzz_csv PROPERTIES LABELS fuzz TIMEOUT 900)
