# Checks where SQL text may stand in src/:
#   cmake -DSRC=<checkout>/src -P check_sql_places.cmake
# - Screens (files under a `ui/` folder and the shared widgets) hold no SQL:
#   no string literal in them reads like a statement, a clause, a condition
#   or assignment ("cfgvalues=?", "accountsetid=4") or a sort order
#   ("name asc"). Their SQL belongs in the stores of the areas. (A table name
#   alone may still name a kind of record, as the category windows do.)
# - Only the receipt store writes ss_sale and ss_saledetail; the schema,
#   upgrade and salvage code that builds or copies whole tables is named below.
cmake_minimum_required(VERSION 3.22)
get_filename_component(SRC "${SRC}" ABSOLUTE)

set(receipt_writers
    receipts/receiptsave.cpp receipts/receiptstore.cpp
    data/schema.cpp data/dataupgrade.cpp data/salvagecopy.cpp data/seeddata.cpp)

# Lower-case literal text that counts as SQL.
set(sql_patterns
    "(^|[^a-z_])(select|insert|update|delete|replace)[ \t]+[a-z_*(]"
    "[ \t]from[ \t]+[a-z_]"
    "(^|[^a-z_])where[ \t]"
    "(^|[^a-z_])(order|group)[ \t]+by[ \t]"
    "(^|[^a-z_])(create|alter|drop)[ \t]+(table|index|view)"
    "[a-z_][ \t]*(=|<>|<=|>=|<|>)[ \t]*(\\?|[0-9'])"
    "[a-z_][ \t]+(asc|desc)([ \t,]|$)")
set(receipt_write_pattern "(insert[ \t]+into|update|delete[ \t]+from|replace[ \t]+into)[ \t]+ss_sale")

# Lines of a file, semicolons kept, comment-only lines dropped.
function(read_lines path out)
  file(READ "${path}" text)
  string(REPLACE ";" "<semicolon>" text "${text}")
  string(REPLACE "\n" ";" lines "${text}")
  set(kept)
  foreach(line IN LISTS lines)
    if(NOT line MATCHES "^[ \t]*//")
      list(APPEND kept "${line}")
    endif()
  endforeach()
  set(${out} "${kept}" PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE files RELATIVE "${SRC}" "${SRC}/*.h" "${SRC}/*.cpp")
list(SORT files)
set(violations)
foreach(f IN LISTS files)
  set(screen FALSE)
  if(f MATCHES "/ui/" OR f MATCHES "^widgets/")
    set(screen TRUE)
  endif()
  list(FIND receipt_writers "${f}" writer)
  read_lines("${SRC}/${f}" lines)
  set(n 0)
  foreach(line IN LISTS lines)
    math(EXPR n "${n} + 1")
    string(REPLACE "<semicolon>" ";" line "${line}")
    # Character literals first, so that '"' does not open a string.
    string(REGEX REPLACE "'(\\\\.|[^'\\\\])'" "''" line "${line}")
    string(REGEX MATCHALL "\"(\\\\.|[^\"\\\\])*\"" literals "${line}")
    foreach(lit IN LISTS literals)
      string(REGEX REPLACE "^\"(.*)\"$" "\\1" lit "${lit}")
      string(TOLOWER "${lit}" lower)
      if(writer EQUAL -1 AND lower MATCHES "${receipt_write_pattern}")
        list(APPEND violations "${f}: writes a receipt table outside the receipt store: \"${lit}\"")
      endif()
      if(screen)
        foreach(p IN LISTS sql_patterns)
          if(lower MATCHES "${p}")
            list(APPEND violations "${f}: SQL in a screen: \"${lit}\"")
            break()
          endif()
        endforeach()
      endif()
    endforeach()
  endforeach()
endforeach()

if(violations)
  list(JOIN violations "\n" text)
  message(FATAL_ERROR "SQL out of place:\n${text}")
endif()
message(STATUS "sql places: screens hold no SQL, only the receipt store writes receipts")
