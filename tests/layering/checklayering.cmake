cmake_minimum_required(VERSION 3.25)

# cmake -DMANIFEST=<targets.cmake> -DSOURCE_ROOT=<project> [-DPLANT_FILE=<src/..>
#       -DPLANT_INCLUDE=<a/b.h>] -P checklayering.cmake
#
# Fails (listing every offence) when a library's source includes a header
# that belongs to a library outside its link closure, when a header under
# src/ belongs to no library, or when the libraries link in a ring.
# PLANT_FILE / PLANT_INCLUDE add one include line to one file as read, so
# that the check can be shown to find an offence.

include("${MANIFEST}")

# Every header's library.
foreach(target IN LISTS FL_TARGETS)
    foreach(source IN LISTS FL_${target}_SOURCES)
        if(source MATCHES "\\.h$")
            string(MD5 key "${source}")
            if(DEFINED owner_${key})
                list(APPEND offences "${source} is listed in ${owner_${key}} and ${target}")
            endif()
            set(owner_${key} ${target})
        endif()
    endforeach()
endforeach()

# Each library's link closure, and no ring.
foreach(target IN LISTS FL_TARGETS)
    set(closure "")
    set(pending ${FL_${target}_LINKS})
    while(pending)
        list(POP_FRONT pending next)
        if(next STREQUAL target)
            list(APPEND offences "${target} links itself through its dependencies")
        elseif(NOT next IN_LIST closure)
            list(APPEND closure ${next})
            list(APPEND pending ${FL_${next}_LINKS})
        endif()
    endwhile()
    set(closure_${target} ${target} ${closure})
endforeach()

set(plant "")
if(PLANT_FILE)
    cmake_path(ABSOLUTE_PATH PLANT_FILE BASE_DIRECTORY "${SOURCE_ROOT}" NORMALIZE OUTPUT_VARIABLE plant)
endif()

foreach(target IN LISTS FL_TARGETS)
    foreach(source IN LISTS FL_${target}_SOURCES)
        if(NOT EXISTS "${source}")
            continue()
        endif()
        file(STRINGS "${source}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
        if(source STREQUAL plant)
            list(APPEND lines "#include \"${PLANT_INCLUDE}\"")
        endif()
        cmake_path(GET source PARENT_PATH here)
        file(RELATIVE_PATH shown "${SOURCE_ROOT}" "${source}")
        foreach(line IN LISTS lines)
            string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" included "${line}")
            # Found beside the file first, then under src/ (the include root).
            set(header "${here}/${included}")
            if(NOT EXISTS "${header}")
                set(header "${SOURCE_ROOT}/src/${included}")
            endif()
            cmake_path(NORMAL_PATH header)
            if(NOT EXISTS "${header}")
                continue() # a generated or system header
            endif()
            string(MD5 key "${header}")
            if(NOT DEFINED owner_${key})
                list(APPEND offences "${target}: ${shown} includes ${included}, which no library lists")
            elseif(NOT owner_${key} IN_LIST closure_${target})
                list(APPEND offences
                     "${target}: ${shown} includes ${included} of ${owner_${key}}, which ${target} does not depend on")
            endif()
        endforeach()
    endforeach()
endforeach()

if(offences)
    list(JOIN offences "\n  " text)
    message(FATAL_ERROR "Includes against the layering:\n  ${text}")
endif()
list(LENGTH FL_TARGETS count)
message(STATUS "Layering holds for ${count} libraries")
