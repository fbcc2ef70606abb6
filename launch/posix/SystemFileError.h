#pragma once

#include "launch/EInOutError.h"

// The launcher's error for a failed system call on a file. A missing file or folder gives 2, a
// name too long 3, too many open files 4, a refused permission, a read-only file system or a
// directory where a file was wanted 5; any other errno keeps its own number as
// "I/O error <errno>". The error keeps the errno as its systemError().
EInOutError SystemFileError(int systemError);
