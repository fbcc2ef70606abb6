/*
 * Derives key bytes in two steps: one HMAC, keyed with the salt, condenses the input key, then
 * chained HMACs, each over the block before it, stretch the result.
 */
#include "keyring/Hkdf.h"

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>

namespace {
constexpr int kHashBytes = 32;
}

QByteArray HkdfSha256(const QByteArray& inputKey, const QByteArray& salt, const QByteArray& info,
                      int length) {
    const QByteArray pseudoRandomKey = QMessageAuthenticationCode::hash(
        inputKey, salt.isEmpty() ? QByteArray(kHashBytes, '\0') : salt, QCryptographicHash::Sha256);
    QByteArray output;
    QByteArray block;
    // A length of 40 takes two rounds, 64 bytes, cut to 40 below.
    for (int counter = 1; output.size() < length && counter <= 255; ++counter) {
        block = QMessageAuthenticationCode::hash(block + info + QByteArray(1, char(counter)),
                                                 pseudoRandomKey, QCryptographicHash::Sha256);
        output += block;
    }
    block.fill('\0');
    output.truncate(length);
    return output;
}
