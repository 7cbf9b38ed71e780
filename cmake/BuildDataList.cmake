# Run by the build once the generated data is made: lists every file of the build tree's data (the
# hand-made trees of the sources and the generated ones) with its size, so that the build tree's
# program can tell at each start that every part of it is there and whole, as an installed one does
# by its own list (app/platform/install_check.h reads both).
# Set by the caller: ZV_LIST (the list's path), ZV_TITLE (its first line), ZV_HANDMADE_DIR and
# ZV_GENERATED_DIR (the folders of the places "data" and "generated").
set(body "${ZV_TITLE}\n")
set(count 0)
foreach(place data generated)
  if(place STREQUAL "data")
    set(folder "${ZV_HANDMADE_DIR}")
  else()
    set(folder "${ZV_GENERATED_DIR}")
  endif()
  # The two data trees; the rest of the folder (the program's icon) is no data it reads.
  file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE "${folder}" "${folder}/Zuva4Std/*" "${folder}/Zuva4Pro/*")
  list(SORT files)
  foreach(file IN LISTS files)
    file(SIZE "${folder}/${file}" size)
    string(APPEND body "${size} ${place} ${file}\n")
    math(EXPR count "${count} + 1")
  endforeach()
endforeach()
string(APPEND body "end ${count}\n")
# Written only when it changed, and whole: a program started meanwhile reads the old list or the new.
set(old "")
if(EXISTS "${ZV_LIST}")
  file(READ "${ZV_LIST}" old)
endif()
if(NOT old STREQUAL body)
  file(WRITE "${ZV_LIST}.part" "${body}")
  file(RENAME "${ZV_LIST}.part" "${ZV_LIST}")
endif()
