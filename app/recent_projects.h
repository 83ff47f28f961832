// The recent projects of the File menu's "Reopen" submenu: at most ten paths, most recent first, each an
// action numbered "&1 " .. "&9 " and "1&0 " that keeps its path in its data.
#pragma once

#include <QString>

#include <array>
#include <functional>
#include <string>
#include <vector>

class QAction;
class QMenu;

namespace tav {

inline constexpr int MaxRecentProjects = 10;

// The caption of the entry at Position (0 = top): the number and the path, an "&" in it doubled.
QString RecentProjectCaption(int Position, const std::string &Path);
// The caption without its first three characters, blanks trimmed at both ends.
std::string StripMenuPrefix(const std::string &Caption);

class TRecentProjectsMenu {
public:
    // Reopen runs with the path of the entry chosen.
    TRecentProjectsMenu(QMenu *Menu, std::function<void(const std::string &Path)> Reopen);

    // Puts a path on top: an equal entry (paths compare exactly) moves up, else the last of ten goes.
    void Add(const std::string &Path);
    std::vector<std::string> Paths() const { return FPaths; }
    // The entry's action at Position, nullptr past the end.
    QAction *Entry(int Position) const;

private:
    void Relink();

    std::vector<std::string> FPaths;
    std::array<QAction *, MaxRecentProjects> FActions{};
};

} // namespace tav
