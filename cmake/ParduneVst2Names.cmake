# Stops the configuration when the framework's VST 2.4 wrapper uses a VST 2.4 constant that the layer's
# checks header does not pin. FST holds placeholders for some names, so a name that a new JUCE starts
# to use might reach hosts as a placeholder; the checks header is where it gets its number checked
# (and fstnumbers.h, beside it, where it gets one if FST has none). The files are those the wrapper
# compiles with the VST 2.4 headers; a change to any of them configures again.
function (pardune_check_vst2_names checks_header)
    set (framework_files
        "${JUCE_MODULES_DIR}/juce_audio_plugin_client/VST/juce_VST_Wrapper.cpp"
        "${JUCE_MODULES_DIR}/juce_audio_processors/format_types/juce_VSTCommon.h"
        "${JUCE_MODULES_DIR}/juce_audio_processors/format_types/juce_VSTMidiEventList.h")

    set_property (DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${framework_files} "${checks_header}")

    file (READ "${checks_header}" checks)
    set (unpinned "")

    foreach (framework_file IN LISTS framework_files)
        file (READ "${framework_file}" text)
        string (REGEX MATCHALL "Vst2::(eff|audioMaster|k)[A-Za-z0-9_]*" uses "${text}")

        foreach (use IN LISTS uses)
            string (REPLACE "Vst2::" "" name "${use}")

            # The one such name that is a type, not a number.
            if (name STREQUAL "audioMasterCallback")
                continue()
            endif()

            string (FIND "${checks}" "PARDUNE_VST2_CHECK (${name}," position)

            if (position EQUAL -1)
                list (APPEND unpinned "${name}")
            endif()
        endforeach()
    endforeach()

    if (unpinned)
        list (REMOVE_DUPLICATES unpinned)
        list (JOIN unpinned ", " unpinned_text)
        message (FATAL_ERROR "The framework's VST 2.4 wrapper uses ${unpinned_text}, which ${checks_header} "
                             "does not pin; give each its VST 2.4 number there (and in fstnumbers.h if FST has none).")
    endif()
endfunction()
