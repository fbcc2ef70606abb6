#pragma once

// The system's steps of replacing a file, over which ReplaceFile (launch/ReplaceFile.cpp) is
// written once. Each platform (launch/posix, launch/windows) takes them its own way; where the two
// differ on purpose (links, locks, what a new file keeps, when the old file is let go), the
// difference lives in its step.

#include "launch/EInOutError.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// A file open for writing. Every failure throws EInOutError.
class FileForReplacement {
public:
    virtual ~FileForReplacement() = default;

    // The file's length in bytes.
    virtual std::uint64_t Length() = 0;
    // Writes the pieces, one after another, from `offset` of the file on.
    virtual void WriteAt(std::uint64_t offset, const std::vector<std::string_view>& pieces) = 0;
    // Takes the room on the disk for a file of `length` bytes, longer than it is, before any byte
    // is written there; false, with nothing taken, where the file system reserves no room.
    virtual bool Reserve(std::uint64_t length) = 0;
    // Makes the file `length` bytes long.
    virtual void Cut(std::uint64_t length) = 0;
    // Flushes the file's bytes to the disk.
    virtual void Flush() = 0;
};

// The steps of one replacement of the file `name`, in the order in which ReplaceFile takes them.
// A new file that is not renamed over the old one is removed when the steps end.
class ReplaceFileSteps {
public:
    virtual ~ReplaceFileSteps() = default;

    // Opens the file to be replaced for writing and locks it exclusively, so that nobody else
    // writes it meanwhile (EInOutError 32 when another program holds it). Only a regular file that
    // may be written is opened: a folder, a device, a FIFO, a socket or a read-only file gives
    // EInOutError 5. Nothing (nullptr) when there is no such file.
    virtual FileForReplacement* OpenOld() = 0;

    // The name, without its folder, of the file whose name the new file takes; after OpenOld.
    virtual std::string FileName() const = 0;

    // Creates the new file `fileName` beside the file to be replaced, open for writing and held
    // so that no sweep takes it for a leftover.
    virtual FileForReplacement& CreateNew(const std::string& fileName) = 0;
    // Whether CreateNew's `error` says that the name is taken (another name may do).
    virtual bool NameTaken(const EInOutError& error) const = 0;
    // Whether CreateNew's `error` is the folder's refusal of new files, which leaves the old file
    // to be written in place.
    virtual bool FolderRefusesNewFiles(const EInOutError& error) const = 0;

    // Gives the new file what it keeps of the old one, where the system does not give it at
    // creation.
    virtual void CarryOverFromOld() = 0;

    // Puts the new file, written and flushed, in the old one's place, so that the move survives a
    // crash.
    virtual void RenameNewOverOld() = 0;
    // Whether RenameNewOverOld's `error` is a refusal to replace the name that leaves the old
    // file itself to be written in place.
    virtual bool RenameRefusedButFileWritable(const EInOutError& error) const = 0;
    // Removes the new file at once, giving its room back.
    virtual void RemoveNew() = 0;
    // The old file for writing in place after a refused rename: open and locked as OpenOld left
    // it, or opened again where the rename had to let it go; nothing when it cannot be had again.
    virtual FileForReplacement* OldAgain() = 0;
    // Closes the old file, reporting what closing it says.
    virtual void CloseOld() = 0;

    // Removes the entries of the folder for which `isLeftover` holds that a save which crashed
    // left there: only plain files of this user that no running save holds. An entry that cannot
    // be judged is left as it is.
    virtual void SweepFolder(const std::function<bool(const std::string& entry)>& isLeftover) = 0;
};

// The platform's steps for replacing the file `name` (launch/posix, launch/windows).
std::unique_ptr<ReplaceFileSteps> SystemReplaceFileSteps(const std::string& name);

// ReplaceFile (launch/ReplaceFile.h) taken by `steps`.
void ReplaceFileBy(ReplaceFileSteps& steps, const std::vector<std::string_view>& pieces);
