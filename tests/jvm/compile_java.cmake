# Compiles the Java host stand-ins into CLASSES and the classes only a child class loader may see
# into ISOLATED (compiled against CLASSES, but not on the test's class path).
file(REMOVE_RECURSE ${CLASSES} ${ISOLATED})
file(MAKE_DIRECTORY ${CLASSES} ${ISOLATED})
execute_process(COMMAND ${JAVAC} -Xlint:all -Werror -d ${CLASSES} ${SOURCES} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "javac failed for the host classes")
endif()
execute_process(COMMAND ${JAVAC} -Xlint:all -Werror -cp ${CLASSES} -d ${ISOLATED} ${ISOLATED_SOURCES} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "javac failed for the isolated classes")
endif()
