#include "project/ini_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <thread>

#include "foundation/exceptions.h"
#include "foundation/platform_test_support.h"
#include "project/project_test_support.h"

namespace tav {
namespace {

using testing::ReadBytes;
using testing::TTempFolder;
using testing::WriteBytes;

TEST(ExtendedIniFile, WritesSectionsInOrderWithCrLfAndAnEmptyLineAfterEach) {
    TTempFolder dir;
    const std::string file = dir / "a.ini";
    {
        TExtendedIniFile ini(file);
        ini.WriteString("General", "Name", "x=y");
        ini.WriteInteger("Parser", "Compiler", 119);
        ini.WriteBool("General", "Flag", true);
        ini.WriteString("general", "NAME", "z"); // replaces in place, keeps the first spelling
        EXPECT_TRUE(ini.Modified());
    }
    EXPECT_EQ(ReadBytes(file), "[General]\r\nName=z\r\nFlag=1\r\n\r\n[Parser]\r\nCompiler=119\r\n\r\n");
}

TEST(ExtendedIniFile, EncodingFollowsTheContent) {
    struct {
        const char *Value;
        std::string Expected;
    } rows[] = {
        {"plain", "[S]\r\nK=plain\r\n\r\n"},
        {"caf\xC3\xA9", "\xEF\xBB\xBF[S]\r\nK=caf\xC3\xA9\r\n\r\n"},
        {"\xE2\x80\xA6", "\xEF\xBB\xBF[S]\r\nK=\xE2\x80\xA6\r\n\r\n"},
    };
    TTempFolder dir;
    for (const auto &row : rows) {
        const std::string file = dir / "enc.ini";
        {
            TExtendedIniFile ini(file);
            ini.WriteString("S", "K", row.Value);
        }
        EXPECT_EQ(ReadBytes(file), row.Expected) << row.Value;
        TExtendedIniFile back(file);
        EXPECT_EQ(back.ReadString("S", "K", ""), row.Value);
    }
}

TEST(ExtendedIniFile, ReadingAndFreeingLeavesTheFileUntouched) {
    TTempFolder dir;
    const std::string file = dir / "keep.ini";
    const std::string original = "; comment\n[S]\nK = v \n";
    WriteBytes(file, original);
    const auto stamp = std::filesystem::last_write_time(file);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    {
        TExtendedIniFile ini(file);
        EXPECT_EQ(ini.ReadString("S", "K", "d"), "v");
        EXPECT_FALSE(ini.Modified());
    }
    EXPECT_EQ(ReadBytes(file), original);
    EXPECT_EQ(std::filesystem::last_write_time(file), stamp);

    { TExtendedIniFile missing(dir / "none.ini"); }
    EXPECT_FALSE(std::filesystem::exists(dir / "none.ini"));
}

TEST(ExtendedIniFile, WritingTheSameValueStillRewritesTheFile) {
    TTempFolder dir;
    const std::string file = dir / "same.ini";
    WriteBytes(file, "[S]\nK=v\n");
    {
        TExtendedIniFile ini(file);
        ini.WriteString("S", "K", "v");
        EXPECT_TRUE(ini.Modified());
    }
    EXPECT_EQ(ReadBytes(file), "[S]\r\nK=v\r\n\r\n");
}

TEST(ExtendedIniFile, ParsesTheFileText) {
    TTempFolder dir;
    const std::string file = dir / "parse.ini";
    WriteBytes(file, "Before=ignored\r\n"
                     "[ Aliases ]\r\n"
                     "  UnitAliases = WinTypes=Windows;WinProcs=Windows  \r"
                     ";Commented=1\n"
                     "bare text\n"
                     "\n"
                     "[Second]\n"
                     "A=1\n"
                     "[aliases]\n"
                     "Extra=lost\n"
                     "[Second2]\n"
                     "B=2");
    TExtendedIniFile ini(file);
    EXPECT_EQ(ini.ReadString("ALIASES", "unitaliases", ""), "WinTypes=Windows;WinProcs=Windows");
    EXPECT_EQ(ini.ReadString("Aliases", "Extra", "none"), "none");
    EXPECT_EQ(ini.ReadString("Aliases", "Commented", "none"), "none");
    EXPECT_EQ(ini.ReadString("Aliases", "bare text", "none"), "none");
    EXPECT_FALSE(ini.SectionExists(""));
    EXPECT_EQ(ini.ReadString("Second", "A", ""), "1");
    EXPECT_EQ(ini.ReadString("Second2", "B", ""), "2");
    EXPECT_EQ(ini.GetText(), "[Aliases]\r\nUnitAliases=WinTypes=Windows;WinProcs=Windows\r\nbare text\r\n\r\n"
                             "[Second]\r\nA=1\r\n\r\n[Second2]\r\nB=2\r\n\r\n");
}

TEST(ExtendedIniFile, DecodesByByteOrderMarkElseAnsi) {
    TTempFolder dir;
    struct {
        const char *Name;
        std::string Bytes;
    } rows[] = {
        {"utf8", std::string("\xEF\xBB\xBF[S]\r\nK=\xC3\xA9\r\n")},
        {"utf16le", std::string("\xFF\xFE[\0S\0]\0\n\0K\0=\0\xE9\0", 16)},
        {"utf16be", std::string("\xFE\xFF\0[\0S\0]\0\n\0K\0=\0\xE9", 16)},
        {"ansi", std::string("[S]\r\nK=\xE9\r\n")},
    };
    for (const auto &row : rows) {
        const std::string file = dir / row.Name;
        WriteBytes(file, row.Bytes);
        TExtendedIniFile ini(file);
        EXPECT_EQ(ini.ReadString("S", "K", ""), "\xC3\xA9") << row.Name;
    }
    const std::string broken = dir / "broken";
    WriteBytes(broken, "\xEF\xBB\xBF[S]\r\nK=\xE9\r\n");
    EXPECT_THROW(TExtendedIniFile{broken}, EFileError);
}

TEST(ExtendedIniFile, ALineBreakInAValueCannotAddKeys) {
    TTempFolder dir;
    const std::string file = dir / "break.ini";
    {
        TExtendedIniFile ini(file);
        ini.WriteString("General", "Description", "a\r\n[Parser]\r\nCompiler=5");
    }
    TExtendedIniFile back(file);
    EXPECT_EQ(back.ReadString("General", "Description", ""), "a  [Parser]  Compiler=5");
    EXPECT_FALSE(back.SectionExists("Parser"));
}

TEST(ExtendedIniFile, BinaryAndHugeFilesGiveNoCrash) {
    TTempFolder dir;
    std::string binary;
    for (int i = 0; i < 4096; ++i)
        binary += static_cast<char>((i * 7919) & 0xFF);
    const std::string garbage = dir / "garbage.ini";
    WriteBytes(garbage, "[S]\nK=v\n" + binary);
    TExtendedIniFile ini(garbage);
    EXPECT_EQ(ini.ReadString("S", "K", ""), "v");

    const std::string huge = dir / "huge.ini";
    WriteBytes(huge, "[S]\n");
    std::filesystem::resize_file(huge, 65 * 1024 * 1024);
    EXPECT_THROW(TExtendedIniFile{huge}, EFileError);
}

TEST(ExtendedIniFile, ReadsIntegersAndBooleans) {
    TTempFolder dir;
    const std::string file = dir / "num.ini";
    WriteBytes(file, "[N]\nDec=42\nNeg=-7\nDollar=$1F\nHex=0x10\nText=abc\nEmpty=\nBig=99999999999\n"
                     "Two=2\nZero=0\nHalf=1.5\n");
    TExtendedIniFile ini(file);
    struct {
        const char *Key;
        int Expected;
    } ints[] = {{"Dec", 42},   {"Neg", -7}, {"Dollar", 31}, {"Hex", 16},    {"Text", -1},
                {"Empty", -1}, {"Big", -1}, {"Half", -1},   {"Missing", -1}};
    for (const auto &row : ints)
        EXPECT_EQ(ini.ReadInteger("N", row.Key, -1), row.Expected) << row.Key;
    EXPECT_TRUE(ini.ReadBool("N", "Two", false));
    EXPECT_FALSE(ini.ReadBool("N", "Zero", true));
    EXPECT_TRUE(ini.ReadBool("N", "Text", true));
    EXPECT_FALSE(ini.ReadBool("N", "Missing", false));
}

TEST(ExtendedIniFile, NumberedListStopsAtTheFirstMissingOrEmptyKey) {
    TTempFolder dir;
    const std::string file = dir / "list.ini";
    WriteBytes(file, "[L]\nItem1=a\nItem2=b\nItem3=c\nItem5=e\n[E]\nItem1=a\nItem2=\nItem3=c\n");
    TExtendedIniFile ini(file);
    EXPECT_EQ(ini.ReadNumberedList("L", "Item"), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(ini.ReadNumberedList("E", "Item"), (std::vector<std::string>{"a"}));
    EXPECT_TRUE(ini.ReadNumberedList("L", "Other").empty());

    ini.WriteNumberedList("W", "T", {" x ", "y"});
    EXPECT_EQ(ini.ReadString("W", "T1", ""), "x");
    EXPECT_EQ(ini.ReadString("W", "T2", ""), "y");
    EXPECT_FALSE(ini.ValueExists("W", "T3"));
}

TEST(ExtendedIniFile, FailedWriteRaisesAndKeepsWhatWasThere) {
    TTempFolder dir;
    // The file name is taken by a folder: the new text cannot replace it.
    const std::string taken = dir / "taken.ini";
    TExtendedIniFile ini(taken);
    std::filesystem::create_directory(taken);
    WriteBytes(taken + "/inside", "kept");
    ini.WriteString("S", "K", "v");
    EXPECT_THROW(ini.UpdateFile(), EFileError);
    EXPECT_EQ(ReadBytes(taken + "/inside"), "kept");
    int entries = 0;
    for ([[maybe_unused]] const auto &entry : std::filesystem::directory_iterator(dir.Path()))
        ++entries;
    EXPECT_EQ(entries, 1) << "no temporary file left behind";

    TExtendedIniFile nowhere(dir / "no/such/folder.ini");
    nowhere.WriteString("S", "K", "v");
    EXPECT_THROW(nowhere.UpdateFile(), EFileError);
    EXPECT_FALSE(nowhere.Modified()) << "the error is reported once, not again when the object is freed";

    // Freeing is the moment of writing, and its error reaches the caller.
    EXPECT_THROW(
        {
            TExtendedIniFile freed(dir / "no/such/other.ini");
            freed.WriteString("S", "K", "v");
        },
        EFileError);
}

TEST(ExtendedIniFile, AnExceptionOnItsWayDiscardsPendingChanges) {
    TTempFolder dir;
    const std::string file = dir / "abort.ini";
    WriteBytes(file, "[S]\r\nK=old\r\n\r\n");
    try {
        TExtendedIniFile ini(file);
        ini.WriteString("S", "K", "new");
        throw std::runtime_error("stop");
    } catch (const std::runtime_error &) {
    }
    EXPECT_EQ(ReadBytes(file), "[S]\r\nK=old\r\n\r\n");
}

} // namespace
} // namespace tav
