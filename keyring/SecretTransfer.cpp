#include "keyring/SecretTransfer.h"

#include "keyring/Hkdf.h"
#include "launch/WorkAhead.h"

#include <QRandomGenerator>
#include <algorithm>
#include <gcrypt.h>
#include <utility>
#include <vector>

namespace {
// The prime of the 1024-bit MODP group of RFC 2409 (section 6.2); its generator is 2.
constexpr char kPrime[] = "FFFFFFFFFFFFFFFFC90FDAA22168C234C4C6628B80DC1CD1"
                          "29024E088A67CC74020BBEA63B139B22514A08798E3404DD"
                          "EF9519B3CD3A431B302B0A6DF25F14374FE1356D6D51C245"
                          "E485B576625E7EC6F44C42E9A637ED6B0BFF5CB6F406B7ED"
                          "EE386BFB5A899FA5AE9F24117C4B1FE649286651ECE65381"
                          "FFFFFFFFFFFFFFFF";
constexpr int kPrimeBytes = 128;
// The private exponent: 256 random bits, as is usual in a group of a safe prime (at least twice
// the group's strength in bits, about 80 here), rather than the prime's full 1024; each power
// costs a quarter of the time.
constexpr int kExponentBytes = 32;
constexpr int kBlockBytes = 16; // AES block, initialisation vector and key alike

void InitialiseGcrypt() {
    static const bool initialised = [] {
        if (!gcry_control(GCRYCTL_INITIALIZATION_FINISHED_P)) {
            gcry_check_version(nullptr);
            // Nothing here asks for locked memory; without this, a request would print warnings.
            gcry_control(GCRYCTL_DISABLE_SECMEM, 0);
            gcry_control(GCRYCTL_INITIALIZATION_FINISHED, 0);
        }
        return true;
    }();
    (void)initialised;
}

// A number of gcrypt's, released with its holder.
class Number {
public:
    Number() = default;
    explicit Number(unsigned long value) : mpi_(gcry_mpi_set_ui(nullptr, value)) {}
    Number(const Number&) = delete;
    Number& operator=(const Number&) = delete;
    ~Number() { gcry_mpi_release(mpi_); }

    static Number FromBytes(const QByteArray& bigEndian) {
        Number number;
        gcry_mpi_scan(&number.mpi_, GCRYMPI_FMT_USG, bigEndian.constData(),
                      static_cast<size_t>(bigEndian.size()), nullptr);
        return number;
    }
    static Number Prime() {
        Number prime;
        gcry_mpi_scan(&prime.mpi_, GCRYMPI_FMT_HEX, kPrime, 0, nullptr);
        return prime;
    }
    // base to the power of exponent, modulo the prime.
    static Number Power(const Number& base, const Number& exponent, const Number& prime) {
        Number result;
        result.mpi_ = gcry_mpi_new(0);
        gcry_mpi_powm(result.mpi_, base.mpi_, exponent.mpi_, prime.mpi_);
        return result;
    }

    Number(Number&& other) noexcept : mpi_(other.mpi_) { other.mpi_ = nullptr; }
    Number& operator=(Number&& other) noexcept {
        std::swap(mpi_, other.mpi_);
        return *this;
    }

    Number Minus(unsigned long value) const {
        Number result;
        result.mpi_ = gcry_mpi_new(0);
        gcry_mpi_sub_ui(result.mpi_, mpi_, value);
        return result;
    }

    bool valid() const { return mpi_ != nullptr; }
    int compare(const Number& other) const { return gcry_mpi_cmp(mpi_, other.mpi_); }
    int compare(unsigned long value) const { return gcry_mpi_cmp_ui(mpi_, value); }

    // Big-endian, left-padded with zeros to `width` bytes when it is given.
    QByteArray Bytes(int width = 0) const {
        size_t length = 0;
        gcry_mpi_print(GCRYMPI_FMT_USG, nullptr, 0, &length, mpi_);
        const int size = std::max(width, static_cast<int>(length));
        QByteArray bytes(size, '\0');
        gcry_mpi_print(GCRYMPI_FMT_USG,
                       reinterpret_cast<unsigned char*>(bytes.data()) + (size - length), length,
                       nullptr, mpi_);
        return bytes;
    }

private:
    gcry_mpi_t mpi_ = nullptr;
};

QByteArray RandomBytes(int count) {
    std::vector<quint32> words((count + 3) / 4);
    QRandomGenerator::system()->fillRange(words.data(), static_cast<qsizetype>(words.size()));
    QByteArray bytes(reinterpret_cast<const char*>(words.data()), count);
    std::fill(words.begin(), words.end(), 0u);
    return bytes;
}

// AES-128-CBC over whole blocks, in place; false when the cipher could not run.
bool RunCipher(QByteArray& data, const QByteArray& key, const QByteArray& iv, bool encrypt) {
    gcry_cipher_hd_t cipher = nullptr;
    if (gcry_cipher_open(&cipher, GCRY_CIPHER_AES128, GCRY_CIPHER_MODE_CBC, 0) != 0)
        return false;
    auto* bytes = reinterpret_cast<unsigned char*>(data.data());
    const auto size = static_cast<size_t>(data.size());
    const bool done =
        gcry_cipher_setkey(cipher, key.constData(), static_cast<size_t>(key.size())) == 0 &&
        gcry_cipher_setiv(cipher, iv.constData(), static_cast<size_t>(iv.size())) == 0 &&
        (encrypt ? gcry_cipher_encrypt(cipher, bytes, size, nullptr, 0)
                 : gcry_cipher_decrypt(cipher, bytes, size, nullptr, 0)) == 0;
    gcry_cipher_close(cipher);
    return done;
}

struct KeyPair {
    QByteArray privateKey;
    QByteArray publicKey;
};

// A fresh private exponent, not zero.
QByteArray NewExponent() {
    QByteArray exponent;
    do {
        exponent = RandomBytes(kExponentBytes);
    } while (std::all_of(exponent.begin(), exponent.end(), [](char byte) { return byte == 0; }));
    return exponent;
}

// Only gcrypt's computation, which may run on another thread.
KeyPair MakeKeyPair(QByteArray exponent) {
    InitialiseGcrypt();
    KeyPair pair{std::move(exponent), QByteArray()};
    pair.publicKey =
        Number::Power(Number(2), Number::FromBytes(pair.privateKey), Number::Prime()).Bytes();
    return pair;
}

KeyPair MakeNewKeyPair() {
    return MakeKeyPair(NewExponent());
}

// The key pair made ahead, taken by one transfer only.
WorkAhead<KeyPair> keyPairAhead;
} // namespace

void SecretTransfer::MakeKeyPairAhead() {
    keyPairAhead.Start(MakeNewKeyPair);
}

SecretTransfer::SecretTransfer() {
    KeyPair pair = keyPairAhead.TakeOrDo(MakeNewKeyPair);
    privateKey_ = std::move(pair.privateKey);
    publicKey_ = std::move(pair.publicKey);
}

SecretTransfer::SecretTransfer(const QByteArray& exponent) {
    KeyPair pair = MakeKeyPair(exponent);
    privateKey_ = std::move(pair.privateKey);
    publicKey_ = std::move(pair.publicKey);
}

SecretTransfer::~SecretTransfer() {
    privateKey_.fill('\0');
    key_.fill('\0');
}

bool SecretTransfer::Agree(const QByteArray& peerPublicKey) {
    const Number prime = Number::Prime();
    const Number peer = Number::FromBytes(peerPublicKey);
    // 1, p - 1 and anything outside the group would give the shared value away.
    if (!peer.valid() || peer.compare(1) <= 0 || peer.compare(prime.Minus(1)) >= 0)
        return false;
    QByteArray shared =
        Number::Power(peer, Number::FromBytes(privateKey_), prime).Bytes(kPrimeBytes);
    // HKDF-SHA256 without salt and without context, to one key of a block's length.
    key_ = HkdfSha256(shared, QByteArray(), QByteArray(), kBlockBytes);
    shared.fill('\0');
    return true;
}

std::optional<SecretTransfer::Sealed> SecretTransfer::Seal(const QByteArray& secret) const {
    const auto padding = static_cast<int>(kBlockBytes - secret.size() % kBlockBytes);
    Sealed sealed{RandomBytes(kBlockBytes),
                  secret + QByteArray(padding, static_cast<char>(padding))};
    if (key_.isEmpty() || !RunCipher(sealed.value, key_, sealed.parameters, true))
        return std::nullopt;
    return sealed;
}

std::optional<QByteArray> SecretTransfer::Open(const QByteArray& parameters,
                                               const QByteArray& value) const {
    if (key_.isEmpty() || parameters.size() != kBlockBytes || value.isEmpty() ||
        value.size() % kBlockBytes != 0)
        return std::nullopt;
    QByteArray plain = value;
    if (!RunCipher(plain, key_, parameters, false))
        return std::nullopt;
    const int padding = static_cast<unsigned char>(plain.back());
    if (padding < 1 || padding > kBlockBytes)
        return std::nullopt;
    for (int i = plain.size() - padding; i < plain.size(); ++i) {
        if (static_cast<unsigned char>(plain[i]) != padding)
            return std::nullopt;
    }
    plain.chop(padding);
    return plain;
}
