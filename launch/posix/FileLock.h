#pragma once

// Advisory locks on an open file, so that two programs do not write the file at once and
// nobody reads it while it is being written.

enum class LockKind {
    Shared,    // others may read, nobody may write; the descriptor must be open for reading
    Exclusive, // nobody else may hold any lock; the descriptor must be open for writing
};

// Takes both kinds of Linux advisory lock on the whole file, flock and an open file description
// record lock, since another program may use either kind and each is blind to the other. Both
// are released when the last descriptor of this open file is closed. Throws EInOutError 32 when
// another program's lock is in the way; a file system that has no locks is used without them.
void LockFile(int fd, LockKind kind);
