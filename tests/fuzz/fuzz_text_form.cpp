// The form file of a unit: the input is read as the unit's form (byte-order marks, text or binary) and
// parsed against the unit's form class.
#include "fuzz_support.h"

using namespace tav;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    fuzz::WriteProjectFixtures();
    static const bool form = [] {
        fuzz::Scratch().Write("Form1.pas", "unit Form1;\ninterface\nuses Used;\ntype\n"
                                           "  TForm1 = class(TBase)\n    Button1: TBase;\n"
                                           "    procedure Button1Click(Sender: TObject);\n  end;\n"
                                           "var Form1: TForm1;\nimplementation\n{$R *.dfm}\n"
                                           "procedure TForm1.Button1Click(Sender: TObject); begin end;\nend.\n");
        return true;
    }();
    (void)form;
    fuzz::WriteInput("Form1.dfm", fuzz::Bytes(data, size));
    fuzz::ParseProject("Form1.pas", 119);
    return 0;
}
