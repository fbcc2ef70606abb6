// The main of GoogleTest programs whose code needs Qt's application object: a keyring request
// receives the keyring's signals through the events of the program's main thread.

#include <QCoreApplication>
#include <gtest/gtest.h>

int main(int argc, char* argv[]) {
    testing::InitGoogleTest(&argc, argv);
    QCoreApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
