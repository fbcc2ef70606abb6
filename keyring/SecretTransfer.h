#pragma once

#include <QByteArray>
#include <optional>

// The encryption of a secret on its way between the launcher and the keyring, the Secret
// Service's "dh-ietf1024-sha256-aes128-cbc-pkcs7": a Diffie-Hellman agreement in the 1024-bit
// group of RFC 2409, HKDF-SHA256 of the shared value to an AES-128 key, and AES-128-CBC with
// PKCS#7 padding under a fresh random initialisation vector for every secret.
class SecretTransfer {
public:
    static constexpr char kAlgorithm[] = "dh-ietf1024-sha256-aes128-cbc-pkcs7";

    SecretTransfer(); // a fresh key pair: the one made ahead when there is one, made once
    // Starts making a fresh key pair on a thread of its own, for the next SecretTransfer(), so
    // that the program's start goes on meanwhile; that one waits for it when it must (a pure
    // computation of about a millisecond). Does nothing while one is being made or waits unused.
    static void MakeKeyPairAhead();
    // The key pair of a given private exponent (big-endian, not zero): for known answers only.
    explicit SecretTransfer(const QByteArray& exponent);
    SecretTransfer(const SecretTransfer&) = delete;
    SecretTransfer& operator=(const SecretTransfer&) = delete;
    ~SecretTransfer();

    // Our public value for the other side, big-endian.
    QByteArray PublicKey() const { return publicKey_; }

    // Derives the key shared with the side whose public value this is; false when it is not a
    // public value of the group.
    bool Agree(const QByteArray& peerPublicKey);

    // A secret as it travels: the initialisation vector and the cipher text.
    struct Sealed {
        QByteArray parameters;
        QByteArray value;
    };
    // Nothing when no key is agreed yet or the cipher cannot run.
    std::optional<Sealed> Seal(const QByteArray& secret) const;
    // The secret, or nothing when the cipher text or its padding is not whole.
    std::optional<QByteArray> Open(const QByteArray& parameters, const QByteArray& value) const;

private:
    QByteArray privateKey_;
    QByteArray publicKey_;
    QByteArray key_; // AES-128, once agreed
};
