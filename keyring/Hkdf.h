#pragma once

#include <QByteArray>

// HKDF with HMAC-SHA256 (RFC 5869): `length` bytes of key (at most 255 * 32) drawn from the
// input key, with an optional salt (none: 32 zero bytes) and context `info`.
QByteArray HkdfSha256(const QByteArray& inputKey, const QByteArray& salt, const QByteArray& info,
                      int length);
