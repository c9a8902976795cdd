# Runs the skin generator into two fresh folders and fails unless every image is byte for byte the same.
# Usage: cmake -DGENERATOR=<pardune_skingen> -DWORK_DIR=<scratch folder> -P CompareGeneratorRuns.cmake

set (images faceplate.png knob.png switch_agc_on.png switch_agc_off.png
            switch_cut_on.png switch_cut_off.png clipping_led.png)

foreach (run first second)
    file (REMOVE_RECURSE "${WORK_DIR}/${run}")
    execute_process (COMMAND "${GENERATOR}" "${WORK_DIR}/${run}" RESULT_VARIABLE result)

    if (NOT result EQUAL 0)
        message (FATAL_ERROR "The generator failed on its ${run} run: ${result}")
    endif()
endforeach()

foreach (image IN LISTS images)
    execute_process (COMMAND "${CMAKE_COMMAND}" -E compare_files
                             "${WORK_DIR}/first/${image}" "${WORK_DIR}/second/${image}"
                     RESULT_VARIABLE differs)

    if (NOT differs EQUAL 0)
        message (FATAL_ERROR "${image} differs between two runs of the generator (or is missing)")
    endif()
endforeach()
