# Writes a C++ file holding web/inspector.js and web/inspector.css as two strings, so the pages
# velvet-play writes carry them inside. Run as: cmake -DJS=.. -DCSS=.. -DOUT=.. -P embed.cmake
file(READ ${JS} js)
file(READ ${CSS} css)
set(d "velvetpage")
string(FIND "${js}${css}" ")${d}\"" clash)
if(NOT clash EQUAL -1)
  message(FATAL_ERROR "the inspector's files hold the string delimiter )${d}\"")
endif()
file(WRITE ${OUT}.tmp "// Made by apps/velvet-play/embed.cmake from web/inspector.js and web/inspector.css.\n"
  "namespace play {\nextern const char kInspectorScript[];\nextern const char kInspectorStyle[];\n"
  "const char kInspectorScript[] = R\"${d}(${js})${d}\";\n"
  "const char kInspectorStyle[] = R\"${d}(${css})${d}\";\n}\n")
file(COPY_FILE ${OUT}.tmp ${OUT} ONLY_IF_DIFFERENT)
