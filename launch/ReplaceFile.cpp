// ReplaceFile over the system's steps (launch/ReplaceFileSteps.h): the old file opened and locked,
// the new file written beside it, flushed and renamed over it; the file written in place where
// its name may not be replaced; what crashed saves left swept away.

#include "launch/ReplaceFile.h"

#include "launch/NewFileName.h"
#include "launch/ReplaceFileSteps.h"

#include <algorithm>

namespace {
using Pieces = std::vector<std::string_view>;

// How many names a new file tries before the name's error counts.
constexpr int kMostNewNames = 100;

std::uint64_t TotalSize(const Pieces& pieces) {
    std::uint64_t total = 0;
    for (const std::string_view piece : pieces) {
        total += piece.size();
    }
    return total;
}

// The bytes from `begin` to `end` of the pieces taken one after another.
Pieces PiecesBetween(const Pieces& pieces, std::uint64_t begin, std::uint64_t end) {
    Pieces between;
    std::uint64_t at = 0;
    for (const std::string_view piece : pieces) {
        const std::uint64_t pieceEnd = at + piece.size();
        const std::uint64_t from = std::max(at, begin);
        const std::uint64_t to = std::min(pieceEnd, end);
        if (from < to) {
            between.push_back(piece.substr(from - at, to - from));
        }
        at = pieceEnd;
    }
    return between;
}

// Writes the pieces over the old file and cuts it after them. The room for a longer content is
// taken first, so that a full disk or a quota fails before any old byte is touched, and the old
// length is given back then; where no room can be reserved, the bytes beyond the old end go first
// and take it. Writing over the old bytes before cutting reuses the file's blocks.
void WriteInPlace(FileForReplacement& file, const Pieces& pieces) {
    const std::uint64_t oldLength = file.Length();
    const std::uint64_t length = TotalSize(pieces);
    std::uint64_t left = length; // what is still to be written, from the start
    if (length > oldLength) {
        try {
            if (!file.Reserve(length)) {
                file.WriteAt(oldLength, PiecesBetween(pieces, oldLength, length));
                left = oldLength;
            }
        } catch (const EInOutError&) {
            try {
                file.Cut(oldLength);
            } catch (const EInOutError&) {
                // The first failure is the one that counts.
            }
            throw;
        }
    }
    file.WriteAt(0, PiecesBetween(pieces, 0, left));
    file.Cut(length);
    file.Flush();
}

// The new file beside the old one, under a name that no other file has.
FileForReplacement& CreateNewFile(ReplaceFileSteps& steps) {
    for (int attempt = 1;; ++attempt) {
        try {
            return steps.CreateNew(NewFileName(steps.FileName()));
        } catch (const EInOutError& error) {
            if (attempt == kMostNewNames || !steps.NameTaken(error)) {
                throw;
            }
        }
    }
}
} // namespace

void ReplaceFile(const std::string& name, const std::vector<std::string_view>& pieces) {
    ReplaceFileBy(*SystemReplaceFileSteps(name), pieces);
}

void ReplaceFileBy(ReplaceFileSteps& steps, const std::vector<std::string_view>& pieces) {
    FileForReplacement* const old = steps.OpenOld();
    FileForReplacement* fresh = nullptr;
    try {
        fresh = &CreateNewFile(steps);
    } catch (const EInOutError& error) {
        // A folder that takes no new files, but a file that may be written.
        if (old == nullptr || !steps.FolderRefusesNewFiles(error)) {
            throw;
        }
        WriteInPlace(*old, pieces);
        steps.CloseOld();
        return;
    }
    fresh->WriteAt(0, pieces);
    if (old != nullptr) {
        steps.CarryOverFromOld();
    }
    fresh->Flush();
    try {
        steps.RenameNewOverOld();
    } catch (const EInOutError& error) {
        // The name may not be replaced, but the file itself may be written.
        FileForReplacement* const again =
            old != nullptr && steps.RenameRefusedButFileWritable(error) ? steps.OldAgain()
                                                                        : nullptr;
        if (again == nullptr) {
            throw;
        }
        steps.RemoveNew();
        WriteInPlace(*again, pieces);
        steps.CloseOld();
        return;
    }
    steps.SweepFolder([fileName = steps.FileName()](const std::string& entry) {
        return IsNewFileName(entry, fileName);
    });
}
