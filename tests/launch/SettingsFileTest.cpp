/*
 * Checks loading and saving of launcher.ini, a six-line file of three numbers and three texts,
 * against a password store held in memory. The table tests write a file, load it into default
 * settings and compare the settings, the error code and the use of the store; the other tests save
 * settings and look at the bytes of the file and at the kept password. A SettingsRun is handed to
 * load and save alike and carries what a load learned about the password. Two rules run through
 * the cases: a password in the file wins over the store's, and a save moves it to the store and
 * leaves the sixth line empty.
 */
#include "launch/SettingsFile.h"

#include "launch/EInOutError.h"
#include "launch/PasswordStoreError.h"
#include "launch/SettingsReader.h"
#include "tests/support/Files.h"
#include "tests/support/MakeSettings.h"
#include "tests/support/MemoryPasswordStore.h"
#include "tests/support/SettingsComparison.h"
#include "tests/support/TemporaryDirectory.h"

#include <gtest/gtest.h>

namespace {
// None of the files written here holds this text, so finding it in loaded settings proves that it
// came from the store.
const char* const kKeptPassword = "kept in the keyring";

// The defaults with the password fetched from the store.
LaunchSettings DefaultsFetched() {
    return MakeSettings(2, 1, 2, "4", "My Quorbel Server", kKeptPassword);
}

class SettingsFileTest : public testing::Test {
protected:
    // The tests open launcher.ini by its bare name and list folder.path() to find it, so the
    // folder has to be the working directory before a test body starts.
    void SetUp() override { folder.WorkingIn(); }

    TemporaryDirectory folder;
    // Holds a password from the start, so a test can tell a store left alone (kept() still gives
    // this text) from one that was overwritten.
    MemoryPasswordStore passwords{kKeptPassword};
    // One run per test: loads and saves in the same test must share it, because a load leaves the
    // fetched password in run.keptPassword.
    SettingsRun run;
};

// --- Loading -----------------------------------------------------------------------------------

struct LoadCase {
    const char* name;
    std::string file;
    // The settings after the load, failed or not. For a load that fails, the fields not reached
    // must be written here with the values of a default LaunchSettings.
    LaunchSettings expected;
    int errorCode = 0; // 0: the load succeeds
    // Bytes after `file`, made when the case runs: a table row of megabytes would be made by every
    // start of the test program, each case's included.
    struct Tail {
        std::size_t size = 0;
        char byte = 0;
    };
    // Stays empty unless a row sets it; {5 << 20, 'j'} makes 5,242,880 bytes of 'j' behind the six
    // lines.
    Tail tail{};

    std::string Bytes() const { return file + std::string(tail.size, tail.byte); }
};

// GoogleTest finds this by the type's namespace and shows the name in its messages; without it a
// failing row would be printed as a dump of the object's raw bytes.
void PrintTo(const LoadCase& c, std::ostream* out) {
    *out << c.name;
}

// GoogleTest accepts only letters, digits and underscores here, and a name may not occur twice in
// one instantiation, so a new row needs a unique name of that form.
std::string LoadCaseName(const testing::TestParamInfo<LoadCase>& info) {
    return info.param.name;
}

class LoadSettingsTest : public SettingsFileTest, public testing::WithParamInterface<LoadCase> {};

// Runs one row: writes its bytes, loads them into default settings and notes the error code, which
// stays 0 if nothing is thrown. The settings are compared after a failure too, which pins down how
// far the load came: "5\r\n0abc\r\n3\r\n" must give 5 for the first number but leave the second
// and third at their defaults 1 and 2. Any exception other than EInOutError fails the row.
TEST_P(LoadSettingsTest, ReadsTheFileLineByLine) {
    const LoadCase& c = GetParam();
    const std::string bytes = c.Bytes();
    WriteBytes("launcher.ini", bytes);
    LaunchSettings settings;
    int errorCode = 0;
    try {
        LoadSettings(settings, passwords, run);
    } catch (const EInOutError& error) {
        errorCode = error.errorCode();
    }
    EXPECT_EQ(errorCode, c.errorCode);
    // The password in the expected settings also decides how many fetches are right, so a row
    // whose file held kKeptPassword as its own sixth line would wrongly demand a fetch.
    EXPECT_EQ(settings, c.expected);
    // The password storage is asked exactly when the sixth line is reached and empty.
    EXPECT_EQ(passwords.fetches(), c.expected.serverPassword == kKeptPassword ? 1 : 0);
    // A load only reads: a password found in the file goes to the store with the next save, and
    // the file keeps its bytes until then.
    EXPECT_EQ(passwords.stores(), 0);
    EXPECT_EQ(ReadBytes("launcher.ini"), bytes);
}

// Numbers out of range do not fail the load: 8 is kept as the first number but 9 gives -1, and 3
// is kept as the third but 4 gives -1. For the second, 2 and 7 become 1 and -5 becomes -1. Blank
// lines are skipped only where a number is wanted, so an empty first line moves everything up: 1
// is read first, 2 second (giving 1), 4 third (giving -1), the server name lands in the players
// text, and the empty line after it becomes the name. Numbers missing at the end of the data read
// as 0.
INSTANTIATE_TEST_SUITE_P(
    Lines, LoadSettingsTest,
    testing::Values(
        LoadCase{"DefaultSave", kDefaultSettingsFile, DefaultsFetched()},
        LoadCase{"TypicalRun", "5\r\n0\r\n2\r\n4\r\nMy Quorbel Server\r\n\r\n",
                 MakeSettings(5, 0, 2, "4", "My Quorbel Server", kKeptPassword)},
        LoadCase{"EmptyFile", "", MakeSettings(0, 0, 0, "", "", kKeptPassword)},
        LoadCase{"OnlyNumberLines", "8\r\n0\r\n3\r\n",
                 MakeSettings(8, 0, 3, "", "", kKeptPassword)},
        LoadCase{"NoFinalLineEnd", "2\r\n1\r\n2\r\n16\r\nArena",
                 MakeSettings(2, 1, 2, "16", "Arena", kKeptPassword)},
        LoadCase{"NumberAtEndOfData", "5", MakeSettings(5, 0, 0, "", "", kKeptPassword)},
        LoadCase{"ResolutionBeyondTable", "9\r\n1\r\n2\r\n",
                 MakeSettings(-1, 1, 2, "", "", kKeptPassword)},
        LoadCase{"ResolutionNegative", "-5\r\n1\r\n2\r\n",
                 MakeSettings(-1, 1, 2, "", "", kKeptPassword)},
        LoadCase{"DetailBeyondTable", "2\r\n1\r\n4\r\n",
                 MakeSettings(2, 1, -1, "", "", kKeptPassword)},
        LoadCase{"WindowModeSeven", "2\r\n7\r\n2\r\n",
                 MakeSettings(2, 1, 2, "", "", kKeptPassword)},
        LoadCase{"WindowModeTwo", "2\r\n2\r\n2\r\n", MakeSettings(2, 1, 2, "", "", kKeptPassword)},
        LoadCase{"WindowModeMinusFive", "2\r\n-5\r\n2\r\n",
                 MakeSettings(2, -1, 2, "", "", kKeptPassword)},
        LoadCase{"BlanksAndTabsAroundNumbers", " \t5\t \r\n  0 \r\n\t3\r\n",
                 MakeSettings(5, 0, 3, "", "", kKeptPassword)},
        LoadCase{"ControlBytesBeforeNumber",
                 "\x01\x02\x1f"
                 "5\r\n0\r\n3\r\n",
                 MakeSettings(5, 0, 3, "", "", kKeptPassword)},
        LoadCase{"SignZerosAndHex", "+0005\r\n$0\r\n0x3\r\n",
                 MakeSettings(5, 0, 3, "", "", kKeptPassword)},
        LoadCase{"HexAllBitsIsMinusOne", "2\r\n$FFFFFFFF\r\n2\r\n",
                 MakeSettings(2, -1, 2, "", "", kKeptPassword)},
        LoadCase{"NumberThenWords", "5 is the resolution\r\n0 windowed\r\n3\r\n",
                 MakeSettings(5, 0, 3, "", "", kKeptPassword)},
        // Only the first 32 bytes of a run are judged; the rest goes with the line.
        LoadCase{"LongRunOfZeros",
                 std::string(32, '0') + "7\r\n" + std::string(32, '0') + "x\r\n3\r\n",
                 MakeSettings(0, 0, 3, "", "", kKeptPassword)},
        LoadCase{"EmptyFirstLineShiftsEverything", "\r\n1\r\n2\r\n4\r\nMy Quorbel Server\r\n\r\n",
                 MakeSettings(1, 1, -1, "My Quorbel Server", "", kKeptPassword)},
        LoadCase{"BlankLinesBeforeNumbers", "\r\n \r\n\t\r\n6\r\n\r\n0\r\n1\r\n",
                 MakeSettings(6, 0, 1, "", "", kKeptPassword)},
        LoadCase{"LineFeedsOnly", "5\n0\n2\n8\nArena\n\n",
                 MakeSettings(5, 0, 2, "8", "Arena", kKeptPassword)},
        LoadCase{"CarriageReturnsOnlyReadAsOneLine", "5\r0\r2\r8\rArena\r\r",
                 MakeSettings(5, 0, 0, "", "", kKeptPassword)},
        LoadCase{"LoneCarriageReturnsLeftOutOfTexts", "2\r\n1\r\n2\r\n1\r6\r\nMy\rServer\r\r\n\r\n",
                 MakeSettings(2, 1, 2, "16", "MyServer", kKeptPassword)},
        LoadCase{"TextsKeepBlanksAndTabs", "2\r\n1\r\n2\r\n  many \r\n\t My Server \t\r\n\r\n",
                 MakeSettings(2, 1, 2, "  many ", "\t My Server \t", kKeptPassword)},
        LoadCase{"PasswordOnSixthLine", kDefaultSettingsFile.substr(0, 31) + "secret word\r\n",
                 MakeSettings(2, 1, 2, "4", "My Quorbel Server", "secret word")},
        LoadCase{"BlankPassword", kDefaultSettingsFile.substr(0, 31) + " \r\n",
                 MakeSettings(2, 1, 2, "4", "My Quorbel Server", " ")},
        LoadCase{"CarriageReturnOnlyPasswordLine", kDefaultSettingsFile.substr(0, 31) + "\r\r\n",
                 DefaultsFetched()},
        LoadCase{"NothingReadAfterSixthLine",
                 kDefaultSettingsFile + "$$$ not a number\r\n\x01garbage", DefaultsFetched()},
        LoadCase{"PasswordLineAtEndOfData", kDefaultSettingsFile.substr(0, 31) + "pw",
                 MakeSettings(2, 1, 2, "4", "My Quorbel Server", "pw")}),
    LoadCaseName);

// A number line that fails keeps what was read before it and leaves the rest as it was.
INSTANTIATE_TEST_SUITE_P(
    InvalidNumbers, LoadSettingsTest,
    testing::Values(LoadCase{"LettersAfterNumber", "5\r\n0abc\r\n3\r\n",
                             MakeSettings(5, 1, 2, "4", "My Quorbel Server", ""), 106},
                    LoadCase{"DecimalPoint", "5\r\n1.0\r\n3\r\n",
                             MakeSettings(5, 1, 2, "4", "My Quorbel Server", ""), 106},
                    LoadCase{"LineOfWords", "5\r\nFullscreen please\r\n3\r\n",
                             MakeSettings(5, 1, 2, "4", "My Quorbel Server", ""), 106},
                    LoadCase{"BeyondSignedRange", "5\r\n2147483648\r\n3\r\n",
                             MakeSettings(5, 1, 2, "4", "My Quorbel Server", ""), 106},
                    LoadCase{"FirstLine", "five\r\n0\r\n3\r\n",
                             MakeSettings(2, 1, 2, "4", "My Quorbel Server", ""), 106},
                    LoadCase{"ThirdLine", "5\r\n0\r\n-\r\n8\r\n",
                             MakeSettings(5, 0, 2, "4", "My Quorbel Server", ""), 106},
                    LoadCase{"HighByteBeforeDigits",
                             "\xA0"
                             "5\r\n",
                             MakeSettings(2, 1, 2, "4", "My Quorbel Server", ""), 106}),
    LoadCaseName);

// A UTF-8 byte-order mark, as some editors save one, is passed over at the very start of the file;
// anywhere else its bytes are a text's bytes, or no number.
INSTANTIATE_TEST_SUITE_P(
    ByteOrderMarks, LoadSettingsTest,
    testing::Values(
        LoadCase{"AtTheStart", "\xEF\xBB\xBF" + kDefaultSettingsFile, DefaultsFetched()},
        LoadCase{"AtTheStartWithPassword",
                 "\xEF\xBB\xBF"
                 "5\r\n0\r\n3\r\n8\r\nArena\r\npw\r\n",
                 MakeSettings(5, 0, 3, "8", "Arena", "pw")},
        LoadCase{"AloneInTheFile", "\xEF\xBB\xBF", MakeSettings(0, 0, 0, "", "", kKeptPassword)},
        LoadCase{"InsideTexts",
                 "2\r\n1\r\n2\r\n\xEF\xBB\xBF"
                 "4\r\n\xEF\xBB\xBFName\r\n\xEF\xBB\xBF\r\n",
                 MakeSettings(2, 1, 2,
                              "\xEF\xBB\xBF"
                              "4",
                              "\xEF\xBB\xBFName", "\xEF\xBB\xBF")},
        LoadCase{"TwiceAtTheStart", "\xEF\xBB\xBF\xEF\xBB\xBF" + kDefaultSettingsFile,
                 MakeSettings(2, 1, 2, "4", "My Quorbel Server", ""), 106},
        LoadCase{"AfterBlanks", " \xEF\xBB\xBF" + kDefaultSettingsFile,
                 MakeSettings(2, 1, 2, "4", "My Quorbel Server", ""), 106},
        LoadCase{"BeforeTheSecondNumber",
                 "5\r\n\xEF\xBB\xBF"
                 "0\r\n3\r\n",
                 MakeSettings(5, 1, 2, "4", "My Quorbel Server", ""), 106},
        LoadCase{"PartOfAMark", "\xEF\xBB" + kDefaultSettingsFile,
                 MakeSettings(2, 1, 2, "4", "My Quorbel Server", ""), 106}),
    LoadCaseName);

// Only six lines of at most 128 KiB each are read, however large the file: what lies after the
// sixth line is never read, and a line beyond the bound stops the load there, naming it.
const std::size_t kLongest = SettingsReader::kLongestLine;
// Four valid lines, so that whatever a case appends begins on line five, the server name.
const std::string kHeadLines = "2\r\n1\r\n2\r\n4\r\n";

// The bound of 131072 bytes counts everything before the LF, the CR included. A name of 131071
// bytes with CR LF just fits, 131072 fit only with a bare LF, and 131072 with CR LF are one too
// many. Words behind a number count as well, and the number of such a line is not taken: the first
// setting stays 2 although the line starts with 5. Blank lines skipped while looking for one
// number count together, so 131073 line feeds before the 0 stop the load.
INSTANTIATE_TEST_SUITE_P(
    LongLines, LoadSettingsTest,
    testing::Values(
        LoadCase{"NameAtTheBound", kHeadLines + std::string(kLongest - 1, 'n') + "\r\npw\r\n",
                 MakeSettings(2, 1, 2, "4", std::string(kLongest - 1, 'n'), "pw")},
        LoadCase{"NameWithLineFeedOnlyAtTheBound",
                 kHeadLines + std::string(kLongest, 'n') + "\npw\r\n",
                 MakeSettings(2, 1, 2, "4", std::string(kLongest, 'n'), "pw")},
        LoadCase{"NameOneBeyond",
                 "5\r\n0\r\n3\r\n8\r\n" + std::string(kLongest, 'n') + "\r\npw\r\n",
                 MakeSettings(5, 0, 3, "8", "My Quorbel Server", ""), EInOutError::kUnreadableLine},
        LoadCase{"PasswordBeyondAtTheEnd", kHeadLines + "Name\r\n" + std::string(kLongest + 1, 'p'),
                 MakeSettings(2, 1, 2, "4", "Name", ""), EInOutError::kUnreadableLine},
        LoadCase{"WordsAfterANumberBeyond", "5 " + std::string(kLongest, 'w') + "\r\n0\r\n",
                 MakeSettings(2, 1, 2, "4", "My Quorbel Server", ""), EInOutError::kUnreadableLine},
        LoadCase{"BlankLinesBeforeANumberBeyond",
                 "5\r\n" + std::string(kLongest + 1, '\n') + "0\r\n",
                 MakeSettings(5, 1, 2, "4", "My Quorbel Server", ""), EInOutError::kUnreadableLine},
        LoadCase{"MegabytesWithoutLineEndAfterTheSixthLine",
                 kHeadLines + "Name\r\npw\r\n",
                 MakeSettings(2, 1, 2, "4", "Name", "pw"),
                 0,
                 {5 << 20, 'j'}},
        LoadCase{"MegabytesOfLinesAfterTheSixthLine",
                 kHeadLines + "Name\r\n\r\n",
                 MakeSettings(2, 1, 2, "4", "Name", kKeptPassword),
                 0,
                 {5 << 20, '\n'}}),
    LoadCaseName);

// A file that an editor saved as UTF-16 (its byte-order mark first) reads as the text it holds;
// the rest of the table is in ASCII, which every code page holds. Without the mark the bytes are
// read as they are, and a sixth line holding a NUL byte is no password.
std::string Utf16(const std::u16string& text, bool bigEndian) {
    // The mark is U+FEFF in the chosen byte order, and it is what tells the load which order the
    // rest has.
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    // Two bytes for the mark and two for each unit.
    bytes.reserve(bytes.size() + 2 * text.size());
    for (const char16_t unit : text) {
        // Splits the unit into its halves and writes them in the order asked for: '5' is 0x0035,
        // which gives 00 35 in big-endian order and 35 00 in little-endian order.
        const char high = static_cast<char>(unit >> 8);
        const char low = static_cast<char>(unit & 0xFF);
        bytes.push_back(bigEndian ? high : low);
        bytes.push_back(bigEndian ? low : high);
    }
    return bytes;
}

// Expects the result of Utf16, which has two bytes of mark even for an empty text; substr would
// throw on anything shorter than that.
std::string WithoutMark(const std::string& bytes) {
    return bytes.substr(2);
}

const std::u16string kUtf16File = u"5\r\n0\r\n3\r\n8\r\nArena\r\nsecret\r\n";

// Without its mark the little-endian file is split at each 0A byte, so the 00 that belongs to one
// line feed starts the next line. Line four is then 00 '8' 00 CR 00; the CR is not followed by LF
// and drops out, which leaves the four bytes expected as players text. Line six holds NUL bytes,
// so the password is fetched. Half a character at the end of the data spoils only the line it
// stands in: in line five it fails the load, after line six it is never reached.
INSTANTIATE_TEST_SUITE_P(
    Utf16, LoadSettingsTest,
    testing::Values(
        LoadCase{"LittleEndian", Utf16(kUtf16File, false),
                 MakeSettings(5, 0, 3, "8", "Arena", "secret")},
        LoadCase{"BigEndian", Utf16(kUtf16File, true),
                 MakeSettings(5, 0, 3, "8", "Arena", "secret")},
        LoadCase{"LineFeedsOnlyAndNoPassword", Utf16(u"5\n0\n3\n8\nArena\n\n", false),
                 MakeSettings(5, 0, 3, "8", "Arena", kKeptPassword)},
        LoadCase{"AsNotepadSavesTheDefaults",
                 Utf16(u"2\r\n1\r\n2\r\n4\r\nMy Quorbel Server\r\n\r\n", false), DefaultsFetched()},
        LoadCase{"BadNumberStillStops", Utf16(u"5\r\nx\r\n3\r\n", true),
                 MakeSettings(5, 1, 2, "4", "My Quorbel Server", ""), 106},
        LoadCase{"HalfACharacterAtTheEnd", Utf16(u"5\r\n0\r\n3\r\n8\r\nArena", false) + "A",
                 MakeSettings(5, 0, 3, "8", "My Quorbel Server", ""), EInOutError::kUnreadableLine},
        LoadCase{"HalfACharacterAfterTheSixthLine", Utf16(kUtf16File, false) + "A",
                 MakeSettings(5, 0, 3, "8", "Arena", "secret")},
        LoadCase{"NameBeyondTheBound",
                 Utf16(u"5\r\n0\r\n3\r\n8\r\n" + std::u16string(kLongest, u'n') + u"\r\n", false),
                 MakeSettings(5, 0, 3, "8", "My Quorbel Server", ""), EInOutError::kUnreadableLine},
        LoadCase{"WithoutTheMarkNoPassword",
                 WithoutMark(Utf16(u"5\r\n0\r\n3\r\n8\r\nA\r\npw\r\n", false)),
                 MakeSettings(5, 0, 3,
                              std::string("\0"
                                          "8\0\0",
                                          4),
                              std::string("\0A\0\0", 4), kKeptPassword)},
        LoadCase{"NulInTheSixthLine", kHeadLines + "Name\r\np" + std::string(1, '\0') + "w\r\n",
                 MakeSettings(2, 1, 2, "4", "Name", kKeptPassword)}),
    LoadCaseName);

// Each line that cannot be read says which it is and why.
TEST(SettingsFileLines, BeyondTheBoundNamesTheLine) {
    MemoryPasswordStore passwords;
    SettingsRun run;
    // Shared by the rows, which is harmless here because only the messages are compared.
    LaunchSettings settings;
    for (const auto& [file, message] : std::vector<std::pair<std::string, std::string>>{
             {kHeadLines + std::string(kLongest + 1, 'x'),
              "Line 5 of launcher.ini is longer than 131072 bytes"},
             {"\r\n\r\n5 " + std::string(kLongest, 'x'),
              "Line 3 of launcher.ini is longer than 131072 bytes"},
             {Utf16(u"5\r\n0\r\n3\r\n8\r\nA\r\n", false) + "!",
              "Line 6 of launcher.ini holds characters that cannot be converted to the system's "
              "code page"}}) {
        try {
            LoadSettingsFromBytes(file, settings, passwords, run);
            // Records the failure and goes on, where FAIL would return and leave the remaining
            // rows untried.
            ADD_FAILURE() << "loaded " << message;
        } catch (const EInOutError& error) {
            EXPECT_EQ(error.message(), message);
        }
    }
}

// The next save of a UTF-16 file writes the usual 8-bit bytes, and the store takes the password
// that the sixth line held as text.
TEST_F(SettingsFileTest, Utf16FileIsSavedAsEightBitText) {
    for (const bool bigEndian : {false, true}) {
        WriteBytes("launcher.ini", Utf16(kUtf16File, bigEndian));
        LaunchSettings settings;
        LoadSettings(settings, passwords, run);
        SaveSettings(settings, passwords, run);
        EXPECT_EQ(ReadBytes("launcher.ini"), "5\r\n0\r\n3\r\n8\r\nArena\r\n\r\n");
        EXPECT_EQ(passwords.kept(), "secret");
    }
}

// The sixth line as a save finds it for a run that never read it: by the load's own steps, past
// number lines that are no numbers.
TEST(SettingsFileSixthLine, IsFoundPastBadNumbers) {
    // A bad number still uses up its line, and blank lines before a number are skipped just as in
    // a load. In the fourth row that makes "pw" the sixth line although it is the ninth in the
    // file: two blank lines, abc, another blank line, 0, 3, 8, Name, pw.
    for (const auto& [file, sixthLine] : std::vector<std::pair<std::string, std::string>>{
             {"1\r\n0\r\nabc\r\n8\r\nHand Server\r\nhandpw\r\n", "handpw"},
             {"five\r\n0\r\n3\r\n8\r\nName\r\npw\r\n", "pw"},
             {"5\r\n0abc def\r\n3\r\n8\r\nName\r\npw", "pw"},
             {"\r\n \r\nabc\r\n\r\n0\r\n3\r\n8\r\nName\r\npw\r\n", "pw"},
             {"\xEF\xBB\xBFx\r\n0\r\n0\r\n4\r\nN\r\n pw \r\nmore\r\n", " pw "},
             {"5\nx\n3\n8\nName\npw\n", "pw"},
             {kDefaultSettingsFile, ""},
             {"5\r\nabc\r\n", ""},
             {"5\r\nx\r\n3\r\n8\r\nName\r\np" + std::string(1, '\0') + "w\r\n", ""},
             {Utf16(u"5\r\nx\r\n3\r\n8\r\nName\r\nsecret\r\n", true), "secret"},
             {WithoutMark(Utf16(u"5\r\nx\r\n3\r\n8\r\nName\r\nsecret\r\n", false)), ""},
             {"", ""}}) {
        // The empty text is the answer for a file that ends too early, for an empty sixth line and
        // for one with a NUL byte, so a caller cannot tell these apart.
        EXPECT_EQ(SettingsFileSixthLine(file), sixthLine) << file;
    }
}

// The password is the user's, not the folder's: a folder without launcher.ini shows it too.
TEST_F(SettingsFileTest, NoFileLeavesTheFileSettingsAndFetchesThePassword) {
    // Each value differs from its default, so a load that reset the settings when there is no file
    // would be noticed.
    LaunchSettings settings = MakeSettings(7, 0, 3, "x", "y", "z");
    LoadSettings(settings, passwords, run);
    EXPECT_EQ(settings, MakeSettings(7, 0, 3, "x", "y", kKeptPassword));
    EXPECT_EQ(passwords.fetches(), 1);
    // The load also notes in the run what it fetched, for a later save to use.
    EXPECT_EQ(run.keptPassword, kKeptPassword);
    // Loading must not create launcher.ini as a side effect.
    EXPECT_TRUE(EntryNames(folder.path()).empty());
}

// --- Saving ------------------------------------------------------------------------------------

TEST_F(SettingsFileTest, DefaultSettingsGiveTheThirtyThreeBytes) {
    // Puts the run in the state a load leaves after fetching this password. The default settings
    // have an empty password, so the save is one that changes the kept password.
    run.keptPassword = kKeptPassword;
    SaveSettings(LaunchSettings{}, passwords, run);
    EXPECT_EQ(ReadBytes("launcher.ini"), kDefaultSettingsFile);
    // Four lines of 3 bytes make 12, the 17-byte server name with its CR LF brings that to 31, and
    // the empty sixth line adds 2. Other tests cut the text at 31 to put their own sixth line
    // there, so a change to the defaults must change that number too.
    EXPECT_EQ(kDefaultSettingsFile.size(), 33u);
    EXPECT_EQ(passwords.stores(), 1);
    EXPECT_EQ(passwords.kept(), ""); // the empty password is stored as the empty text
}

TEST_F(SettingsFileTest, PasswordGoesToTheStoreNeverToTheFile) {
    // Settings of -1 and empty texts are written as they stand, which keeps the file at six lines.
    SaveSettings(MakeSettings(-1, -1, -1, "", "", "s3cret pass"), passwords, run);
    EXPECT_EQ(ReadBytes("launcher.ini"), "-1\r\n-1\r\n-1\r\n\r\n\r\n\r\n");
    EXPECT_EQ(passwords.kept(), "s3cret pass");
}

TEST_F(SettingsFileTest, PasswordFromTheSixthLineMovesToTheStore) {
    // The first 31 bytes are the five lines before the password, so the appended text becomes the
    // sixth line.
    WriteBytes("launcher.ini", kDefaultSettingsFile.substr(0, 31) + "from the file\r\n");
    LaunchSettings settings;
    LoadSettings(settings, passwords, run);
    SaveSettings(settings, passwords, run);
    EXPECT_EQ(ReadBytes("launcher.ini"), kDefaultSettingsFile);
    EXPECT_EQ(passwords.kept(), "from the file");
}

TEST_F(SettingsFileTest, LongerOldFileIsReplacedWhole) {
    // The old file has 5002 bytes and the new one 33; overwriting in place without cutting the
    // file would leave old bytes behind.
    WriteBytes("launcher.ini", std::string(5000, 'x') + "\r\n");
    SaveSettings(LaunchSettings{}, passwords, run);
    EXPECT_EQ(ReadBytes("launcher.ini"), kDefaultSettingsFile);
    // Also shows that the save leaves no second file beside launcher.ini.
    EXPECT_EQ(EntryNames(folder.path()), std::set<std::string>{"launcher.ini"});
}

TEST_F(SettingsFileTest, FailedPasswordStoreComesAfterTheFileIsWritten) {
    // The file is written first and the store is asked afterwards, so a refusal reaches the caller
    // with the new file already in place and its sixth line empty.
    passwords.RefuseStores();
    const LaunchSettings settings = MakeSettings(5, 0, 3, "8", "Arena", "pw");
    EXPECT_THROW(SaveSettings(settings, passwords, run), PasswordStoreError);
    EXPECT_EQ(ReadBytes("launcher.ini"), "5\r\n0\r\n3\r\n8\r\nArena\r\n\r\n");
}

TEST_F(SettingsFileTest, FailedFileWriteLeavesThePasswordStoreAlone) {
    // A directory of that name cannot be written as a file, which makes the save fail at its first
    // step.
    std::filesystem::create_directory("launcher.ini");
    try {
        SaveSettings(MakeSettings(5, 0, 3, "8", "Arena", "pw"), passwords, run);
        FAIL() << "the save succeeded";
    } catch (const PasswordStoreError&) {
        // This handler has to stay ahead of the one for EInOutError: handlers are tried in order,
        // and a more general one placed first would hide the difference the test is about.
        FAIL() << "a failed file write must not look like a failed password store";
    } catch (const EInOutError& error) {
        EXPECT_EQ(error.errorCode(), 5);
    }
    EXPECT_EQ(passwords.stores(), 0);
    // The old password must outlive a save whose file could not be written.
    EXPECT_EQ(passwords.kept(), kKeptPassword);
}

// A text is saved only as long as the next load can read it back: one byte more than a line of
// launcher.ini holds before its CR LF (a pasted megabyte, say) fails the save, naming the text,
// and leaves the file and the keyring as they were.
TEST_F(SettingsFileTest, TextsTooLongToReadBackAreNotSaved) {
    // 131071 bytes and the CR fill the 131072 bytes that a load accepts for one line.
    const std::string longest(SettingsReader::kLongestLine - 1, 'n');
    const LaunchSettings atTheBound = MakeSettings(5, 0, 3, longest, longest, "pw");
    SaveSettings(atTheBound, passwords, run);
    LaunchSettings loaded;
    LoadSettings(loaded, passwords, run);
    // Compared inside EXPECT_TRUE because EXPECT_EQ would print both settings on failure, each
    // with two texts of 128 KiB.
    EXPECT_TRUE(loaded == atTheBound) << "the longest texts did not come back";

    // The file from the successful save is the reference; every refused save below must leave
    // exactly these bytes.
    const std::string saved = ReadBytes("launcher.ini");
    // With its CR this line would have 131073 bytes, which the next load would refuse.
    const std::string longer = longest + "n";
    for (const auto& [settings, message] : std::vector<std::pair<LaunchSettings, std::string>>{
             {MakeSettings(5, 0, 3, "8", longer, "other pw"),
              "The server name is longer than the 131071 bytes that a line of launcher.ini holds"},
             {MakeSettings(5, 0, 3, longer, "Arena", "other pw"),
              "The players text is longer than the 131071 bytes that a line of launcher.ini "
              "holds"}}) {
        try {
            SaveSettings(settings, passwords, run);
            ADD_FAILURE() << "saved: " << message;
        } catch (const EInOutError& error) {
            EXPECT_EQ(error.message(), message);
        }
        EXPECT_TRUE(ReadBytes("launcher.ini") == saved) << message;
        // Still the password of the first save, not "other pw": the length of both texts has to be
        // checked before the file or the store is touched.
        EXPECT_EQ(passwords.kept(), "pw");
    }
}

// Lines far longer than any read buffer, with their CR LF (or a lone CR) at every position near
// the 64 KiB boundaries, and a text as long as a line may be with lone CRs scattered through it.
TEST_F(SettingsFileTest, LongLinesLoadWhole) {
    const std::string head = "2\r\n1\r\n2\r\n4\r\n";
    for (std::size_t boundary : {std::size_t{65536}, std::size_t{131072}}) {
        // The 12 bytes of head come before the name, so its length decides where the CR falls. For
        // 65536 the lengths run from 65521 to 65525, which puts the CR at offsets 65533 to 65537
        // and the LF one further, so that the pair lies before, across and after the boundary.
        for (std::size_t length = boundary - head.size() - 3; length <= boundary - head.size() + 1;
             ++length) {
            const std::string name(length, 'n');
            WriteBytes("launcher.ini", head + name + "\r\npw\r\n");
            LaunchSettings settings;
            LoadSettings(settings, passwords, run);
            EXPECT_EQ(settings.serverName.size(), length);
            EXPECT_EQ(settings.serverPassword, "pw") << "name of " << length << " bytes";
            // The same offset now holds a CR that does not end the line: it drops out and the x
            // behind it still belongs to the name. A reader that judged the CR without seeing the
            // next byte would go wrong when the two fall into different blocks.
            WriteBytes("launcher.ini", head + name + "\rx\n");
            LoadSettings(settings, passwords, run);
            EXPECT_EQ(settings.serverName, name + "x") << "name of " << length << " bytes";
        }
    }
    std::string withCarriageReturns(SettingsReader::kLongestLine - 1, 'm');
    std::string expected;
    // Sets 32 CRs, at 0, 4099, 8198 and so on up to 127069. The step is no power of two, so they
    // fall at changing places within a read block.
    for (std::size_t i = 0; i < withCarriageReturns.size(); i += 4099) {
        withCarriageReturns[i] = '\r';
    }
    for (const char c : withCarriageReturns) {
        if (c != '\r') {
            expected += c;
        }
    }
    // The CRs that drop out still count towards the bound: the raw line has 131071 bytes plus its
    // final CR, though only 131039 of them reach the server name.
    WriteBytes("launcher.ini", head + withCarriageReturns + "\r\n\r\n");
    LaunchSettings settings;
    LoadSettings(settings, passwords, run);
    EXPECT_TRUE(settings.serverName == expected) << "the longest text differs";
    EXPECT_EQ(settings.serverPassword, kKeptPassword);
}

// --- Round trips -------------------------------------------------------------------------------

struct TextCase {
    const char* name;
    std::string text;
};

// Keeps odd bytes out of the messages: a failing row is shown by its name.
void PrintTo(const TextCase& c, std::ostream* out) {
    *out << c.name;
}

class RoundTripTest : public SettingsFileTest, public testing::WithParamInterface<TextCase> {};

// Any bytes but CR and LF come back as they were saved, as players text and as server name.
TEST_P(RoundTripTest, TextsComeBackByteForByte) {
    const std::string& text = GetParam().text;
    // The server name is made different from the players text, so swapping the two lines would
    // show even for the empty text. The password has bytes outside plain ASCII and must come back
    // unchanged too.
    const LaunchSettings saved = MakeSettings(4, 0, 1, text, text + "|" + text, "p\x01\xff");
    SaveSettings(saved, passwords, run);
    EXPECT_EQ(ReadBytes("launcher.ini"),
              "4\r\n0\r\n1\r\n" + text + "\r\n" + text + "|" + text + "\r\n\r\n");
    LaunchSettings loaded;
    LoadSettings(loaded, passwords, run);
    // Includes the password, which can only have come through the store, as the file just checked
    // has an empty sixth line.
    EXPECT_EQ(loaded, saved);
}

// The text with the NUL byte needs its length of 9 spelled out, since building a string from the
// bare literal would stop after the "a". The UTF-8 text is split in two literals because a hex
// escape takes in every hex digit after it, and the "e" would become part of \x9f.
INSTANTIATE_TEST_SUITE_P(
    OddBytes, RoundTripTest,
    testing::Values(TextCase{"Empty", ""}, TextCase{"Blanks", "   "},
                    TextCase{"BlanksAtBothEnds", "  My Server  "}, TextCase{"Tabs", "\tname\t"},
                    TextCase{"Latin1NotUtf8", "Caf\xe9 \xff\xfe"},
                    TextCase{"Utf8", "Gr\xc3\xbc\xc3\x9f"
                                     "e \xe2\x9c\x93"},
                    TextCase{"ControlBytes", std::string("a\0b\x01\x1b[0m\x7f", 9)},
                    TextCase{"IniLookalike", "[section] key=value ; comment"},
                    TextCase{"Quotes", "\"quoted\" 'single'"}, TextCase{"Digits", "-12345"},
                    TextCase{"ThousandsOfCharacters", std::string(20000, 'Q') + "end"}),
    [](const testing::TestParamInfo<TextCase>& info) { return info.param.name; });
} // namespace
