# Read by cpack before it builds a package. Without dpkg-shlibdeps (and the file
# program it needs) CPack only warns and writes a package whose Depends lacks
# the Qt libraries, so that every program of it fails to start: stop instead.
if(CPACK_GENERATOR STREQUAL "DEB")
    find_program(WARTIME_SHLIBDEPS dpkg-shlibdeps)
    find_program(WARTIME_FILE file)
    if(NOT WARTIME_SHLIBDEPS OR NOT WARTIME_FILE)
        message(FATAL_ERROR "The package's dependencies cannot be computed: dpkg-shlibdeps or file is missing. "
                            "Run scripts/ensure-packages, which installs dpkg-dev and file, then cpack again.")
    endif()
endif()
