#pragma once
// The hidden temporary file of a capture being written, removed when INT,
// TERM, HUP or PIPE end the program before it is renamed into place; the
// program then dies of that signal as it would have.
namespace xav::import {

// Installs the handlers (once, at the start of the program). A signal that
// is ignored when the program starts (nohup) stays ignored.
void RemoveTemporaryFileOnSignals();

// The file to remove, until Forget; the path is copied.
void GuardTemporaryFile(const char* path);
void ForgetTemporaryFile();

}  // namespace xav::import
