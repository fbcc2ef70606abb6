// IsSystemLeadByte on Windows: the lead bytes of the ANSI code page, in which the launcher's
// command lines are written and by which the game's runtime splits them.

#include "launch/CommandLineSplit.h"

#include "launch/windows/WindowsApi.h"

bool IsSystemLeadByte(unsigned char byte) {
    return IsDBCSLeadByteEx(CP_ACP, byte) != FALSE;
}
