// The per-user folders of the program. The Windows shell's special folders are found here the XDG way:
// the application-data folder is $XDG_CONFIG_HOME (default ~/.config), the documents folder is the XDG
// documents folder ($XDG_DOCUMENTS_DIR, else its entry in user-dirs.dirs, else ~/Documents).
#pragma once

#include <string>
#include <string_view>

namespace tav {

// The shell's numbers of the special folders that the program asks for.
inline constexpr int CSIDL_PERSONAL = 0x0005;         // the user's documents
inline constexpr int CSIDL_APPDATA = 0x001A;          // the user's application data (settings)
inline constexpr int CSIDL_PROGRAM_FILES = 0x0026;    // installed programs: /opt here
inline constexpr int CSIDL_COMMON_DOCUMENTS = 0x002E; // documents shared by all users: none here

// The path of a special folder without a final delimiter; "" when this system names none.
std::string GetSpecialFolder(int csidl);

// The settings folder (application data + maker + product, with a final "/") and the product's folder
// under the documents (documents + product + subfolder, with a final "/"). Set by InitUserFolders.
extern std::string AppDataFolder;
extern std::string DocumentsFolder;

// Sets AppDataFolder and DocumentsFolder and creates them with all missing parents, but only while both
// are still empty. A special folder that cannot be found leaves its string empty; a folder that cannot
// be created stays missing. Nothing is raised.
void InitUserFolders(std::string_view maker, std::string_view product, std::string_view subFolder);
// Empties both strings again (at shutdown, and in tests).
void DoneUserFolders();

// The documents folder + "/" + product + "/" + sub ("\" in sub counts as "/"); the maker is not used.
// "" when there is no documents folder.
std::string GetDocumentsSubfolder(std::string_view maker, std::string_view product, std::string_view sub);
// The same, creating the folder with all missing parents when the result is not empty.
std::string ForceDocumentsSubfolder(std::string_view maker, std::string_view product, std::string_view sub);
// The user's documents folder, without a final delimiter.
std::string GetDocumentsFolder();
// The program-files folder with a final delimiter; "" when there is none.
std::string GetProgramFilesFolder();
// The user's home folder ($HOME, else the password database); "" when unknown.
std::string GetHomeFolder();

} // namespace tav
