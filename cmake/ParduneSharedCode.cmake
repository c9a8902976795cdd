# Links an executable to the plug-in's shared code, so that it runs the code that ships. Like the
# plug-in's own format wrappers, it sees the module headers and settings the shared code was built with.
function (pardune_link_shared_code target)
    target_include_directories (${target} PRIVATE $<TARGET_PROPERTY:Pardune,INCLUDE_DIRECTORIES>)
    target_compile_definitions (${target} PRIVATE $<TARGET_PROPERTY:Pardune,COMPILE_DEFINITIONS>)
    target_link_libraries (${target}
        PRIVATE
            Pardune
            juce::juce_recommended_config_flags
            juce::juce_recommended_warning_flags)
endfunction()
