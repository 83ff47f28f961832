// The XML data file of a build whose main unit is the input (with the used unit and include file of the
// other analysis targets): whatever the source holds, the file must read back as well-formed XML.
#include <cstdlib>
#include <cstdio>

#include "fuzz_support.h"
#include "project/project_options.h"
#include "site/project_xml.h"
#include "site/xml_stream_writer.h"
#include "site/xml_test_support.h"

using namespace tav;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    fuzz::WriteProjectFixtures();
    fuzz::WriteInput("Main.pas", fuzz::Bytes(data, size));
    fuzz::ParseProject("Main.pas", 119, [](TCodeHandler &handler) {
        handler.SortElementLists();
        TXmlStreamWriter writer(true, true, TTextEncoding::Utf8);
        TProjectXmlOutput output;
        TProjectXmlParams params;
        params.ProjectName = "Main";
        params.OutputFolder = fuzz::Scratch() / "out";
        TDsProjectOptions options;
        WriteProjectXml(handler, writer, params, options, output);
        if (!testing::ParsesWithoutError(writer.Bytes())) {
            std::fprintf(stderr, "The data file is no well-formed XML\n");
            std::abort();
        }
    });
    return 0;
}
