# Writes OUT with GLIMMET_BUILD_NUMBER, the count of commits of the checkout at SOURCE_DIR
# (0 outside a git checkout). Run at every build; the file is only rewritten when the number
# changes, so an unchanged checkout rebuilds nothing.
set(number 0)
find_package(Git QUIET)
if(GIT_FOUND)
    execute_process(COMMAND ${GIT_EXECUTABLE} rev-list --count HEAD
                    WORKING_DIRECTORY ${SOURCE_DIR}
                    OUTPUT_VARIABLE count OUTPUT_STRIP_TRAILING_WHITESPACE
                    RESULT_VARIABLE result ERROR_QUIET)
    if(result EQUAL 0 AND count MATCHES "^[0-9]+$")
        set(number ${count})
    endif()
endif()
set(content "#pragma once\n#define GLIMMET_BUILD_NUMBER \"${number}\"\n")
set(previous "")
if(EXISTS ${OUT})
    file(READ ${OUT} previous)
endif()
if(NOT previous STREQUAL content)
    file(WRITE ${OUT} "${content}")
endif()
