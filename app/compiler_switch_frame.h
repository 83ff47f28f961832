// The compiler switches of a project as check boxes in five groups, one box per switch, loaded from and
// stored into the project's switch list ("A+", "HINTS ON", "YD" ...), and enabled for the switches the
// chosen target knows.
#pragma once

#include <QWidget>

#include <functional>
#include <string_view>
#include <vector>

class QCheckBox;

namespace tav {

class TStringList;

class TCompilerSwitchFrame final : public QWidget {
public:
    explicit TCompilerSwitchFrame(QWidget *Parent = nullptr);

    // Enables the boxes of the switches that the target at this position of the target list knows;
    // check marks stay as they are.
    void EnableSwitchesForTarget(int Index);
    // A letter box is checked when the list holds letter + "+", the hint and warning boxes when it holds
    // "HINTS ON" or "WARNINGS ON", the definitions-only box when it holds "YD".
    void LoadSwitches(const TStringList &Switches);
    // Each box, enabled or not, into the list: the opposite setting of a switch in the list is replaced (a
    // switch without an entry gets none); "YD" is added when checked and removed when clear; and a list
    // without any SCOPEDENUMS entry gets "SCOPEDENUMS OFF".
    void StoreSwitches(TStringList &Switches) const;

    // The box of a switch ("A", "YD", "HINTS"), null for none.
    QCheckBox *SwitchBox(std::string_view Switch) const;

    // Raised by a click on any switch box but the hint and warning boxes.
    std::function<void(QObject *Sender)> OnChange;

private:
    std::vector<QCheckBox *> FBoxes; // in the order of the switch table
};

} // namespace tav
