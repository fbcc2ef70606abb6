// The font configuration loaded ahead, before Qt starts, is the one Qt goes on with: Qt's own first
// use of a font reads it instead of loading the configuration again, so that the work is done once.

#include "window/FontConfigAhead.h"

#include "tests/support/QtTestMain.h"

#include <QApplication>
#include <QFile>
#include <QFontDatabase>
#include <QTemporaryDir>
#include <QTest>
#include <fontconfig/fontconfig.h>

namespace {
// A configuration that names no font folder, which fontconfig reads only when it loads anew.
QString fontlessConfig;
// A family of the system's configuration, as it was when the program started.
QString systemFamily;

// The first font's family in a configuration of its own, loaded as fontconfig loads its first.
QString FirstFamily(FcConfig* config) {
    QString family;
    const FcFontSet* fonts = config ? FcConfigGetFonts(config, FcSetSystem) : nullptr;
    FcChar8* name = nullptr;
    if (fonts && fonts->nfont > 0 &&
        FcPatternGetString(fonts->fonts[0], FC_FAMILY, 0, &name) == FcResultMatch)
        family = QString::fromUtf8(reinterpret_cast<const char*>(name));
    if (config)
        FcConfigDestroy(config);
    return family;
}
} // namespace

class FontConfigAheadTest : public QObject {
    Q_OBJECT

private slots:
    void qtKeepsTheConfigLoadedAhead();
};

void FontConfigAheadTest::qtKeepsTheConfigLoadedAhead() {
    if (systemFamily.isEmpty())
        QSKIP("the system's font configuration holds no fonts");
    // The configuration Qt would load anew now holds no fonts at all...
    FcConfig* anew = FcConfigCreate();
    QVERIFY(FcConfigParseAndLoad(
        anew, reinterpret_cast<const FcChar8*>(QFile::encodeName(fontlessConfig).constData()),
        FcTrue));
    QVERIFY(FcConfigBuildFonts(anew));
    QVERIFY(FirstFamily(anew).isEmpty());

    // ...and Qt finds the fonts of the configuration loaded ahead.
    QVERIFY2(QFontDatabase::families().contains(systemFamily), qPrintable(systemFamily));
}

static int RunFontConfigAheadTest(int argc, char* argv[]) {
    AwaitFontConfig(); // none started: returns at once
    LoadFontConfigAhead();
    LoadFontConfigAhead(); // one is under way already: nothing more
    AwaitFontConfig();
    systemFamily = FirstFamily(FcInitLoadConfigAndFonts());

    // From here on, a loading of the configuration finds no fonts.
    QTemporaryDir folder;
    if (!folder.isValid())
        return 1;
    fontlessConfig = folder.filePath(QStringLiteral("fonts.conf"));
    QFile config(fontlessConfig);
    if (!config.open(QIODevice::WriteOnly) ||
        config.write("<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n") < 0)
        return 1;
    config.close();
    qputenv("FONTCONFIG_FILE", QFile::encodeName(fontlessConfig));

    QApplication application(argc, argv);
    FontConfigAheadTest test;
    return QTest::qExec(&test, argc, argv);
}
QUORBEL_QT_TEST_RUN(FontConfigAheadTest, RunFontConfigAheadTest)

#include "FontConfigAheadTest.moc"
