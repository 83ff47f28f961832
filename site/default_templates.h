// The default template set that ships with the program, and its copy into the user's templates folder
// (documents/Tarnwick/Templates/Default/), where builds with the default templates read it.
#pragma once

#include <string>

namespace tav {

// True when `folder` holds an ordinary file whose name ends in ".xsl" (ASCII case ignored).
bool HasXslTemplates(const std::string &folder);

// The shipped set, with a final "/": the installed one beside the program
// (<program folder>/../share/tarnwick/templates/default/), else the one of the source tree the program
// was built from; "" when neither holds an .xsl file.
std::string FindShippedTemplates();

// Copies the files and subfolders of `from` into `to` (created when missing) when `to` holds no .xsl
// file; otherwise, or when `from` is empty, nothing. Names beginning with "." and symbolic links are
// skipped; an existing file is never overwritten. The .xsl files come last, so a copy that fails midway
// is tried again next time. Returns the number of files copied; raises EFileError when one cannot be.
int CopyDefaultTemplates(const std::string &from, const std::string &to);

// At start-up: the shipped set into the user's default templates folder. Returns "" when all is well,
// else the reason the folder could not be filled (start-up goes on without it).
std::string InstallDefaultTemplates();

} // namespace tav
