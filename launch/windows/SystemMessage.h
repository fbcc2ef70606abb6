#pragma once

#include <string>

// The system's text for a Windows error number, in the ANSI code page, as one sentence without
// its final full stop or line end, so that it reads well after a colon; "error <number>" when the
// system has no text for it.
std::string SystemMessage(unsigned long error);
