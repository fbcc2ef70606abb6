# desktop_exec_argument(OUT VALUE): VALUE as one argument of a desktop entry's Exec key. An
# argument with a character that the desktop entry format reserves in Exec is quoted: enclosed in
# double quotes, with ", `, $ and \ escaped by a backslash, and that backslash (and a backslash of
# the value) doubled once more for the string escapes that readers undo first. A % is written %%,
# so that no field code comes from the value; a line break, tab or carriage return as its escape.
function(desktop_exec_argument out value)
    set(text "${value}")
    string(REPLACE "%" "%%" text "${text}")
    if(text MATCHES "[ \t\n\r\"'\\\\><~|&;$*?#()`]")
        string(REPLACE [[\]] [[\\\\]] text "${text}")
        string(REPLACE [["]] [[\\"]] text "${text}")
        string(REPLACE [[`]] [[\\`]] text "${text}")
        string(REPLACE [[$]] [[\\$]] text "${text}")
        string(REPLACE "\n" [[\n]] text "${text}")
        string(REPLACE "\t" [[\t]] text "${text}")
        string(REPLACE "\r" [[\r]] text "${text}")
        set(text "\"${text}\"")
    endif()
    set(${out} "${text}" PARENT_SCOPE)
endfunction()
