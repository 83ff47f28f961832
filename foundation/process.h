// Starting other programs: always with an argument vector, never through a shell, so file names with
// blanks or shell characters stay one argument.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tav {

// Starts args[0] (searched on PATH when it holds no "/") with the arguments args[1..] in
// `workingFolder` (the current folder when empty), waits for it to end and returns its exit code;
// a program ended by signal N gives 128 + N. Raises EFileError when the program cannot be started
// (missing program, missing working folder, no permission); the message names the program.
int RunProgramAndWait(const std::vector<std::string> &args, const std::string &workingFolder = {});

// Asks the desktop to open the file or web address with its associated program (xdg-open). Returns at
// once; when the opener cannot be started or reports failure, the beep handler is called (from another
// thread). An empty name does nothing.
void OpenDocument(std::string_view fileName);

// What "beep" means: the application installs its own (the default writes BEL to the terminal).
void SetBeepHandler(std::function<void()> handler);
void Beep();

} // namespace tav
