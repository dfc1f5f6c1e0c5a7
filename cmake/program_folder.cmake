# cmake -DSOURCE=<data folder> -DDEST=<program folder> -DSQLITE3=<sqlite3> [-DSEED_DB=<file>]
#       [-DQT_TRANSLATIONS=<Qt's translations folder>] -P program_folder.cmake
file(MAKE_DIRECTORY ${DEST})
foreach(entry bime reports 1390 help)
  if(EXISTS ${SOURCE}/${entry})
    file(GLOB_RECURSE files RELATIVE ${SOURCE} ${SOURCE}/${entry}/*)
    foreach(f IN LISTS files)
      # Generator scripts stay in the source tree.
      if(NOT f MATCHES "\\.(py|sh|md)$")
        get_filename_component(dir ${f} DIRECTORY)
        file(COPY ${SOURCE}/${f} DESTINATION ${DEST}/${dir})
      endif()
    endforeach()
  endif()
endforeach()
# The guide's pictures are the README's screenshots.
file(GLOB screenshots ${SOURCE}/../docs/screenshots/*.png)
if(screenshots)
  file(COPY ${screenshots} DESTINATION ${DEST}/help/images)
endif()
if(EXISTS ${SOURCE}/BMIPYROL.DBF)
  file(COPY ${SOURCE}/BMIPYROL.DBF DESTINATION ${DEST})
endif()

# Qt's own texts in Persian (file dialogs, the context menu of a box, standard
# buttons) go into translations/ beside the program, where the program looks
# first, so that a Windows package carries them. qtbase_fa.qm is a translation
# of its own, not a catalogue that loads others (qt_fa.qm is one).
if(NOT QT_TRANSLATIONS)
  find_program(QTPATHS_PROGRAM NAMES qtpaths6 qtpaths PATHS /usr/lib/qt6/bin)
  if(QTPATHS_PROGRAM)
    execute_process(COMMAND ${QTPATHS_PROGRAM} --query QT_INSTALL_TRANSLATIONS
                    OUTPUT_VARIABLE QT_TRANSLATIONS OUTPUT_STRIP_TRAILING_WHITESPACE)
  endif()
endif()
if(EXISTS ${QT_TRANSLATIONS}/qtbase_fa.qm)
  file(COPY ${QT_TRANSLATIONS}/qtbase_fa.qm DESTINATION ${DEST}/translations)
else()
  message(WARNING "qtbase_fa.qm not found in '${QT_TRANSLATIONS}' (Debian: qt6-translations-l10n): "
                  "Qt's own dialogs stay in English")
endif()
# Makes a database from the seed SQL under a temporary name, then renames it,
# so that a failed seed leaves nothing behind.
function(make_database path)
  execute_process(COMMAND ${SQLITE3} ${path}.new
                  INPUT_FILE ${SOURCE}/payroll.sql RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    file(REMOVE ${path}.new)
    message(FATAL_ERROR "payroll.sql failed: ${err}")
  endif()
  file(RENAME ${path}.new ${path})
  message(STATUS "Created ${path}")
endfunction()

if(NOT EXISTS ${DEST}/payroll.db)
  make_database(${DEST}/payroll.db)
endif()

# The shipped database as the seed makes it, for the tests: the program
# folder's own payroll.db changes as soon as the program runs.
if(SEED_DB AND (NOT EXISTS ${SEED_DB} OR ${SOURCE}/payroll.sql IS_NEWER_THAN ${SEED_DB}))
  file(REMOVE ${SEED_DB})
  get_filename_component(seed_dir ${SEED_DB} DIRECTORY)
  file(MAKE_DIRECTORY ${seed_dir})
  make_database(${SEED_DB})
endif()
