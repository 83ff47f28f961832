#include "app/recent_projects.h"

#include <QAction>
#include <QMenu>

#include <algorithm>

namespace tav {

QString RecentProjectCaption(int Position, const std::string &Path) {
    QString path = QString::fromStdString(Path);
    path.replace("&", "&&");
    const QString number = Position < 9 ? "&" + QString::number(Position + 1) : QString("1&0");
    return number + " " + path;
}

std::string StripMenuPrefix(const std::string &Caption) {
    const std::string rest = Caption.size() > 3 ? Caption.substr(3) : std::string();
    const std::size_t first = rest.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return rest.substr(first, rest.find_last_not_of(' ') - first + 1);
}

TRecentProjectsMenu::TRecentProjectsMenu(QMenu *Menu, std::function<void(const std::string &)> Reopen) {
    for (int i = 0; i < MaxRecentProjects; ++i) {
        QAction *action = Menu->addAction(QString());
        action->setObjectName(QString("Action%1").arg(i + 1));
        action->setVisible(false);
        QObject::connect(action, &QAction::triggered, Menu, [action, Reopen] {
            // A copy: the handler may renumber the entries.
            const std::string path = action->data().toString().toStdString();
            Reopen(path);
        });
        FActions[static_cast<std::size_t>(i)] = action;
    }
}

void TRecentProjectsMenu::Add(const std::string &Path) {
    const auto found = std::find(FPaths.begin(), FPaths.end(), Path);
    if (found != FPaths.end())
        FPaths.erase(found);
    else if (FPaths.size() == MaxRecentProjects)
        FPaths.pop_back();
    FPaths.insert(FPaths.begin(), Path);
    Relink();
}

QAction *TRecentProjectsMenu::Entry(int Position) const {
    return Position >= 0 && Position < static_cast<int>(FPaths.size()) ? FActions[static_cast<std::size_t>(Position)]
                                                                        : nullptr;
}

void TRecentProjectsMenu::Relink() {
    for (std::size_t i = 0; i < FActions.size(); ++i) {
        QAction *action = FActions[i];
        const bool used = i < FPaths.size();
        action->setVisible(used);
        action->setText(used ? RecentProjectCaption(static_cast<int>(i), FPaths[i]) : QString());
        action->setData(used ? QString::fromStdString(FPaths[i]) : QString());
    }
}

} // namespace tav
