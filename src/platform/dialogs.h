// The system's dialogs.
#pragma once

#include <string>

// A modal message box with an OK button, captioned ProgramTitle; standard error when no
// display can be had.
void ShowNotification(const std::string& text, bool serious = false);
// The system's save-file dialog (zenity or kdialog, run without a shell); without one, a
// fixed file in the user's data folder. "" when the player cancels.
std::string AskFilePath(const std::string& title, const std::string& filter,
                        const std::string& initialPath = "");
