#pragma once

#include <QString>
#include <QtGlobal>

// The few calls that differ between Windows and the other systems live here.
namespace platform {
// Activates a keyboard layout for the calling thread (0x04290429 Persian,
// 0x04090409 English, United States). Elsewhere it is only remembered.
void activateKeyboardLayout(quint32 layout);
// The calling thread's current layout (elsewhere: the last one activated).
quint32 currentKeyboardLayout();
// Starts a script without a window, at idle priority, and lets it run on after
// this process ends: a batch file through the command interpreter on Windows, a
// shell script through /bin/sh elsewhere. False when it could not be started.
bool run_hidden(const QString &script);
// True on Windows: the update writes a batch file there, a shell script elsewhere.
bool isWindows();
// Lets the allocator keep up to `bytes` of freed memory for reuse rather than
// hand it back at once. Writing a PDF builds and frees a large buffer per
// page; returning it to the system every time cost a third of the run with
// glibc. Elsewhere nothing changes.
void keepFreedMemory(int bytes);
// Forces a file's contents, or a folder's list of names, out to the disk, so
// that a power cut after a rename finds the renamed file whole. False when the
// system refused; a folder is a no-op on Windows, where renames are journalled.
bool syncFile(const QString &path);
bool syncFolder(const QString &path);
// True for a name that exists and is a FIFO, a device or a socket: something a
// rename would silently put aside and replace with a regular file.
bool isSpecialFile(const QString &path);
} // namespace platform
