# Turns the table of old station identifiers (importer/data/old_identifiers.txt,
# made by scripts/make-station-table.py) into the C++ rows of the importer's
# station table, so that the program holds it as constant data:
#
#   cmake -DTABLE=old_identifiers.txt -DOUTPUT=station_table_rows.cpp -P station_table_source.cmake
#
# Each line that is not a comment ("#") must be "ICAO OLD LATITUDE LONGITUDE
# REGION" in the table's columns, the lines in rising ICAO order, and no old
# identifier twice; anything else stops the build naming the line, so that
# a table edited by hand cannot give lookups that miss. The rows go out in
# the file's order, followed by their indexes in the order of the old
# identifiers.
if(NOT TABLE OR NOT OUTPUT)
  message(FATAL_ERROR "station_table_source.cmake: give -DTABLE=... and -DOUTPUT=...")
endif()
get_filename_component(TABLE ${TABLE} ABSOLUTE)

# A fault of the table, as "FILE:LINE: what" (or "FILE: what" for the
# whole file) on a line of its own, since a fatal error's text would be
# refolded; then the end of the step.
function(table_fault line_number)
  string(JOIN "" text ${ARGN})
  if(line_number)
    message(NOTICE "${TABLE}:${line_number}: ${text}")
  else()
    message(NOTICE "${TABLE}: ${text}")
  endif()
  message(FATAL_ERROR "${TABLE} is no table of old station identifiers")
endfunction()

file(STRINGS ${TABLE} lines ENCODING UTF-8)
set(row_pattern "^([A-Z][A-Z][A-Z][A-Z]) ([A-Z0-9][A-Z0-9][A-Z0-9]) +(-?[0-9]+\\.[0-9][0-9][0-9][0-9]) +(-?[0-9]+\\.[0-9][0-9][0-9][0-9]) ([A-Z][A-Z])$")
set(rows "")
set(by_old "")
set(count 0)
set(line_number 0)
set(previous_icao "")
foreach(line IN LISTS lines)
  math(EXPR line_number "${line_number} + 1")
  if(line MATCHES "^#" OR line STREQUAL "")
    continue()
  endif()
  if(NOT line MATCHES "${row_pattern}")
    table_fault(${line_number} "\"${line}\" is no row ICAO OLD LATITUDE LONGITUDE REGION")
  endif()
  set(icao ${CMAKE_MATCH_1})
  set(old ${CMAKE_MATCH_2})
  set(latitude ${CMAKE_MATCH_3})
  set(longitude ${CMAKE_MATCH_4})
  set(region ${CMAKE_MATCH_5})
  if(latitude GREATER 90 OR latitude LESS -90 OR longitude GREATER 180 OR longitude LESS -180)
    table_fault(${line_number} "${icao} lies at ${latitude} ${longitude}, off the globe")
  endif()
  if(NOT previous_icao STRLESS icao)
    table_fault(${line_number} "${icao} comes after ${previous_icao}: the rows must rise "
                        "in ICAO order, each station once")
  endif()
  set(previous_icao ${icao})
  string(APPEND rows "    {\"${icao}\", \"${old}\", \"${region}\", {${latitude}, ${longitude}}},\n")
  list(APPEND by_old "${old} ${count} ${line_number}")
  math(EXPR count "${count} + 1")
endforeach()
if(count EQUAL 0)
  table_fault("" "no station")
endif()
if(count GREATER 65535)
  table_fault("" "${count} stations, more than the index's 16 bits can number")
endif()

# The index in the order of the old identifiers: "OLD row line" sorts by
# OLD first, as the lookup compares them.
list(SORT by_old COMPARE STRING)
set(index "")
set(previous_old "")
set(previous_line 0)
foreach(entry IN LISTS by_old)
  string(REPLACE " " ";" fields "${entry}")
  list(GET fields 0 old)
  list(GET fields 1 row)
  list(GET fields 2 line_number)
  if(old STREQUAL previous_old)
    table_fault(${line_number} "the old identifier ${old} again (line ${previous_line}): "
                        "the table maps each one to a single station")
  endif()
  set(previous_old ${old})
  set(previous_line ${line_number})
  string(APPEND index "    ${row},\n")
endforeach()

file(RELATIVE_PATH shown_table ${CMAKE_CURRENT_LIST_DIR}/.. ${TABLE})
set(source "// Made by cmake/station_table_source.cmake from ${shown_table}: do not edit.
#include <cstdint>
#include <span>

#include \"importer/station_table_rows.h\"

namespace xav::import {
namespace {

constexpr StationRecord kRows[] = {
${rows}};

constexpr std::uint16_t kRowsByOldIdentifier[] = {
${index}};

static_assert(InIcaoOrder(kRows));
static_assert(InOldIdentifierOrder(kRows, kRowsByOldIdentifier));

}  // namespace

std::span<const StationRecord> StationRows() { return kRows; }
std::span<const std::uint16_t> RowsByOldIdentifier() { return kRowsByOldIdentifier; }

}  // namespace xav::import
")
# Written only when it changed, so that a touched table that says the same
# compiles nothing again.
file(CONFIGURE OUTPUT ${OUTPUT} CONTENT "${source}" @ONLY)
