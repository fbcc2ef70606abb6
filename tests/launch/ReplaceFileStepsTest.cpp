// The replacement's algorithm, written once over the system's steps, taken by scripted steps that
// fail where a row says: which steps it takes in which order, what the old file holds after it,
// and which failure counts.

#include "launch/ReplaceFileSteps.h"

#include "launch/NewFileName.h"
#include "tests/support/ErrorCode.h"

#include <gtest/gtest.h>
#include <optional>

namespace {
// The system's errors of the script, as the steps would classify them.
constexpr int kNameTaken = 17;
constexpr int kFolderRefuses = 13;
constexpr int kRenameRefused = 1;
constexpr int kScriptedDiskFull = 28;

EInOutError ScriptedError(int number) {
    return EInOutError::WithPlainMessage(number).CausedBy(number);
}

// Where the steps fail, and what there is.
struct Script {
    std::optional<std::string> old; // the old file's bytes; nothing: no old file
    int takenNames = 0;             // how many new names are taken before one is free
    int createError = 0;            // CreateNew's error once a name is free
    int renameError = 0;
    bool oldComesBack = true; // OldAgain gives the old file
    bool reservable = true;   // the file system reserves room
    int reserveError = 0;
};

// A file in memory that writes each of its steps into the log.
class ScriptedFile : public FileForReplacement {
public:
    ScriptedFile(std::string name, std::string& bytes, const Script& script,
                 std::vector<std::string>& log)
        : name_(std::move(name)), bytes_(bytes), script_(script), log_(log) {}

    std::uint64_t Length() override { return bytes_.size(); }
    void WriteAt(std::uint64_t offset, const std::vector<std::string_view>& pieces) override {
        std::string written;
        for (const std::string_view piece : pieces) {
            written += piece;
        }
        log_.push_back(name_ + " write " + std::to_string(offset) + " " + written);
        if (bytes_.size() < offset + written.size()) {
            bytes_.resize(offset + written.size(), '\0');
        }
        bytes_.replace(offset, written.size(), written);
    }
    bool Reserve(std::uint64_t length) override {
        log_.push_back(name_ + " reserve " + std::to_string(length));
        if (script_.reserveError != 0) {
            throw ScriptedError(script_.reserveError);
        }
        if (script_.reservable) {
            bytes_.resize(length, '\0');
        }
        return script_.reservable;
    }
    void Cut(std::uint64_t length) override {
        log_.push_back(name_ + " cut " + std::to_string(length));
        bytes_.resize(length);
    }
    void Flush() override { log_.push_back(name_ + " flush"); }

private:
    std::string name_;
    std::string& bytes_;
    const Script& script_;
    std::vector<std::string>& log_;
};

class ScriptedSteps : public ReplaceFileSteps {
public:
    explicit ScriptedSteps(const Script& script)
        : script_(script), oldBytes_(script.old.value_or("")), old_("old", oldBytes_, script_, log),
          fresh_("new", newBytes_, script_, log), takenNames_(script.takenNames) {}

    FileForReplacement* OpenOld() override {
        log.push_back("open old");
        return script_.old ? &old_ : nullptr;
    }
    std::string FileName() const override { return "launcher.ini"; }
    FileForReplacement& CreateNew(const std::string& fileName) override {
        log.push_back(IsNewFileName(fileName, "launcher.ini") ? "create" : "create " + fileName);
        if (takenNames_ > 0) {
            --takenNames_;
            throw ScriptedError(kNameTaken);
        }
        if (script_.createError != 0) {
            throw ScriptedError(script_.createError);
        }
        return fresh_;
    }
    bool NameTaken(const EInOutError& error) const override {
        return error.systemError() == kNameTaken;
    }
    bool FolderRefusesNewFiles(const EInOutError& error) const override {
        return error.systemError() == kFolderRefuses;
    }
    void CarryOverFromOld() override { log.push_back("carry over"); }
    void RenameNewOverOld() override {
        log.push_back("rename");
        if (script_.renameError != 0) {
            throw ScriptedError(script_.renameError);
        }
        oldBytes_ = newBytes_;
    }
    bool RenameRefusedButFileWritable(const EInOutError& error) const override {
        return error.systemError() == kRenameRefused;
    }
    void RemoveNew() override { log.push_back("remove new"); }
    FileForReplacement* OldAgain() override {
        log.push_back("old again");
        return script_.oldComesBack ? &old_ : nullptr;
    }
    void CloseOld() override { log.push_back("close old"); }
    void SweepFolder(const std::function<bool(const std::string& entry)>& isLeftover) override {
        // Only the new files' own names are leftovers.
        log.push_back(isLeftover(".launcher.ini.Left0ver") && !isLeftover("launcher.ini.bak") &&
                              !isLeftover(".other.ini.Left0ver")
                          ? "sweep"
                          : "sweep of other names");
    }

    std::vector<std::string> log;
    const std::string& oldBytes() const { return oldBytes_; }

private:
    const Script& script_;
    std::string oldBytes_;
    std::string newBytes_;
    ScriptedFile old_;
    ScriptedFile fresh_;
    int takenNames_;
};

struct StepsCase {
    const char* name;
    Script script;
    std::vector<std::string> steps;
    int error;            // the error that ReplaceFile gives, 0 for none
    std::string oldAfter; // the old file's bytes after it
};

void PrintTo(const StepsCase& c, std::ostream* out) {
    *out << c.name;
}

class ReplaceFileStepsTest : public testing::TestWithParam<StepsCase> {};

TEST_P(ReplaceFileStepsTest, TakesTheStepsInOrderAndTheFirstFailureCounts) {
    const StepsCase& c = GetParam();
    ScriptedSteps steps(c.script);
    // Ten bytes in two pieces.
    EXPECT_EQ(ErrorCodeOf([&] { ReplaceFileBy(steps, {"abcdef", "ghij"}); }), c.error);
    EXPECT_EQ(steps.log, c.steps);
    EXPECT_EQ(steps.oldBytes(), c.oldAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, ReplaceFileStepsTest,
    testing::Values(
        StepsCase{"WithoutOldFileTheNewFileTakesTheName",
                  {},
                  {"open old", "create", "new write 0 abcdefghij", "new flush", "rename", "sweep"},
                  0,
                  "abcdefghij"},
        StepsCase{"NewFileKeepsWhatTheOldOneHadBeforeItIsFlushed",
                  {"OLD"},
                  {"open old", "create", "new write 0 abcdefghij", "carry over", "new flush",
                   "rename", "sweep"},
                  0,
                  "abcdefghij"},
        StepsCase{"TakenNameIsTriedAgainUnderAnother",
                  {"OLD", 2},
                  {"open old", "create", "create", "create", "new write 0 abcdefghij", "carry over",
                   "new flush", "rename", "sweep"},
                  0,
                  "abcdefghij"},
        StepsCase{"HundredTakenNamesGiveTheNamesError",
                  {"OLD", 100},
                  [] {
                      std::vector<std::string> steps{"open old"};
                      steps.insert(steps.end(), 100, "create");
                      return steps;
                  }(),
                  kNameTaken,
                  "OLD"},
        // The room for the longer content is reserved before any old byte is written.
        StepsCase{"FolderThatRefusesNewFilesGetsTheFileWrittenInPlace",
                  {"OLD", 0, kFolderRefuses},
                  {"open old", "create", "old reserve 10", "old write 0 abcdefghij", "old cut 10",
                   "old flush", "close old"},
                  0,
                  "abcdefghij"},
        StepsCase{"ShorterContentInPlaceCutsTheOldFile",
                  {"OLD FILE OF SIXTEEN", 0, kFolderRefuses},
                  {"open old", "create", "old write 0 abcdefghij", "old cut 10", "old flush",
                   "close old"},
                  0,
                  "abcdefghij"},
        StepsCase{"FolderThatRefusesNewFilesWithoutOldFileFails",
                  {std::nullopt, 0, kFolderRefuses},
                  {"open old", "create"},
                  kFolderRefuses,
                  ""},
        StepsCase{"OtherFailureToCreateLeavesTheOldFile",
                  {"OLD", 0, kScriptedDiskFull},
                  {"open old", "create"},
                  kScriptedDiskFull,
                  "OLD"},
        // Without a reservation the bytes beyond the old end go first and take the room.
        StepsCase{"WithoutReservationTheBytesBeyondTheOldEndGoFirst",
                  {"OLD!", 0, kFolderRefuses, 0, true, false},
                  {"open old", "create", "old reserve 10", "old write 4 efghij", "old write 0 abcd",
                   "old cut 10", "old flush", "close old"},
                  0,
                  "abcdefghij"},
        // A full disk fails before any old byte is touched, and the old length comes back.
        StepsCase{"ReservationThatDoesNotFitLeavesTheOldFileWhole",
                  {"OLD", 0, kFolderRefuses, 0, true, true, kScriptedDiskFull},
                  {"open old", "create", "old reserve 10", "old cut 3"},
                  kScriptedDiskFull,
                  "OLD"},
        // The new file goes before the old one is written in place, giving its room back.
        StepsCase{"RenameRefusedWritesTheFileInPlace",
                  {"OLD", 0, 0, kRenameRefused},
                  {"open old", "create", "new write 0 abcdefghij", "carry over", "new flush",
                   "rename", "old again", "remove new", "old reserve 10", "old write 0 abcdefghij",
                   "old cut 10", "old flush", "close old"},
                  0,
                  "abcdefghij"},
        StepsCase{"RenameRefusedAndTheOldFileGoneGivesTheRenamesError",
                  {"OLD", 0, 0, kRenameRefused, false},
                  {"open old", "create", "new write 0 abcdefghij", "carry over", "new flush",
                   "rename", "old again"},
                  kRenameRefused,
                  "OLD"},
        StepsCase{
            "OtherRenameFailureLeavesTheOldFile",
            {"OLD", 0, 0, kScriptedDiskFull},
            {"open old", "create", "new write 0 abcdefghij", "carry over", "new flush", "rename"},
            kScriptedDiskFull,
            "OLD"}),
    [](const testing::TestParamInfo<StepsCase>& info) { return info.param.name; });
} // namespace
