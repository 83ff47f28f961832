#include "app/compiler_switch_frame.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QGroupBox>
#include <QVBoxLayout>

#include <array>
#include <string>

#include "foundation/string_list.h"
#include "foundation/text.h"
#include "source/switches.h"

namespace tav {

namespace {

enum TSwitchKind { skLetter, skLong, skDefinitionsOnly };

struct TSwitchBox {
    const char *Switch;
    const char *Caption;
    int Group;
    TSwitchKind Kind;
    int FirstTarget; // enabled for the target positions FirstTarget .. LastTarget
    int LastTarget;
};

constexpr int AnyTarget = 255;

const char *const GroupCaptions[] = {"Code generation", "Debugging", "Syntax options", "Runtime errors",
                                     "Hints and warnings"};

// The column of each group; a column holds its groups in table order.
constexpr int GroupColumns[] = {0, 1, 1, 0, 1};

constexpr std::array<TSwitchBox, 29> SwitchBoxes{{
    {"A", "Aligned record fields ($A)", 0, skLetter, 0, AnyTarget},
    {"E", "Numeric emulation ($E)", 0, skLetter, 0, 0},
    {"F", "Force far calls ($F)", 0, skLetter, 0, 1},
    {"G", "Generate 80286 code ($G)", 0, skLetter, 0, 1},
    {"K", "Smart callbacks ($K)", 0, skLetter, 0, 1},
    {"M", "Type info ($M)", 0, skLetter, 1, AnyTarget},
    {"N", "Numeric coprocessor ($N)", 0, skLetter, 0, 1},
    {"O", "Optimization ($O)", 0, skLetter, 2, AnyTarget},
    {"U", "Pentium-safe FDIV ($U)", 0, skLetter, 1, AnyTarget},
    {"W", "Stack frames ($W)", 0, skLetter, 0, AnyTarget},
    {"Z", "Word sized enumeration ($Z)", 0, skLetter, 1, AnyTarget},
    {"C", "Assertions ($C)", 1, skLetter, 4, AnyTarget},
    {"D", "Debug information ($D)", 1, skLetter, 0, AnyTarget},
    {"L", "Local symbols ($L)", 1, skLetter, 0, AnyTarget},
    {"Y", "Reference info ($Y)", 1, skLetter, 0, AnyTarget},
    {"YD", "Definitions only ($YD)", 1, skDefinitionsOnly, 4, AnyTarget},
    {"B", "Complete boolean eval ($B)", 2, skLetter, 0, AnyTarget},
    {"H", "Huge strings ($H)", 2, skLetter, 2, AnyTarget},
    {"J", "Assignable typed consts ($J)", 2, skLetter, 2, AnyTarget},
    {"P", "Open parameters ($P)", 2, skLetter, 0, AnyTarget},
    {"T", "Typed @ operator ($T)", 2, skLetter, 0, AnyTarget},
    {"V", "Strict var-strings ($V)", 2, skLetter, 0, AnyTarget},
    {"X", "Extended syntax ($X)", 2, skLetter, 0, AnyTarget},
    {"I", "I/O checking ($I)", 3, skLetter, 0, AnyTarget},
    {"Q", "Overflow checking ($Q)", 3, skLetter, 0, AnyTarget},
    {"R", "Range checking ($R)", 3, skLetter, 0, AnyTarget},
    {"S", "Stack-overflow checking ($S)", 3, skLetter, 0, 1},
    {"HINTS", "Output hints ($HINTS)", 4, skLong, 6, AnyTarget},
    {"WARNINGS", "Output warnings ($WARNINGS)", 4, skLong, 6, AnyTarget},
}};

bool HasScopedEnumsEntry(const TStringList &switches) {
    constexpr std::string_view name = "SCOPEDENUMS";
    for (const TStringItem &item : switches) {
        const std::string_view text = TrimDirectiveText(item.Text);
        if (text.size() >= name.size() && SameTextAscii(text.substr(0, name.size()), name) &&
            (text.size() == name.size() || text[name.size()] == ' '))
            return true;
    }
    return false;
}

} // namespace

TCompilerSwitchFrame::TCompilerSwitchFrame(QWidget *Parent) : QWidget(Parent) {
    setObjectName("CompilerSwitchFrame");
    auto *columns = new QHBoxLayout(this);
    QVBoxLayout *column[2] = {new QVBoxLayout, new QVBoxLayout};
    std::array<QVBoxLayout *, std::size(GroupCaptions)> groups{};
    for (std::size_t i = 0; i < groups.size(); ++i) {
        auto *box = new QGroupBox(GroupCaptions[i], this);
        groups[i] = new QVBoxLayout(box);
        groups[i]->setSpacing(2);
        column[GroupColumns[i]]->addWidget(box);
    }
    for (QVBoxLayout *layout : column) {
        layout->addStretch();
        columns->addLayout(layout, 1);
    }
    for (const TSwitchBox &def : SwitchBoxes) {
        auto *check = new QCheckBox(def.Caption, this);
        check->setObjectName(QString("chk") + (def.Kind == skLong ? (def.Switch[0] == 'H' ? "Hints" : "Warnings")
                                                                  : def.Switch));
        groups[def.Group]->addWidget(check);
        if (def.Kind != skLong)
            connect(check, &QCheckBox::clicked, this, [this, check] {
                if (OnChange) OnChange(check);
            });
        FBoxes.push_back(check);
    }
    resize(621, 420);
}

QCheckBox *TCompilerSwitchFrame::SwitchBox(std::string_view Switch) const {
    for (std::size_t i = 0; i < SwitchBoxes.size(); ++i)
        if (SameTextAscii(SwitchBoxes[i].Switch, Switch)) return FBoxes[i];
    return nullptr;
}

void TCompilerSwitchFrame::EnableSwitchesForTarget(int Index) {
    for (std::size_t i = 0; i < SwitchBoxes.size(); ++i)
        FBoxes[i]->setEnabled(Index >= SwitchBoxes[i].FirstTarget && Index <= SwitchBoxes[i].LastTarget);
}

void TCompilerSwitchFrame::LoadSwitches(const TStringList &Switches) {
    for (std::size_t i = 0; i < SwitchBoxes.size(); ++i) {
        const TSwitchBox &def = SwitchBoxes[i];
        std::string item = def.Switch;
        if (def.Kind == skLetter) item += "+";
        if (def.Kind == skLong) item += " ON";
        FBoxes[i]->setChecked(Switches.IndexOf(item) >= 0);
    }
}

void TCompilerSwitchFrame::StoreSwitches(TStringList &Switches) const {
    for (std::size_t i = 0; i < SwitchBoxes.size(); ++i) {
        const TSwitchBox &def = SwitchBoxes[i];
        const bool checked = FBoxes[i]->isChecked();
        switch (def.Kind) {
        case skLetter: ApplySwitchSetting(Switches, def.Switch, checked ? "+" : "-"); break;
        case skLong: ApplySwitchSetting(Switches, def.Switch, checked ? "ON" : "OFF"); break;
        case skDefinitionsOnly:
            if (checked)
                Switches.Add(def.Switch);
            else
                RemoveSwitchEntry(Switches, def.Switch);
            break;
        }
    }
    if (!HasScopedEnumsEntry(Switches)) Switches.Add("SCOPEDENUMS OFF");
}

} // namespace tav
