// Runs the analysis of a project file (.twk) or of a main source file and prints what the model holds:
//   tav-dump [-t CODE] [-I DIR]... [-D SYMBOL]... [-F FILESPARSED] [--summary | --elements | --refs] FILE
// --summary (the default) prints one "key value" line each for modules, lines, elements, references,
// errors and seconds; --elements the modules and every element of the documented model; --refs every
// element that has references, with its references. Exit status 0 when the analysis succeeded, 1 when it
// failed (the error text on standard error), 2 for a wrong command line.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>

#include "foundation/exceptions.h"
#include "foundation/file_utils.h"
#include "foundation/paths.h"
#include "foundation/text.h"
#include "foundation/threads.h"
#include "model/analysis_globals.h"
#include "model/debug_texts.h"
#include "model/element_classes.h"
#include "model/element_lists.h"
#include "parser/module_code_parser.h"
#include "project/code_handler.h"
#include "project/parser_options.h"
#include "project/project_options.h"
#include "source/source_module.h"
#include "source/source_module_list.h"

using namespace tav;

namespace {

enum class TMode { Summary, Elements, Refs };

struct TArguments {
    TMode Mode = TMode::Summary;
    int TargetCode = -1;
    int FilesParsed = -1;
    std::string SearchDirs;
    std::string Defines;
    std::string File;
};

std::string AbsolutePath(const std::string &file) {
    std::error_code error;
    const std::filesystem::path path = std::filesystem::absolute(file, error);
    return error ? file : path.lexically_normal().string();
}

int Usage(const std::string &problem) {
    std::cerr << "tav-dump: " << problem << "\n"
              << "usage: tav-dump [-t CODE] [-I DIR]... [-D SYMBOL]... [-F FILESPARSED] "
                 "[--summary | --elements | --refs] FILE\n";
    return 2;
}

bool ParseNumber(std::string_view text, int low, int high, int &value) {
    if (text.empty() || text.size() > 4) return false;
    int n = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        n = n * 10 + (c - '0');
    }
    if (n < low || n > high) return false;
    value = n;
    return true;
}

void AppendItem(std::string &list, std::string_view item) {
    if (!list.empty()) list += ';';
    list += item;
}

// The element lists in the order the dump prints them.
constexpr std::pair<TIdListIndex, const char *> DumpedLists[] = {
    {ilModules, "Modules"},
    {ilModuleBlocks, "Code blocks"},
    {ilTypes, "Types"},
    {ilConstants, "Constants"},
    {ilVariables, "Variables"},
    {ilFields, "Fields"},
    {ilProperties, "Properties"},
    {ilProcedures, "Procedures"},
    {ilFunctions, "Functions"},
    {ilStrucProcedures, "Structure procedures"},
    {ilStrucFunctions, "Structure functions"},
    {ilConstructors, "Constructors"},
    {ilDestructors, "Destructors"},
    {ilOperators, "Operators"},
    {ilParameters, "Parameters"},
    {ilJumpLabels, "Labels"},
    {ilFieldInstances, "Field instances"},
    {ilPropertyInstances, "Property instances"},
    {ilDfmObjects, "Form objects"},
};

int CountElements(const TAnalysisGlobals &context) {
    int count = 0;
    for (const auto &[index, title] : DumpedLists)
        count += context.IdLists[index]->GetCount();
    return count;
}

int CountReferences(const TAnalysisGlobals &context) {
    int count = 0;
    for (const auto &[index, title] : DumpedLists) {
        const TIdList &list = *context.IdLists[index];
        for (int i = 0; i < list.GetCount(); ++i)
            if (const auto *e = As<TAbsBaseElement>(list.GetItem(i))) count += e->GetRefCount();
    }
    return count;
}

void PrintSummary(const TCodeHandler *handler, int errors) {
    const TAnalysisGlobals *context = handler ? &handler->Context() : nullptr;
    std::cout << "modules " << (context && context->Modules ? context->Modules->GetCount() : 0) << "\n"
              << "lines " << (handler ? handler->LinesParsed : 0) << "\n"
              << "elements " << (context ? CountElements(*context) : 0) << "\n"
              << "references " << (context ? CountReferences(*context) : 0) << "\n"
              << "errors " << errors << "\n"
              << "seconds "
              << (handler && !handler->ParseSeconds.empty() ? handler->ParseSeconds : std::string("0.00"))
              << "\n";
}

// The modules in the order the build met them, with the file each was read from.
void PrintModules(const TAnalysisGlobals &context) {
    std::cout << "[Source modules]\n";
    for (int i = 0; i < context.Modules->GetCount(); ++i) {
        const TSourceModule *module = context.Modules->GetModule(i);
        std::cout << i << " " << context.Modules->GetModuleName(i);
        if (module && module->Loaded && module->Files.GetCount() > 0)
            std::cout << " " << module->Files.Get(0) << (module->Reported ? "" : " (not reported)");
        else
            std::cout << " (not found)";
        std::cout << "\n";
    }
}

void PrintElements(const TAnalysisGlobals &context, bool withRefs) {
    PrintModules(context);
    for (const auto &[index, title] : DumpedLists) {
        const TIdList &list = *context.IdLists[index];
        if (list.GetCount() == 0) continue;
        std::cout << "[" << title << "]\n";
        for (int i = 0; i < list.GetCount(); ++i) {
            const TAbsElement *e = list.GetItem(i);
            const auto *base = As<TAbsBaseElement>(e);
            if (withRefs && (!base || base->GetRefCount() == 0)) continue;
            std::cout << DebugForElem(e) << "\n";
            if (!withRefs) continue;
            for (int k = 0; k < base->GetRefCount(); ++k)
                std::cout << "  " << TRefDebugText(base->Refs->GetItem(k)) << "\n";
        }
    }
}

} // namespace

int main(int argc, char **argv) {
    TArguments args;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        auto value = [&](std::string_view option) -> const char * {
            if (i + 1 >= argc) return nullptr;
            (void)option;
            return argv[++i];
        };
        if (arg == "--summary") {
            args.Mode = TMode::Summary;
        } else if (arg == "--elements") {
            args.Mode = TMode::Elements;
        } else if (arg == "--refs") {
            args.Mode = TMode::Refs;
        } else if (arg == "-t" || arg == "-F" || arg == "-I" || arg == "-D") {
            const char *v = value(arg);
            if (!v) return Usage(std::string(arg) + " needs a value");
            if (arg == "-t" && !ParseNumber(v, 0, 127, args.TargetCode))
                return Usage("the target code must be 0 to 127");
            if (arg == "-F" && !ParseNumber(v, 0, 2, args.FilesParsed)) return Usage("-F takes 0, 1 or 2");
            if (arg == "-I") AppendItem(args.SearchDirs, v);
            if (arg == "-D") AppendItem(args.Defines, v);
        } else if (!arg.empty() && arg[0] == '-') {
            return Usage("unknown option " + std::string(arg));
        } else if (args.File.empty()) {
            args.File = arg;
        } else {
            return Usage("only one FILE");
        }
    }
    if (args.File.empty()) return Usage("FILE missing");

    std::unique_ptr<TCodeHandler> handler;
    // The analysis runs on a worker with the application's large stack, so that deep nesting in the
    // analysed code behaves here as it does there.
    TSimpleThread worker([&] {
        const bool isProject = AsciiLowerCase(std::string(ExtractFileExt(args.File))) == ".twk";
        std::string projectFile;
        TDsProjectOptionsHandler project(isProject ? AbsolutePath(args.File) : std::string(), false);
        TParserOptions &options = project.ParserOptions;
        if (isProject) {
            projectFile = project.FileName;
            if (std::error_code e; !std::filesystem::is_regular_file(projectFile, e))
                throw EOwnHandledError("Cannot find " + projectFile);
            project.Load();
        } else {
            options.Path = AbsolutePath(args.File);
        }
        if (args.TargetCode >= 0) options.TargetCode = static_cast<TTargetCode>(args.TargetCode);
        if (args.FilesParsed >= 0) options.FilesParsed = static_cast<std::uint8_t>(args.FilesParsed);
        if (!args.SearchDirs.empty()) AppendItem(options.SearchDirs, args.SearchDirs);
        if (!args.Defines.empty()) AppendItem(options.Defines, args.Defines);

        UseCodeParserForModules();
        handler = std::make_unique<TCodeHandler>();
        std::string buildConfig = options.BuildConfig;
        handler->Prepare(projectFile, buildConfig, options);
        handler->Parse();
        handler->SortElementLists();
    });
    try {
        worker.WaitForAndRethrow();
    } catch (const std::exception &error) {
        std::cerr << error.what() << "\n";
        if (args.Mode == TMode::Summary) PrintSummary(handler.get(), 1);
        return 1;
    }
    switch (args.Mode) {
    case TMode::Summary:
        PrintSummary(handler.get(), 0);
        break;
    case TMode::Elements:
        PrintElements(handler->Context(), false);
        break;
    case TMode::Refs:
        PrintElements(handler->Context(), true);
        break;
    }
    std::cout.flush();
    return 0;
}
