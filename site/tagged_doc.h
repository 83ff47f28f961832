// The tag pass of the site's templates and pages: copies a text byte for byte except for tags, which it
// replaces by what its tag event answers. A tag begins with "{#", names itself with an identifier and
// ends at the next "}" outside quotes; the text between the name and that brace is dropped. One capture
// region lets a tag handler take the raw input between two tags out of the copy.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace tav {

class TAbsElement;
class TTaggedDocProducer;

// Answers the text that replaces the tag `tagName` (the name only) in `value`.
using TTagEvent = std::function<void(TTaggedDocProducer &sender, const std::string &tagName, std::string &value)>;

// The longest line (bytes between two line feeds) that a pass accepts.
inline constexpr std::size_t MaxTagPassLineLength = 4094;

class TTaggedDocProducer {
public:
    virtual ~TTaggedDocProducer() = default;

    // When set, the pass reads this text; otherwise the file InputFile.
    const std::string *InputText = nullptr;
    std::string InputFile;
    // When not empty, a pass that fails saves its whole input here before the error goes on.
    std::string ErrorFile;
    TTagEvent OnTag;

    bool Capturing = false;
    int CaptureStart = 0;
    int CaptureEnd = -1;

    // One pass over the input. Raises EOwnHandledError "Line too long on line N" for a line longer than
    // MaxTagPassLineLength, EFileError for an unreadable input file, and whatever a tag handler raises.
    // An unclosed capture is closed at the end of the input by a call of the tag event for "CODEOFF"
    // with Capturing already false.
    std::string ProduceText();
    // ProduceText written into `fileName`; nothing is written when the pass fails.
    void ProduceToFile(const std::string &fileName);

    // Called from inside the tag event, whose current token is the tag's closing "}".
    void StartCapture(int offset);
    void StopCapture(int offset);
    std::string GetCapturedText() const;

private:
    std::string Run(std::string_view input);

    std::string_view FInput;  // the input of the running pass
    std::size_t FTokenStart = 0; // the current token's first byte
};

// A producer for the pages of one element (nil on a page made from a template alone).
class TDsTaggedDocProducer : public TTaggedDocProducer {
public:
    TAbsElement *Element = nullptr;
};

} // namespace tav
