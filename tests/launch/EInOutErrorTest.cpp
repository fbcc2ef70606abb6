#include "launch/EInOutError.h"
#include "launch/posix/SystemFileError.h"

#include <cerrno>
#include <gtest/gtest.h>

namespace {
struct ErrorCase {
    const char* name;
    int given;
    int errorCode;
    const char* message;
};

void PrintTo(const ErrorCase& c, std::ostream* out) {
    *out << c.name;
}

std::string CaseName(const testing::TestParamInfo<ErrorCase>& info) {
    return info.param.name;
}

class ErrorNumberTest : public testing::TestWithParam<ErrorCase> {};

TEST_P(ErrorNumberTest, CarriesTheMessageOfItsNumber) {
    const EInOutError error(GetParam().given);
    EXPECT_EQ(error.errorCode(), GetParam().errorCode);
    EXPECT_EQ(error.message(), GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(Table, ErrorNumberTest,
                         testing::Values(ErrorCase{"FileNotFound", 2, 2, "File not found"},
                                         ErrorCase{"InvalidFilename", 3, 3, "Invalid filename"},
                                         ErrorCase{"TooManyOpenFiles", 4, 4, "Too many open files"},
                                         ErrorCase{"FileAccessDenied", 5, 5, "File access denied"},
                                         ErrorCase{"InvalidNumericInput", 106, 106,
                                                   "Invalid numeric input"},
                                         ErrorCase{"SharingViolation", 32, 32, "I/O error 32"},
                                         ErrorCase{"DiskFullOnWindows", 112, 112, "I/O error 112"}),
                         CaseName);

class SystemErrorTest : public testing::TestWithParam<ErrorCase> {};

TEST_P(SystemErrorTest, BecomesTheLaunchersErrorNumber) {
    const EInOutError error = SystemFileError(GetParam().given);
    EXPECT_EQ(error.errorCode(), GetParam().errorCode);
    EXPECT_EQ(error.message(), GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Linux, SystemErrorTest,
    testing::Values(ErrorCase{"MissingFile", ENOENT, 2, "File not found"},
                    ErrorCase{"MissingFolder", ENOTDIR, 2, "File not found"},
                    ErrorCase{"NameTooLong", ENAMETOOLONG, 3, "Invalid filename"},
                    ErrorCase{"ProcessOutOfFiles", EMFILE, 4, "Too many open files"},
                    ErrorCase{"SystemOutOfFiles", ENFILE, 4, "Too many open files"},
                    ErrorCase{"PermissionRefused", EACCES, 5, "File access denied"},
                    ErrorCase{"OperationNotPermitted", EPERM, 5, "File access denied"},
                    ErrorCase{"ReadOnlyFileSystem", EROFS, 5, "File access denied"},
                    ErrorCase{"Directory", EISDIR, 5, "File access denied"},
                    ErrorCase{"DiskFull", ENOSPC, 28, "I/O error 28"},
                    ErrorCase{"FileTooLarge", EFBIG, 27, "I/O error 27"},
                    // Linux's own 5 is not the table's 5: it keeps the plain message.
                    ErrorCase{"InputOutputError", EIO, 5, "I/O error 5"},
                    ErrorCase{"TooManySymbolicLinks", ELOOP, 40, "I/O error 40"}),
    CaseName);

TEST(EInOutErrorTest, IsAnException) {
    try {
        throw EInOutError(5);
    } catch (const Exception& error) {
        EXPECT_EQ(error.message(), "File access denied");
    }
}
} // namespace
