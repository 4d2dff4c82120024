# The tests' temporary folder (their TMPDIR) and runtime folder.
#   cmake -DDIR=<folder> -DRUNTIME=<folder> -P tmpdir.cmake: makes both anew, empty
#   cmake -DDIR=<folder> -P tmpdir.cmake: fails, naming them, when anything is left in DIR
if(RUNTIME)
  file(REMOVE_RECURSE ${DIR} ${RUNTIME})
  file(MAKE_DIRECTORY ${DIR} ${RUNTIME})
  # Qt takes a runtime folder only when its owner alone may use it.
  file(CHMOD ${RUNTIME} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
  return()
endif()
if(NOT IS_DIRECTORY ${DIR})
  message(FATAL_ERROR "The tests' temporary folder ${DIR} is gone")
endif()
file(GLOB_RECURSE left LIST_DIRECTORIES true RELATIVE ${DIR} ${DIR}/*)
if(left)
  list(SORT left)
  list(JOIN left "\n  " left)
  message(FATAL_ERROR "Tests left these in their temporary folder ${DIR}:\n  ${left}")
endif()
