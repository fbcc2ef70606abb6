// Settings texts through a control's QString: every byte string without CR and LF comes back byte
// for byte, and valid UTF-8 is read as its characters.

#include "window/ByteText.h"
#include "tests/support/QtTestMain.h"

#include <QTest>
#include <string>

class ByteTextTest : public QObject {
    Q_OBJECT

private slots:
    void bytesComeBackExactly_data();
    void bytesComeBackExactly();
    void utf8IsReadAsCharacters_data();
    void utf8IsReadAsCharacters();
};

void ByteTextTest::bytesComeBackExactly_data() {
    QTest::addColumn<QByteArray>("bytes");
    // The length goes along with the bytes, so that a row may hold NUL bytes.
    const auto row = [](const char* name, const std::string& bytes) {
        QTest::newRow(name) << QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
    };
    std::string everyByte;
    for (int byte = 0; byte < 256; ++byte) {
        if (byte != '\r' && byte != '\n')
            everyByte += static_cast<char>(byte);
    }
    row("empty", "");
    row("plain text", "My Quorbel Server");
    row("byte-order mark at the start", "\xEF\xBB\xBFMy Server");
    row("byte-order mark alone", "\xEF\xBB\xBF");
    // The literal is split before the 4, a hex digit that would otherwise be read as part of the
    // last escape.
    row("two byte-order marks", "\xEF\xBB\xBF\xEF\xBB\xBF"
                                "4");
    row("byte-order mark inside", "a\xEF\xBB\xBF"
                                  "b");
    row("cut byte-order mark", "\xEF\xBB"
                               "4");
    // The length 5 keeps NUL, a, NUL, b, NUL; without it the string would end at once and repeat
    // the empty row.
    row("NUL bytes", std::string("\0a\0b\0", 5));
    row("Latin-1, not UTF-8", "caf\xE9 cr\xE8me");
    row("UTF-8", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80");
    row("cut sequence at the end", "euro \xE2\x82");
    row("overlong form", "\xC0\xAF\xE0\x80\xAF");
    // These six bytes spell D800 and DC80. Joined as a UTF-16 pair they would become U+10080 and
    // come back as the four bytes F0 90 82 80.
    row("encoded surrogates", "\xED\xA0\x80\xED\xB2\x80");
    row("beyond Unicode", "\xF4\x90\x80\x80");
    row("stray continuation bytes", "\x80\xBF\xFE\xFF");
    row("control characters", "\t\x01\x1B\x7F");
    row("every byte but CR and LF", everyByte);
}

void ByteTextTest::bytesComeBackExactly() {
    QFETCH(QByteArray, bytes);
    const std::string original = bytes.toStdString();
    // This comparison alone would also pass if each byte simply became one character;
    // utf8IsReadAsCharacters rules that out.
    QCOMPARE(BytesFromText(TextFromBytes(original)), original);
}

void ByteTextTest::utf8IsReadAsCharacters_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    // The mark has to stay as a character of the text: if it were dropped in decoding, its three
    // bytes could not come back.
    QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBFName") << u"\uFEFFName"_qs;
    QTest::newRow("accented") << QByteArray("caf\xC3\xA9") << u"caf\u00E9"_qs;
    QTest::newRow("outside the basic plane")
        << QByteArray("\xF0\x9F\x98\x80") << QString::fromUcs4(U"\U0001F600");
}

void ByteTextTest::utf8IsReadAsCharacters() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(TextFromBytes(bytes.toStdString()), text);
}

QUORBEL_QT_TEST(ByteTextTest)
#include "ByteTextTest.moc"
