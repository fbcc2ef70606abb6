#pragma once

#include <QString>

class QLineEdit;
class QWidget;

// The windows of the start-up benchmark's peers, built from stock Qt widgets: the launcher's size,
// frameless. `form`: the launcher's seventeen controls, placed and filled as its design gives
// them; otherwise one button, as the minimal window has it. The password edit of the form;
// nullptr for the one button.
QLineEdit* BuildPeerWindow(QWidget& window, bool form);

// The peer's shape from its command line: "form" or "one-button"; false for anything else.
bool PeerShape(int argc, char* argv[], bool& form);

// The name of the entry's attributes, as the launcher names them.
inline const QString kPasswordService = QStringLiteral("Quorbel Launcher");
inline const QString kPasswordKey = QStringLiteral("server password");
