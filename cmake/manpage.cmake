# Writes the German man page of kbtool from its own help text, so the two never disagree.
# cmake -DKBTOOL=path/to/kbtool -DOUT=kbtool.1 -DVERSION=x -DDATE=yyyy-mm-dd -P manpage.cmake
execute_process(COMMAND ${KBTOOL} --help OUTPUT_VARIABLE help RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "kbtool --help failed: ${rc}")
endif()

# Roff: backslashes and minus signs escaped, a leading dot or quote kept as text.
function(roff_text out text)
  string(REPLACE "\\" "\\e" text "${text}")
  string(REPLACE "-" "\\-" text "${text}")
  if(text MATCHES "^[.']")
    set(text "\\&${text}")
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

string(REPLACE ";" "\\;" help "${help}")
string(REPLACE "\n" ";" lines "${help}")
set(description "")
set(commands "")
set(section head)
foreach(line IN LISTS lines)
  if(line STREQUAL "Befehle:")
    set(section commands)
    continue()
  endif()
  if(section STREQUAL head)
    # The lines between the call and the command list describe the program.
    if(line MATCHES "^Aufruf:")
      set(section description)
    endif()
    continue()
  endif()
  roff_text(text "${line}")
  string(STRIP "${text}" stripped)
  if(section STREQUAL description)
    if(NOT stripped STREQUAL "")
      string(APPEND description "${stripped}\n")
    endif()
  elseif(line MATCHES "^      ")
    string(APPEND commands "${stripped}\n.br\n")
  elseif(line MATCHES "^  ")
    string(APPEND commands ".TP\n.B ${stripped}\n")
  endif()
endforeach()
string(REPLACE "\n.br\n.TP" "\n.TP" commands "${commands}")
string(REGEX REPLACE "\n\\.br\n$" "\n" commands "${commands}")

file(WRITE ${OUT} ".\\\" Generated from kbtool --help at build time.
.TH KBTOOL 1 \"${DATE}\" \"Kaderblatt ${VERSION}\" \"Kaderblatt\"
.SH NAME
kbtool \\- Kaderblatt auf der Kommandozeile
.SH ÜBERSICHT
.B kbtool
.I BEFEHL
.RI [ ARGUMENTE ]
.SH BESCHREIBUNG
.B kbtool
arbeitet auf demselben Programmordner wie das Programm
.BR kaderblatt8 ,
etwa für regelmäßige Aufträge oder die Internetseite des Vereins.
Ausgaben sind UTF\\-8, eine Zeile je Datensatz, CSV\\-Felder durch ; getrennt.
.PP
${description}.SH BEFEHLE
${commands}.SH UMGEBUNG
.TP
.B KADERBLATT_HOME
Programmordner, etwa für einen zweiten Verein. Ohne diese Angabe ist es der Ordner des Programms,
wenn man dort schreiben darf, sonst (wie bei einer Installation als Paket) der persönliche
Datenordner.
.SH DATEIEN
.TP
.I ~/.local/share/Kaderblatt/Kaderblatt8/
persönlicher Datenordner: Daten4/Kaderblatt.mad (Datenbank), Import\\-Export/, Sicherung/, Berichte/
.TP
.I /usr/share/kaderblatt/
Berichtsvorlagen, Hilfeseiten und Handbuch, wie sie mit dem Programm ausgeliefert werden
.SH RÜCKGABEWERT
0 bei Erfolg, 1 bei einem Fehler; die Meldung steht dann auf der Fehlerausgabe.
.SH SIEHE AUCH
Das Handbuch
.IR /usr/share/kaderblatt/Kaderblatt_Handbuch.PDF .
")
