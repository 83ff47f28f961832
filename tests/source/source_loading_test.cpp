#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "foundation/raised_text.h"
#include "source/file_finder.h"
#include "source/include_file_cache.h"
#include "source/module_test_support.h"

namespace tav {
namespace {

using test_support::ModuleTestBase;
using test_support::Texts;
using ::testing::ElementsAre;

struct TLineInfo {
    std::string Text;
    int FileIndex;
    int Row;
    bool operator==(const TLineInfo &) const = default;
};

void PrintTo(const TLineInfo &line, std::ostream *os) {
    *os << "{\"" << line.Text << "\", " << line.FileIndex << ", " << line.Row << "}";
}

class SourceLoadingTest : public ModuleTestBase {
protected:
    void SetUp() override {
        ModuleTestBase::SetUp();
        ClearSourceFileCache();
    }
    TSourceModule &Load(const std::string &file, const std::string &name = "Unit1") {
        std::string path = Folder / file;
        TSourceModule &module =
            *TSourceModule::Create(1, TModuleKind::Unit, Handler.get(), name, path, ProjectDir());
        module.Files.Add(path);
        module.FileCount = 1;
        module.LoadSource(path, false);
        return module;
    }
    std::vector<TLineInfo> LinesOf(const TSourceModule &module) {
        std::vector<TLineInfo> lines;
        for (int i = 0; i < module.Lines->GetCount(); ++i)
            lines.push_back({std::string(module.Lines->GetLine(i)), module.Lines->GetFileIndex(i),
                             module.Lines->GetSourceRow(i)});
        return lines;
    }
};

TEST_F(SourceLoadingTest, IncludesExpandInPlaceWithTheirOwnRows) {
    Folder.Write("Unit1.pas", "first;\r\na; {$I inc} b;\r\n\tlast;\r\n");
    Folder.Write("inc.pas", "i1;\ni2;\n");
    TSourceModule &module = Load("Unit1.pas");
    EXPECT_THAT(LinesOf(module),
                ElementsAre(TLineInfo{"first;", 0, 0}, TLineInfo{"a; ", 0, 1}, TLineInfo{"i1;", 1, 0},
                            TLineInfo{"i2;", 1, 1}, TLineInfo{"b;", 0, 1}, TLineInfo{"  last;", 0, 2}));
    EXPECT_THAT(Texts(module.Files), ElementsAre(Folder / "Unit1.pas", Folder / "inc.pas"));
    EXPECT_EQ(ListObjectToInt(module.Files.GetObject(1)), 2);
    EXPECT_EQ(module.FileCount, 2);
    EXPECT_TRUE(module.Loaded);
    EXPECT_EQ(module.FileNameOfLine(2), Folder / "inc.pas");
    EXPECT_EQ(module.FileNameOfLine(0), "Unit1");
    // The tokenizers read the store as one text, and each line's file and row.
    TLineSourceReader reader(*module.Lines);
    char buffer[100] = {};
    std::string text(buffer, reader.Read(buffer, sizeof buffer));
    EXPECT_EQ(text, "first;\r\na; \r\ni1;\r\ni2;\r\nb;\r\n  last;\r\n");
    EXPECT_EQ(module.Lines->GetSourceName(3), Folder / "inc.pas");
    EXPECT_EQ(module.Lines->GetRow(3), 2);
}

// Rows stored as they are and rows that need more (a tab, a "$") alternate: every line keeps its text, row
// and indent (leading blanks before tabs are expanded; none for a blank row).
TEST_F(SourceLoadingTest, EveryRowKeepsItsRowAndIndent) {
    Folder.Write("Unit1.pas", "  a;\r\n    b;\r\n\tc;\r\n   \r\n d {$R+};\n  e;\rf;\r\n");
    TSourceModule &module = Load("Unit1.pas");
    EXPECT_THAT(LinesOf(module),
                ElementsAre(TLineInfo{"  a;", 0, 0}, TLineInfo{"    b;", 0, 1}, TLineInfo{"  c;", 0, 2},
                            TLineInfo{"   ", 0, 3}, TLineInfo{" d {$R+};", 0, 4}, TLineInfo{"  e;", 0, 5},
                            TLineInfo{"f;", 0, 6}));
    std::vector<int> indents;
    for (int i = 0; i < module.Lines->GetCount(); ++i)
        indents.push_back(module.Lines->GetIndent(i));
    EXPECT_THAT(indents, ElementsAre(2, 4, 0, 0, 1, 2, 0));
    TLineSourceReader reader(*module.Lines);
    char buffer[100] = {};
    EXPECT_EQ(std::string(buffer, reader.Read(buffer, sizeof buffer)),
              "  a;\r\n    b;\r\n  c;\r\n   \r\n d {$R+};\r\n  e;\r\nf;\r\n");
}

// After the pre-pass has cut some of the rows stored together, the parsers still read each line as it
// stands.
TEST_F(SourceLoadingTest, ReaderGivesPreprocessedRowsAsTheyStand) {
    Folder.Write("Unit1.pas", "a;\r\nb; // x\r\nc;\r\n{ one\r\ntwo } d;\r\ne;\r\nf;\ng;//\r\nh;\r\n");
    TSourceModule &module = Load("Unit1.pas");
    module.Lines->Preprocess();
    const std::string text = module.Lines->GetText();
    EXPECT_EQ(text, "a;\r\nb;\r\nc;\r\n\r\n d;\r\ne;\r\nf;\r\ng;\r\nh;\r\n");
    TLineSourceReader reader(*module.Lines);
    char buffer[100] = {};
    EXPECT_EQ(std::string(buffer, reader.Read(buffer, sizeof buffer)), text);
}

TEST_F(SourceLoadingTest, StarNamesMissingAndSelfIncludes) {
    Folder.Write("Foo.pas", "{$I *.inc}\n{$I missing.inc}\n{$I Self.inc}\n");
    Folder.Write("Foo.inc", "foo;");
    Folder.Write("Self.inc", "s1;\n{$I Self.inc}\ns2;");
    TSourceModule &module = Load("Foo.pas", "Foo");
    EXPECT_THAT(LinesOf(module),
                ElementsAre(TLineInfo{"foo;", 1, 0}, TLineInfo{"", 0, 0}, TLineInfo{"{$I missing.inc}", 0, 1},
                            TLineInfo{"", 0, 1}, TLineInfo{"s1;", 2, 0}, TLineInfo{"", 2, 1},
                            TLineInfo{"s2;", 2, 2}, TLineInfo{"", 0, 2}));
}

TEST_F(SourceLoadingTest, IncludeFilesThatIncludeEachOther) {
    Folder.Write("Unit1.pas", "{$I a.inc}\n");
    Folder.Write("a.inc", "a;\n{$I b.inc}\n");
    Folder.Write("b.inc", "b;\n{$I A.INC}\n");
    EXPECT_EQ(RaisedText<EOwnHandledError>([&] { Load("Unit1.pas"); }),
              "Include files include each other: " + Folder / "a.inc" + " is included again at line 2 in " +
                  Folder / "b.inc");
}

TEST_F(SourceLoadingTest, Encodings) {
    const std::string bomUtf8 = "\xEF\xBB\xBF";
    Folder.Write("Utf8.pas", bomUtf8 + "s := '\xC3\xA9';\n");
    Folder.Write("Ansi.pas", "s := '\xE9'; {$I Utf8.pas}\n");
    Folder.Write("Le.pas", std::string("\xFF\xFE"
                                       "a\0;\0\n\0",
                                       8));
    Folder.Write("Be.pas", std::string("\xFE\xFF\0b\0;\0\n", 8));
    TSourceModule &mixed = Load("Ansi.pas");
    EXPECT_EQ(mixed.Lines->GetLine(0), "s := '\xC3\xA9'; ");
    EXPECT_EQ(mixed.Lines->GetLine(1), "s := '\xC3\xA9';");
    EXPECT_EQ(mixed.Lines->Encoding, TTextEncoding::Utf8);
    EXPECT_THAT(mixed.FileEncodings, ElementsAre(TTextEncoding::Ansi, TTextEncoding::Utf8));
    EXPECT_EQ(Load("Le.pas").Lines->GetLine(0), "a;");
    EXPECT_EQ(Load("Be.pas").Lines->GetLine(0), "b;");
    EXPECT_EQ(Load("Be.pas").Lines->Encoding, TTextEncoding::Utf8);
    // The format named in messages is that of the module's own file.
    EXPECT_EQ(mixed.Lines->GetFileFormat(), "ANSI");
    EXPECT_EQ(Load("Utf8.pas").Lines->GetFileFormat(), "UTF8");
    EXPECT_EQ(Load("Le.pas").Lines->GetFileFormat(), "Little Endian UCS-2");
}

TEST_F(SourceLoadingTest, BadFiles) {
    Folder.Write("Binary.pas", std::string("MZ\x90\0\x03\0\0\0", 8));
    Folder.Write("Broken.pas", "a;\nb;\nc; {$I   } d;\n");
    Folder.Write("Odd.pas", std::string("\xFF\xFE"
                                        "a\0;",
                                        5));
    EXPECT_EQ(RaisedText<EOwnHandledError>([&] { Load("Binary.pas"); }),
              "Cannot read " + Folder / "Binary.pas" + ": it is not a text file (NUL byte at row 1)");
    EXPECT_EQ(RaisedText<EOwnHandledError>([&] { Load("Broken.pas"); }),
              "$I-directive broken at line 3 in " + Folder / "Broken.pas");
    EXPECT_EQ(RaisedText<EFileError>([&] { Load("Odd.pas"); }),
              "An encoding error occurred in " + Folder / "Odd.pas" +
                  ". Please check the file for any invalid characters.");
}

TEST_F(SourceLoadingTest, TheEleventhDistinctIncludeIsNotCached) {
    std::string main;
    for (int i = 1; i <= 11; ++i) {
        Folder.Write("i" + std::to_string(i) + ".inc", "x" + std::to_string(i) + ";");
        main += "{$I i" + std::to_string(i) + ".inc}\n";
    }
    Folder.Write("Unit1.pas", main);
    Load("Unit1.pas");
    TIncludeFileCache &cache = *Context->IncludeFileCache;
    EXPECT_TRUE(cache.Contains(Folder / "i10.inc"));
    EXPECT_FALSE(cache.Contains(Folder / "i11.inc"));
    // A cached include is read from the cache: a change on disk is not seen within the build.
    Folder.Write("i1.inc", "changed;");
    Folder.Write("i11.inc", "changed;");
    TSourceModule &again = Load("Unit1.pas", "Unit2");
    EXPECT_EQ(again.Lines->GetLine(0), "x1;");
    EXPECT_EQ(again.Lines->GetLine(20), "changed;");
}

} // namespace
} // namespace tav
