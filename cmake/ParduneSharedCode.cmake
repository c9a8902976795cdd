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

# The skin files that the editor tests, the skin benchmark and the skin fuzzer's seeds are made of;
# they are written with libpng, libjpeg and zlib.
function (pardune_use_skin_file_fixtures target)
    target_include_directories (${target} PRIVATE "${PROJECT_SOURCE_DIR}/tests/skinfiles")
    target_link_libraries (${target} PRIVATE PNG::PNG JPEG::JPEG ZLIB::ZLIB)
endfunction()
