#include "foundation/object_queue.h"

#include "foundation/raised_text.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace tav {
namespace {

TEST(ObjectQueue, FirstInFirstOutWithContains) {
    int a = 1, b = 2;
    TExtObjectQueue<int> queue;
    EXPECT_FALSE(queue.Contains(&a));
    queue.Push(&a);
    queue.Push(&b);
    queue.Push(&a); // queued twice
    EXPECT_EQ(queue.Count(), 3);
    EXPECT_EQ(queue.Peek(), &a);
    EXPECT_EQ(queue.Pop(), &a);
    EXPECT_TRUE(queue.Contains(&a)); // its second entry is still waiting
    EXPECT_EQ(queue.Pop(), &b);
    EXPECT_FALSE(queue.Contains(&b));
    EXPECT_EQ(queue.Pop(), &a);
    EXPECT_FALSE(queue.Contains(&a));
    EXPECT_EQ(queue.Count(), 0);
}

TEST(ObjectQueue, EmptyQueueIsAnError) {
    TExtObjectQueue<> queue;
    EXPECT_THROW(queue.Pop(), EListError);
    EXPECT_THROW(queue.Peek(), EListError);
    int x = 0;
    queue.Push(&x);
    queue.Pop();
    EXPECT_THAT(RaisedText<EListError>([&] { queue.Peek(); }),
                ::testing::StartsWith("List index out of bounds (0)"));
}

const Exception *LastCaught = nullptr;

// A handler that adds context to errors and rethrows with `throw;`.
void RunWithContext(void (*work)()) {
    try {
        work();
    } catch (Exception &e) {
        LastCaught = &e;
        e.AppendMessage(" (3 documents done)");
        throw;
    }
}

TEST(Exceptions, ContextHandlerRethrowsTheSameObject) {
    try {
        RunWithContext([] { throw ECancelled(); });
        FAIL() << "no error";
    } catch (const ECancelled &e) {
        EXPECT_EQ(&e, LastCaught);
        EXPECT_EQ(e.Message(), "Cancelled by user (3 documents done)");
    } catch (...) {
        FAIL() << "the class changed";
    }
    try {
        RunWithContext([] { throw EOwnHandledError("Syntax error"); });
        FAIL() << "no error";
    } catch (const EOwnHandledError &e) {
        EXPECT_EQ(e.Message(), "Syntax error (3 documents done)");
    }
}

} // namespace
} // namespace tav
