# The version and the date of a release are typed once, in the newest entry of the Debian change
# log (debian/changelog), from which the package takes them as well. This reads them for
# project() (the manual page, the AppStream data, the program's version line and the window
# captions), before project() runs:
#   LINDENMERE_VERSION  the version without Debian's release number ("1.10" of "1.10-1")
#   LINDENMERE_DATE     the day of the entry, as YYYY-MM-DD
function(lindenmere_read_changelog)
    set(changelog ${CMAKE_CURRENT_LIST_DIR}/../debian/changelog)
    cmake_path(NORMAL_PATH changelog)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${changelog})
    file(READ ${changelog} text)

    # The first line: "lindenmere (1.10-1) unstable; urgency=medium". project() takes only numbers
    # and dots, which is also all this project has ever used.
    if(NOT text MATCHES "^lindenmere \\(([0-9]+(\\.[0-9]+)*)-[0-9A-Za-z.+~]+\\) ")
        string(REGEX REPLACE "\n.*" "" first_line "${text}")
        message(FATAL_ERROR "${changelog}: the newest entry does not start as \"lindenmere "
                            "(<numbers and dots>-<release>) \": \"${first_line}\"")
    endif()
    set(LINDENMERE_VERSION ${CMAKE_MATCH_1} PARENT_SCOPE)

    # Its trailer line: " -- Name <address>  Sun, 13 Dec 2026 12:00:00 +0000" (RFC 5322 date).
    set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
    set(date_pattern "[A-Z][a-z][a-z], ([0-9][0-9]?) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
    if(NOT text MATCHES "\n -- [^\n]+>  ${date_pattern}")
        message(FATAL_ERROR "${changelog}: the newest entry has no trailer line with a date "
                            "\" -- Name <address>  Sun, 13 Dec 2026 12:00:00 +0000\"")
    endif()
    set(day ${CMAKE_MATCH_1})
    set(year ${CMAKE_MATCH_3})
    list(FIND months ${CMAKE_MATCH_2} month)
    if(month EQUAL -1)
        message(FATAL_ERROR "${changelog}: \"${CMAKE_MATCH_2}\" in the newest trailer line is no "
                            "English month's abbreviation")
    endif()
    math(EXPR month "${month} + 1")
    foreach(part day month)
        string(LENGTH "${${part}}" length)
        if(length EQUAL 1)
            set(${part} 0${${part}})
        endif()
    endforeach()
    set(LINDENMERE_DATE ${year}-${month}-${day} PARENT_SCOPE)
endfunction()
lindenmere_read_changelog()
