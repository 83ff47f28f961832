#include "model/element_classes.h"
#include "model/element_pools.h"

#include <gtest/gtest.h>

#include "foundation/string_list.h"
#include "model/fake_locator.h"
#include "model/model_fixture.h"

namespace tav {
namespace {

constexpr std::uint8_t kSystem = 25, kGlobal = 27, kLocal = 28;

class Dumps : public testing::ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        SetSourceLocator(&Locator);  // the context's module list installed its own
    }
    std::vector<std::string> Dump(const TAbsElement *e, int indent = 0) {
        TStringList lines;
        e->DumpTo(lines, indent);
        std::vector<std::string> out;
        for (int i = 0; i < lines.GetCount(); ++i)
            out.push_back(lines[i]);
        return out;
    }
    testing::TFakeLocator Locator{{"Main", "System"}};
};

TEST_F(Dumps, DeclarationSpanAndReferences) {
    TPascalType *integer = NewPascalType("Integer", {1, 1}, kSystem, ktInt32);
    integer->SetPredefined(true);
    TPascalVariable *v = NewPascalVariable("Total", {0, 9}, kGlobal);
    v->DeclEndLine = 13;
    v->SetPasType(integer);
    v->AddRef({0, 20}, RefKindBit(TRefKind::Read), nullptr);
    EXPECT_EQ(Dump(v, 2), (std::vector<std::string>{
                              "  Name=Total TPascalVariable",
                              "  PascalIdKind=ikUnknown",
                              "  Flags: Declared,ModuleGlobal_Scope",
                              "  DeclBegins=Main.pas(10) ModIdx=0",
                              "  DeclEnds=Main.pas(14) ModIdx=0",
                              "  PasType=System.Integer [TPascalType]",
                              "  SteeringType=System.Integer [TPascalType]",
                              "  R[0]={0} Main.pas(21) Read StatSeqNo=0",
                              "  PasTypeKind=ktInt32",
                              "  BottomType=System.Integer [TPascalType]",
                          }));
    v->DeclEndLine = 9;
    for (const std::string &line : Dump(v))
        EXPECT_EQ(line.rfind("DeclEnds=", 0), std::string::npos);
    EXPECT_EQ(Dump(integer)[3], "Predefined");
}

TEST_F(Dumps, GenericDeclarationBlock) {
    TPascalType *list = NewPascalType("TList", {0, 1}, kGlobal, ktRecord);
    list->AddGenericParam(NewPascalType("T", {0, 1}, kLocal, ktUnknown));
    list->SetNumGenericParams(1);
    const auto lines = Dump(list);
    const auto at = std::find(lines.begin(), lines.end(), "=========");
    ASSERT_NE(at, lines.end());
    EXPECT_EQ(std::vector<std::string>(at, at + 5),
              (std::vector<std::string>{"=========", "NumGenericParams=1", "GenericParams[0]=T",
                                        "NumGenericParams=1", "========="}));
}

TEST_F(Dumps, FunctionAndFormObject) {
    TPascalFunction *f = NewPascalFunction("Sum", {0, 1}, kGlobal);
    f->CodeBeginsLoc = {0, 2};
    f->CodeEndsLoc = {0, 4};
    f->ResultSet->Add({0, 3});
    const auto lines = Dump(f);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "DP=0"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "ResultVar=Result"), lines.end());
    EXPECT_EQ(lines.back(), "ResultSet[0]=Main.pas(4)");

    TDfmObject *d = NewDfmObject("Button1", {0, 5});
    const auto form = Dump(d);
    for (const char *expected : {"Height=-32767", "Left=-32767", "Top=-32767", "Width=-32767", "TabOrder=-1"})
        EXPECT_NE(std::find(form.begin(), form.end(), expected), form.end()) << expected;
}

} // namespace
} // namespace tav
