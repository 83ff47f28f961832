// The form-file parser: reads the text form of a unit's form file (objects with their class, properties,
// nested objects and collection items) into form objects. It is lenient: it passes over what it does not
// know and raises "DFM Syntax error #..." only for a few broken token sequences.
//
// It runs after the unit's code is parsed and borrows the unit's symbol finder: each object's class is
// looked up in the unit's scope (an unknown class gets one placeholder type), the form class's field for a
// component and the form-class members that property values name (event handlers, linked components) are
// marked as used by the form, and a dotted value marks the uses entry of the unit its prefix comes from.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "model/element_classes.h"
#include "parser/abstract_parser.h"
#include "parser/text_source.h"

namespace tav {

class TStringList;
class TSymbolFinder;

// The module's uses clauses as the form parser marks them: the objects of a list are the module indexes
// of its units; a usage array runs parallel to its list (entries 1 for the interface, 2 for the
// implementation clause). Any of them may be nil.
struct TFormUses {
    const TStringList *InterfaceUses = nullptr;
    const TStringList *ImplementationUses = nullptr;
    std::vector<void *> *InterfaceUsesUsage = nullptr;
    std::vector<void *> *ImplementationUsesUsage = nullptr;
};

class TDfmParser : public TAbstractParser {
public:
    // `formLines` are the module's form lines: the file name, rows and context of error texts.
    // `symbolFinder` is the finder of the module's code parser (not owned); without one no class or
    // member is found and every class is a placeholder.
    explicit TDfmParser(const ILineSource &formLines, TSymbolFinder *symbolFinder = nullptr,
                        const TFormUses &uses = {});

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
    // The element the prefix of a dotted value names; marks the uses entry of its unit.
    TAbsElement *MarkUnitOfPrefix(const std::string &value);
    // The unit's symbol of that name (any module, the table first); nil without a finder.
    TAbsElement *FindSymbol(int nameId);
    // The member of the form class (the root object's class) of that name; nil when there is none.
    TAbsElement *FindFormClassMember(int nameId) const;
    void ResolveAncestorForms();

    bool IsHeaderKeyword(TKeywordCode keyword) const noexcept;
    bool IsHeaderWord(std::string_view word) const noexcept;
    void EnterLevel();
    void ReportLineProgress();
    int Intern(std::string_view text);
    int Id(TFormWord w) const noexcept { return FIds[w]; }

    const ILineSource &FFormLines;
    TSymbolFinder *FSymbolFinder;
    TFormUses FUses;
    // The placeholder type of each unknown class name (by name id), so that all objects of that class
    // share one.
    std::unordered_map<int, TPascalType *> FPlaceholders;
    std::array<int, fwCount> FIds{};
    std::int32_t FLastReportedLine = 0;
    std::string FLower;
};

enum class TFormInteger : std::uint8_t { Ok, NotInteger, OutOfRange };

// The value of an integer text of a form: decimal, or hexadecimal after "$" (up to 32 bits, taken as
// signed), with an optional sign. `value` is 0 unless the result is Ok.
TFormInteger FormIntegerValue(std::string_view text, std::int32_t &value) noexcept;

} // namespace tav
