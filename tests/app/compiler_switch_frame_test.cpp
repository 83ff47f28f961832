// The compiler-switch frame: which boxes a target enables, and how the boxes load from and store into a
// project's switch list.
#include <gtest/gtest.h>

#include <QCheckBox>

#include <initializer_list>
#include <string>

#include "app/compiler_switch_frame.h"
#include "foundation/string_list.h"
#include "qt_test_support.h"

namespace tav {
namespace {

using test_support::TestApplication;

constexpr const char *AllSwitches[] = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O",
                                       "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "YD", "Z", "HINTS", "WARNINGS"};

std::string Where(const TCompilerSwitchFrame &frame, bool (QCheckBox::*state)() const) {
    std::string names;
    for (const char *name : AllSwitches)
        if ((frame.SwitchBox(name)->*state)()) names += std::string(names.empty() ? "" : " ") + name;
    return names;
}

TStringList Switches(std::initializer_list<const char *> items) {
    TStringList list(dupIgnore, true);
    for (const char *item : items)
        list.Add(item);
    return list;
}

std::string Text(const TStringList &list) {
    std::string text;
    for (const TStringItem &item : list)
        text += (text.empty() ? "" : ";") + item.Text;
    return text;
}

TEST(CompilerSwitchFrame, EnabledBoxesByTarget) {
    TestApplication();
    const struct {
        int Target;
        const char *Enabled;
    } cases[] = {
        {0, "A B D E F G I K L N P Q R S T V W X Y"},
        {1, "A B D F G I K L M N P Q R S T U V W X Y Z"},
        {2, "A B D H I J L M O P Q R T U V W X Y Z"},
        {4, "A B C D H I J L M O P Q R T U V W X Y YD Z"},
        {6, "A B C D H I J L M O P Q R T U V W X Y YD Z HINTS WARNINGS"},
        {116, "A B C D H I J L M O P Q R T U V W X Y YD Z HINTS WARNINGS"},
    };
    TCompilerSwitchFrame frame;
    for (const auto &c : cases) {
        frame.EnableSwitchesForTarget(c.Target);
        EXPECT_EQ(Where(frame, &QCheckBox::isEnabled), c.Enabled) << c.Target;
    }
}

TEST(CompilerSwitchFrame, LoadAndStore) {
    TestApplication();
    const struct {
        const char *Name;
        std::initializer_list<const char *> List;
        const char *Checked;                   // the boxes checked after loading
        std::initializer_list<const char *> Set;   // boxes then checked
        std::initializer_list<const char *> Clear; // boxes then cleared
        const char *Stored;
        const char *Reloaded; // the boxes checked when the stored list is loaded again
    } cases[] = {
        {"R- with R checked", {"R-"}, "", {"R"}, {}, "R+;SCOPEDENUMS OFF", "R"},
        {"no R item stays none", {"A+"}, "A", {"R"}, {}, "A+;SCOPEDENUMS OFF", "A"},
        {"hints cleared", {"HINTS ON", "WARNINGS OFF"}, "HINTS", {}, {"HINTS"},
         "HINTS OFF;SCOPEDENUMS OFF;WARNINGS OFF", ""},
        {"O- loads clear", {"O-", "o+x"}, "", {}, {}, "O-;o+x;SCOPEDENUMS OFF", ""},
        {"other forms load clear", {"HINTS+", "a-", "Y+", "YD"}, "Y YD", {}, {}, "a-;HINTS+;SCOPEDENUMS OFF;Y+;YD",
         "Y YD"},
        {"letter case", {"r+", "hints on"}, "R HINTS", {}, {"R", "HINTS"}, "HINTS OFF;R-;SCOPEDENUMS OFF", ""},
        {"scoped enums kept alone", {"SCOPEDENUMS ON"}, "", {}, {}, "SCOPEDENUMS ON", ""},
        {"definitions only added", {"Y+"}, "Y", {"YD"}, {}, "SCOPEDENUMS OFF;Y+;YD", "Y YD"},
        {"definitions only removed", {"Y+", "YD"}, "Y YD", {}, {"YD"}, "SCOPEDENUMS OFF;Y+", "Y"},
    };
    for (const auto &c : cases) {
        TCompilerSwitchFrame frame;
        TStringList list = Switches(c.List);
        frame.LoadSwitches(list);
        EXPECT_EQ(Where(frame, &QCheckBox::isChecked), c.Checked) << c.Name;
        for (const char *name : c.Set)
            frame.SwitchBox(name)->setChecked(true);
        for (const char *name : c.Clear)
            frame.SwitchBox(name)->setChecked(false);
        // Disabled boxes are stored too.
        frame.EnableSwitchesForTarget(0);
        frame.StoreSwitches(list);
        EXPECT_EQ(Text(list), c.Stored) << c.Name;
        TCompilerSwitchFrame reloaded;
        reloaded.LoadSwitches(list);
        EXPECT_EQ(Where(reloaded, &QCheckBox::isChecked), c.Reloaded) << c.Name;
    }
}

TEST(CompilerSwitchFrame, ClickReportsChangeExceptHintsAndWarnings) {
    TestApplication();
    TCompilerSwitchFrame frame;
    std::vector<QObject *> senders;
    frame.OnChange = [&senders](QObject *sender) { senders.push_back(sender); };
    for (const char *name : {"A", "YD", "HINTS", "WARNINGS"})
        frame.SwitchBox(name)->click();
    EXPECT_EQ(senders, (std::vector<QObject *>{frame.SwitchBox("A"), frame.SwitchBox("YD")}));
}

} // namespace
} // namespace tav
