// The tag pass: tags replaced by their event's value, everything else copied byte for byte, the capture
// region of code blocks, the line limit and the error file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "foundation/exceptions.h"
#include "foundation/platform_test_support.h"
#include "site/tagged_doc.h"

namespace tav {
namespace {

// "X" for every tag; CODEON and CODEOFF capture and show the text between them in brackets.
void TestTag(TTaggedDocProducer &sender, const std::string &name, std::string &value) {
    if (name == "CODEON") {
        sender.StartCapture(1);
    } else if (name == "CODEOFF") {
        if (sender.Capturing) sender.StopCapture(-10);
        value = "[" + sender.GetCapturedText() + "]";
    } else if (name == "FAIL") {
        throw EOwnHandledError("tag failed");
    } else {
        value = "X";
    }
}

std::string Pass(const std::string &input) {
    TTaggedDocProducer producer;
    producer.InputText = &input;
    producer.OnTag = TestTag;
    return producer.ProduceText();
}

TEST(TaggedDocTest, TagsAreReplacedAndEverythingElseCopied) {
    const std::string longTail = std::string(20000, '\n').replace(5000, 3, "end");
    struct Case {
        std::string Input, Expected;
    } cases[] = {
        {"p{#A}q", "pXq"},
        {"p{#A more words}q", "pXq"},
        {"p{ # A }q", "pXq"},
        {"p{#A '}' \"}\" x}q", "pXq"},           // braces in quotes do not close the tag
        {"{{#A}", "{{#A}"},                       // the second brace is copied as the token after the first
        {"a{  word b", "a{word b"},               // blanks after a brace that opens no tag are lost
        {"a{#A no end", "aX"},                    // the rest of the input is the tag's arguments
        {"a{", "a{"},
        {"", ""},
        {std::string("a{#A}\0{#B}", 10), "aX"},   // a NUL byte ends the input
        {"  lead\r\n\tx  ", "  lead\r\n\tx  "},
        {"a{#CODEON}b c{#CODEOFF}d", "a[b c]d"},
        {"a{#CODEON}b {#A} c{#CODEOFF}d", "aX[b {#A} c]d"}, // tags in a block are expanded and kept raw
        {"a{#CODEON}b c", "a[b c]"},              // an unclosed block ends with the input
        {"{#CODEON}x{#CODEOFF}" + longTail, "[x]" + longTail},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Pass(c.Input), c.Expected) << c.Input.substr(0, 40);
}

TEST(TaggedDocTest, FailedPassSavesItsInputAndWritesNothing) {
    test_support::TTempFolder folder;
    struct Case {
        std::string Input, Message;
    } cases[] = {
        {"a" + std::string(5000, 'b'), "Line too long on line 1"},
        {"ok\n" + std::string(MaxTagPassLineLength, 'b') + "\n" + std::string(MaxTagPassLineLength + 1, 'c'),
         "Line too long on line 3"},
        {"a{#FAIL}b", "tag failed"},
    };
    for (const Case &c : cases) {
        TTaggedDocProducer producer;
        producer.InputText = &c.Input;
        producer.OnTag = TestTag;
        producer.ErrorFile = folder / "_ErrorPars.txt";
        std::filesystem::remove(producer.ErrorFile);
        try {
            producer.ProduceToFile(folder / "page.htm");
            ADD_FAILURE() << c.Message;
        } catch (const EOwnHandledError &e) {
            EXPECT_EQ(e.Message(), c.Message);
        }
        EXPECT_EQ(test_support::ReadFile(producer.ErrorFile), c.Input);
        EXPECT_FALSE(std::filesystem::exists(folder / "page.htm"));
    }
}

TEST(TaggedDocTest, ReadsTheInputFileWhenNoTextIsGiven) {
    test_support::TTempFolder folder;
    TTaggedDocProducer producer;
    producer.OnTag = TestTag;
    producer.InputFile = folder.Write("t.xsl", "<a>{#Name}</a>\r\n");
    EXPECT_EQ(producer.ProduceText(), "<a>X</a>\r\n");
    producer.InputFile = folder / "missing.xsl";
    EXPECT_THROW(producer.ProduceText(), EFileError);
}

} // namespace
} // namespace tav
