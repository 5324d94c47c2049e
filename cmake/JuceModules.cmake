# JUCE modules are compiled exactly once per executable: our libraries see only
# headers, and each executable links one implementation library (or, for the
# application, the plug-in target's own module build). Every translation unit
# sees the same configuration macros, so class layouts agree everywhere.

set(VEV_JUCE_CONFIG_DEFINITIONS
    JUCE_GLOBAL_MODULE_SETTINGS_INCLUDED=1
    JUCE_DISPLAY_SPLASH_SCREEN=0
    JUCE_REPORT_APP_USAGE=0
    JUCE_WEB_BROWSER=0
    JUCE_USE_CURL=1
    JUCE_JACK=1
    JUCE_ALSA=1
    JUCE_STRICT_REFCOUNTEDPOINTER=1
    JUCE_MODAL_LOOPS_PERMITTED=1)

set(VEV_ENGINE_MODULES juce_core juce_audio_basics juce_audio_formats juce_dsp)
set(VEV_FULL_MODULES ${VEV_ENGINE_MODULES}
    juce_events juce_data_structures juce_graphics juce_gui_basics juce_gui_extra
    juce_audio_devices juce_audio_processors juce_audio_utils juce_cryptography)

function(vev_juce_headers_target name)
    add_library(${name} INTERFACE)
    target_compile_definitions(${name} INTERFACE ${VEV_JUCE_CONFIG_DEFINITIONS})
    foreach(module IN LISTS ARGN)
        target_include_directories(${name} SYSTEM INTERFACE
            $<TARGET_PROPERTY:juce::${module},INTERFACE_INCLUDE_DIRECTORIES>)
        target_compile_definitions(${name} INTERFACE JUCE_MODULE_AVAILABLE_${module}=1)
    endforeach()
    # The executable names its JUCE implementation (vev_use_juce); listing it here puts it
    # after every library of ours on the link line, whatever the order of the libraries.
    target_link_libraries(${name} INTERFACE "$<TARGET_PROPERTY:VEV_JUCE_IMPL>")
endfunction()

# Links an executable with the JUCE implementation it uses.
function(vev_use_juce target impl)
    set_target_properties(${target} PROPERTIES VEV_JUCE_IMPL ${impl})
    target_link_libraries(${target} PRIVATE ${impl})
endfunction()

function(vev_juce_impl_target name headers)
    add_library(${name} STATIC)
    set(modules ${ARGN})
    list(TRANSFORM modules PREPEND juce::)
    target_link_libraries(${name}
        PRIVATE ${modules} juce::juce_recommended_config_flags
        PUBLIC ${headers} PkgConfig::VEV_CODECS Threads::Threads ${CMAKE_DL_LIBS})
    set_target_properties(${name} PROPERTIES CXX_VISIBILITY_PRESET hidden)
    target_compile_options(${name} PRIVATE -w)
endfunction()

find_package(Threads REQUIRED)
vev_juce_headers_target(vev_juce_engine_headers ${VEV_ENGINE_MODULES})
vev_juce_headers_target(vev_juce_full_headers ${VEV_FULL_MODULES})

# Engine-only executables (engine tests, benchmarks, content tools).
vev_juce_impl_target(vev_juce_engine_impl vev_juce_engine_headers ${VEV_ENGINE_MODULES})
# juce_core is built with JUCE_USE_CURL, so anything that links it needs libcurl.
pkg_check_modules(VEV_CURL REQUIRED IMPORTED_TARGET libcurl)
target_link_libraries(vev_juce_engine_impl PUBLIC PkgConfig::VEV_CURL)

# Executables that need the processor, the editor or the GUI (not the app).
vev_juce_impl_target(vev_juce_full_impl vev_juce_full_headers ${VEV_FULL_MODULES})
target_link_libraries(vev_juce_full_impl PRIVATE
    juce::pkgconfig_JUCE_CURL_LINUX_DEPS juce::pkgconfig_JUCE_IMG_LINUX_DEPS)
pkg_check_modules(VEV_X11 REQUIRED IMPORTED_TARGET x11 xext xinerama xrandr xcursor freetype2 alsa jack)
target_link_libraries(vev_juce_full_impl PUBLIC PkgConfig::VEV_CURL PkgConfig::VEV_X11)

# Warnings for our own code.
add_library(vev_warnings INTERFACE)
target_compile_options(vev_warnings INTERFACE -Wall -Wextra -Wno-unused-parameter)
if(VEV_SANITIZE OR VEV_FUZZ)
    target_compile_options(vev_warnings INTERFACE
        -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
endif()
