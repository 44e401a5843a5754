# The layering rules of the sources below src/ and kbupdate/:
#   1. QtWidgets only in ui folders (src/*/ui, src/widgets, src/app, kbupdate/ui);
#   2. no QtSql in ui folders: windows reach the database through the domain code.
# Prints how many files it checked under each rule and fails with the offending includes.
file(GLOB_RECURSE sources RELATIVE ${ROOT} ${ROOT}/src/*.h ${ROOT}/src/*.cpp ${ROOT}/kbupdate/*.h ${ROOT}/kbupdate/*.cpp)
set(widgets_include "#include[ \t]*<(QtWidgets/|QWidget|QApplication|QMainWindow|QDialog|QMessageBox|QLabel|QLineEdit|QPushButton|QComboBox|QTableView|QTableWidget)")
set(sql_include "#include[ \t]*<(QtSql|QSql)")
set(offenders "")
set(domain_count 0)
set(ui_count 0)
# Adds the includes of `file` that match `pattern` to the offenders, labelled with the rule.
macro(refuse file pattern rule)
  file(STRINGS ${ROOT}/${file} hits REGEX "${pattern}")
  if(hits)
    list(APPEND offenders "${file}: ${rule}: ${hits}")
  endif()
endmacro()
foreach(f IN LISTS sources)
  if(f MATCHES "/ui/" OR f MATCHES "^src/widgets/" OR f MATCHES "^src/app/")
    math(EXPR ui_count "${ui_count} + 1")
    refuse(${f} "${sql_include}" "QtSql in a ui folder")
  else()
    math(EXPR domain_count "${domain_count} + 1")
    refuse(${f} "${widgets_include}" "QtWidgets outside a ui folder")
  endif()
endforeach()
list(LENGTH sources count)
string(CONCAT summary "${count} files checked: ${domain_count} outside ui folders (no QtWidgets), "
            "${ui_count} in ui folders (no QtSql)")
if(offenders)
  string(REPLACE ";" "\n" text "${offenders}")
  message(FATAL_ERROR "layering broken (${summary}):\n${text}")
endif()
message(STATUS "layering ok: ${summary}")
