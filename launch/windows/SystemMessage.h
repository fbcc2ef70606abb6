#pragma once

#include <string>

// The system's text for a Windows error number, in the ANSI code page, as one sentence without
// its final full stop or line end, so that it reads well after a colon; "error <number>" when the
// system has no text for it. Inserts in the text ("%1") stay as they are.
std::string SystemMessage(unsigned long error);

// The same, with every insert of the text ("%1" to "%99") filled with `insert`: the name that
// the failed call was given, such as a program's path in "%1 is not a valid Win32 application".
std::string SystemMessage(unsigned long error, const std::string& insert);
