# SPDX-License-Identifier: GPL-3.0-or-later
# The releases, newest first, from packaging/releases.json: the one place of
# each release's date and notes. It sets DOSOLOGIA_RELEASE_DATE (the newest
# release's), DOSOLOGIA_RELEASE_EPOCH (noon UTC that day, SOURCE_DATE_EPOCH
# for what the build stamps), and writes into generated/releases/ the Debian
# changelog, the AppStream <releases> and the release notes. The newest
# entry must carry the project's version.
set(releases_source ${CMAKE_CURRENT_LIST_DIR}/../packaging/releases.json)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${releases_source})
file(READ ${releases_source} releases_json)

function(releases_fail message)
  message(FATAL_ERROR "packaging/releases.json: ${message}")
endfunction()

function(release_field out index field)
  string(JSON value ERROR_VARIABLE error GET "${releases_json}" releases ${index} ${field})
  if(error)
    releases_fail("release ${index} has no ${field}")
  endif()
  set(${out} "${value}" PARENT_SCOPE)
endfunction()

# noon UTC of an ISO date, in the two forms the packaging needs.
function(release_times date epoch_out rfc2822_out)
  execute_process(COMMAND env LC_ALL=C date -u -d "${date} 12:00" +%s
                  OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  execute_process(COMMAND env LC_ALL=C date -u -R -d "${date} 12:00"
                  OUTPUT_VARIABLE rfc2822 OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  set(${epoch_out} ${epoch} PARENT_SCOPE)
  set(${rfc2822_out} "${rfc2822}" PARENT_SCOPE)
endfunction()

function(xml_escape out text)
  string(REPLACE "&" "&amp;" text "${text}")
  string(REPLACE "<" "&lt;" text "${text}")
  string(REPLACE ">" "&gt;" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

string(JSON release_count ERROR_VARIABLE error LENGTH "${releases_json}" releases)
if(error OR release_count EQUAL 0)
  releases_fail("no releases")
endif()
math(EXPR release_last "${release_count} - 1")

set(debian_changelog "")
set(appstream_releases "")
set(release_notes "")
set(newer_version "")
set(newer_epoch "")
foreach(index RANGE ${release_last})
  release_field(version ${index} version)
  release_field(date ${index} date)
  if(NOT version MATCHES "^[0-9]+\\.[0-9]+\\.[0-9]+$")
    releases_fail("release ${index}: version \"${version}\" is not MAJOR.MINOR.PATCH")
  endif()
  if(NOT date MATCHES "^[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]$")
    releases_fail("release ${version}: date \"${date}\" is not YYYY-MM-DD")
  endif()
  release_times(${date} epoch rfc2822)
  if(newer_version)
    if(NOT newer_version VERSION_GREATER version OR newer_epoch LESS epoch)
      releases_fail("release ${version} stands above ${newer_version}: newest first")
    endif()
  else()
    if(NOT version STREQUAL PROJECT_VERSION)
      releases_fail("the newest release is ${version}, and the project's version ${PROJECT_VERSION}: a release is an entry here and the same version in CMakeLists.txt")
    endif()
    set(DOSOLOGIA_RELEASE_DATE ${date})
    set(DOSOLOGIA_RELEASE_EPOCH ${epoch})
  endif()
  set(newer_version ${version})
  set(newer_epoch ${epoch})

  string(JSON change_count ERROR_VARIABLE error LENGTH "${releases_json}" releases ${index} changes)
  if(error OR change_count EQUAL 0)
    releases_fail("release ${version} says nothing of what changed")
  endif()
  math(EXPR change_last "${change_count} - 1")
  set(debian_lines "")
  set(appstream_items "")
  set(note_lines "")
  foreach(change_index RANGE ${change_last})
    string(JSON change GET "${releases_json}" releases ${index} changes ${change_index})
    dosologia_wrap(wrapped "${change}" 72)
    string(REPLACE "\n" "\n    " wrapped "${wrapped}")
    string(APPEND debian_lines "  * ${wrapped}\n")
    xml_escape(escaped "${change}")
    string(APPEND appstream_items "          <li>${escaped}</li>\n")
    string(APPEND note_lines "- ${change}\n")
  endforeach()
  string(APPEND debian_changelog
         "${PROJECT_NAME} (${version}) stable; urgency=medium\n\n${debian_lines}\n -- ${DOSOLOGIA_MAINTAINER}  ${rfc2822}\n")
  if(index LESS release_last)
    string(APPEND debian_changelog "\n")
  endif()
  string(APPEND appstream_releases
         "    <release version=\"${version}\" date=\"${date}\">\n      <description>\n        <ul>\n${appstream_items}        </ul>\n      </description>\n    </release>\n")
  string(APPEND release_notes "## ${version} (${date})\n\n${note_lines}\n")
endforeach()

# Written only when changed, so that a configure rebuilds nothing needlessly.
function(write_if_changed file content)
  if(EXISTS ${file})
    file(READ ${file} old)
    if(old STREQUAL content)
      return()
    endif()
  endif()
  file(WRITE ${file} "${content}")
endfunction()

set(releases_dir ${PROJECT_BINARY_DIR}/generated/releases)
write_if_changed(${releases_dir}/changelog "${debian_changelog}")
write_if_changed(${releases_dir}/release-notes.md "# ${DOSOLOGIA_DISPLAY_NAME} ${PROJECT_VERSION}\n\n${release_notes}")
# For scripts: the release a build makes, one KEY=value a line.
write_if_changed(${releases_dir}/release.env
                 "version=${PROJECT_VERSION}\ndate=${DOSOLOGIA_RELEASE_DATE}\nepoch=${DOSOLOGIA_RELEASE_EPOCH}\n")
string(STRIP "${appstream_releases}" DOSOLOGIA_APPSTREAM_RELEASES)
set(DOSOLOGIA_DEBIAN_CHANGELOG ${releases_dir}/changelog)
string(SUBSTRING "${DOSOLOGIA_RELEASE_DATE}" 0 4 DOSOLOGIA_COPYRIGHT_YEAR)

unset(releases_json)
unset(debian_changelog)
unset(appstream_releases)
unset(release_notes)
