#pragma once

// Settings texts are bytes: the players text, the server name and the password go into the
// command lines and launcher.ini exactly as they were read or typed. The controls hold QString.
// These two functions carry bytes through a control unchanged: UTF-8 is read as characters and
// every byte that is not part of valid UTF-8 is held as a lone surrogate U+DC80..U+DCFF, which
// turns back into the same byte.

#include <QString>
#include <string>

QString TextFromBytes(const std::string& bytes);
std::string BytesFromText(const QString& text);
