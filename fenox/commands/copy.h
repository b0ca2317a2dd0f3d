// Copying one file to a directory or a new name, and every tagged file to one directory, with
// the optional overwrite question and verification.
#pragma once

#include <string>
#include <string_view>

// Removes a ":V" suffix from a target; true when there was one.
bool StripVerify(std::string& target);
// Asks for a target directory and completes it to drive, ':', '\', directories, '\'; false on
// an empty answer or a drive that is not there.
bool AskTarget(std::string_view prompt, std::string& target, bool& verify);
// The C command on the entry at `index`; `prefix` '-' copies to a new name.
bool CopyOne(int index, bool queryOverwrite, char prefix);
// The M (no question) and P (question) commands.
bool MassCopy(bool queryOverwrite);
// 0 when the copy failed or the user aborted, 1 when it was copied or the user declined to
// replace the target.
int CopyFile(const std::string& source, const std::string& target, bool queryOverwrite, bool verify);
