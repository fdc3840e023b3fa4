# The environment of every test: the offscreen platform.
set(KELVRA_TEST_ENVIRONMENT "QT_QPA_PLATFORM=offscreen")

# kelvra_sanitizer_suppressions(target): with the sanitizers, the leak suppressions of the system's
# own lifetime allocations are compiled into the program.
function(kelvra_sanitizer_suppressions target)
  if(KELVRA_SANITIZE)
    target_sources(${target} PRIVATE ${CMAKE_SOURCE_DIR}/cmake/lsan_suppressions.cpp)
  endif()
endfunction()

# kelvra_add_test(NAME target SOURCES ... LIBS ...)
# Builds one GoogleTest program and registers its tests with CTest.
function(kelvra_add_test)
  cmake_parse_arguments(T "" "NAME" "SOURCES;LIBS" ${ARGN})
  if(NOT KELVRA_BUILD_TESTS)
    return()
  endif()
  add_executable(${T_NAME} ${T_SOURCES})
  # A test program's own code is set-up and checks: optimised lightly, it compiles in half the
  # time (the code under test keeps the build's optimisation, in its libraries).
  target_compile_options(${T_NAME} PRIVATE $<$<CONFIG:Release>:-O1>)
  kelvra_sanitizer_suppressions(${T_NAME})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main)
  target_compile_definitions(${T_NAME} PRIVATE KELVRA_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  gtest_discover_tests(${T_NAME} DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "${KELVRA_TEST_ENVIRONMENT}")
endfunction()

# kelvra_embed_text(OUTPUT file.cpp NAMESPACE ns FUNCTION fn FILES ...)
# Compiles text files into a C++ source as a table of {file name, contents}.
function(kelvra_embed_text)
  cmake_parse_arguments(E "" "OUTPUT;NAMESPACE;FUNCTION" "FILES" ${ARGN})
  add_custom_command(
    OUTPUT ${E_OUTPUT}
    COMMAND ${CMAKE_COMMAND} -DOUTPUT=${E_OUTPUT} -DNAMESPACE=${E_NAMESPACE} -DFUNCTION=${E_FUNCTION}
            "-DFILES=${E_FILES}" -P ${CMAKE_SOURCE_DIR}/cmake/EmbedText.cmake
    DEPENDS ${E_FILES} ${CMAKE_SOURCE_DIR}/cmake/EmbedText.cmake
    COMMENT "Embedding ${E_FUNCTION} texts"
    VERBATIM)
endfunction()
