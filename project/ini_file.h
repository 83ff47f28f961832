// The ini file of the project file, the settings file and the IDE option files: the whole file kept in
// memory, written back when it is freed after a change, UTF-8 with a byte-order mark only when some
// character needs it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tav {

enum class TIniOpen {
    Read,  // start with the file's content
    Empty, // start empty: the file is replaced as a whole when written
};

class TExtendedIniFile {
public:
    // Reads the file when it exists (Mode Read); a missing file gives an empty content. Raises
    // EFileError when the file exists but cannot be read or decoded.
    explicit TExtendedIniFile(std::string FileName, TIniOpen Mode = TIniOpen::Read);
    // Writes the file when something was written and no exception is on its way (a failed operation does
    // not leave a half-done file behind). A write error then raises from the destructor: owners that keep
    // the object on the heap call UpdateFile themselves.
    ~TExtendedIniFile() noexcept(false);

    TExtendedIniFile(const TExtendedIniFile &) = delete;
    TExtendedIniFile &operator=(const TExtendedIniFile &) = delete;

    const std::string &FileName() const noexcept { return FFileName; }
    bool Modified() const noexcept { return FModified; }

    bool SectionExists(std::string_view Section) const;
    bool ValueExists(std::string_view Section, std::string_view Key) const;

    std::string ReadString(std::string_view Section, std::string_view Key, std::string_view Default) const;
    // Decimal, or hexadecimal with "$" or "0x"; Default when the key is missing or holds no integer.
    int ReadInteger(std::string_view Section, std::string_view Key, int Default) const;
    // Any integer other than 0 is true.
    bool ReadBool(std::string_view Section, std::string_view Key, bool Default) const;

    void WriteString(std::string_view Section, std::string_view Key, std::string_view Value);
    void WriteInteger(std::string_view Section, std::string_view Key, int Value);
    void WriteBool(std::string_view Section, std::string_view Key, bool Value);

    // A list stored under the keys Base1, Base2, ...: reading stops at the first key that is missing or
    // empty; writing numbers the entries from 1, each trimmed.
    std::vector<std::string> ReadNumberedList(std::string_view Section, std::string_view Base) const;
    void WriteNumberedList(std::string_view Section, std::string_view Base,
                           const std::vector<std::string> &Items);

    // The file text as UpdateFile writes it (UTF-8, before encoding).
    std::string GetText() const;
    // Writes the whole content to the file (through a temporary file that replaces it) and clears
    // Modified. Raises EFileError on failure; the file is then as it was, and the destructor does not
    // try again.
    void UpdateFile();

private:
    struct TLine {
        std::string Key; // the whole text for a line without "="
        std::string Value;
        bool HasValue = true;
    };
    struct TSection {
        std::string Name;
        std::vector<TLine> Lines;
    };

    void Parse(std::string_view Text);
    const TSection *FindSection(std::string_view Section) const;
    const TLine *FindLine(std::string_view Section, std::string_view Key) const;

    std::string FFileName;
    std::vector<TSection> FSections;
    bool FModified = false;
    int FUncaughtAtCreate = 0;
};

// An integer value kept in one byte: Default when the key is missing, holds no integer or one outside
// 0 .. 255.
std::uint8_t ReadIniByte(const TExtendedIniFile &Ini, std::string_view Section, std::string_view Key,
                         std::uint8_t Default);

// Leading and trailing characters up to the blank (control characters included) removed.
std::string_view TrimIniText(std::string_view S);

} // namespace tav
