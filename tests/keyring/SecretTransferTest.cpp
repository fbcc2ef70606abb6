// The encryption of a secret between the launcher and the keyring: the two sides of an agreement
// share the key, a sealed secret of any length opens on the other side as it was, and what is no
// sealed secret, or no public value of the group, is refused. That it agrees with a real keyring
// is shown by the keyring store's tests against gnome-keyring.

#include "keyring/SecretTransfer.h"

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

TEST(SecretTransferTest, PublicValueLiesInTheGroup) {
    const QByteArray value = SecretTransfer().PublicKey();
    ASSERT_LE(value.size(), 128);
    const QByteArray padded = QByteArray(128 - value.size(), '\0') + value;
    EXPECT_LT(padded, Prime());
    EXPECT_GT(value.size(), 64)
        << "an exponent large enough for the power to wrap around the prime";
}
} // namespace
