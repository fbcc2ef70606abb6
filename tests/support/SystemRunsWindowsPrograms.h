#pragma once

// True when the kernel runs Windows programs itself: an enabled binfmt_misc handler takes files
// that begin with "MZ" or end in ".exe" (Wine's usual set-up). The launcher then never needs to
// start Wine, and tests of that start cannot see it.
bool SystemRunsWindowsPrograms();

// Why such a test is skipped.
inline const char* const kSystemRunsWindowsPrograms =
    "this system runs Windows programs itself (a binfmt_misc handler for them), so the launcher "
    "never needs to start Wine here";
