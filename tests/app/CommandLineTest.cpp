/*
 * Runs TakeCommandLine in a child process for each row of a table and compares its exit code,
 * standard output, standard error and, where the window would show, the folder it ended in. The
 * child keeps the change of folder, the redirected streams and the altered environment out of the
 * test process. Run builds the folders first, the child leaves its results there in files, and the
 * parent reads them after the child has ended. Expected texts carry a placeholder for the
 * temporary folder, whose path is known only once a Run exists.
 */
#include "app/CommandLine.h"
#include "launch/LauncherArguments.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/Files.h"
#include "tests/support/QtTestMain.h"
#include "tests/support/TemporaryDirectory.h"

#include <QTest>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {
// The exit code of a child whose command line lets the window show.
constexpr int kRuns = 100;

// Where the program ended up, in a folder that every test user may use: start/ is where it starts,
// game/ a game folder, and the outputs are written to files there.
struct Run {
    // Declared first because the three paths below are built from it, and members are initialised
    // in the order of their declaration.
    TemporaryDirectory work;
    fs::path out = work / "stdout";
    fs::path err = work / "stderr";
    fs::path where = work / "where";

    Run() {
        // The child may run as another user, who has to pass through this folder to reach start/
        // and the output files.
        fs::permissions(work.path(), fs::perms::all);
        for (const fs::path& file : {out, err, where}) {
            // Created ahead with mode 0666, so that another user's child need only open them for
            // writing. A file the child never writes to reads back as empty.
            WriteBytes(file, "");
            fs::permissions(file, fs::perms::all & ~fs::perms::owner_exec & ~fs::perms::group_exec &
                                      ~fs::perms::others_exec);
        }
        fs::create_directory(work / "start");
        fs::create_directory(work / "game");
        // Lies in start/ because its row names it relative to the folder the child starts in.
        fs::create_directory(work / "start" / "-game");
        fs::create_directory(work / "a b\"c\n\xff");
        fs::create_directory_symlink(work / "game", work / "link");
        WriteBytes(work / "file", "");
        fs::create_directory(work / "closed");
        // Mode 0 stops ordinary users but not root, so the row that uses this folder asks for the
        // other user.
        fs::permissions(work / "closed", fs::perms::none);
    }

    // The body runs before `work` is destroyed. A recursive removal has to list this folder, which
    // an owner without root's rights could not do at mode 0.
    ~Run() { fs::permissions(work / "closed", fs::perms::owner_all); }

    // Takes the command line in a child started in start/, with no display named, and gives its
    // exit code; a child whose window would show writes its current folder and PWD to `where`.
    int Take(const QByteArrayList& arguments, bool asOtherUser) {
        const auto body = [&] {
            if (::chdir((work / "start").c_str()) != 0 ||
                std::freopen(out.c_str(), "w", stdout) == nullptr ||
                std::freopen(err.c_str(), "w", stderr) == nullptr) {
                // No row expects 250, so a failed set-up fails the test instead of passing for an
                // answer of the launcher.
                return 250;
            }
            ::unsetenv("DISPLAY");
            ::unsetenv("WAYLAND_DISPLAY");
            ::setenv("PWD", (work / "start").c_str(), 1);
            // Stands in argv[0], where a program finds its own name.
            std::vector<std::string> words{"quorbel-launcher"};
            for (const QByteArray& argument : arguments) {
                words.push_back(argument.toStdString());
            }
            // Pointers are taken only when `words` is complete: another push_back could move the
            // strings, and a short string keeps its characters inside the object, so earlier
            // pointers would dangle.
            std::vector<char*> argv;
            for (std::string& word : words) {
                argv.push_back(word.data());
            }
            // Ends argv as main's is ended, without being counted: for "--" and "-game" the count
            // is 3 and argv[3] is null.
            argv.push_back(nullptr);
            const std::optional<int> exitCode =
                TakeCommandLine(static_cast<int>(words.size()), argv.data());
            // Output to a file is held in a buffer, and would be lost if the child ended without
            // the usual clean-up of stdio.
            std::fflush(stdout);
            std::fflush(stderr);
            // A value means the command line has been dealt with and the program ends; an empty
            // one means the window may show.
            if (exitCode) {
                return *exitCode;
            }
            // PWD named start/ before the call, so a launcher that changed folder without updating
            // it shows up here as a stale path.
            const char* pwd = std::getenv("PWD");
            WriteBytes(where, fs::current_path().string() + "\n" + (pwd ? pwd : "(none)"));
            return kRuns;
        };
        return asOtherUser ? RunAsOtherUser(body) : RunInChild(body);
    }
};

QByteArray Bytes(const std::string& text) {
    return QByteArray::fromStdString(text);
}
} // namespace

class CommandLineTest : public QObject {
    Q_OBJECT

private slots:
    // "@" in an argument or an expected text stands for the test's folder.
    void commandLine_data() {
        QTest::addColumn<QByteArrayList>("arguments");
        QTest::addColumn<bool>("asOtherUser");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QByteArray>("out");
        QTest::addColumn<QByteArray>("err");
        QTest::addColumn<QByteArray>("folder"); // where a run works
        // Taken from the launcher's own function, so the rows check when and where the usage
        // appears, not its wording.
        const QByteArray usage = Bytes(LauncherUsage("quorbel-launcher"));
        const auto cannotOpen = [](const QByteArray& name, const QByteArray& reason) {
            return "Quorbel: Cannot open the game folder \"" + name + "\": " + reason + "\n";
        };

        // Rows ending in kRuns name the folder they should work in; the others leave it empty, as
        // it is not looked at for them.
        QTest::newRow("no argument") << QByteArrayList{} << false << kRuns << QByteArray()
                                     << QByteArray() << QByteArray("@/start");
        QTest::newRow("absolute folder") << QByteArrayList{"@/game"} << false << kRuns
                                         << QByteArray() << QByteArray() << QByteArray("@/game");
        QTest::newRow("relative folder") << QByteArrayList{"../game"} << false << kRuns
                                         << QByteArray() << QByteArray() << QByteArray("@/game");
        QTest::newRow("blanks, quote, line break, byte not UTF-8")
            << QByteArrayList{"@/a b\"c\n\xff"} << false << kRuns << QByteArray() << QByteArray()
            << QByteArray("@/a b\"c\n\xff");
        // The expected folder is the link's target, for PWD as well as for the current folder.
        QTest::newRow("link to a folder") << QByteArrayList{"@/link"} << false << kRuns
                                          << QByteArray() << QByteArray() << QByteArray("@/game");
        // Without "--" the name would be taken for an option, as "-platform" is in a row below.
        QTest::newRow("folder beginning with a dash, after --")
            << QByteArrayList{"--", "-game"} << false << kRuns << QByteArray() << QByteArray()
            << QByteArray("@/start/-game");
        QTest::newRow("--help") << QByteArrayList{"--help"} << false << 0 << usage << QByteArray()
                                << QByteArray();
        QTest::newRow("--version") << QByteArrayList{"--version"} << false << 0
                                   << QByteArray("quorbel-launcher " QUORBEL_TEST_VERSION "\n")
                                   << QByteArray() << QByteArray();
        // Help wins over an earlier bad folder: the exit code is 0 and nothing goes to standard
        // error.
        QTest::newRow("--help after a missing folder")
            << QByteArrayList{"@/missing", "--help"} << false << 0 << usage << QByteArray()
            << QByteArray();
        QTest::newRow("unknown option")
            << QByteArrayList{"--bogus", "@/game"} << false << 2 << QByteArray()
            << "Quorbel: unknown option --bogus\n" + usage << QByteArray();
        QTest::newRow("Qt's option")
            << QByteArrayList{"-platform", "offscreen"} << false << 2 << QByteArray()
            << "Quorbel: unknown option -platform\n" + usage << QByteArray();
        // Both folders exist, so their number alone is the error.
        QTest::newRow("two folders")
            << QByteArrayList{"@/game", "@/start"} << false << 2 << QByteArray()
            << "Quorbel: more than one game folder: @/game and @/start\n" + usage << QByteArray();
        QTest::newRow("missing folder")
            << QByteArrayList{"@/missing"} << false << 2 << QByteArray()
            << cannotOpen("@/missing", "No such file or directory") << QByteArray();
        // An empty argument is a folder name that cannot be opened, unlike no argument, which
        // stays in start/.
        QTest::newRow("empty name") << QByteArrayList{""} << false << 2 << QByteArray()
                                    << cannotOpen("", "No such file or directory") << QByteArray();
        QTest::newRow("file") << QByteArrayList{"@/file"} << false << 2 << QByteArray()
                              << cannotOpen("@/file", "Not a directory") << QByteArray();
        QTest::newRow("folder the player may not enter")
            << QByteArrayList{"@/closed"} << true << 2 << QByteArray()
            << cannotOpen("@/closed", "Permission denied") << QByteArray();
    }

    void commandLine() {
        QFETCH(QByteArrayList, arguments);
        QFETCH(bool, asOtherUser);
        QFETCH(int, exitCode);
        QFETCH(QByteArray, out);
        QFETCH(QByteArray, err);
        QFETCH(QByteArray, folder);
        // Ends this row alone; the other rows still run.
        if (asOtherUser && !OtherUser()) {
            QSKIP("no user other than root to run as");
        }
        Run run;
        const QByteArray work = Bytes(run.work.path().string());
        for (QByteArray& argument : arguments) {
            argument.replace('@', work);
        }
        QCOMPARE(run.Take(arguments, asOtherUser), exitCode);
        QCOMPARE(Bytes(ReadBytes(run.out)), out.replace('@', work));
        QCOMPARE(Bytes(ReadBytes(run.err)), err.replace('@', work));
        if (exitCode == kRuns) {
            // The current folder and PWD, which the programs it starts inherit, are the folder's.
            const QByteArray real =
                Bytes(fs::canonical(folder.replace('@', work).toStdString()).string());
            QCOMPARE(Bytes(ReadBytes(run.where)), real + "\n" + real);
        }
    }

    // An answer that cannot be written is no success.
    void answerToAFullDisk() {
        // /dev/full refuses what is written to it, but with buffering the failure may show only at
        // a flush. The body does not flush, so TakeCommandLine has to notice the failure itself.
        const int exitCode = RunInChild([] {
            if (std::freopen("/dev/full", "w", stdout) == nullptr) {
                return 250;
            }
            char name[] = "quorbel-launcher";
            char help[] = "--help";
            char* argv[] = {name, help, nullptr};
            // An empty result becomes 100, so it cannot be mistaken for the expected 1.
            return TakeCommandLine(2, argv).value_or(kRuns);
        });
        QCOMPARE(exitCode, 1);
    }
};

QUORBEL_QT_TEST(CommandLineTest)
#include "CommandLineTest.moc"
