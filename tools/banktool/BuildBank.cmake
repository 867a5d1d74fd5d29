# Runs `quorvane-bank build` on the question sources and puts the exhibit pictures beside the bank.
# Called with -DTOOL=... -DSOURCES=... -DBANK_DIR=...
# Any problem in the sources, a missing one too, fails the build.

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
