# Embedded resources: every shipped file is assembled into one of two libraries (bytes
# pulled in with .incbin, so they land in read-only data without passing through the C++
# compiler). vev_resources holds the committed files (models, impulse responses, profiles,
# tables), the name tables and the lookup; the engine side links it and needs no painter.
# vev_artwork_resources holds the painted artwork; only the programs that show the editor
# link it, and there the lookup finds all 327. The sources are generated at configure time
# from resources/inventory.txt; adding, removing or renaming a resource re-runs the
# configure step by itself.

enable_language(ASM)
find_package(Python3 REQUIRED COMPONENTS Interpreter)

set(VEV_RESOURCE_GENERATOR ${PROJECT_SOURCE_DIR}/tools/resources/embed_resources.py)
set(VEV_RESOURCE_INVENTORY ${PROJECT_SOURCE_DIR}/resources/inventory.txt)
set(VEV_ARTWORK_MANIFEST ${PROJECT_SOURCE_DIR}/tools/artwork/manifest.txt)
set(VEV_ARTWORK_DIR ${CMAKE_BINARY_DIR}/artwork)
set(VEV_RESOURCE_OUT ${CMAKE_BINARY_DIR}/generated/resources)

# Re-configure when a committed resource or the manifest appears, goes or changes.
file(GLOB_RECURSE vev_committed_resources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/resources/*)
file(GLOB vev_artwork_manifest_present CONFIGURE_DEPENDS ${VEV_ARTWORK_MANIFEST})
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
    ${VEV_RESOURCE_GENERATOR} ${VEV_RESOURCE_INVENTORY} ${vev_artwork_manifest_present})

# Every one of the 327 resources must be there: a missing file or artwork target fails the build.
set(vev_generator_flags --expect-count 327)
if(NOT TARGET vev_artwork)
    list(APPEND vev_generator_flags --artwork-pending)
endif()

execute_process(
    COMMAND ${Python3_EXECUTABLE} ${VEV_RESOURCE_GENERATOR}
        --inventory ${VEV_RESOURCE_INVENTORY}
        --resources-dir ${PROJECT_SOURCE_DIR}/resources
        --artwork-dir ${VEV_ARTWORK_DIR}
        --artwork-manifest ${VEV_ARTWORK_MANIFEST}
        --out-dir ${VEV_RESOURCE_OUT}
        ${vev_generator_flags}
    RESULT_VARIABLE vev_generator_result
    ERROR_VARIABLE vev_generator_messages)
if(vev_generator_messages)
    message(WARNING "${vev_generator_messages}")
endif()
if(NOT vev_generator_result EQUAL 0)
    message(FATAL_ERROR "The embedded resources could not be generated (see above).")
endif()

add_library(vev_resources STATIC
    ${VEV_RESOURCE_OUT}/VevudururResources.h
    ${VEV_RESOURCE_OUT}/VevudururResources.cpp
    ${VEV_RESOURCE_OUT}/VevudururResources.S)
target_include_directories(vev_resources PUBLIC ${VEV_RESOURCE_OUT})

# An object library, so the pictures are always in the program that names it: nothing
# refers to them but the lookup's weak reference, which would not pull an archive member.
# Link it into executables only (a static library would not carry it on).
add_library(vev_artwork_resources OBJECT
    ${VEV_RESOURCE_OUT}/VevudururArtwork.h
    ${VEV_RESOURCE_OUT}/VevudururArtwork.S)
target_link_libraries(vev_artwork_resources PUBLIC vev_resources)

# The assembler does not report .incbin inputs, so name them: a changed file re-assembles.
# Artwork files count only once the artwork target declares them as its outputs.
file(STRINGS ${VEV_RESOURCE_OUT}/committed-files.txt vev_embedded_files)
file(STRINGS ${VEV_RESOURCE_OUT}/artwork-files.txt vev_artwork_files)
get_property(vev_painted_files GLOBAL PROPERTY VEV_ARTWORK_FILES)
set(vev_embedded_artwork)
foreach(artwork_file IN LISTS vev_artwork_files)
    if(artwork_file IN_LIST vev_painted_files)
        list(APPEND vev_embedded_artwork ${artwork_file})
    endif()
endforeach()
set_source_files_properties(${VEV_RESOURCE_OUT}/VevudururResources.S PROPERTIES
    OBJECT_DEPENDS "${vev_embedded_files}")
set_source_files_properties(${VEV_RESOURCE_OUT}/VevudururArtwork.S PROPERTIES
    OBJECT_DEPENDS "${vev_embedded_artwork}")
if(TARGET vev_artwork)
    add_dependencies(vev_artwork_resources vev_artwork)
endif()
