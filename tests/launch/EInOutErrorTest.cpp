/*
 * Follows a system error number all the way to the text in the error box: SystemFileError makes
 * the error, it is thrown and caught as an Exception, and its message goes through ErrorBoxText.
 * The test itself is the same on each platform; the preprocessor picks the header and the table of
 * cases, since the error numbers and their meanings differ.
 */
#include "launch/EInOutError.h"
#include "launch/ErrorBoxText.h"
#include "launch/Exception.h"

#ifdef _WIN32
#include "launch/windows/SystemFileError.h"
#else
#include "launch/posix/SystemFileError.h"

#include <cerrno>
#endif

#include <gtest/gtest.h>

// What a player reads when a call on the settings file fails: the system's error number, turned
// into the launcher's error, caught as any error is and shown in the error box.
namespace {
struct SystemErrorCase {
    const char* name;
    // In the platform's own numbering: a Windows error code or an errno value.
    int systemError;
    const char* boxText;
};

// GoogleTest finds this by the argument's type, so it has to stay in the same namespace as the
// struct; failures then show the case's name instead of raw bytes.
void PrintTo(const SystemErrorCase& c, std::ostream* out) {
    *out << c.name;
}

std::string SystemErrorCaseName(const testing::TestParamInfo<SystemErrorCase>& info) {
    return info.param.name;
}

// Throws and catches by the base class, as a caller would. An error that no longer derived from
// Exception would escape from here and fail the test.
std::string ShownText(int systemError) {
    try {
        throw SystemFileError(systemError);
    } catch (const Exception& error) {
        return ErrorBoxText(error.message());
    }
}

class SystemErrorTest : public testing::TestWithParam<SystemErrorCase> {};

TEST_P(SystemErrorTest, ShowsTheLaunchersText) {
    EXPECT_EQ(ShownText(GetParam().systemError), GetParam().boxText);
}

#ifdef _WIN32
// Only a few numbers have a sentence of their own; the rest show the system's number unchanged, so
// a sharing violation reads as 32.
INSTANTIATE_TEST_SUITE_P(
    Windows, SystemErrorTest,
    testing::Values(SystemErrorCase{"MissingFile", ERROR_FILE_NOT_FOUND, "File not found."},
                    SystemErrorCase{"MissingFolder", ERROR_PATH_NOT_FOUND, "Invalid filename."},
                    SystemErrorCase{"OutOfFiles", ERROR_TOO_MANY_OPEN_FILES,
                                    "Too many open files."},
                    SystemErrorCase{"AccessDenied", ERROR_ACCESS_DENIED, "File access denied."},
                    SystemErrorCase{"OpenElsewhere", ERROR_SHARING_VIOLATION, "I/O error 32."},
                    SystemErrorCase{"LockedElsewhere", ERROR_LOCK_VIOLATION, "I/O error 33."},
                    SystemErrorCase{"DiskFull", ERROR_DISK_FULL, "I/O error 112."},
                    // Windows' 106 is no bad number in the file.
                    SystemErrorCase{"SemaphoreLimit", ERROR_SEM_USER_LIMIT, "I/O error 106."}),
    SystemErrorCaseName);
#else
// Several errno values share one sentence: EACCES, EPERM, EROFS and EISDIR all read as access
// denied. The numbers expected in the other texts are Linux's, and this branch is compiled
// wherever _WIN32 is not defined, so a system that numbers them otherwise would fail here.
INSTANTIATE_TEST_SUITE_P(
    Linux, SystemErrorTest,
    testing::Values(SystemErrorCase{"MissingFile", ENOENT, "File not found."},
                    SystemErrorCase{"MissingFolder", ENOTDIR, "File not found."},
                    SystemErrorCase{"NameTooLong", ENAMETOOLONG, "Invalid filename."},
                    SystemErrorCase{"ProcessOutOfFiles", EMFILE, "Too many open files."},
                    SystemErrorCase{"SystemOutOfFiles", ENFILE, "Too many open files."},
                    SystemErrorCase{"PermissionRefused", EACCES, "File access denied."},
                    SystemErrorCase{"OperationNotPermitted", EPERM, "File access denied."},
                    SystemErrorCase{"ReadOnlyFileSystem", EROFS, "File access denied."},
                    SystemErrorCase{"Directory", EISDIR, "File access denied."},
                    SystemErrorCase{"DiskFull", ENOSPC, "I/O error 28."},
                    SystemErrorCase{"FileTooLarge", EFBIG, "I/O error 27."},
                    // Linux's own 5 is not the launcher's 5, nor its 106 a bad number in the file.
                    SystemErrorCase{"InputOutputError", EIO, "I/O error 5."},
                    SystemErrorCase{"AlreadyConnected", EISCONN, "I/O error 106."},
                    SystemErrorCase{"TooManySymbolicLinks", ELOOP, "I/O error 40."}),
    SystemErrorCaseName);
#endif
} // namespace
