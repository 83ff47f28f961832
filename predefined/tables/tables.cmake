# Embeds the intrinsic-routine table files of this folder into tav_core: every *.tsv file becomes a raw
# string literal of one generated source. Included by the top CMakeLists.txt; appends to
# TAV_GENERATED_SOURCES. Editing a table file makes the next build re-run this step.

set(_tav_tables_dir ${CMAKE_CURRENT_LIST_DIR})
set(_tav_tables_out ${CMAKE_BINARY_DIR}/generated/predefined/tables/routine_table_data.cpp)
set(_tav_tables_delim "tavtbl")

file(GLOB _tav_table_files CONFIGURE_DEPENDS ${_tav_tables_dir}/*.tsv)
list(SORT _tav_table_files)
set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${_tav_table_files} ${_tav_tables_dir}/routine_table_data.cpp.in)

set(TAV_ROUTINE_TABLE_ENTRIES "")
set(TAV_ROUTINE_DISPATCH_TEXT "")
set(_tav_dispatch_found FALSE)
foreach(_tav_file ${_tav_table_files})
  get_filename_component(_tav_name ${_tav_file} NAME_WE)
  if(NOT _tav_name MATCHES "^[a-z0-9_]+$")
    message(FATAL_ERROR "Table file name ${_tav_file}: only a-z, 0-9 and _ are allowed")
  endif()
  file(READ ${_tav_file} _tav_text)
  string(FIND "${_tav_text}" ")${_tav_tables_delim}\"" _tav_clash)
  if(NOT _tav_clash EQUAL -1)
    message(FATAL_ERROR "Table file ${_tav_file} contains the literal delimiter )${_tav_tables_delim}\"")
  endif()
  set(_tav_literal "R\"${_tav_tables_delim}(${_tav_text})${_tav_tables_delim}\"")
  if(_tav_name STREQUAL "dispatch")
    set(TAV_ROUTINE_DISPATCH_TEXT "${_tav_literal}")
    set(_tav_dispatch_found TRUE)
  else()
    string(APPEND TAV_ROUTINE_TABLE_ENTRIES "    {\"${_tav_name}\", ${_tav_literal}},\n")
  endif()
endforeach()
if(NOT _tav_dispatch_found)
  message(FATAL_ERROR "${_tav_tables_dir}/dispatch.tsv is missing")
endif()

configure_file(${_tav_tables_dir}/routine_table_data.cpp.in ${_tav_tables_out} @ONLY)
list(APPEND TAV_GENERATED_SOURCES ${_tav_tables_out})
