# Writes OUT, a header holding one digest of the picture generator's sources (FILES, joined by
# "|") and of the compiler that builds them: the identity of the pictures this build makes.
string(REPLACE "|" ";" files "${FILES}")
list(SORT files)
set(all "${COMPILER}\n")
foreach(f ${files})
  file(SHA256 "${f}" h)
  get_filename_component(n "${f}" NAME)
  string(APPEND all "${n} ${h}\n")
endforeach()
string(SHA256 digest "${all}")
file(WRITE "${OUT}.new" "#pragma once\n// Made by the build: the identity of the picture generator.\nnamespace assets {\ninline constexpr const char* picture_code_digest = \"${digest}\";\n}\n")
execute_process(COMMAND ${CMAKE_COMMAND} -E copy_if_different "${OUT}.new" "${OUT}")
file(REMOVE "${OUT}.new")
