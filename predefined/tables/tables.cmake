# Embeds the table files into tav_core: the intrinsic-routine tables (*.tsv of this folder) and the System
# declaration tables (system/*.tsv). Every file of a folder becomes a raw string literal of one generated
# source; dispatch.tsv becomes the dispatch text. Included by the top CMakeLists.txt; appends to
# TAV_GENERATED_SOURCES. Editing a table file makes the next build re-run this step.

set(_tav_tables_dir ${CMAKE_CURRENT_LIST_DIR})
set(_tav_tables_delim "tavtbl")

# Writes OUT from TEMPLATE with TAV_TABLE_ENTRIES (one {"name", R"(text)"} per table file of DIR) and
# TAV_TABLE_DISPATCH_TEXT (DIR/dispatch.tsv as a literal), and adds OUT to TAV_GENERATED_SOURCES.
function(tav_embed_tables dir template out)
  file(GLOB _files CONFIGURE_DEPENDS ${dir}/*.tsv)
  list(SORT _files)
  set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_files} ${template})
  set(TAV_TABLE_ENTRIES "")
  set(TAV_TABLE_DISPATCH_TEXT "")
  set(_dispatch_found FALSE)
  foreach(_file ${_files})
    get_filename_component(_name ${_file} NAME_WE)
    if(NOT _name MATCHES "^[a-z0-9_]+$")
      message(FATAL_ERROR "Table file name ${_file}: only a-z, 0-9 and _ are allowed")
    endif()
    file(READ ${_file} _text)
    string(FIND "${_text}" ")${_tav_tables_delim}\"" _clash)
    if(NOT _clash EQUAL -1)
      message(FATAL_ERROR "Table file ${_file} contains the literal delimiter )${_tav_tables_delim}\"")
    endif()
    # The sv suffix hands the length to the compiler: a constexpr string_view built from a plain pointer
    # would count the characters at compile time, beyond the constexpr step limit for large tables.
    set(_literal "R\"${_tav_tables_delim}(${_text})${_tav_tables_delim}\"sv")
    if(_name STREQUAL "dispatch")
      set(TAV_TABLE_DISPATCH_TEXT "${_literal}")
      set(_dispatch_found TRUE)
    else()
      string(APPEND TAV_TABLE_ENTRIES "    {\"${_name}\", ${_literal}},\n")
    endif()
  endforeach()
  if(NOT _dispatch_found)
    message(FATAL_ERROR "${dir}/dispatch.tsv is missing")
  endif()
  configure_file(${template} ${out} @ONLY)
  set(TAV_GENERATED_SOURCES ${TAV_GENERATED_SOURCES} ${out} PARENT_SCOPE)
endfunction()

tav_embed_tables(${_tav_tables_dir} ${_tav_tables_dir}/routine_table_data.cpp.in
                 ${CMAKE_BINARY_DIR}/generated/predefined/tables/routine_table_data.cpp)
tav_embed_tables(${_tav_tables_dir}/system ${_tav_tables_dir}/decl_table_data.cpp.in
                 ${CMAKE_BINARY_DIR}/generated/predefined/tables/decl_table_data.cpp)
