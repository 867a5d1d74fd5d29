# Runs `quorvane-bank build` on the question sources and puts the exhibit pictures beside the bank.
# Called with -DTOOL=... -DSOURCES=... -DBANK_DIR=...
# Sources still being written are skipped with a message, so the rest of the build stays green;
# once every source is there, any problem in them fails the build.

set(missing "")
foreach(name exam1.yaml exam2.yaml exam3.yaml test-information.yaml)
    if(NOT EXISTS "${SOURCES}/${name}")
        list(APPEND missing "${name}")
    endif()
endforeach()
if(missing)
    list(JOIN missing ", " missing)
    message(NOTICE "Question bank skipped: ${missing} not yet in ${SOURCES}")
    return()
endif()

execute_process(
    COMMAND "${TOOL}" build --sources "${SOURCES}" --output "${BANK_DIR}/orvex09.mdb"
    RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "The question bank was not built: fix the problems listed above in ${SOURCES}")
endif()

# Pictures that left the sources must not linger beside the bank.
file(REMOVE_RECURSE "${BANK_DIR}/exhibits")
if(EXISTS "${SOURCES}/exhibits")
    file(COPY "${SOURCES}/exhibits/" DESTINATION "${BANK_DIR}/exhibits" FILES_MATCHING PATTERN "*.png")
endif()
