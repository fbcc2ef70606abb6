// IsSystemLeadByte on Linux: command lines carry UTF-8, whose bytes need no lead-byte rule.

#include "launch/CommandLineSplit.h"

bool IsSystemLeadByte(unsigned char /*byte*/) {
    return false;
}
