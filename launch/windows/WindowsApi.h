#pragma once

// The Windows API for the launcher's code: <windows.h> without its ReplaceFile macro, which
// would rename the launcher's own ReplaceFile (launch/ReplaceFile.h) to ReplaceFileA. Include
// this instead of <windows.h>.

#include <windows.h>

#undef ReplaceFile
