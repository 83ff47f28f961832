// The XML data file of small analysed projects: the General section, to-do items, module items, element
// items and their type details, comments in both modes, and the lists handed on to the later steps.
// Every file written here must read back with libxml2 without any error.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "foundation/exceptions.h"
#include "foundation/small_tools.h"
#include "project/progress.h"
#include "model/element_classes.h"
#include "site/project_xml.h"
#include "site/site_test_support.h"
#include "source/source_module.h"
#include "source/source_module_list.h"

namespace tav {
namespace {

using testing::RowOf;

using testing::TAnalysedProject;
using testing::TXmlDoc;

const char *const LibText = R"(unit LibU;
interface
type
  TLibBase = class
    procedure Virt; virtual;
  end;
  ILibIntf = interface
    procedure M;
  end;
procedure LibProc;
implementation
procedure TLibBase.Virt; begin end;
procedure LibProc; begin end;
end.
)";

const char *const LibDerivedText = R"(unit LibV;
interface
uses U;
type
  TLibDerived = class(TBase)
    procedure Other; override;
  end;
implementation
procedure TLibDerived.Other; begin end;
end.
)";

const char *const UnitText = R"(unit U;
interface
uses LibU;
const
  First = 1;
  Second = First + 1;
type
  TBase = class
  public
    procedure Work; virtual; overload;
    procedure Other; virtual;
  end;
  TDerived = class(TBase)
  protected
    procedure Work; override; overload;
  end;
  TDerived2 = class(TBase)
  end;
  TFromLib = class(TLibBase)
    procedure Virt; override;
  end;
  IMine = interface(ILibIntf)
  end;
  IChild = interface(IMine)
  end;
  TBox<T> = class
  end;
  TRec = record
    class operator Add(a, b: TRec): TRec;
  end;
var
  Counter: Integer;
procedure CallsLibOnly;
procedure Outer;
implementation
procedure TBase.Work; begin end;
procedure TBase.Other; begin end;
procedure TDerived.Work; begin end;
procedure TFromLib.Virt; begin end;
class operator TRec.Add(a, b: TRec): TRec; begin end;
procedure CallsLibOnly;
begin
  LibProc;
  Counter := 6;
end;
procedure Outer;
var
  LocalVar: Integer;
  procedure Inner; begin end;
begin
  Counter := 5;
  Inner;
  LocalVar := Second;
end;
// DONE: finished the outer part
initialization
  Counter := 7;
end.
)";

const char *const MainText = "program Main;\nuses U, LibV;\nbegin\n  Counter := 8;\nend.\n";

TParserOptions LibExcluded() {
    TParserOptions options = TAnalysedProject::Defaults();
    options.SearchDirs = "Lib";
    options.IdExcludeDirs = "Lib";
    return options;
}

class ProjectXmlTest : public ::testing::Test {
protected:
    ProjectXmlTest() {
        SetRandomSeed(1);
        Xml = Project.WriteXml(Options, &Output);
    }

    // The item of the element named so in the list: the XPath of its Item element.
    std::string ItemOf(const char *kindTest, const std::string &name) const {
        return "/Items/Item[" + std::string(kindTest) + " and Name='" + name + "']";
    }
    std::string Id(TIdListIndex list, std::string_view name) const {
        return ElementIdText(Project.Find(list, name));
    }
    // The id of the member of the list with the name and owner.
    std::string MemberId(TIdListIndex list, std::string_view owner, std::string_view name) const {
        const TIdList &elements = *Project.Handler->Context().IdLists[list];
        for (int i = 0; i < elements.GetCount(); ++i) {
            const auto *e = As<TAbsBaseElement>(elements.GetItem(i));
            if (e && e->Owner && SameTextAscii(e->Owner->GetName(), owner) && SameTextAscii(e->GetName(), name))
                return ElementIdText(e);
        }
        return "?";
    }

    TAnalysedProject Project{{{"Main.dpr", MainText},
                              {"U.pas", UnitText},
                              {"Lib/LibU.pas", LibText},
                              {"Lib/LibV.pas", LibDerivedText}},
                             LibExcluded()};
    TDsProjectOptions Options;
    TProjectXmlOutput Output;
    std::string Xml;
};

TEST_F(ProjectXmlTest, FileReadsBackAndHoldsTheDocumentedItemsOnly) {
    TXmlDoc doc(Xml);
    ASSERT_TRUE(doc.Ok) << Xml;
    EXPECT_EQ(doc.Count("/Items/General"), 1);
    EXPECT_EQ(doc.Count("/Items/Item[@kind='Module']"), 2); // Main and U; the Lib units are not documented
    EXPECT_EQ(doc.Count("/Items/Item[Name='TLibBase' or Name='LibProc' or Name='TLibDerived']"), 0);
    EXPECT_EQ(doc.Count("//Item[Name='LocalVar']"), 0);
    EXPECT_EQ(doc.Count("//Item[Name='Integer']"), 0);
}

TEST_F(ProjectXmlTest, ElementItemEdgeCases) {
    TXmlDoc doc(Xml);
    ASSERT_TRUE(doc.Ok);
    const std::string outer = Id(ilProcedures, "Outer"), inner = Id(ilProcedures, "Inner");
    const std::string uId = ElementIdText(Project.Find(ilModules, "U"));
    const struct {
        std::string XPath, Expected;
    } cases[] = {
        // Head and kinds.
        {ItemOf("@kind='Class'", "TBase") + "/@modid", uId},
        {ItemOf("@kind='Class'", "TBase") + "/@link", "1"},
        {ItemOf("@kind='Variable'", "Counter") + "/@link", "0"},
        {"/Items/Item[Name='Add']/@kind", ""},
        {"count(/Items/Item[Name='Add'])", "1"},
        {ItemOf("@kind='Constant'", "First") + "/Scope", "Interfaced"},
        // A local routine is written and names its routine; a routine has no RefBy.
        {"/Items/Item[@id='" + inner + "']/SubProgOwnerID", outer},
        {"count(/Items/Item[@id='" + inner + "']/RefBy)", "0"},
        {"/Items/Item[@id='" + inner + "']/Scope", "Local"},
        // References in reference order, each with its containing routine or block.
        {"count(" + ItemOf("@kind='Variable'", "Counter") + "/RefBy/Loc)", "4"},
        {ItemOf("@kind='Variable'", "Counter") + "/RefBy/Loc[1]/Item/@id", Id(ilProcedures, "CallsLibOnly")},
        {ItemOf("@kind='Variable'", "Counter") + "/RefBy/Loc[1]/@line", std::to_string(RowOf(UnitText, "Counter := 6") + 1)},
        {ItemOf("@kind='Variable'", "Counter") + "/RefBy/Loc[2]/Item/@id", outer},
        {ItemOf("@kind='Variable'", "Counter") + "/RefBy/Loc[1]/@modid", uId},
        {ItemOf("@kind='Variable'", "Counter") + "/RefBy/Loc[1]/@type", ""},
        // A use inside a constant's declaration lies in no searched range: an empty Loc.
        {"count(" + ItemOf("@kind='Constant'", "First") + "/RefBy/Loc[not(*)])", "1"},
        // Directives in their fixed order.
        {ItemOf("@kind='Procedure'", "Work") + "[ClaScope='Public']/Directives/Item[1]", "Overload"},
        {ItemOf("@kind='Procedure'", "Work") + "[ClaScope='Public']/Directives/Item[2]", "Virtual"},
        // Ancestors, owners and descendants.
        {ItemOf("@kind='Class'", "TDerived") + "/InheritsID", Id(ilTypes, "TBase")},
        {ItemOf("@kind='Class'", "TFromLib") + "/InheritsName", "TLibBase"},
        {"count(" + ItemOf("@kind='Class'", "TFromLib") + "/InheritsID)", "0"},
        {ItemOf("@kind='Interface'", "IMine") + "/OwnerTypeName", "ILibIntf"},
        {ItemOf("@kind='Interface'", "IChild") + "/OwnerTypeID", Id(ilTypes, "IMine")},
        {"count(" + ItemOf("@kind='Interface'", "IChild") + "/IsFormClass)", "0"},
        {"count(" + ItemOf("@kind='Interface'", "IMine") + "/InheritedBy)", "0"},
        {ItemOf("@kind='Class'", "TBase") + "/IsFormClass", "0"},
        {"count(" + ItemOf("@kind='Class'", "TBase") + "/InheritedBy/Item)", "2"},
        {"count(" + ItemOf("@kind='Class'", "TBase") + "/InheritedBy/Item/*[name()!='Name'])", "0"},
        {"count(" + ItemOf("@kind='Class'", "TDerived") + "/InheritedBy)", "0"},
        // Members and overriding.
        {ItemOf("@kind='Procedure'", "Work") + "[ClaScope='Protected']/OwnerTypeID", Id(ilTypes, "TDerived")},
        {"count(" + ItemOf("@kind='Procedure'", "Work") + "[ClaScope='Protected']/Scope)", "0"},
        {ItemOf("@kind='Procedure'", "Work") + "[ClaScope='Protected']/Overrides/Item/@id",
         MemberId(ilStrucProcedures, "TBase", "Work")},
        {ItemOf("@kind='Procedure'", "Work") + "[ClaScope='Public']/OverriddenBy/Item/@id",
         MemberId(ilStrucProcedures, "TDerived", "Work")},
        {"count(" + ItemOf("@kind='Procedure'", "Virt") + "/Overrides)", "0"},
        // Calls only into documented units.
        {"count(" + ItemOf("@kind='Procedure'", "CallsLibOnly") + "/Calls)", "0"},
        {"/Items/Item[@id='" + outer + "']/Calls/Item/@id", inner},
        {"/Items/Item[@id='" + inner + "']/CalledBy/Item/@id", outer},
        // Types of typed elements.
        {ItemOf("@kind='Variable'", "Counter") + "/TypeName", "Integer"},
        {ItemOf("@kind='Variable'", "Counter") + "/Scope", "Interfaced"},
        // Uses: only documented modules, none at all for U whose used unit is not documented.
        {"count(" + ItemOf("@kind='Module'", "U") + "/Used)", "0"},
        {"count(" + ItemOf("@kind='Module'", "Main") + "/Used/Item)", "1"},
        {ItemOf("@kind='Module'", "Main") + "/Used/Item/@id", uId},
        {ItemOf("@kind='Module'", "Main") + "/Used/Item/@interface", "1"},
        {ItemOf("@kind='Module'", "Main") + "/MainFile", "1"},
        // The module blocks the parse found, as flags of their modules and as items of their own.
        {ItemOf("@kind='Module'", "Main") + "/HasMain", "1"},
        {ItemOf("@kind='Module'", "U") + "/HasMain", "0"},
        {ItemOf("@kind='Module'", "U") + "/HasIni", "1"},
        {ItemOf("@kind='Module'", "U") + "/HasFin", "0"},
        {"count(/Items/Item[@kind='Main Block'])", "1"},
        {"/Items/Item[@kind='Initialization']/@modid", uId},
        {ItemOf("@kind='Module'", "U") + "/Path", Project.Folder / "U.pas"},
        {ItemOf("@kind='Module'", "U") + "/Size", std::to_string(std::string_view(UnitText).size())},
        // A done to-do item of the module.
        {ItemOf("@kind='Module'", "U") + "/Todos/Todo/@done", "1"},
        {ItemOf("@kind='Module'", "U") + "/Todos/Todo/@modid", uId},
        {ItemOf("@kind='Module'", "U") + "/Todos/Todo/@line", std::to_string(RowOf(UnitText, "DONE:") + 1)},
        {ItemOf("@kind='Module'", "U") + "/Todos/Todo/Text", "Finished the outer part"},
        {"count(" + ItemOf("@kind='Module'", "U") + "/Todos/Todo/*)", "1"},
        {"count(/Items/GlobalTodos)", "0"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(doc.Value(c.XPath), c.Expected) << c.XPath;
}

// A Stop pressed while the file is written ends the build step; no file is left behind.
TEST_F(ProjectXmlTest, StopRaisesCancelledAndWritesNoFile) {
    CancelRequested = true;
    TProjectXmlParams params;
    params.ProjectName = "P";
    params.OutputFolder = Project.Folder.Path().string();
    params.XmlFileName = Project.Folder / "P.xml";
    bool siteBuilt = false;
    EXPECT_THROW(BuildWithXmlDataFile(*Project.Handler, Options, params, [&](TXmlDataFile &) { siteBuilt = true; }),
                 ECancelled);
    EXPECT_FALSE(CancelRequested);
    EXPECT_FALSE(siteBuilt);
    EXPECT_FALSE(std::filesystem::exists(Project.Folder / "P.xml"));
}

// Overriders in a unit that is not documented: the list is written, empty.
TEST(ProjectXmlOverridersTest, OverriddenOnlyInUndocumentedUnitsGivesAnEmptyList) {
    TAnalysedProject project({{"Main.dpr", "program Main;\nuses U, V;\nbegin\nend.\n"},
                              {"U.pas", "unit U;\ninterface\ntype\n  TBase = class\n    procedure Other; virtual;\n"
                                        "  end;\nimplementation\nprocedure TBase.Other; begin end;\nend.\n"},
                              {"V.pas", LibDerivedText}});
    project.Handler->Context().Modules->FindByName("V")->Reported = false;
    TXmlDoc doc(project.WriteXml(TDsProjectOptions{}));
    ASSERT_TRUE(doc.Ok);
    EXPECT_EQ(doc.Count("/Items/Item[Name='Other' and OwnerTypeID]/OverriddenBy"), 1);
    EXPECT_EQ(doc.Count("/Items/Item[Name='Other']/OverriddenBy/*"), 0);
    EXPECT_EQ(doc.Count("/Items/Item[Name='TLibDerived']"), 0);
}

TEST_F(ProjectXmlTest, GenericNamesAreEscaped) {
    EXPECT_THAT(Xml, ::testing::HasSubstr("<Name>TBox&lt;1&gt;</Name>"));
}

TEST_F(ProjectXmlTest, ItemsComeInListOrderAfterTheModules) {
    TXmlDoc doc(Xml);
    EXPECT_EQ(doc.Value("/Items/*[1]/self::General/AppName"), "Tarnwick");
    EXPECT_EQ(doc.Count("/Items/Item[@kind='Module'][preceding-sibling::Item[@kind!='Module']]"), 0);
    auto position = [&doc](const std::string &item) {
        return doc.Count("/Items/Item[" + item + "][1]/preceding-sibling::Item");
    };
    // Structure procedures, operators, procedures, constants, variables, types.
    const int work = position("Name='Work'"), add = position("Name='Add'"), outer = position("Name='Outer'"),
              first = position("Name='First'"), counter = position("Name='Counter'"),
              base = position("Name='TBase'");
    EXPECT_LT(work, add);
    EXPECT_LT(add, outer);
    EXPECT_LT(outer, first);
    EXPECT_LT(first, counter);
    EXPECT_LT(counter, base);
}

TEST_F(ProjectXmlTest, PageListAndHelpEntries) {
    TProjectXmlOutput output;
    TStringList modules, types;
    output.ChmModules = &modules;
    output.ChmTypes = &types;
    Project.WriteXml(Options, &output);
    const std::string mainId = ElementIdText(Project.Find(ilModules, "Main"));
    EXPECT_EQ(output.MainModuleEntry, "Main;" + mainId);
    EXPECT_THAT(testing::Texts(modules), ::testing::UnorderedElementsAre("Main;" + mainId,
                                                                          "U;" + Id(ilModules, "U")));
    EXPECT_THAT(testing::Texts(types), ::testing::Contains("TBase;" + Id(ilTypes, "TBase")));
    EXPECT_THAT(testing::Texts(types), ::testing::Contains("TBox<T>;" + Id(ilTypes, "TBox<T>")));
    // Linked elements (modules, routines, types by default) and used modules; no variables.
    EXPECT_THAT(output.Pages, ::testing::Contains(Project.Find(ilModules, "U")));
    EXPECT_THAT(output.Pages, ::testing::Contains(Project.Find(ilProcedures, "Inner")));
    EXPECT_THAT(output.Pages, ::testing::Not(::testing::Contains(Project.Find(ilVariables, "Counter"))));
}

TEST_F(ProjectXmlTest, SameProjectGivesTheSameFileWhateverTheSeed) {
    TProjectXmlOutput first, second;
    SetRandomSeed(7);
    const std::string a = Project.WriteXml(Options, &first);
    SetRandomSeed(99);
    const std::string b = Project.WriteXml(Options, &second);
    auto withoutDate = [](std::string s) {
        const std::size_t at = s.find("<DateTime>");
        return s.erase(at, s.find("</DateTime>") - at);
    };
    EXPECT_EQ(withoutDate(a), withoutDate(b));
    EXPECT_THAT(first.Pages, ::testing::UnorderedElementsAreArray(second.Pages));
}

// ---- General section.

struct TGeneralCase {
    int Target;
    std::string Defines;
    bool UseDefaultTemplates;
    std::vector<std::string> PrimaryTemplates;
};

std::string GeneralXml(const TGeneralCase &c) {
    TParserOptions parser = TAnalysedProject::Defaults();
    parser.TargetCode = static_cast<TTargetCode>(c.Target);
    parser.Defines = c.Defines;
    parser.SearchDirs.clear();
    TAnalysedProject project({{"Main.dpr", "program Main;\nbegin\nend.\n"}}, parser);
    TDsProjectOptions options;
    options.UseDefaultTemplates = c.UseDefaultTemplates;
    options.PrimaryTemplates = c.PrimaryTemplates;
    return project.WriteXml(options);
}

TEST(ProjectXmlGeneralTest, PredefinedNamespacesAndTemplates) {
    {
        TXmlDoc doc(GeneralXml({0, "DEBUG", true, {"Main.xsl"}}));
        ASSERT_TRUE(doc.Ok);
        EXPECT_EQ(doc.Value("/Items/General/Predefined/Item[last()]"), "MSDOS");
        EXPECT_EQ(doc.Count("/Items/General/PrimaryTemplates"), 0);
        EXPECT_EQ(doc.Count("/Items/General/NameSpaces"), 0);
        EXPECT_EQ(doc.Value("/Items/General/Directives/Item"), "DEBUG");
        EXPECT_EQ(doc.Value("/Items/General/DefaultTemplates"), "1");
        EXPECT_EQ(doc.Value("/Items/General/ProjectName"), "P");
        EXPECT_EQ(doc.Count("/Items/General/ProjectPath"), 0);
        EXPECT_EQ(doc.Value("/Items/General/XMLComments"), "0");
    }
    {
        TXmlDoc doc(GeneralXml({0, "", false, {"Main.xsl", "Units.xsl"}}));
        EXPECT_NE(doc.Value("/Items/General/Predefined/Item[last()]"), "MSDOS");
        EXPECT_EQ(doc.Count("/Items/General/Predefined"), 1);
        EXPECT_EQ(doc.Count("/Items/General/PrimaryTemplates/Item"), 2);
        EXPECT_EQ(doc.Value("/Items/General/DefaultTemplates"), "0");
    }
    EXPECT_EQ(TXmlDoc(GeneralXml({119, "", false, {}})).Count("/Items/General/PrimaryTemplates"), 0);
    for (int target : {8, 10, 12, 14}) {
        TXmlDoc doc(GeneralXml({target, "", true, {}}));
        EXPECT_EQ(doc.Count("/Items/General/NameSpaces"), 1) << target;
        EXPECT_EQ(doc.Count("/Items/General/DefaultNameSpaces"), 1) << target;
    }
    for (int target : {9, 119}) {
        TXmlDoc doc(GeneralXml({target, "", true, {}}));
        EXPECT_EQ(doc.Count("/Items/General/NameSpaces"), 0) << target;
        EXPECT_EQ(doc.Count("/Items/General/Predefined"), 1) << target;
    }
}

TEST(ProjectXmlGeneralTest, EmptyListsKeepTheirElement) {
    const std::string xml = GeneralXml({119, "", true, {}});
    EXPECT_THAT(xml, ::testing::HasSubstr("    <ExcludedSearchFolders>\r\n    </ExcludedSearchFolders>\r\n"));
    EXPECT_THAT(xml, ::testing::HasSubstr("    <Directives>\r\n    </Directives>\r\n"));
    EXPECT_THAT(xml, ::testing::HasSubstr("    <ExcludedFolders>\r\n    </ExcludedFolders>\r\n"));
}

// ---- Comments in the file.

const char *const CommentUnit = R"(unit C;
interface
// <summary>Fish &amp; chips</summary>
procedure Good;
// <summary>a < b</summary>
procedure LoneLess;
// <summary>fish & chips</summary>
procedure LoneAmp;
// <summary>a&nbsp;b</summary>
procedure Entity;
// <x:summary>undeclared</x:summary>
procedure Prefix;
// bell)" "\x07" R"( here
procedure Control;
// <summary title="a>b">quoted</summary>
procedure Quoted;
implementation
procedure Good; begin end;
procedure LoneLess; begin end;
procedure LoneAmp; begin end;
procedure Entity; begin end;
procedure Prefix; begin end;
procedure Control; begin end;
procedure Quoted; begin end;
end.
)";

TEST(ProjectXmlCommentsTest, BrokenXmlCommentsLeaveALineAndTheFileWellFormed) {
    TAnalysedProject project({{"Main.dpr", "program Main;\nuses C;\nbegin\nend.\n"}, {"C.pas", CommentUnit}});
    TDsProjectOptions options;
    options.CommentsCollectMode = 1;
    const std::string xml = project.WriteXml(options);
    TXmlDoc doc(xml);
    ASSERT_TRUE(doc.Ok) << xml;
    EXPECT_EQ(doc.Value("/Items/Item[Name='Good']/Info/summary"), "Fish & chips");
    EXPECT_THAT(xml, ::testing::HasSubstr("<summary>Fish &amp; chips</summary>"));
    EXPECT_EQ(doc.Value("/Items/Item[Name='Quoted']/Info/summary[@title='a>b']"), "quoted");
    for (const char *name : {"LoneLess", "LoneAmp", "Entity", "Prefix", "Control"}) {
        EXPECT_EQ(doc.Count(std::string("/Items/Item[Name='") + name + "']/Info"), 0) << name;
        EXPECT_THAT(xml, ::testing::HasSubstr(std::string("<!-- Badly formed XML comment ignored for \"") + name +
                                              "\" -->"));
    }
    EXPECT_EQ(doc.Value("/Items/General/XMLComments"), "1");

    // Plain mode: escaped text, the control character replaced.
    options.CommentsCollectMode = 0;
    const std::string plain = project.WriteXml(options);
    TXmlDoc plainDoc(plain);
    ASSERT_TRUE(plainDoc.Ok) << plain;
    EXPECT_EQ(plainDoc.Value("/Items/Item[Name='LoneAmp']/Info/Comments"), "Fish & chips");
    EXPECT_EQ(plainDoc.Value("/Items/Item[Name='Control']/Info/Comments"), "Bell\xEF\xBF\xBD here");
}

} // namespace
} // namespace tav
