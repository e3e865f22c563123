# Helpers shared by every folder's CMakeLists.txt.

# Adds the subfolders that exist, in the order given (later folders may link earlier ones).
function(shelvix_add_subdirectories)
  foreach(dir IN LISTS ARGN)
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
      add_subdirectory(${dir})
    endif()
  endforeach()
endfunction()
