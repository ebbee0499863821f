# Copies the program directory's files from SRC to DST. Templates, config.ini
# and the read-me are only copied when missing so that a rebuild never throws
# away what the user changed; the sample layout in Print_bak is always fresh.
file(GLOB_RECURSE files RELATIVE ${SRC} ${SRC}/*)
foreach(f ${files})
  set(target ${DST}/${f})
  get_filename_component(dir ${target} DIRECTORY)
  file(MAKE_DIRECTORY ${dir})
  if(f MATCHES "^Print_bak/" OR NOT EXISTS ${target})
    file(COPY_FILE ${SRC}/${f} ${target})
  endif()
endforeach()
file(MAKE_DIRECTORY ${DST}/Print ${DST}/Print_bak ${DST}/自动备份数据)
