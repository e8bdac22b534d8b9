# Every library makes its own headers visible, and only to the targets that
# link it. There is no include directory for the whole tree: the headers of
# a library are linked one by one into a directory of the build tree that
# belongs to that library alone (headers/<library>/<folder>/<name>.h), and
# that directory becomes its include directory. A file that includes a
# header of a library its target does not link fails to compile, so the
# link lines hold the direction of the layers (tests/layers tries that with
# planted includes).
#
#   xav_headers(LIBRARY [HEADERS name.h...])
#
# LIBRARY owns the headers named, by their paths from the current source
# folder; without HEADERS, every *.h of the folder (and of its subfolders
# that have no CMakeLists.txt of their own) that no library of the folder
# took before. A header belongs to exactly one library: one taken twice, or
# one that no library of its folder takes, stops the configuration.
function(xav_headers library)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "" "" "HEADERS")
  if(ARG_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "xav_headers(${library}): unexpected ${ARG_UNPARSED_ARGUMENTS}")
  endif()
  set(source ${CMAKE_CURRENT_SOURCE_DIR})
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${source})
  get_property(taken DIRECTORY PROPERTY XAV_HEADERS_TAKEN)
  if(ARG_HEADERS)
    set(headers ${ARG_HEADERS})
  else()
    _xav_folder_headers(headers)
    foreach(header IN LISTS taken)
      list(REMOVE_ITEM headers ${header})
    endforeach()
  endif()

  set(root ${PROJECT_BINARY_DIR}/headers/${library})
  file(REMOVE_RECURSE ${root})
  file(MAKE_DIRECTORY ${root}/${folder})
  foreach(header IN LISTS headers)
    if(NOT EXISTS ${source}/${header})
      message(FATAL_ERROR "xav_headers(${library}): there is no ${folder}/${header}")
    endif()
    if(header IN_LIST taken)
      message(FATAL_ERROR "xav_headers(${library}): ${folder}/${header} belongs to another library")
    endif()
    get_filename_component(subfolder ${header} DIRECTORY)
    file(MAKE_DIRECTORY ${root}/${folder}/${subfolder})
    file(CREATE_LINK ${source}/${header} ${root}/${folder}/${header} SYMBOLIC)
  endforeach()
  list(APPEND taken ${headers})
  set_property(DIRECTORY PROPERTY XAV_HEADERS_TAKEN ${taken})

  get_target_property(type ${library} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${library} INTERFACE ${root})
  else()
    target_include_directories(${library} PUBLIC ${root})
  endif()

  # Once the folder's CMakeLists.txt is read, each of its headers must have
  # a library.
  get_property(scheduled DIRECTORY PROPERTY XAV_HEADERS_CHECK_SCHEDULED)
  if(NOT scheduled)
    set_property(DIRECTORY PROPERTY XAV_HEADERS_CHECK_SCHEDULED TRUE)
    cmake_language(DEFER CALL _xav_headers_all_taken)
  endif()
endfunction()

# The headers of the current source folder and of its subfolders without a
# CMakeLists.txt of their own, by their paths from the folder.
function(_xav_folder_headers out)
  set(source ${CMAKE_CURRENT_SOURCE_DIR})
  file(GLOB_RECURSE found CONFIGURE_DEPENDS RELATIVE ${source} ${source}/*.h)
  set(headers)
  foreach(header IN LISTS found)
    get_filename_component(subfolder ${header} DIRECTORY)
    set(own TRUE)
    while(subfolder)
      if(EXISTS ${source}/${subfolder}/CMakeLists.txt)
        set(own FALSE)
        break()
      endif()
      get_filename_component(subfolder ${subfolder} DIRECTORY)
    endwhile()
    if(own)
      list(APPEND headers ${header})
    endif()
  endforeach()
  set(${out} ${headers} PARENT_SCOPE)
endfunction()

function(_xav_headers_all_taken)
  _xav_folder_headers(headers)
  get_property(taken DIRECTORY PROPERTY XAV_HEADERS_TAKEN)
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  foreach(header IN LISTS headers)
    if(NOT header IN_LIST taken)
      message(FATAL_ERROR "${folder}/${header} belongs to no library: name it in an xav_headers() "
                          "of its folder")
    endif()
  endforeach()
endfunction()
