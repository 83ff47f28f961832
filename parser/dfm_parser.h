// The form-file parser: reads the text form of a unit's form file (objects with their class, properties,
// nested objects and collection items) into form objects. It is lenient: it passes over what it does not
// know and raises "DFM Syntax error #..." only for a few broken token sequences.
//
// Not yet here: the lookups in the unit's scope (the class of each object, the form-class members that
// property values name, the uses marks of dotted values, binding object names in the symbol table); they
// need the module's symbol finder. ResolveClass and ResolveValueReference are the places they go.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "model/element_classes.h"
#include "parser/abstract_parser.h"
#include "parser/text_source.h"

namespace tav {

class TDfmParser : public TAbstractParser {
public:
    // `formLines` are the module's form lines: the file name, rows and context of error texts.
    explicit TDfmParser(const ILineSource &formLines);

    // Parses the whole form text of module `modIndex`; EOwnHandledError on a syntax error.
    void Parse(IByteSource &stream, TModIndex modIndex);
    // "DFM Syntax error #<code> (<token>) at <form file> row <row>" and the form lines before the error.
    std::string ErrorMessage(int code) const override;

    std::int16_t Level = 0;
    TDfmObject *RootObject = nullptr;

private:
    // The identifier ids of the property names and values that the parser interprets.
    enum TFormWord : int {
        fwAction,
        fwBorderIcons,
        fwBorderStyle,
        fwBsDialog,
        fwBsNone,
        fwBsSingle,
        fwBsSizeable,
        fwBsSizeToolWin,
        fwBsToolWindow,
        fwCaption,
        fwFalse,
        fwFocusControl,
        fwFontName,
        fwFormStyle,
        fwFsMdiChild,
        fwFsMdiForm,
        fwFsNormal,
        fwFsStayOnTop,
        fwHeight,
        fwHelpContext,
        fwHint,
        fwItem,
        fwLeft,
        fwModalResult,
        fwName,
        fwOnClick,
        fwParentShowHint,
        fwPoDefault,
        fwPoDefaultPosOnly,
        fwPoDefaultSizeOnly,
        fwPoDesigned,
        fwPoDesktopCenter,
        fwPoMainFormCenter,
        fwPoOwnerFormCenter,
        fwPoScreenCenter,
        fwPosition,
        fwShortCut,
        fwShowAccelChar,
        fwShowHint,
        fwTabOrder,
        fwTabStop,
        fwTop,
        fwTrue,
        fwWidth,
        fwCount
    };

    void ParseObject(TDfmObject *parent, bool isInherited);
    bool ParseItem(TDfmObject &obj, bool &first);
    bool ParseCollectionItem(TDfmObject *parent);
    void IntegerValue(TDfmObject &obj, int nameId, const std::string &value);
    void IdentifierValue(TDfmObject &obj, const std::string &name, int nameId, const std::string &value);
    void StringValue(TDfmObject &obj, const std::string &name, int nameId);
    void ResolveClass(TDfmObject &obj, std::string_view className, int classNameId);
    void ResolveValueReference(const std::string &value, int valueId);
    void ResolveAncestorForms();

    bool IsHeaderKeyword(TKeywordCode keyword) const noexcept;
    bool IsHeaderWord(std::string_view word) const noexcept;
    void EnterLevel();
    void ReportLineProgress();
    int Intern(std::string_view text);
    int Id(TFormWord w) const noexcept { return FIds[w]; }

    const ILineSource &FFormLines;
    std::array<int, fwCount> FIds{};
    std::int32_t FLastReportedLine = 0;
    std::string FLower;
};

enum class TFormInteger : std::uint8_t { Ok, NotInteger, OutOfRange };

// The value of an integer text of a form: decimal, or hexadecimal after "$" (up to 32 bits, taken as
// signed), with an optional sign. `value` is 0 unless the result is Ok.
TFormInteger FormIntegerValue(std::string_view text, std::int32_t &value) noexcept;

} // namespace tav
