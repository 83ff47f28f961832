// Which element classes the hyperlink options govern, and the glyphs of tree lines.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "model/element_classes.h"
#include "project/project_options.h"
#include "site/output_filters.h"

namespace tav {
namespace {

TEST(OutputFiltersTest, EachClassFollowsItsOwnHyperlinkOption) {
    const struct {
        std::unique_ptr<TAbsElement> Element;
        bool TDsProjectOptions::*Option; // nullptr: the answer does not depend on an option
        bool Always;
    } cases[] = {
        {std::make_unique<TPascalConstant>(), &TDsProjectOptions::HyperlinkConstants, false},
        {std::make_unique<TPascalProperty>(), &TDsProjectOptions::HyperlinkProperties, false},
        {std::make_unique<TPascalPropertyInstance>(), &TDsProjectOptions::HyperlinkProperties, false},
        {std::make_unique<TPascalField>(), &TDsProjectOptions::HyperlinkFields, false},
        {std::make_unique<TPascalFieldInstance>(), &TDsProjectOptions::HyperlinkFields, false},
        {std::make_unique<TDfmObject>(), &TDsProjectOptions::HyperlinkFields, false},
        {std::make_unique<TPascalVariable>(), &TDsProjectOptions::HyperlinkVariables, false},
        {std::make_unique<TPascalType>(), &TDsProjectOptions::HyperlinkTypes, false},
        {std::make_unique<TPascalOperator>(), &TDsProjectOptions::HyperlinkOperators, false},
        {std::make_unique<TPascalStrucFunction>(), &TDsProjectOptions::HyperlinkSubprogs, false},
        {std::make_unique<TPascalConstructor>(), &TDsProjectOptions::HyperlinkSubprogs, false},
        {std::make_unique<TModuleBlock>(), &TDsProjectOptions::HyperlinkSubprogs, false},
        {std::make_unique<TPascalProcedure>(), &TDsProjectOptions::HyperlinkSubprogs, false},
        {std::make_unique<TModule>(), nullptr, true},
        {std::make_unique<TPascalParameter>(), nullptr, false},
        {std::make_unique<TJumpLabel>(), nullptr, false},
    };
    for (const auto &c : cases) {
        for (bool on : {false, true}) {
            TDsProjectOptions options;
            options.HyperlinkConstants = options.HyperlinkFields = options.HyperlinkOperators =
                options.HyperlinkProperties = options.HyperlinkSubprogs = options.HyperlinkTypes =
                    options.HyperlinkVariables = !on;
            if (c.Option) options.*c.Option = on;
            EXPECT_EQ(IsHyperlinkedKind(c.Element.get(), options), c.Option ? on : c.Always)
                << c.Element->ClassName() << " " << on;
        }
    }
}

TEST(OutputFiltersTest, TreeLinePrefixAndMirroredSuffix) {
    const std::vector<bool> flags{false, true, false, true};
    EXPECT_EQ(TreeLinePrefix(3, flags, false, 0), "&nbsp;&#9474;&nbsp;&nbsp;&nbsp;&#9500;");
    EXPECT_EQ(TreeLinePrefix(3, flags, true, 2), "&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&#9500;");
    EXPECT_EQ(TreeLinePrefix(1, {false, false}, false, 0), "&nbsp;&#9492;");
    EXPECT_EQ(TreeLinePrefix(0, flags, false, 0), "");
    EXPECT_EQ(MirroredTreeLineSuffix(2, {false, true, false}), "&#9496;&nbsp;&#9474;&nbsp;");
    EXPECT_EQ(MirroredTreeLineSuffix(2, {false, false, true}), "&#9508;&nbsp;&nbsp;&nbsp;");
    EXPECT_EQ(MirroredTreeLineSuffix(0, {}), "");
}

} // namespace
} // namespace tav
