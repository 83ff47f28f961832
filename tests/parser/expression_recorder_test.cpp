#include "parser/expression_recorder.h"

#include <gtest/gtest.h>

#include "machinery_fixture.h"
#include "source/expr_manager.h"

namespace tav {
namespace {

class RecorderTest : public testing::ModuleParserTest {
protected:
    // Feeds a statement body and resolves each plain identifier to a variable, as the parser would.
    void ParseBody(const char *text) {
        Open(text);
        Context->NewStatement(3);
        for (int guard = 0; guard < 200; ++guard) {
            const TBufToken &t = Next();
            if (t.Kind == TToken::toEndOfFile) break;
            if (t.Kind == TToken::toSymbol && t.Keyword == 0) {
                TPascalVariable *v = Var(std::string(t.Text).c_str());
                Registrator->RegisterRead(Context->ParserLocation(), v, false, false);
                Vars.push_back(v);
                Context->ElementResolved(v, nullptr);
            }
            if (t.Kind == TToken::toSemicolon) Context->NewStatement(3);
        }
    }
    std::vector<TPascalVariable *> Vars;
};

TEST_F(RecorderTest, WithTheSwitchOffNothingIsRecorded) {
    SetReported(true);
    ASSERT_EQ(Globals->ExprManager->IsRecording(), 0);
    const std::size_t before = Globals->ExprManager->GetExpressions().size();
    ParseBody("if A > B then X := C[I + 1] else while D do Y := F(G, H);\nuntil K = 2;");
    EXPECT_FALSE(Context->Recorder.Recording);
    EXPECT_EQ(Globals->ExprManager->GetExpressions().size(), before);
    EXPECT_FALSE(Globals->ExprManager->GetTokens().Any());
    EXPECT_EQ(Context->RecordedExpression(), nullptr);
    for (TPascalVariable *v : Vars)
        for (const TRef &r : v->EnsureRefs().Items())
            EXPECT_EQ(r.ExprIndex, 0) << v->GetName();
}

TEST_F(RecorderTest, WithTheSwitchOnAnIfConditionBecomesAnExpression) {
    SetReported(true);
    Globals->ExprManager->RecordingEnabled = 1;
    const std::size_t before = Globals->ExprManager->GetExpressions().size();
    ParseBody("if A > B then X := 1;");
    EXPECT_GT(Globals->ExprManager->GetExpressions().size(), before);
    EXPECT_NE(Vars.front()->EnsureRefs().GetItem(0).ExprIndex, 0); // A carries the condition's number
}

TEST_F(RecorderTest, SuspendHoldsOffRecording) {
    SetReported(true);
    Globals->ExprManager->RecordingEnabled = 1;
    Context->SuspendRecording();
    Context->StartRecording(ekIfCond);
    EXPECT_FALSE(Context->Recorder.Recording);
    Context->ResumeRecording();
    Context->StartRecording(ekIfCond);
    EXPECT_TRUE(Context->Recorder.Recording);
}

} // namespace
} // namespace tav
