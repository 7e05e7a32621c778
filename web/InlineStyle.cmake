# Puts the style sheet into the page in place of its link, so that the
# splash paints with the HTML, without waiting for another request.
#   cmake -DPAGE=index.html -DSTYLE=sumora.css -P InlineStyle.cmake
file(READ "${PAGE}" page)
file(READ "${STYLE}" style)
set(link "<link rel=\"stylesheet\" href=\"sumora.css\">")
string(FIND "${page}" "${link}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "${PAGE} has no ${link} to replace")
endif()
# Without its comments: a fifth of the bytes, all parsed before the first
# paint.
string(REGEX REPLACE "/\\*([^*]|\\*+[^*/])*\\*+/\n?" "" style "${style}")
# And without the spaces and line breaks that only lay it out for a reader:
# indentation, blank lines, and those round braces and child combinators,
# before !important and after a colon, semicolon or comma (none of which
# stands inside a string of the sheet).
string(REGEX REPLACE "\n[ \t]+" "\n" style "${style}")
string(REGEX REPLACE "\n\n+" "\n" style "${style}")
string(REGEX REPLACE " *[{] *\n?" "{" style "${style}")
string(REGEX REPLACE "[;]? *\n?[}]" "}" style "${style}")
string(REGEX REPLACE "[;] *\n?" ";" style "${style}")
string(REPLACE ": " ":" style "${style}")
string(REPLACE ", " "," style "${style}")
string(REPLACE " > " ">" style "${style}")
string(REPLACE " !important" "!important" style "${style}")
string(REPLACE "${link}" "<style>\n${style}</style>" page "${page}")
file(WRITE "${PAGE}" "${page}")
