// Writes a synthetic Delphi program of about a given number of lines: a base unit, then units that each
// use the base and their predecessor and hold a generic list class, a few classes with fields, properties
// and routines with bodies, and every eighth unit a form with its form file. Used by the analysis
// benchmark; nothing of it is stored.
#pragma once

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace tav::bench {

struct TGeneratedProject {
    std::string MainFile;
    long long Lines = 0; // lines written, form files included
    int Units = 0;
};

namespace generator_detail {

// An ofstream that counts the lines it writes.
class TCountingWriter {
public:
    explicit TCountingWriter(const std::filesystem::path &path) : FOut(path, std::ios::binary) {}
    TCountingWriter &operator<<(const std::string &text) {
        for (char c : text)
            if (c == '\n') ++Lines;
        FOut << text;
        return *this;
    }
    long long Lines = 0;

private:
    std::ofstream FOut;
};

inline std::string Num(int n) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%04d", n);
    return buffer;
}

constexpr int ClassesPerUnit = 5;
constexpr int MethodsPerClass = 8;

inline void WriteBaseUnit(const std::filesystem::path &folder, TGeneratedProject &project) {
    TCountingWriter out(folder / "GenBase.pas");
    out << "unit GenBase;\n\ninterface\n\ntype\n"
           "  TShapeKind = (skNone, skCircle, skSquare, skTriangle);\n"
           "  TShapeKinds = set of TShapeKind;\n\n"
           "  TGenItem = class\n  private\n    FName: string;\n    FValue: Integer;\n"
           "  public\n    constructor Create(const AName: string; AValue: Integer);\n"
           "    function Describe: string; virtual;\n"
           "    property Name: string read FName write FName;\n"
           "    property Value: Integer read FValue write FValue;\n  end;\n\n"
           "function Clamp(Value, Low, High: Integer): Integer;\n\n"
           "implementation\n\n"
           "constructor TGenItem.Create(const AName: string; AValue: Integer);\nbegin\n"
           "  inherited Create;\n  FName := AName;\n  FValue := AValue;\nend;\n\n"
           "function TGenItem.Describe: string;\nbegin\n  Result := FName;\nend;\n\n"
           "function Clamp(Value, Low, High: Integer): Integer;\nbegin\n"
           "  if Value < Low then\n    Result := Low\n  else if Value > High then\n    Result := High\n"
           "  else\n    Result := Value;\nend;\n\nend.\n";
    project.Lines += out.Lines;
}

// One routine body of about 40 lines, using the unit's own classes and its predecessor's.
inline void WriteBody(TCountingWriter &out, const std::string &u, int c, int m, bool hasPrevious,
                      const std::string &previous) {
    out << "var\n  I, Total: Integer;\n  Text: string;\n  List: TGenList" + u + "<TGenItem>;\n"
        << "  Item: TGenItem;\nbegin\n  Total := 0;\n  Text := '';\n"
        << "  List := TGenList" + u + "<TGenItem>.Create;\n  try\n"
        << "    for I := 0 to Count - 1 do\n    begin\n"
        << "      Item := TGenItem.Create('item' + IntToStr(I), I * " + std::to_string(m + 1) + ");\n"
        << "      List.Add(Item);\n      Total := Total + Clamp(Item.Value, 0, 1000);\n    end;\n"
        << "    case Kind of\n      skCircle: Text := 'circle';\n      skSquare: Text := 'square';\n"
        << "    else\n      Text := 'other';\n    end;\n"
        << "    while Total > 100 do\n      Total := Total div 2;\n"
        << "    if (Total mod 3 = 0) and (Kind in [skCircle, skTriangle]) then\n"
        << "      FCaption := Text + ': ' + IntToStr(Total)\n    else\n      FCaption := Text;\n";
    if (hasPrevious)
        out << "    with TShape" + previous + "_0.Create do\n    try\n      Count := Total;\n"
            << "      Total := Total + Area(" + std::to_string(c) + ");\n    finally\n      Free;\n    end;\n";
    out << "    for I := 0 to List.Count - 1 do\n      Total := Total + List[I].Value;\n"
        << "  finally\n    List.Free;\n  end;\n  FCount := Total;\n";
}

inline void WriteUnit(const std::filesystem::path &folder, int index, TGeneratedProject &project) {
    const std::string u = Num(index);
    const bool hasPrevious = index > 0;
    const std::string previous = hasPrevious ? Num(index - 1) : std::string();
    const bool isForm = index % 8 == 7;
    TCountingWriter out(folder / ("GenUnit" + u + ".pas"));
    out << "unit GenUnit" + u + ";\n\ninterface\n\nuses\n  System.SysUtils, System.Classes, GenBase";
    if (hasPrevious) out << ", GenUnit" + previous;
    if (isForm) out << ", Vcl.Forms, Vcl.StdCtrls";
    out << ";\n\ntype\n";
    out << "  TGenList" + u + "<T: class> = class\n  private\n    FItems: array of T;\n    FCount: Integer;\n"
        << "    function GetItem(Index: Integer): T;\n  public\n    procedure Add(const Value: T);\n"
        << "    property Items[Index: Integer]: T read GetItem; default;\n"
        << "    property Count: Integer read FCount;\n  end;\n\n";
    for (int c = 0; c < ClassesPerUnit; ++c) {
        const std::string name = "TShape" + u + "_" + std::to_string(c);
        out << "  " + name + " = class(TGenItem)\n  private\n    FCount: Integer;\n    FCaption: string;\n"
            << "    FKind: TShapeKind;\n  public\n    function Area(Scale: Integer): Integer; virtual;\n";
        for (int m = 0; m < MethodsPerClass; ++m)
            out << "    procedure Step" + std::to_string(m) + "(Count: Integer; Kind: TShapeKind);\n";
        out << "    property Count: Integer read FCount write FCount;\n"
            << "    property Caption: string read FCaption;\n  end;\n\n";
    }
    if (isForm)
        out << "  TForm" + u + " = class(TForm)\n    Button1: TButton;\n    Edit1: TEdit;\n"
            << "    procedure Button1Click(Sender: TObject);\n  end;\n\n"
            << "var\n  Form" + u + ": TForm" + u + ";\n\n";
    out << "implementation\n\n";
    if (isForm) out << "{$R *.dfm}\n\n";
    out << "function TGenList" + u + "<T>.GetItem(Index: Integer): T;\nbegin\n  Result := FItems[Index];\nend;\n\n"
        << "procedure TGenList" + u + "<T>.Add(const Value: T);\nbegin\n"
        << "  SetLength(FItems, FCount + 1);\n  FItems[FCount] := Value;\n  Inc(FCount);\nend;\n\n";
    for (int c = 0; c < ClassesPerUnit; ++c) {
        const std::string name = "TShape" + u + "_" + std::to_string(c);
        out << "function " + name + ".Area(Scale: Integer): Integer;\nbegin\n"
            << "  Result := FCount * Scale + Ord(FKind);\nend;\n\n";
        for (int m = 0; m < MethodsPerClass; ++m) {
            out << "procedure " + name + ".Step" + std::to_string(m) + "(Count: Integer; Kind: TShapeKind);\n";
            WriteBody(out, u, c, m, hasPrevious, previous);
            out << "end;\n\n";
        }
    }
    if (isForm)
        out << "procedure TForm" + u + ".Button1Click(Sender: TObject);\nbegin\n"
            << "  Edit1.Text := Button1.Caption;\nend;\n\n";
    out << "end.\n";
    project.Lines += out.Lines;
    if (isForm) {
        TCountingWriter form(folder / ("GenUnit" + u + ".dfm"));
        form << "object Form" + u + ": TForm" + u + "\n  Left = 0\n  Top = 0\n  Caption = 'Form " + u + "'\n"
             << "  ClientHeight = 200\n  ClientWidth = 300\n"
             << "  object Button1: TButton\n    Left = 8\n    Top = 8\n    Caption = 'Go'\n"
             << "    OnClick = Button1Click\n  end\n"
             << "  object Edit1: TEdit\n    Left = 8\n    Top = 40\n    Text = ''\n  end\nend\n";
        project.Lines += form.Lines;
    }
}

} // namespace generator_detail

// Writes the project into `folder` (created) with about `lines` lines; returns its main file.
inline TGeneratedProject WriteGeneratedProject(const std::filesystem::path &folder, long long lines) {
    using namespace generator_detail;
    std::filesystem::create_directories(folder);
    TGeneratedProject project;
    WriteBaseUnit(folder, project);
    // A unit is about 1,920 lines; the program file adds a few lines per unit.
    constexpr long long LinesPerUnit = 1920;
    project.Units = static_cast<int>((lines + LinesPerUnit - 1) / LinesPerUnit);
    for (int u = 0; u < project.Units; ++u)
        WriteUnit(folder, u, project);
    TCountingWriter program(folder / "GenProject.dpr");
    program << "program GenProject;\n\nuses\n  GenBase";
    for (int u = 0; u < project.Units; ++u)
        program << ",\n  GenUnit" + Num(u);
    program << ";\n\nbegin\nend.\n";
    project.Lines += program.Lines;
    project.MainFile = (folder / "GenProject.dpr").string();
    return project;
}

} // namespace tav::bench
