// The encryption of a secret between the launcher and the keyring: the two sides of an agreement
// share the key, a sealed secret of any length opens on the other side as it was, and what is no
// sealed secret, or no public value of the group, is refused. That it agrees with a real keyring
// is shown by the keyring store's tests against gnome-keyring.

#include "keyring/SecretTransfer.h"

#include "keyring/Hkdf.h"

#include <gtest/gtest.h>

namespace {
// The prime of the 1024-bit group of RFC 2409, big-endian.
QByteArray Prime() {
    return QByteArray::fromHex("FFFFFFFFFFFFFFFFC90FDAA22168C234C4C6628B80DC1CD1"
                               "29024E088A67CC74020BBEA63B139B22514A08798E3404DD"
                               "EF9519B3CD3A431B302B0A6DF25F14374FE1356D6D51C245"
                               "E485B576625E7EC6F44C42E9A637ED6B0BFF5CB6F406B7ED"
                               "EE386BFB5A899FA5AE9F24117C4B1FE649286651ECE65381"
                               "FFFFFFFFFFFFFFFF");
}

// Known answers, computed apart from this code: a mistake made on both sides of an agreement
// would otherwise pass unseen.
TEST(KnownAnswerTest, HkdfSha256GivesTheRfc5869Answer) {
    // RFC 5869, appendix A.1 (test case 1).
    const QByteArray key =
        HkdfSha256(QByteArray(22, '\x0b'), QByteArray::fromHex("000102030405060708090a0b0c"),
                   QByteArray::fromHex("f0f1f2f3f4f5f6f7f8f9"), 42);
    EXPECT_EQ(key.toHex(), "3cb25f25faacd57a90434f64d0362f2a2d2d0a90cf1a5a4c5db02d56ecc4c5bf3400"
                           "7208d5b887185865");
}

TEST(KnownAnswerTest, FixedExponentAndPeerGiveTheFixedKey) {
    QByteArray exponent;
    for (char byte = 1; byte <= 32; ++byte)
        exponent.append(byte); // 0x0102...20
    SecretTransfer transfer(exponent);
    EXPECT_EQ(transfer.PublicKey().toHex(),
              "457120764f3a1e6fd58103e41a4093a6c8bc1d97cb8759de41c21afdd2d3048a5ef3d88ce24aa6ba4f"
              "e30bcfb0b0f75abf1a8aeaff3723f1bf53740c902005e1199fabad7c538e94a7034fd585339a02f363"
              "4893f748929d2a7257643e398130541ae64124c17d4507a97f1cbebeb7b933642b8df479eb59e36cfe"
              "ffbf1671dd")
        << "2 to the power of the exponent, modulo the prime";
    // The peer's value is 2 to the power of 0x4041...5f. The key their agreement gives is
    // 970bf17e382de85d41108d6945ce8a1b: "known answer" sealed under it with the
    // initialisation vector 000102...0f is the cipher text below.
    ASSERT_TRUE(transfer.Agree(QByteArray::fromHex(
        "a5a28c20c27ed26c4b0244f4f8fcd2a1ce89bfec768fcdb4e404cc7040f1d86644af268e691ad7d583cecd"
        "df2f860e190ef201f960532e0b50607e8bb98499af0077d7232178519aba72053921c51b7f69e25f81231c"
        "1e73e9622343d3c7b67baeeb7365c26bc24bf3a27532420280549774581cace753d89c4ad597fa8445ed")));
    EXPECT_EQ(transfer.Open(QByteArray::fromHex("000102030405060708090a0b0c0d0e0f"),
                            QByteArray::fromHex("139a040694accabcf76ebffb1b7869c7")),
              QByteArray("known answer"));
}

// The launcher's side and the keyring's, agreed on a key.
struct Agreement {
    SecretTransfer launcher;
    SecretTransfer keyring;
    Agreement() {
        EXPECT_TRUE(launcher.Agree(keyring.PublicKey()));
        EXPECT_TRUE(keyring.Agree(launcher.PublicKey()));
    }
};

class SealedSecretTest : public testing::TestWithParam<int> {};

TEST_P(SealedSecretTest, OpensOnTheOtherSideAsItWas) {
    Agreement sides;
    QByteArray secret;
    for (int i = 0; i < GetParam(); ++i)
        secret.append(static_cast<char>(i * 37 % 256)); // every byte value, zero among them
    const auto sealed = sides.launcher.Seal(secret);
    ASSERT_TRUE(sealed);
    EXPECT_EQ(sealed->parameters.size(), 16);
    EXPECT_EQ(sealed->value.size(), (secret.size() / 16 + 1) * 16) << "padded to whole blocks";
    if (secret.size() >= 8) {
        EXPECT_FALSE(sealed->value.contains(secret)) << "not in the clear";
    }
    EXPECT_EQ(sides.keyring.Open(sealed->parameters, sealed->value), secret);
    EXPECT_NE(sides.launcher.Seal(secret)->parameters, sealed->parameters)
        << "a fresh initialisation vector for every secret";
}

INSTANTIATE_TEST_SUITE_P(Lengths, SealedSecretTest, testing::Values(0, 1, 15, 16, 17, 300),
                         [](const testing::TestParamInfo<int>& info) {
                             return "Bytes" + std::to_string(info.param);
                         });

TEST(SecretTransferTest, RefusesWhatIsNoSealedSecret) {
    Agreement sides;
    const auto sealed = *sides.launcher.Seal("password");
    const struct {
        const char* name;
        QByteArray parameters;
        QByteArray value;
    } cases[] = {
        {"short vector", sealed.parameters.left(15), sealed.value},
        {"long vector", sealed.parameters + "x", sealed.value},
        {"ragged cipher text", sealed.parameters, sealed.value.left(15)},
        {"no cipher text", sealed.parameters, QByteArray()},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(sides.keyring.Open(c.parameters, c.value)) << c.name;

    SecretTransfer unagreed;
    EXPECT_FALSE(unagreed.Seal("password")) << "no key yet";
    EXPECT_FALSE(unagreed.Open(sealed.parameters, sealed.value)) << "no key yet";
}

TEST(SecretTransferTest, RefusesPublicValuesOutsideTheGroup) {
    QByteArray belowPrime = Prime();
    belowPrime[belowPrime.size() - 1] = static_cast<char>(0xFE); // p - 1
    const struct {
        const char* name;
        QByteArray value;
    } cases[] = {
        {"nothing", QByteArray()},
        {"zero", QByteArray(1, '\0')},
        {"one", QByteArray(1, '\1')},
        {"p - 1", belowPrime},
        {"p", Prime()},
        {"beyond p", QByteArray(128, static_cast<char>(0xFF))},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(SecretTransfer().Agree(c.value)) << c.name;
    EXPECT_TRUE(SecretTransfer().Agree(QByteArray(1, '\2'))) << "the generator itself is fine";
}

// A key pair made ahead on another thread is whole (its two halves agree on a key with another
// side) and serves one transfer only; asking again while it waits makes no second one.
TEST(SecretTransferTest, KeyPairMadeAheadServesOneTransfer) {
    SecretTransfer::MakeKeyPairAhead();
    SecretTransfer::MakeKeyPairAhead();
    Agreement sides; // the launcher's side takes the pair made ahead, the keyring's makes its own
    EXPECT_NE(sides.launcher.PublicKey(), sides.keyring.PublicKey());
    const auto sealed = sides.launcher.Seal("hunter2");
    ASSERT_TRUE(sealed);
    EXPECT_EQ(sides.keyring.Open(sealed->parameters, sealed->value), QByteArray("hunter2"));

    SecretTransfer::MakeKeyPairAhead();
    const SecretTransfer first;
    const SecretTransfer second;
    EXPECT_NE(first.PublicKey(), second.PublicKey());
    EXPECT_NE(first.PublicKey(), sides.launcher.PublicKey());
}

TEST(SecretTransferTest, PublicValueLiesInTheGroup) {
    const QByteArray value = SecretTransfer().PublicKey();
    ASSERT_LE(value.size(), 128);
    const QByteArray padded = QByteArray(128 - value.size(), '\0') + value;
    EXPECT_LT(padded, Prime());
    EXPECT_GT(value.size(), 64)
        << "an exponent large enough for the power to wrap around the prime";
}
} // namespace
