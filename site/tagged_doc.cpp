#include "site/tagged_doc.h"

#include "foundation/exceptions.h"
#include "foundation/file_utils.h"

namespace tav {

namespace {

bool IsIdentStart(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

bool IsIdentChar(unsigned char c) {
    return IsIdentStart(c) || (c >= '0' && c <= '9');
}

// Fails for the first line longer than MaxTagPassLineLength, with its 1-based number.
void CheckLineLengths(std::string_view input) {
    int line = 1;
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i <= input.size(); ++i) {
        if (i < input.size() && input[i] != '\n') continue;
        if (i - lineStart > MaxTagPassLineLength)
            throw EOwnHandledError("Line too long on line " + std::to_string(line));
        ++line;
        lineStart = i + 1;
    }
}

// Tokens over the input: identifiers, single bytes and the end (a NUL byte or the real end), with the
// blanks (bytes 1 to 32) before each token copied to the output or not.
class TCopyTokenizer {
public:
    TCopyTokenizer(std::string_view input, std::string &output) : FInput(input), FOutput(output) {
        if (const std::size_t nul = FInput.find('\0'); nul != std::string_view::npos) FInput = FInput.substr(0, nul);
        Next(true);
    }

    bool AtEnd() const { return FStart >= FInput.size(); }
    std::string_view Token() const { return FInput.substr(FStart, FEnd - FStart); }
    bool Is(char c) const { return FEnd == FStart + 1 && FInput[FStart] == c; }
    std::size_t Start() const { return FStart; }

    void Next(bool copyBlanks) {
        std::size_t pos = FEnd;
        const std::size_t blanksStart = pos;
        while (pos < FInput.size() && static_cast<unsigned char>(FInput[pos]) <= 32) ++pos;
        if (copyBlanks) FOutput.append(FInput.substr(blanksStart, pos - blanksStart));
        FStart = pos;
        if (pos >= FInput.size()) {
            FEnd = pos;
            return;
        }
        FEnd = pos + 1;
        if (IsIdentStart(static_cast<unsigned char>(FInput[pos])))
            while (FEnd < FInput.size() && IsIdentChar(static_cast<unsigned char>(FInput[FEnd]))) ++FEnd;
    }

    void CopyToken() { FOutput.append(Token()); }

    // Moves without writing until the current token is a "}" outside quotes, or the end.
    void SkipToClosingBrace() {
        bool inDouble = false, inSingle = false;
        while (!AtEnd()) {
            if (Is('"') && !inSingle)
                inDouble = !inDouble;
            else if (Is('\'') && !inDouble)
                inSingle = !inSingle;
            else if (Is('}') && !inDouble && !inSingle)
                return;
            Next(false);
        }
    }

private:
    std::string_view FInput;
    std::string &FOutput;
    std::size_t FStart = 0;
    std::size_t FEnd = 0;
};

} // namespace

std::string TTaggedDocProducer::ProduceText() {
    std::string fileBytes;
    std::string_view input;
    try {
        if (InputText) {
            input = *InputText;
        } else {
            LoadStreamWithRetry(InputFile, fileBytes);
            input = fileBytes;
        }
        return Run(input);
    } catch (...) {
        FInput = {};
        if (!ErrorFile.empty() && (InputText || !fileBytes.empty())) {
            try {
                SaveBytesToFile(ErrorFile, input);
            } catch (const EFileError &) {
                // the pass's own error is the one to report
            }
        }
        throw;
    }
}

std::string TTaggedDocProducer::Run(std::string_view input) {
    CheckLineLengths(input);
    FInput = input;
    Capturing = false;
    CaptureStart = 0;
    CaptureEnd = -1;
    std::string output;
    std::string value;
    TCopyTokenizer tokens(input, output);
    const auto callTag = [&](const std::string &name) {
        value.clear();
        if (OnTag) OnTag(*this, name, value);
        output += value;
    };
    while (!tokens.AtEnd()) {
        FTokenStart = tokens.Start();
        if (tokens.Is('{')) {
            tokens.Next(false);
            if (tokens.Is('#')) {
                tokens.Next(false);
                const std::string name(tokens.Token());
                tokens.SkipToClosingBrace();
                FTokenStart = tokens.Start();
                callTag(name);
            } else {
                output += '{';
                tokens.CopyToken();
            }
            tokens.Next(!Capturing);
        } else if (Capturing) {
            tokens.Next(false);
        } else {
            tokens.CopyToken();
            tokens.Next(true);
        }
    }
    if (Capturing) {
        // A block opened and never closed ends with the input.
        Capturing = false;
        CaptureEnd = static_cast<int>(input.size()) - 1;
        FTokenStart = input.size();
        callTag("CODEOFF");
    }
    FInput = {};
    return output;
}

void TTaggedDocProducer::ProduceToFile(const std::string &fileName) {
    SaveBytesToFile(fileName, ProduceText());
}

void TTaggedDocProducer::StartCapture(int offset) {
    CaptureStart = static_cast<int>(FTokenStart) + offset;
    Capturing = true;
}

void TTaggedDocProducer::StopCapture(int offset) {
    CaptureEnd = static_cast<int>(FTokenStart) + offset;
    Capturing = false;
}

std::string TTaggedDocProducer::GetCapturedText() const {
    const int start = std::max(CaptureStart, 0);
    const int end = std::min(CaptureEnd, static_cast<int>(FInput.size()) - 1);
    if (end < start) return {};
    return std::string(FInput.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start + 1)));
}

} // namespace tav
