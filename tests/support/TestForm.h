#pragma once

#include "MemoryPasswordStore.h"
#include "TemporaryDirectory.h"
#include "Unit1.h"

// The game folder of a test window: a temporary folder made the current directory, so that the
// window's launcher.ini is the test's own, and a password store in memory.
struct TestGameFolder {
    TestGameFolder() { folder.WorkingIn(); }
    TemporaryDirectory folder;
    MemoryPasswordStore passwords;
};

// The launcher window as a test builds it: in a game folder of its own, which exists before the
// window loads its settings and outlives it.
class TestForm : public TestGameFolder, public TForm1 {
public:
    TestForm() : TForm1(passwords) {}
};
