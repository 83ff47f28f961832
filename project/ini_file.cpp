#include "project/ini_file.h"

#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "foundation/exceptions.h"
#include "foundation/text.h"

namespace tav {

namespace {

// Ini files are small; anything larger is not one of ours.
constexpr off_t MaxIniFileSize = 64 * 1024 * 1024;

std::string ErrnoText(int err) {
    return std::strerror(err);
}

bool ReadWholeFile(const std::string &FileName, std::string &Bytes) {
    const int fd = ::open(FileName.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR) return false;
        throw EFileError("Cannot open file \"" + FileName + "\". " + ErrnoText(errno));
    }
    struct FdCloser {
        int fd;
        ~FdCloser() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0) throw EFileError("Cannot open file \"" + FileName + "\". " + ErrnoText(errno));
    if (S_ISDIR(st.st_mode)) throw EFileError("Cannot open file \"" + FileName + "\". Is a directory");
    if (st.st_size > MaxIniFileSize) throw EFileError("File \"" + FileName + "\" is too large");
    Bytes.clear();
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw EFileError("Cannot read file \"" + FileName + "\". " + ErrnoText(errno));
        }
        if (n == 0) break;
        Bytes.append(buffer, static_cast<std::size_t>(n));
        if (Bytes.size() > static_cast<std::size_t>(MaxIniFileSize))
            throw EFileError("File \"" + FileName + "\" is too large");
    }
    return true;
}

// Writes Bytes to a new file beside FileName and renames it over FileName, so that the old file stays
// whole until the new one is complete.
void ReplaceFile(const std::string &FileName, std::string_view Bytes) {
    static std::atomic<unsigned> counter{0};
    const std::string temp =
        FileName + ".~" + std::to_string(::getpid()) + "." + std::to_string(counter.fetch_add(1)) + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) throw EFileError("Cannot create file \"" + FileName + "\". " + ErrnoText(errno));
    auto fail = [&](int err) {
        ::close(fd);
        ::unlink(temp.c_str());
        throw EFileError("Cannot write file \"" + FileName + "\". " + ErrnoText(err));
    };
    struct stat old {};
    if (::stat(FileName.c_str(), &old) == 0 && S_ISREG(old.st_mode)) ::fchmod(fd, old.st_mode & 07777);
    std::size_t done = 0;
    while (done < Bytes.size()) {
        const ssize_t n = ::write(fd, Bytes.data() + done, Bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            fail(errno);
        }
        done += static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0) fail(errno);
    if (::close(fd) != 0) {
        const int err = errno;
        ::unlink(temp.c_str());
        throw EFileError("Cannot write file \"" + FileName + "\". " + ErrnoText(err));
    }
    if (::rename(temp.c_str(), FileName.c_str()) != 0) {
        const int err = errno;
        ::unlink(temp.c_str());
        throw EFileError("Cannot create file \"" + FileName + "\". " + ErrnoText(err));
    }
}

bool ParseInteger(std::string_view S, int &Value) {
    S = TrimIniText(S);
    bool negative = false;
    if (!S.empty() && (S[0] == '-' || S[0] == '+')) {
        negative = S[0] == '-';
        S.remove_prefix(1);
    }
    int base = 10;
    if (!S.empty() && S[0] == '$') {
        base = 16;
        S.remove_prefix(1);
    } else if (S.size() > 1 && S[0] == '0' && (S[1] == 'x' || S[1] == 'X')) {
        base = 16;
        S.remove_prefix(2);
    }
    if (S.empty()) return false;
    std::uint64_t magnitude = 0;
    const auto [end, ec] = std::from_chars(S.data(), S.data() + S.size(), magnitude, base);
    if (ec != std::errc() || end != S.data() + S.size()) return false;
    if (base == 16) {
        // Hexadecimal takes all 32 bits: $FFFFFFFF is -1.
        if (magnitude > 0xFFFFFFFFull) return false;
        const auto bits = static_cast<std::uint32_t>(negative ? (0u - static_cast<std::uint32_t>(magnitude))
                                                              : static_cast<std::uint32_t>(magnitude));
        Value = static_cast<int>(bits);
        return true;
    }
    if (negative) {
        if (magnitude > 2147483648ull) return false;
        Value = static_cast<int>(-static_cast<std::int64_t>(magnitude));
    } else {
        if (magnitude > 2147483647ull) return false;
        Value = static_cast<int>(magnitude);
    }
    return true;
}

// A value is one line of the file: a line break in it would start a new key or section there.
std::string OneLine(std::string_view Value) {
    std::string line(Value);
    for (char &c : line)
        if (c == '\r' || c == '\n') c = ' ';
    return line;
}

bool HasNonAscii(std::string_view S) {
    for (const char c : S)
        if (static_cast<unsigned char>(c) >= 0x80) return true;
    return false;
}

} // namespace

std::string_view TrimIniText(std::string_view S) {
    while (!S.empty() && static_cast<unsigned char>(S.front()) <= ' ')
        S.remove_prefix(1);
    while (!S.empty() && static_cast<unsigned char>(S.back()) <= ' ')
        S.remove_suffix(1);
    return S;
}

std::uint8_t ReadIniByte(const TExtendedIniFile &Ini, std::string_view Section, std::string_view Key,
                         std::uint8_t Default) {
    const int value = Ini.ReadInteger(Section, Key, Default);
    return (value >= 0 && value <= 255) ? static_cast<std::uint8_t>(value) : Default;
}

TExtendedIniFile::TExtendedIniFile(std::string FileName, TIniOpen Mode)
    : FFileName(std::move(FileName)), FUncaughtAtCreate(std::uncaught_exceptions()) {
    std::string bytes;
    if (Mode == TIniOpen::Empty || FFileName.empty() || !ReadWholeFile(FFileName, bytes)) return;
    std::string text;
    TTextEncoding encoding{};
    if (!DecodeText(bytes, text, encoding))
        throw EFileError("An encoding error occurred in " + FFileName +
                         ". Please check the file for any invalid characters.");
    Parse(text);
}

TExtendedIniFile::~TExtendedIniFile() noexcept(false) {
    if (FModified && std::uncaught_exceptions() == FUncaughtAtCreate) UpdateFile();
}

void TExtendedIniFile::Parse(std::string_view Text) {
    TSection *current = nullptr;
    bool skipping = true; // before the first header, and under a repeated one
    std::size_t pos = 0;
    while (pos < Text.size()) {
        std::size_t end = Text.find_first_of("\r\n", pos);
        if (end == std::string_view::npos) end = Text.size();
        const std::string_view line = TrimIniText(Text.substr(pos, end - pos));
        pos = end;
        if (pos < Text.size() && Text[pos] == '\r') ++pos; // CR LF, a lone CR or a lone LF
        if (pos < Text.size() && Text[pos] == '\n') ++pos;

        if (line.empty() || line.front() == ';') continue;
        if (line.front() == '[' && line.back() == ']' && line.size() >= 2) {
            const std::string_view name = TrimIniText(line.substr(1, line.size() - 2));
            skipping = FindSection(name) != nullptr;
            if (!skipping) {
                FSections.push_back(TSection{std::string(name), {}});
                current = &FSections.back();
            }
            continue;
        }
        if (skipping || !current) continue;
        const std::size_t eq = line.find('=');
        if (eq == std::string_view::npos)
            current->Lines.push_back(TLine{std::string(line), {}, false});
        else
            current->Lines.push_back(TLine{std::string(TrimIniText(line.substr(0, eq))),
                                           std::string(TrimIniText(line.substr(eq + 1))), true});
    }
}

const TExtendedIniFile::TSection *TExtendedIniFile::FindSection(std::string_view Section) const {
    for (const TSection &section : FSections)
        if (SameTextAscii(section.Name, Section)) return &section;
    return nullptr;
}

const TExtendedIniFile::TLine *TExtendedIniFile::FindLine(std::string_view Section,
                                                          std::string_view Key) const {
    const TSection *section = FindSection(Section);
    if (!section) return nullptr;
    for (const TLine &line : section->Lines)
        if (line.HasValue && SameTextAscii(line.Key, Key)) return &line;
    return nullptr;
}

bool TExtendedIniFile::SectionExists(std::string_view Section) const {
    return FindSection(Section) != nullptr;
}

bool TExtendedIniFile::ValueExists(std::string_view Section, std::string_view Key) const {
    return FindLine(Section, Key) != nullptr;
}

std::string TExtendedIniFile::ReadString(std::string_view Section, std::string_view Key,
                                         std::string_view Default) const {
    const TLine *line = FindLine(Section, Key);
    return std::string(line ? std::string_view(line->Value) : Default);
}

int TExtendedIniFile::ReadInteger(std::string_view Section, std::string_view Key, int Default) const {
    const TLine *line = FindLine(Section, Key);
    int value = 0;
    return (line && ParseInteger(line->Value, value)) ? value : Default;
}

bool TExtendedIniFile::ReadBool(std::string_view Section, std::string_view Key, bool Default) const {
    return ReadInteger(Section, Key, Default ? 1 : 0) != 0;
}

void TExtendedIniFile::WriteString(std::string_view Section, std::string_view Key, std::string_view Value) {
    TSection *section = const_cast<TSection *>(FindSection(Section));
    if (!section) {
        FSections.push_back(TSection{std::string(Section), {}});
        section = &FSections.back();
    }
    TLine *found = nullptr;
    for (TLine &line : section->Lines)
        if (line.HasValue && SameTextAscii(line.Key, Key)) {
            found = &line;
            break;
        }
    if (found)
        found->Value = OneLine(Value);
    else
        section->Lines.push_back(TLine{std::string(Key), OneLine(Value), true});
    FModified = true;
}

void TExtendedIniFile::WriteInteger(std::string_view Section, std::string_view Key, int Value) {
    WriteString(Section, Key, std::to_string(Value));
}

void TExtendedIniFile::WriteBool(std::string_view Section, std::string_view Key, bool Value) {
    WriteString(Section, Key, Value ? "1" : "0");
}

std::vector<std::string> TExtendedIniFile::ReadNumberedList(std::string_view Section,
                                                            std::string_view Base) const {
    std::vector<std::string> items;
    for (int n = 1;; ++n) {
        std::string value = ReadString(Section, std::string(Base) + std::to_string(n), "");
        if (value.empty()) break;
        items.push_back(std::move(value));
    }
    return items;
}

void TExtendedIniFile::WriteNumberedList(std::string_view Section, std::string_view Base,
                                         const std::vector<std::string> &Items) {
    int n = 0;
    for (const std::string &item : Items)
        WriteString(Section, std::string(Base) + std::to_string(++n), TrimIniText(item));
}

std::string TExtendedIniFile::GetText() const {
    std::string text;
    for (const TSection &section : FSections) {
        text += '[';
        text += section.Name;
        text += "]\r\n";
        for (const TLine &line : section.Lines) {
            text += line.Key;
            if (line.HasValue) {
                text += '=';
                text += line.Value;
            }
            text += "\r\n";
        }
        text += "\r\n";
    }
    return text;
}

void TExtendedIniFile::UpdateFile() {
    const std::string text = GetText();
    const bool utf8 = HasNonAscii(text);
    // Cleared before writing: a failed write is reported once, here, and not tried again on destruction.
    FModified = false;
    ReplaceFile(FFileName, utf8 ? EncodeText(text, TTextEncoding::Utf8, true) : text);
}

} // namespace tav
