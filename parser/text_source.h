// What the tokenizers and parsers read: a byte source for the module text, and the module's combined
// lines for look-ups by line (duplicate statements, error listings, error places).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tav {

// A source of bytes read front to back.
class IByteSource {
public:
    virtual ~IByteSource() = default;
    // Copies up to `max` bytes into `dest`; 0 at the end.
    virtual std::size_t Read(char *dest, std::size_t max) = 0;
    // Moves to byte `offset` of the text, so that the next read starts there; false, staying where it
    // was, when the source cannot (the text is shorter).
    virtual bool Seek(std::size_t) { return false; }
};

// Copies n bytes in pieces of 2 KiB, which the C library moves with vector instructions; one large block
// would take its string instruction, which is no faster.
void CopyInPieces(char *dest, const char *src, std::size_t n) noexcept;

// Bytes of a text held elsewhere (the text must outlive the source).
class TMemoryByteSource : public IByteSource {
public:
    explicit TMemoryByteSource(std::string_view text) noexcept : FText(text) {}
    std::size_t Read(char *dest, std::size_t max) override;
    bool Seek(std::size_t offset) override;

private:
    std::string_view FText;
    std::size_t FPos = 0;
};

// Where the lines of a module text come from (lines are 0-based combined lines: the module's own file
// with include files expanded).
class ILinePlaces {
public:
    virtual ~ILinePlaces() = default;
    // The module name for a line of the module's own file, the include file's path for an included line.
    virtual std::string GetSourceName(int line) const = 0;
    // The 1-based row of a line in its file.
    virtual int GetRow(int line) const = 0;
};

// A module's combined lines.
class ILineSource : public ILinePlaces {
public:
    virtual int GetLineCount() const = 0;
    // The text of a line without its line end; empty outside the lines.
    virtual std::string_view GetLineText(int line) const = 0;
    // "ANSI", "UTF8", ... : the format of the module's file.
    virtual std::string GetFileFormat() const = 0;
    // Every line followed by CR LF, as one text, when the source keeps it so (valid until the lines
    // change); none when it does not.
    virtual std::optional<std::string_view> GetJoinedText() const { return std::nullopt; }
};

// Reads the lines of a line source as one text, each line ending in CR LF: from the source's joined text
// when it has one, else line by line.
class TLineSourceReader : public IByteSource {
public:
    explicit TLineSourceReader(const ILineSource &lines) noexcept : FLines(lines) {}
    std::size_t Read(char *dest, std::size_t max) override;
    bool Seek(std::size_t offset) override;

private:
    // Asks the source for its joined text on the first read or seek.
    void Start();

    const ILineSource &FLines;
    bool FStarted = false;
    std::optional<TMemoryByteSource> FJoined;
    int FLine = 0;
    std::size_t FOffset = 0; // into the current line's text followed by CR LF
};

// Lines held in memory, all from one file named `name` (rows are line + 1). For tests and small texts.
class TMemoryLines : public ILineSource {
public:
    // Splits at LF; a CR before the LF is dropped. A final line end adds no empty line.
    TMemoryLines(std::string name, std::string_view text, std::string fileFormat = "ANSI");
    int GetLineCount() const override { return static_cast<int>(FLines.size()); }
    std::string_view GetLineText(int line) const override;
    std::string GetSourceName(int) const override { return FName; }
    int GetRow(int line) const override { return line + 1; }
    std::string GetFileFormat() const override { return FFileFormat; }

private:
    std::string FName;
    std::string FFileFormat;
    std::vector<std::string> FLines;
};

} // namespace tav
