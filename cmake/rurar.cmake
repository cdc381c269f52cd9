# Helpers shared by every folder's CMakeLists.

# rurar_add_test(NAME n SOURCES a.cpp b.cpp LIBS x y [PROPERTIES name value ...])
# One GoogleTest executable with the shared main (QApplication on the offscreen
# platform); every TEST in it becomes a CTest test, with the test properties
# given (RESOURCE_LOCK x: its tests never run beside another test holding x).
function(rurar_add_test)
  cmake_parse_arguments(T "" "NAME" "SOURCES;LIBS;PROPERTIES" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE rurar_test_support ${T_LIBS})
  set_target_properties(${T_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  gtest_discover_tests(${T_NAME}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
               TIMEOUT 300
               ${T_PROPERTIES})
endfunction()
