# Draws the metainfo's screenshots with the gallery over a copy of the shipped question bank and
# puts them into packaging/screenshots, where they are kept with the sources:
#   cmake -DGALLERY=... -DBANKTOOL=... -DBANK_DIR=... -DOUTPUT=... -P DrawScreenshots.cmake
foreach(var GALLERY BANKTOOL BANK_DIR OUTPUT)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "DrawScreenshots.cmake needs -D${var}=...")
    endif()
endforeach()

# The metainfo's name of each picture, and the gallery's.
set(pictures
    exam Form211-ticked-paused
    answer Form5
    score Form3-pass
    review Form41-exhibit-shown)

string(RANDOM LENGTH 8 tag)
set(work ${CMAKE_CURRENT_BINARY_DIR}/screenshots-${tag})
file(MAKE_DIRECTORY ${work}/bank)
# The shipped bank's own password, from the settings beside the tools; the gallery ticks answers,
# so it works on a copy.
execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=QUORVANE_BANK_PASSWORD
                        ${BANKTOOL} install --from ${BANK_DIR} --to ${work}/bank
                RESULT_VARIABLE failed)
if(failed)
    file(REMOVE_RECURSE ${work})
    message(FATAL_ERROR "could not copy the question bank from ${BANK_DIR}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=QUORVANE_BANK_PASSWORD QT_QPA_PLATFORM=offscreen
                        ${GALLERY} --zoom 100 ${work}/gallery ${work}/bank
                OUTPUT_QUIET ERROR_QUIET RESULT_VARIABLE failed)
if(failed)
    file(REMOVE_RECURSE ${work})
    message(FATAL_ERROR "the gallery could not draw the screens")
endif()

file(MAKE_DIRECTORY ${OUTPUT})
while(pictures)
    list(POP_FRONT pictures name screen)
    if(NOT EXISTS ${work}/gallery/${screen}.png)
        file(REMOVE_RECURSE ${work})
        message(FATAL_ERROR "the gallery drew no ${screen}.png")
    endif()
    file(COPY_FILE ${work}/gallery/${screen}.png ${OUTPUT}/${name}.png)
    message(STATUS "${OUTPUT}/${name}.png")
endwhile()
file(REMOVE_RECURSE ${work})
