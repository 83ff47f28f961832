// The help file step of a build: the help project of the site, its compile, and the clean-up that
// leaves only the help file.
#include "project/project_handler.h"

#include "foundation/exceptions.h"
#include "foundation/file_utils.h"
#include "site/chm_producer.h"

namespace tav {

void TDsProjectHandler::BuildHelpFile(const TXmlDataFile &Data) {
    const TDsProjectOptions &options = OptionsHandler.Options;
    const std::string folder = GetOutputFolder();
    TChmProducer producer(GetProjectName(), folder);
    producer.AddFiles(options.FileExtension);
    AddBuildContents(producer, Data, options);
    producer.WriteProjectFiles("Home." + options.FileExtension, true, GetProjectName() + ".log");
    if (!options.CompileChmProject) return;

    // An error of the compile or the clean-up is a warning; the build goes on with the site as it is.
    try {
        producer.Compile(ChmCompilerPath.empty() ? "chmcmd" : ChmCompilerPath, folder);
        if (!options.JustKeepChmFile) return;
        const std::string refusal = EraseRefusal();
        if (!refusal.empty())
            Warn("Nothing was erased: " + refusal + ".");
        else
            DeleteFolderContents(folder, ".chm", ".log");
    } catch (const ECancelled &) {
        throw;
    } catch (const Exception &error) {
        Warn(error.Message());
    }
}

} // namespace tav
