/*
 * Throws when the text holds a CR or LF, with `what` in the message.
 */
#include "launch/LineBreaks.h"

#include <stdexcept>
#include <string>

void RequireSingleLine(std::string_view text, const char* what) {
    if (HasLineBreak(text)) {
        throw std::logic_error(std::string("A line break in ") + what +
                               " cannot be written or passed on");
    }
}
