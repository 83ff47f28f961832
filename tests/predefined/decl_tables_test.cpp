// The embedded System declaration tables against the counts, rows and members that their targets must get.
#include "predefined/decl_table_rows.h"
#include "predefined/decl_table_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace tav {
namespace {

using namespace decl_table_test;

struct TDeclManifest {
    const char *Table;
    std::vector<int> Codes;
    const char *Operation;
    int Rows;
    std::vector<int> Regions; // rows of R1, R2, ...: seven regions, or the two halves of a table
    int TObjectMembers;
    std::map<std::string, int> Pointers; // pointer name -> row number
    int TObjectRegion;                   // the region of the root class
    int MoveRegion;                      // the region of the procedure System.Move
};

const std::vector<TDeclManifest> &Manifest() {
    // clang-format off
    static const std::vector<TDeclManifest> m = {
        //  table              codes       operation                          rows   R1   R2   R3   R4   R5   R6   R7  TObject
        {"delphi11_win32", {96},       "AddPredefinedDeclsDelphi11Win32", 1307, {221, 135, 307, 121, 204, 89, 104, 126}, 36,
         {{"TObject", 185}, {"TObjectFree", 187}, {"TMethod", 247}, {"IInterface", 357}, {"GetMemory", 1261}}, 1, 5},
        {"delphi11_win64", {97},       "AddPredefinedDeclsDelphi11Win64", 1315, {227, 136, 308, 121, 204, 89, 104, 126}, 39,
         {{"TObject", 188}, {"TObjectFree", 190}, {"TMethod", 254}, {"IInterface", 364}, {"GetMemory", 1269}}, 1, 5},
        {"delphi11_osx64", {105},      "AddPredefinedDeclsDelphi11OSX64", 1290, {198, 137, 300, 121, 191, 82, 106, 155}, 46,
         {{"TObject", 152}, {"TObjectFree", 154}, {"TMethod", 225}, {"IInterface", 336}, {"GetMemory", 1235}}, 1, 5},
        {"delphi11_osxarm64", {106},   "AddPredefinedDeclsDelphi11OSXARM64", 1276, {188, 136, 308, 121, 178, 84, 106, 155}, 39,
         {{"TObject", 149}, {"TObjectFree", 151}, {"TMethod", 215}, {"IInterface", 325}, {"GetMemory", 1221}}, 1, 5},
        {"delphi11_iosdevice64", {100}, "AddPredefinedDeclsDelphi11IOSDevice64", 1272, {630, 642}, 46,
         {{"TObject", 151}, {"TObjectFree", 153}, {"TMethod", 224}, {"IInterface", 335}, {"TInterfacedObject", 362},
          {"AllocMem", 860}, {"Move", 921}, {"GetMemory", 1217}}, 1, 2},
        {"delphi11_iossimulator64", {101}, "AddPredefinedDeclsDelphi11IOSSimulator64", 1291, {626, 665}, 43,
         {{"TObject", 152}, {"TObjectFree", 154}, {"TMethod", 221}, {"IInterface", 332}, {"TInterfacedObject", 359},
          {"AllocMem", 890}, {"Move", 951}, {"GetMemory", 1236}}, 1, 2},
        {"delphi11_android32", {102}, "AddPredefinedDeclsDelphi11Android32", 1277, {617, 660}, 46,
         {{"TObject", 139}, {"TObjectFree", 141}, {"TMethod", 211}, {"IInterface", 322}, {"TInterfacedObject", 349},
          {"AllocMem", 847}, {"Move", 909}, {"GetMemory", 1214}}, 1, 2},
        {"delphi11_android64", {103}, "AddPredefinedDeclsDelphi11Android64", 1282, {622, 660}, 46,
         {{"TObject", 139}, {"TObjectFree", 141}, {"TMethod", 212}, {"IInterface", 322}, {"TInterfacedObject", 349},
          {"AllocMem", 853}, {"Move", 915}, {"GetMemory", 1219}}, 1, 2},
        {"delphi11_linux64", {104}, "AddPredefinedDeclsDelphi11Linux64", 1293, {216, 147, 315, 172, 221, 222}, 39,
         {{"TObject", 140}, {"TObjectFree", 142}, {"TMethod", 206}, {"IInterface", 316}, {"TInterfacedObject", 343},
          {"AllocMem", 873}, {"Move", 940}, {"GetMemory", 1235}}, 1, 5},
        {"delphi12_win32", {107},      "AddPredefinedDeclsDelphi12Win32", 1315, {786, 529}, 36,
         {{"TObject", 186}, {"TObjectFree", 188}, {"TMethod", 248}, {"IInterface", 358}, {"TInterfacedObject", 385},
          {"AllocMem", 923}, {"Move", 984}, {"GetMemory", 1267}}, 1, 2},
        {"delphi12_win64", {108},      "AddPredefinedDeclsDelphi12Win64", 1320, {794, 526}, 39,
         {{"TObject", 189}, {"TObjectFree", 191}, {"TMethod", 255}, {"IInterface", 365}, {"TInterfacedObject", 392},
          {"AllocMem", 931}, {"Move", 992}, {"GetMemory", 1272}}, 1, 2},
        {"delphi12_osx64", {116},      "AddPredefinedDeclsDelphi12OSX64", 1295, {199, 132, 217, 210, 174, 142, 110, 111}, 46,
         {{"TObject", 153}, {"TObjectFree", 155}, {"TMethod", 226}, {"IInterface", 337}, {"GetMemory", 1238}}, 1, 6},
        {"delphi12_osxarm64", {117},   "AddPredefinedDeclsDelphi12OSXARM64", 1280, {189, 131, 228, 207, 160, 144, 110, 111}, 39,
         {{"TObject", 150}, {"TObjectFree", 152}, {"TMethod", 216}, {"IInterface", 326}, {"GetMemory", 1223}}, 1, 6},
        {"delphi12_iosdevice64", {111}, "AddPredefinedDeclsDelphi12IOSDevice64", 1276, {198, 132, 217, 206, 159, 144, 109, 111}, 46,
         {{"TObject", 152}, {"TObjectFree", 154}, {"TMethod", 225}, {"IInterface", 336}, {"GetMemory", 1219}}, 1, 6},
        {"delphi12_iossimulator64", {112}, "AddPredefinedDeclsDelphi12IOSSimulator64", 1296, {196, 131, 217, 205, 194, 152, 90, 111}, 43,
         {{"TObject", 153}, {"TObjectFree", 155}, {"TMethod", 222}, {"IInterface", 333}, {"GetMemory", 1239}}, 1, 6},
        {"delphi12_android32", {113}, "AddPredefinedDeclsDelphi12Android32", 1281, {186, 158, 138, 188, 98, 159, 181, 173}, 46,
         {{"TObject", 140}, {"TObjectFree", 142}, {"TMethod", 212}, {"IInterface", 323}, {"GetMemory", 1216}}, 1, 6},
        {"delphi12_android64", {114}, "AddPredefinedDeclsDelphi12Android64", 1286, {186, 158, 142, 189, 98, 160, 181, 172}, 46,
         {{"TObject", 140}, {"TObjectFree", 142}, {"TMethod", 213}, {"IInterface", 323}, {"GetMemory", 1221}}, 1, 6},
        {"delphi12_linux64", {115},   "AddPredefinedDeclsDelphi12Linux64", 1298, {180, 158, 149, 193, 98, 181, 179, 160}, 39,
         {{"TObject", 141}, {"TObjectFree", 143}, {"TMethod", 207}, {"IInterface", 317}, {"GetMemory", 1238}}, 1, 6},
        {"delphi13_win32", {118},      "AddPredefinedDeclsDelphi13Win32", 1313, {183, 221, 174, 234, 221, 134, 146}, 36,
         {{"TObject", 184}, {"TObjectFree", 186}, {"TMethod", 246}, {"IInterface", 356}, {"GetMemory", 1265}}, 2, 5},
        {"delphi13_win64", {119, 127}, "AddPredefinedDeclsDelphi13Win64", 1318, {186, 225, 174, 235, 221, 134, 143}, 39,
         {{"TObject", 187}, {"TObjectFree", 189}, {"TMethod", 253}, {"IInterface", 363}, {"GetMemory", 1270}}, 2, 5},
        {"delphi13_osx64", {125},      "AddPredefinedDeclsDelphi13OSX64", 1293, {150, 226, 170, 238, 201, 136, 172}, 46,
         {{"TObject", 151}, {"TObjectFree", 153}, {"TMethod", 224}, {"IInterface", 335}, {"GetMemory", 1236}}, 2, 5},
        {"delphi13_iosdevice64", {120}, "AddPredefinedDeclsDelphi13IOSDevice64", 1274, {751, 523}, 46,
         {{"TObject", 150}, {"TObjectFree", 152}, {"TMethod", 223}, {"IInterface", 334}, {"GetMemory", 1217}}, 1, 2},
        {"delphi13_osxarm64", {126}, "AddPredefinedDeclsDelphi13OSXARM64", 1278, {753, 525}, 39,
         {{"TObject", 148}, {"TObjectFree", 150}, {"TMethod", 214}, {"IInterface", 324}, {"GetMemory", 1221}}, 1, 2},
        {"delphi13_iossimulator64", {121}, "AddPredefinedDeclsDelphi13IOSSimulator64", 1294, {747, 547}, 43,
         {{"TObject", 151}, {"TObjectFree", 153}, {"TMethod", 220}, {"IInterface", 331}, {"GetMemory", 1237}}, 1, 2},
        {"delphi13_android32", {122}, "AddPredefinedDeclsDelphi13Android32", 1279, {738, 541}, 46,
         {{"TObject", 138}, {"TObjectFree", 140}, {"TMethod", 210}, {"IInterface", 321}, {"GetMemory", 1214}}, 1, 2},
        {"delphi13_linux64", {124}, "AddPredefinedDeclsDelphi13Linux64", 1296, {748, 548}, 39,
         {{"TObject", 139}, {"TObjectFree", 141}, {"TMethod", 205}, {"IInterface", 315}, {"TInterfacedObject", 342},
          {"AllocMem", 874}, {"Move", 941}, {"GetMemory", 1236}}, 1, 2},
        {"delphi13_android64", {123}, "AddPredefinedDeclsDelphi13Android64", 1284, {743, 541}, 46,
         {{"TObject", 138}, {"TObjectFree", 140}, {"TMethod", 211}, {"IInterface", 321}, {"TInterfacedObject", 348},
          {"AllocMem", 853}, {"Move", 915}, {"GetMemory", 1219}}, 1, 2},
        // Delphi 10.3 tables
        {"delphi103_win32", {76},      "AddPredefinedDeclsDelphi103Win32", 1293, {397, 380, 287, 229}, 36,
         {{"TObject", 182}, {"TObjectFree", 184}, {"TMethod", 243}, {"IInterface", 351}, {"TInterfacedObject", 378},
          {"AllocMem", 912}, {"Move", 973}, {"GetMemory", 1247}}, 1, 3},
        {"delphi103_win64", {77}, "AddPredefinedDeclsDelphi103Win64", 1299, {785, 514}, 39,
         {{"TObject", 185}, {"TObjectFree", 187}, {"TMethod", 250}, {"IInterface", 358}, {"TInterfacedObject", 385},
          {"AllocMem", 918}, {"Move", 979}, {"GetMemory", 1253}}, 1, 2},
        {"delphi103_osx", {78}, "AddPredefinedDeclsDelphi103OSX", 1281, {742, 539}, 36,
         {{"TObject", 147}, {"TObjectFree", 149}, {"TMethod", 208}, {"IInterface", 316}, {"TInterfacedObject", 343},
          {"AllocMem", 886}, {"Move", 947}, {"GetMemory", 1226}}, 1, 2},
        {"delphi103_iosdevice32", {79}, "AddPredefinedDeclsDelphi103IOSDevice32", 1260, {195, 133, 123, 223, 156, 170, 151, 109}, 46,
         {{"TObject", 149}, {"TObjectFree", 151}, {"TMethod", 220}, {"IInterface", 329}, {"TInterfacedObject", 356},
          {"AllocMem", 853}, {"Move", 914}, {"GetMemory", 1205}}, 1, 6},
        {"delphi103_iosdevice64", {80}, "AddPredefinedDeclsDelphi103IOSDevice64", 1259, {194, 134, 123, 223, 156, 170, 150, 109}, 46,
         {{"TObject", 148}, {"TObjectFree", 150}, {"TMethod", 220}, {"IInterface", 329}, {"TInterfacedObject", 356},
          {"AllocMem", 853}, {"Move", 914}, {"GetMemory", 1204}}, 1, 6},
        {"delphi103_iossimulator", {81}, "AddPredefinedDeclsDelphi103IOSSimulator", 1278, {192, 133, 123, 222, 190, 175, 134, 109}, 43,
         {{"TObject", 149}, {"TObjectFree", 151}, {"TMethod", 217}, {"IInterface", 326}, {"TInterfacedObject", 353},
          {"AllocMem", 883}, {"Move", 944}, {"GetMemory", 1223}}, 1, 6},
        {"delphi103_osx64", {85}, "AddPredefinedDeclsDelphi103OSX64", 1278, {196, 134, 123, 227, 170, 168, 151, 109}, 46,
         {{"TObject", 150}, {"TObjectFree", 152}, {"TMethod", 222}, {"IInterface", 331}, {"TInterfacedObject", 358},
          {"AllocMem", 873}, {"Move", 934}, {"GetMemory", 1223}}, 1, 6},
        {"delphi103_android32", {82}, "AddPredefinedDeclsDelphi103Android32", 1261, {182, 202, 268, 192, 181, 236}, 46,
         {{"TObject", 136}, {"TObjectFree", 138}, {"TMethod", 207}, {"IInterface", 316}, {"GetMemory", 1201}}, 1, 5},
        {"delphi103_android64", {83}, "AddPredefinedDeclsDelphi103Android64", 1266, {182, 203, 273, 192, 181, 235}, 46,
         {{"TObject", 136}, {"TObjectFree", 138}, {"TMethod", 208}, {"IInterface", 317}, {"GetMemory", 1205}}, 1, 5},
        {"delphi103_linux64", {84}, "AddPredefinedDeclsDelphi103Linux64", 1279, {176, 212, 274, 208, 184, 225}, 39,
         {{"TObject", 137}, {"TObjectFree", 139}, {"TMethod", 202}, {"IInterface", 310}, {"GetMemory", 1222}}, 1, 5},
        // Delphi 10.4: six areas, every table storing all six well-known elements
        {"delphi104_win32", {86},      "AddPredefinedDeclsDelphi104Win32", 1295, {254, 146, 309, 182, 214, 190}, 36,
         {{"TObject", 182}, {"TObjectFree", 184}, {"TMethod", 244}, {"IInterface", 353}, {"TInterfacedObject", 380},
          {"AllocMem", 914}, {"Move", 975}, {"GetMemory", 1249}}, 1, 5},
        {"delphi104_win64", {87},      "AddPredefinedDeclsDelphi104Win64", 1301, {261, 146, 310, 180, 214, 190}, 39,
         {{"TObject", 185}, {"TObjectFree", 187}, {"TMethod", 251}, {"IInterface", 360}, {"TInterfacedObject", 387},
          {"AllocMem", 920}, {"Move", 981}, {"GetMemory", 1255}}, 1, 5},
        {"delphi104_osx64", {95},      "AddPredefinedDeclsDelphi104OSX64", 1280, {233, 140, 309, 170, 209, 219}, 46,
         {{"TObject", 150}, {"TObjectFree", 152}, {"TMethod", 223}, {"IInterface", 333}, {"TInterfacedObject", 360},
          {"AllocMem", 875}, {"Move", 936}, {"GetMemory", 1225}}, 1, 5},
        // Delphi 10.4 mobile tables: two sections, storing Free, TMethod and GetMemory
        {"delphi104_iossimulator", {91}, "AddPredefinedDeclsDelphi104IOSSimulator", 1280, {663, 617}, 43,
         {{"TObject", 149}, {"TObjectFree", 151}, {"TMethod", 218}, {"IInterface", 328}, {"GetMemory", 1225}}, 1, 2},
        {"delphi104_iosdevice64", {90}, "AddPredefinedDeclsDelphi104IOSDevice64", 1261, {667, 594}, 46,
         {{"TObject", 148}, {"TObjectFree", 150}, {"TMethod", 221}, {"IInterface", 331}, {"GetMemory", 1206}}, 1, 2},
        {"delphi104_android32", {92}, "AddPredefinedDeclsDelphi104Android32", 1264, {654, 610}, 46,
         {{"TObject", 136}, {"TObjectFree", 138}, {"TMethod", 208}, {"IInterface", 318}, {"GetMemory", 1203}}, 1, 2},
        {"delphi104_android64", {93}, "AddPredefinedDeclsDelphi104Android64", 1268, {660, 608}, 46,
         {{"TObject", 136}, {"TObjectFree", 138}, {"TMethod", 209}, {"IInterface", 319}, {"GetMemory", 1207}}, 1, 2},
        // Delphi 10.4 Linux64: the Delphi 10.3 Win32 rows with their edits, in two runs
        {"delphi104_linux64", {94}, "AddPredefinedDeclsDelphi104Linux64", 1281, {743, 538}, 39,
         {{"TObject", 137}, {"TObjectFree", 139}, {"TMethod", 203}, {"IInterface", 312}, {"TInterfacedObject", 339},
          {"AllocMem", 868}, {"Move", 935}, {"GetMemory", 1224}}, 1, 2},
        // Delphi 10 Win32: the six sections of the Delphi 10.1 iOS Device 64-bit table it is told against
        {"delphi10_win32", {54}, "AddPredefinedDeclsDelphi10Win32", 1260, {213, 184, 252, 260, 172, 179}, 36,
         {{"TObject", 177}, {"TObjectFree", 179}, {"TMethod", 238}, {"IInterface", 346}, {"GetMemory", 1218}}, 1, 5},
        // Delphi 10 Win64, OSX, iOS Device 32-bit and 64-bit: two halves each; no GetMemory store
        {"delphi10_win64", {55}, "AddPredefinedDeclsDelphi10Win64", 1266, {778, 488}, 39,
         {{"TObject", 180}, {"TObjectFree", 182}, {"TMethod", 245}, {"IInterface", 353}}, 1, 2},
        {"delphi10_osx", {56}, "AddPredefinedDeclsDelphi10OSX", 1236, {720, 516}, 36,
         {{"TObject", 127}, {"TObjectFree", 129}, {"TMethod", 188}, {"IInterface", 296}}, 1, 2},
        {"delphi10_iosdevice32", {57}, "AddPredefinedDeclsDelphi10IOSDevice32", 1215, {714, 501}, 46,
         {{"TObject", 128}, {"TObjectFree", 130}, {"TMethod", 199}, {"IInterface", 308}}, 1, 2},
        {"delphi10_iosdevice64", {58}, "AddPredefinedDeclsDelphi10IOSDevice64", 1215, {715, 500}, 46,
         {{"TObject", 128}, {"TObjectFree", 130}, {"TMethod", 200}, {"IInterface", 309}}, 1, 2},
        // Delphi 10 iOS Simulator and Android: the four sections of the Delphi XE8 Win32 table they are told against
        {"delphi10_iossimulator", {59}, "AddPredefinedDeclsDelphi10IOSSimulator", 1227, {305, 336, 312, 274}, 43,
         {{"TObject", 129}, {"TObjectFree", 131}, {"TMethod", 197}, {"IInterface", 306}, {"TInterfacedObject", 333},
          {"AllocMem", 847}, {"Move", 908}, {"GetMemory", 1174}}, 1, 3},
        {"delphi10_android", {60}, "AddPredefinedDeclsDelphi10Android", 1229, {307, 337, 282, 303}, 46,
         {{"TObject", 128}, {"TObjectFree", 130}, {"TMethod", 199}, {"IInterface", 308}, {"TInterfacedObject", 335},
          {"AllocMem", 824}, {"Move", 886}, {"GetMemory", 1170}}, 1, 3},
        // Delphi 10.1 Win32, Win64, OSX and iOS Device 32-bit: one region per run of the merged rows
        {"delphi101_win32", {61}, "AddPredefinedDeclsDelphi101Win32", 1268,
         {73, 105, 38, 59, 72, 48, 63, 172, 71, 70, 103, 94, 35, 40, 39, 66, 29, 48, 43}, 36,
         {{"TObject", 179}, {"TObjectFree", 181}, {"TMethod", 240}, {"IInterface", 348}, {"GetMemory", 1223}}, 3, 12},
        {"delphi101_win64", {62}, "AddPredefinedDeclsDelphi101Win64", 1274,
         {76, 105, 41, 60, 72, 48, 63, 172, 72, 70, 101, 94, 35, 40, 39, 66, 29, 48, 43}, 39,
         {{"TObject", 182}, {"TObjectFree", 184}, {"TMethod", 247}, {"IInterface", 355}, {"GetMemory", 1229}}, 3, 12},
        {"delphi101_osx", {63}, "AddPredefinedDeclsDelphi101OSX", 1256,
         {37, 105, 38, 59, 72, 48, 63, 172, 71, 70, 114, 94, 35, 40, 44, 66, 26, 51, 51}, 36,
         {{"TObject", 143}, {"TObjectFree", 145}, {"TMethod", 204}, {"IInterface", 312}, {"GetMemory", 1203}}, 3, 12},
        {"delphi101_iosdevice32", {64}, "AddPredefinedDeclsDelphi101IOSDevice32", 1241,
         {36, 107, 48, 60, 72, 41, 59, 172, 71, 70, 86, 94, 30, 40, 41, 66, 46, 51, 51}, 46,
         {{"TObject", 144}, {"TObjectFree", 146}, {"TMethod", 215}, {"IInterface", 324}, {"GetMemory", 1188}}, 3, 12},
        // Delphi 10.1 iOS Device 64-bit, iOS Simulator and Android: six sections
        {"delphi101_iosdevice64", {65}, "AddPredefinedDeclsDelphi101IOSDevice64", 1241, {190, 175, 251, 234, 178, 213}, 46,
         {{"TObject", 144}, {"TObjectFree", 146}, {"TMethod", 216}, {"IInterface", 325}, {"GetMemory", 1188}}, 1, 5},
        {"delphi101_iossimulator", {66}, "AddPredefinedDeclsDelphi101IOSSimulator", 1253, {188, 174, 250, 261, 186, 194}, 43,
         {{"TObject", 145}, {"TObjectFree", 147}, {"TMethod", 213}, {"IInterface", 322}, {"GetMemory", 1200}}, 1, 5},
        {"delphi101_android", {67}, "AddPredefinedDeclsDelphi101Android", 1240, {176, 174, 251, 234, 179, 226}, 46,
         {{"TObject", 130}, {"TObjectFree", 132}, {"TMethod", 201}, {"IInterface", 310}, {"GetMemory", 1181}}, 1, 5},
        // Delphi XE8 tables: four sections
        {"delphixe8_win32", {47}, "AddPredefinedDeclsDelphiXE8Win32", 1256, {341, 355, 302, 258}, 36,
         {{"TObject", 176}, {"TObjectFree", 178}, {"IInterface", 342}, {"AllocMem", 892}, {"Move", 953},
          {"GetMemory", 1214}}, 1, 3},
        {"delphixe8_win64", {48}, "AddPredefinedDeclsDelphiXE8Win64", 1263, {349, 356, 300, 258}, 39,
         {{"TObject", 180}, {"TObjectFree", 182}, {"IInterface", 350}, {"AllocMem", 899}, {"Move", 960},
          {"GetMemory", 1221}}, 1, 3},
        // Delphi XE8 OSX and iOS tables: two halves, storing Free and GetMemory only
        {"delphixe8_osx", {49}, "AddPredefinedDeclsDelphiXE8OSX", 1233, {596, 637}, 36,
         {{"TObject", 127}, {"TObjectFree", 129}, {"IInterface", 293}, {"GetMemory", 1180}}, 1, 2},
        {"delphixe8_iosdevice32", {50}, "AddPredefinedDeclsDelphiXE8IOSDevice32", 1212, {590, 622}, 46,
         {{"TObject", 128}, {"TObjectFree", 130}, {"IInterface", 305}, {"GetMemory", 1159}}, 1, 2},
        {"delphixe8_iosdevice64", {51}, "AddPredefinedDeclsDelphiXE8IOSDevice64", 1212, {591, 621}, 46,
         {{"TObject", 128}, {"TObjectFree", 130}, {"IInterface", 306}, {"GetMemory", 1159}}, 1, 2},
        {"delphixe8_iossimulator", {52}, "AddPredefinedDeclsDelphiXE8IOSSimulator", 1224, {587, 637}, 43,
         {{"TObject", 129}, {"TObjectFree", 131}, {"IInterface", 303}, {"GetMemory", 1171}}, 1, 2},
        // Delphi XE8 Android: two parts, storing Free, AllocMem, Move and GetMemory
        {"delphixe8_android", {53}, "AddPredefinedDeclsDelphiXE8Android", 1224, {739, 485}, 46,
         {{"TObject", 128}, {"TObjectFree", 130}, {"IInterface", 305}, {"AllocMem", 821}, {"Move", 883},
          {"GetMemory", 1167}}, 1, 2},
        // Delphi 10.2 tables
        {"delphi102_win32", {68}, "AddPredefinedDeclsDelphi102Win32", 1279,
         {773, 506}, 36,
         {{"TObject", 180}, {"TObjectFree", 182}, {"TMethod", 241}, {"IInterface", 349}, {"GetMemory", 1233}}, 1, 2},
        {"delphi102_win64", {69}, "AddPredefinedDeclsDelphi102Win64", 1285,
         {76, 106, 76, 83, 62, 120, 179, 79, 83, 68, 86, 40, 103, 80, 44}, 39,
         {{"TObject", 183}, {"TObjectFree", 185}, {"TMethod", 248}, {"IInterface", 356}, {"GetMemory", 1239}}, 3, 11},
        {"delphi102_osx", {70}, "AddPredefinedDeclsDelphi102OSX", 1267,
         {37, 106, 72, 83, 62, 120, 178, 79, 94, 70, 86, 40, 108, 80, 52}, 36,
         {{"TObject", 144}, {"TObjectFree", 146}, {"TMethod", 205}, {"IInterface", 313}, {"GetMemory", 1213}}, 3, 11},
        {"delphi102_iosdevice32", {71}, "AddPredefinedDeclsDelphi102IOSDevice32", 1246,
         {37, 108, 82, 84, 55, 116, 178, 79, 70, 59, 81, 40, 105, 100, 52}, 46,
         {{"TObject", 146}, {"TObjectFree", 148}, {"TMethod", 217}, {"IInterface", 326}, {"GetMemory", 1192}}, 3, 11},
        {"delphi102_iosdevice64", {72}, "AddPredefinedDeclsDelphi102IOSDevice64", 1246,
         {145, 181, 180, 164, 167, 194, 109, 106}, 46,
         {{"TObject", 146}, {"TObjectFree", 148}, {"TMethod", 218}, {"IInterface", 327}, {"TInterfacedObject", 354},
          {"AllocMem", 849}, {"Move", 910}, {"GetMemory", 1192}}, 2, 6},
        {"delphi102_iossimulator", {73}, "AddPredefinedDeclsDelphi102IOSSimulator", 1264,
         {145, 177, 180, 163, 201, 202, 90, 106}, 43,
         {{"TObject", 146}, {"TObjectFree", 148}, {"TMethod", 214}, {"IInterface", 323}, {"TInterfacedObject", 350},
          {"AllocMem", 878}, {"Move", 939}, {"GetMemory", 1210}}, 2, 6},
        {"delphi102_android", {74}, "AddPredefinedDeclsDelphi102Android", 1246,
         {132, 180, 180, 164, 167, 195, 116, 112}, 46,
         {{"TObject", 133}, {"TObjectFree", 135}, {"TMethod", 204}, {"IInterface", 313}, {"TInterfacedObject", 340},
          {"AllocMem", 835}, {"Move", 897}, {"GetMemory", 1186}}, 2, 6},
        {"delphi102_linux64", {75}, "AddPredefinedDeclsDelphi102Linux64", 1263,
         {135, 181, 180, 168, 182, 198, 110, 109}, 46,
         {{"TObject", 136}, {"TObjectFree", 138}, {"TMethod", 208}, {"IInterface", 317}, {"TInterfacedObject", 344},
          {"AllocMem", 858}, {"Move", 925}, {"GetMemory", 1206}}, 2, 6},
        // Delphi XE5: eight sections; the tables store Free and GetMemory, not TMethod
        {"delphixe5_win32", {29}, "AddPredefinedDeclsDelphiXE5Win32", 1195, {208, 110, 272, 121, 151, 155, 69, 109}, 36,
         {{"TObject", 172}, {"TObjectFree", 174}, {"IInterface", 319}, {"GetMemory", 1153}}, 1, 6},
        {"delphixe5_win64", {30}, "AddPredefinedDeclsDelphiXE5Win64", 1205, {215, 111, 273, 121, 149, 155, 69, 112}, 39,
         {{"TObject", 176}, {"TObjectFree", 178}, {"IInterface", 327}, {"GetMemory", 1163}}, 1, 6},
        {"delphixe5_osx", {31}, "AddPredefinedDeclsDelphiXE5OSX", 1172, {159, 110, 272, 121, 162, 160, 69, 119}, 36,
         {{"TObject", 123}, {"TObjectFree", 125}, {"IInterface", 270}, {"GetMemory", 1120}}, 1, 6},
        {"delphixe5_iosdevice32", {32}, "AddPredefinedDeclsDelphiXE5IOSDevice", 1159, {664, 495}, 46,
         {{"TObject", 125}, {"TObjectFree", 127}, {"IInterface", 283}, {"AllocMem", 774}, {"Move", 835},
          {"GetMemory", 1107}}, 1, 2},
        {"delphixe5_iossimulator", {33}, "AddPredefinedDeclsDelphiXE5IOSSimulator", 1170, {660, 510}, 43,
         {{"TObject", 125}, {"TObjectFree", 127}, {"IInterface", 280}, {"AllocMem", 797}, {"Move", 858},
          {"GetMemory", 1118}}, 1, 2},
        {"delphixe5_android", {34}, "AddPredefinedDeclsDelphiXE5Android", 1173, {662, 511}, 46,
         {{"TObject", 123}, {"TObjectFree", 125}, {"IInterface", 281}, {"AllocMem", 773}, {"Move", 835},
          {"GetMemory", 1114}}, 1, 2},
        // Delphi XE6 tables: two halves split at AcquireExceptionObject, storing Free and GetMemory only
        {"delphixe6_win64", {36}, "AddPredefinedDeclsDelphiXE6Win64", 1202, {748, 454}, 39,
         {{"TObject", 176}, {"TObjectFree", 178}, {"IInterface", 327}, {"GetMemory", 1160}}, 1, 2},
        {"delphixe6_osx", {37}, "AddPredefinedDeclsDelphiXE6OSX", 1172, {699, 473}, 36,
         {{"TObject", 123}, {"TObjectFree", 125}, {"IInterface", 270}, {"GetMemory", 1120}}, 1, 2},
        {"delphixe6_iossimulator", {39}, "AddPredefinedDeclsDelphiXE6IOSSimulator", 1166, {693, 473}, 43,
         {{"TObject", 125}, {"TObjectFree", 127}, {"IInterface", 280}, {"GetMemory", 1114}}, 1, 2},
        {"delphixe6_iosdevice", {38}, "AddPredefinedDeclsDelphiXE6IOSDevice", 1154, {688, 466}, 46,
         {{"TObject", 125}, {"TObjectFree", 127}, {"IInterface", 283}, {"GetMemory", 1102}}, 1, 2},
        // the Win32 table splits after the last TMarshal method
        {"delphixe6_win32", {35}, "AddPredefinedDeclsDelphiXE6Win32", 1195, {711, 484}, 36,
         {{"TObject", 172}, {"TObjectFree", 174}, {"IInterface", 319}, {"GetMemory", 1153}}, 1, 2},
        // the Android table: the eight sections of the XE5 tables
        {"delphixe6_android", {40}, "AddPredefinedDeclsDelphiXE6Android", 1169, {170, 111, 257, 121, 137, 153, 68, 152}, 46,
         {{"TObject", 124}, {"TObjectFree", 126}, {"IInterface", 282}, {"GetMemory", 1110}}, 1, 6},
        // Delphi XE7 tables: the two halves of each
        {"delphixe7_win32", {41}, "AddPredefinedDeclsDelphiXE7Win32", 1231, {771, 460}, 36,
         {{"TObject", 172}, {"TObjectFree", 174}, {"TMethod", 231}, {"IInterface", 325}, {"TInterfacedObject", 352},
          {"AllocMem", 869}, {"Move", 930}, {"GetMemory", 1189}}, 1, 2},
        {"delphixe7_win64", {42}, "AddPredefinedDeclsDelphiXE7Win64", 1238, {780, 458}, 39,
         {{"TObject", 176}, {"TObjectFree", 178}, {"TMethod", 239}, {"IInterface", 333}, {"TInterfacedObject", 360},
          {"AllocMem", 876}, {"Move", 937}, {"GetMemory", 1196}}, 1, 2},
        {"delphixe7_osx", {43}, "AddPredefinedDeclsDelphiXE7OSX", 1209, {731, 478}, 36,
         {{"TObject", 123}, {"TObjectFree", 125}, {"TMethod", 182}, {"IInterface", 276}, {"TInterfacedObject", 303},
          {"AllocMem", 831}, {"Move", 892}, {"GetMemory", 1156}}, 1, 2},
        {"delphixe7_iosdevice32", {44}, "AddPredefinedDeclsDelphiXE7IOSDevice", 1187, {688, 499}, 46,
         {{"TObject", 124}, {"TObjectFree", 126}, {"TMethod", 193}, {"IInterface", 288}, {"GetMemory", 1134}}, 1, 2},
        {"delphixe7_iossimulator", {45}, "AddPredefinedDeclsDelphiXE7IOSSimulator", 1200, {685, 515}, 43,
         {{"TObject", 125}, {"TObjectFree", 127}, {"TMethod", 191}, {"IInterface", 286}, {"GetMemory", 1147}}, 1, 2},
        {"delphixe7_android", {46}, "AddPredefinedDeclsDelphiXE7Android", 1200, {688, 512}, 46,
         {{"TObject", 124}, {"TObjectFree", 126}, {"TMethod", 193}, {"IInterface", 288}, {"GetMemory", 1143}}, 1, 2},
        // Delphi XE4 tables: two halves each, storing Free, AllocMem, Move and GetMemory
        {"delphixe4_win32", {24}, "AddPredefinedDeclsDelphiXE4Win32", 1192, {709, 483}, 36,
         {{"TObject", 172}, {"TObjectFree", 174}, {"IInterface", 317}, {"AllocMem", 834}, {"Move", 895},
          {"GetMemory", 1150}}, 1, 2},
        {"delphixe4_win64", {25}, "AddPredefinedDeclsDelphiXE4Win64", 1199, {594, 605}, 36,
         {{"TObject", 176}, {"TObjectFree", 178}, {"IInterface", 322}, {"AllocMem", 838}, {"Move", 899},
          {"GetMemory", 1157}}, 1, 2},
        {"delphixe4_osx", {26}, "AddPredefinedDeclsDelphiXE4OSX", 1170, {539, 631}, 36,
         {{"TObject", 123}, {"TObjectFree", 125}, {"IInterface", 268}, {"AllocMem", 797}, {"Move", 858},
          {"GetMemory", 1118}}, 1, 2},
        {"delphixe4_iossimulator", {28}, "AddPredefinedDeclsDelphiXE4IOSSimulator", 1168, {537, 631}, 43,
         {{"TObject", 125}, {"TObjectFree", 127}, {"IInterface", 278}, {"AllocMem", 795}, {"Move", 856},
          {"GetMemory", 1116}}, 1, 2},
        {"delphixe4_iosdevice32", {27}, "AddPredefinedDeclsDelphiXE4IOSDevice", 1151, {537, 614}, 43,
         {{"TObject", 124}, {"TObjectFree", 126}, {"IInterface", 277}, {"AllocMem", 768}, {"Move", 829},
          {"GetMemory", 1099}}, 1, 2},
        // Delphi XE3 and XE2 tables: one region per section, storing Free, AllocMem, Move and GetMemory
        {"delphixe3_win32", {21}, "AddPredefinedDeclsDelphiXE3Win32", 1170, {171, 187, 347, 465}, 33,
         {{"TObject", 172}, {"TObjectFree", 174}, {"IInterface", 309}, {"AllocMem", 830}, {"Move", 891},
          {"GetMemory", 1129}}, 2, 4},
        {"delphixe3_win64", {22}, "AddPredefinedDeclsDelphiXE3Win64", 1177, {175, 188, 348, 466}, 33,
         {{"TObject", 176}, {"TObjectFree", 178}, {"IInterface", 314}, {"AllocMem", 834}, {"Move", 895},
          {"GetMemory", 1136}}, 2, 4},
        {"delphixe3_osx", {23}, "AddPredefinedDeclsDelphiXE3OSX", 1148, {122, 187, 347, 492}, 33,
         {{"TObject", 123}, {"TObjectFree", 125}, {"IInterface", 260}, {"AllocMem", 793}, {"Move", 854},
          {"GetMemory", 1097}}, 2, 4},
        {"delphixe2_win32", {18}, "AddPredefinedDeclsDelphiXE2Win32", 1052, {167, 178, 266, 441}, 33,
         {{"TObject", 168}, {"TObjectFree", 170}, {"IInterface", 299}, {"AllocMem", 735}, {"Move", 796},
          {"GetMemory", 1011}}, 2, 4},
        {"delphixe2_win64", {19}, "AddPredefinedDeclsDelphiXE2Win64", 1058, {171, 179, 266, 442}, 33,
         {{"TObject", 172}, {"TObjectFree", 174}, {"IInterface", 304}, {"AllocMem", 738}, {"Move", 799},
          {"GetMemory", 1017}}, 2, 4},
        // Delphi XE and XE2 OSX: one region per step, storing Free and GetMemory
        {"delphixe_win32", {17}, "AddPredefinedDeclsDelphiXEWin32", 962,
         {10, 6, 8, 27, 18, 28, 8, 1, 32, 11, 15, 54, 10, 5, 4, 23, 20, 59, 47,
          22, 57, 28, 52, 18, 14, 52, 10, 25, 7, 27, 59, 39, 10, 29, 36, 36, 52, 3}, 31,
         {{"TObject", 107}, {"TObjectFree", 109}, {"IInterface", 234}, {"GetMemory", 869}}, 9, 31},
        {"delphixe2_osx", {20}, "AddPredefinedDeclsDelphiXE2OSX", 1030,
         {16, 7, 10, 30, 18, 28, 8, 1, 34, 11, 15, 56, 10, 5, 4, 23, 20, 62, 55,
          22, 57, 28, 61, 18, 17, 54, 16, 16, 16, 34, 62, 83, 15, 26, 43, 40, 9}, 33,
         {{"TObject", 119}, {"TObjectFree", 121}, {"IInterface", 250}, {"GetMemory", 979}}, 9, 31},
        // Delphi 2005 to 2007: the 21 steps of the Delphi 2005 Win32 table, the later tables placed in them
        {"delphi2005_win32", {9}, "AddPredefinedDeclsDelphi2005Win32", 644,
         {10, 4, 66, 26, 28, 11, 18, 51, 45, 21, 56, 52, 14, 38, 13, 14, 28, 40, 37, 43, 29}, 25,
         {{"TObject", 81}, {"IInterface", 135}, {"GetMemory", 609}}, 4, 18},
        {"delphi2005_dotnet", {10}, "AddPredefinedDeclsDelphi2005DotNet", 640,
         {10, 4, 66, 26, 28, 11, 18, 51, 45, 21, 58, 52, 14, 34, 13, 13, 27, 40, 37, 43, 29}, 25,
         {{"TObject", 81}, {"IInterface", 135}, {"GetMemory", 605}}, 4, 18},
        {"delphi2006_win32", {11}, "AddPredefinedDeclsDelphi2006Win32", 695,
         {10, 4, 66, 26, 28, 11, 18, 51, 45, 22, 57, 81, 14, 38, 13, 29, 32, 40, 37, 43, 30}, 25,
         {{"TObject", 81}, {"TObjectFree", 83}, {"TMethod", 125}, {"IInterface", 135}, {"GetMemory", 659}}, 4, 18},
        {"delphi2006_dotnet", {12}, "AddPredefinedDeclsDelphi2006DotNet", 678,
         {10, 4, 66, 26, 28, 11, 18, 51, 45, 22, 59, 81, 14, 34, 13, 20, 27, 40, 37, 43, 29}, 25,
         {{"TObject", 81}, {"TObjectFree", 83}, {"TMethod", 125}, {"IInterface", 135}, {"GetMemory", 643}}, 4, 18},
        {"delphi2007_win32", {13}, "AddPredefinedDeclsDelphi2007Win32", 696,
         {10, 4, 66, 26, 28, 11, 18, 51, 45, 22, 57, 81, 14, 38, 13, 30, 32, 40, 37, 43, 30}, 25,
         {{"TObject", 81}, {"TObjectFree", 83}, {"TMethod", 125}, {"IInterface", 135}, {"GetMemory", 660}}, 4, 18},
        {"delphi2007_dotnet", {14}, "AddPredefinedDeclsDelphi2007DotNet", 679,
         {10, 4, 66, 26, 28, 11, 18, 51, 45, 22, 59, 81, 14, 34, 13, 21, 27, 40, 37, 43, 29}, 25,
         {{"TObject", 81}, {"TObjectFree", 83}, {"TMethod", 125}, {"IInterface", 135}, {"GetMemory", 644}}, 4, 18},
        // Delphi 2009 and 2010: one region per group of the 2009 row list
        {"delphi2009_win32", {15}, "AddPredefinedDeclsDelphi2009Win32", 838,
         {96, 32, 3, 5, 1, 5, 1, 3, 3, 2, 2, 37, 14, 4, 2, 4, 2, 2, 2, 2,
          2, 2, 5, 8, 1, 4, 2, 3, 58, 3, 5, 6, 2, 31, 23, 5, 1, 4, 1, 45,
          2, 6, 1, 18, 1, 4, 1, 4, 11, 5, 1, 8, 1, 6, 6, 1, 3, 3, 2, 3,
          8, 4, 57, 3, 44, 14, 2, 2, 61, 7, 5, 3, 17, 3, 12, 13, 31, 28, 4}, 31,
         {{"TObject", 97}, {"TObjectFree", 99}, {"TMethod", 147}, {"IInterface", 205}, {"GetMemory", 800}}, 2, 69},
        {"delphi2010_win32", {16}, "AddPredefinedDeclsDelphi2010Win32", 918,
         {105, 32, 3, 5, 1, 5, 1, 3, 3, 2, 2, 37, 14, 4, 2, 4, 2, 2, 2, 2,
          2, 2, 5, 8, 1, 4, 2, 3, 59, 3, 5, 6, 2, 31, 23, 5, 1, 4, 1, 45,
          2, 6, 1, 18, 1, 4, 1, 4, 11, 5, 1, 8, 1, 6, 6, 1, 3, 3, 10, 3,
          8, 4, 57, 3, 44, 14, 2, 2, 62, 8, 5, 3, 18, 3, 12, 13, 36, 28, 58}, 31,
         {{"TObject", 106}, {"TObjectFree", 108}, {"TMethod", 156}, {"IInterface", 214}, {"GetMemory", 826}}, 2, 69},
        // Delphi 6 and 7: one region per group of the Delphi 6 row list, Delphi 7's added rows in the groups
        // they join; GetMemory stored, Free not
        {"delphi6_win32", {6}, "AddPredefinedDeclsDelphi6", 614,
         {9, 1, 2, 66, 26, 23, 5, 4, 7, 15, 19, 32, 16, 28, 21, 12, 44, 26, 16, 10,
          9, 33, 8, 5, 5, 12, 25, 38, 18, 14, 7, 15, 14, 29}, 25,
         {{"TObject", 79}, {"IInterface", 133}, {"GetMemory", 583}}, 5, 28},
        {"delphi7_win32", {7}, "AddPredefinedDeclsDelphi7", 627,
         {11, 1, 2, 66, 26, 23, 5, 4, 7, 15, 19, 32, 16, 29, 21, 12, 44, 26, 16, 10,
          14, 38, 8, 5, 5, 12, 25, 38, 18, 14, 7, 15, 14, 29}, 25,
         {{"TObject", 81}, {"IInterface", 135}, {"GetMemory", 596}}, 5, 28},
    };
    // clang-format on
    return m;
}

// The tables before Delphi XE (2010 and older) have a System unit without TMarshal and the newer TObject and
// TGUID members: the checks of those members skip them, and they store only some of the pointers.
bool PredatesDelphiXE(std::string_view table) {
    return table.starts_with("delphi20") ||
           (table.size() > 7 && table[6] >= '1' && table[6] <= '8' && table[7] == '_');
}

// The Delphi XE table: TMethod with its two fields, Integer where the later tables pass NativeInt, no TMarshal.
bool IsDelphiXE(std::string_view table) {
    return table.starts_with("delphixe_");
}

// The XE table and the XE2 OSX table made from it have one region per step of the XE table's description, so
// that GetMemory stands a few regions before the end.
bool HasXEStepRegions(std::string_view table) {
    return IsDelphiXE(table) || table == "delphixe2_osx";
}

// The tables of the early compilers: no root interface or IUnknown as the root, no System.Move pointer, a
// TObject of its own era. Only the checks of counts, regions, dispatch and stored pointers apply to them.
const std::vector<TDeclManifest> &EarlyManifest() {
    // clang-format off
    static const std::vector<TDeclManifest> m = {
        // Delphi 1: one run of rows, TObject only, Free stored
        {"delphi1_win16", {1}, "AddPredefinedDeclsDelphi1", 63, {63}, 17,
         {{"TObject", 1}, {"TObjectFree", 4}}, 1, 0},
        // Delphi 2: one run of rows, TObject only, nothing stored but the root
        {"delphi2_win32", {2}, "AddPredefinedDeclsDelphi2", 205, {205}, 19, {{"TObject", 34}}, 1, 0},
        // Delphi 3 to 5: one run of rows, IUnknown as the root interface; 4 and 5 store GetMemory
        {"delphi3_win32", {3}, "AddPredefinedDeclsDelphi3", 310, {310}, 23,
         {{"TObject", 62}, {"IInterface", 102}}, 1, 0},
        {"delphi4_win32", {4}, "AddPredefinedDeclsDelphi4", 347, {347}, 25,
         {{"TObject", 71}, {"IInterface", 115}, {"GetMemory", 345}}, 1, 0},
        {"delphi5_win32", {5}, "AddPredefinedDeclsDelphi5", 358, {358}, 25,
         {{"TObject", 72}, {"IInterface", 116}, {"GetMemory", 356}}, 1, 0},
    };
    // clang-format on
    return m;
}

// Rows per operation of a region where its description states them.
struct TOperationManifest {
    const char *Table;
    int Region;
    // variable, constant, type, root type, field, procedure, function, method
    std::array<int, 8> Counts;
};

// clang-format off
const TOperationManifest kOperationManifest[] = {
    //  table             region  var const type root field proc func meth
    // the sections of the Delphi 10 Win32, iOS Simulator and Android tables, the halves of the others
    {"delphi10_win32",       1, { 17,  94,  34,   1,  23,   4,   4,  36}},
    {"delphi10_win32",       2, {  0,  14,  47,   1,  35,   4,   4,  79}},
    {"delphi10_win32",       3, {  0,  49,  87,   0, 116,   0,   0,   0}},
    {"delphi10_win32",       4, { 57,  13,  36,   0,  44,   9,  25,  76}},
    {"delphi10_win32",       5, {  4,  24,  19,   0,  30,  39,  56,   0}},
    {"delphi10_win32",       6, {  1,  38,  21,   0,  25,  25,  42,  27}},
    {"delphi10_win64",       1, { 17, 159, 182,   2, 208,   8,   8, 194}},
    {"delphi10_win64",       2, { 62,  75,  66,   0,  64,  72, 122,  27}},
    {"delphi10_osx",         1, { 14, 151, 166,   2, 184,   6,   6, 191}},
    {"delphi10_osx",         2, { 59,  83,  69,   0,  74,  75, 129,  27}},
    {"delphi10_iosdevice32", 1, { 13, 154, 161,   2, 180,   6,   5, 193}},
    {"delphi10_iosdevice32", 2, { 55,  93,  70,   0,  67,  65, 124,  27}},
    {"delphi10_iosdevice64", 1, { 13, 154, 161,   2, 181,   6,   5, 193}},
    {"delphi10_iosdevice64", 2, { 55,  93,  70,   0,  66,  65, 124,  27}},
    {"delphi10_iossimulator", 1, { 14, 105,  49,   1,  33,   6,   6,  91}},
    {"delphi10_iossimulator", 2, {  0,  49, 109,   1, 147,   0,   0,  30}},
    {"delphi10_iossimulator", 3, { 56,  39,  40,   0,  35,  31,  42,  69}},
    {"delphi10_iossimulator", 4, {  3,  44,  30,   0,  39,  44,  87,  27}},
    {"delphi10_android",     1, { 13, 105,  50,   1,  33,   6,   5,  94}},
    {"delphi10_android",     2, {  0,  49, 110,   1, 147,   0,   0,  30}},
    {"delphi10_android",     3, { 51,  34,  36,   0,  33,  22,  37,  69}},
    {"delphi10_android",     4, { 10,  56,  35,   0,  44,  43,  88,  27}},
    {"delphi11_win32", 1, {17, 98, 38, 1, 23,  4,   4,  36}},
    {"delphi11_win32", 2, {0,  14, 29, 0, 32,  4,   4,  52}},
    {"delphi11_win32", 3, {0,  51, 108, 1, 120, 0,  0,  27}},
    {"delphi11_win32", 4, {0,   0, 12, 0, 33,  0,   0,  76}},
    {"delphi11_win32", 5, {62, 18, 34, 0, 34, 22,  34,   0}},
    {"delphi11_win32", 6, {2,  19,  2, 0,  0, 18,  48,   0}},
    {"delphi11_win32", 7, {4,   9, 19, 0, 15, 13,  17,  27}},
    {"delphi11_win32", 8, {0,  32, 11, 0, 20, 30,  33,   0}},
    {"delphi12_win32", 1, {17, 163, 189, 2, 208, 8,   8, 191}},
    {"delphi12_win32", 2, {69,  78,  68, 0,  70, 83, 134, 27}},
    {"delphi12_win64", 1, {17, 165, 191, 2, 209, 8,   8, 194}},
    {"delphi12_win64", 2, {69,  78,  68, 0,  67, 82, 135, 27}},
    {"delphi13_win32", 2, {0,  15, 46, 2, 35,  4,  4, 115}},
    {"delphi13_win32", 3, {0,  50, 81, 0, 43,  0,  0,   0}},
    {"delphi13_osx64", 3, {0,  50, 77, 0, 43,  0,  0,   0}},
    {"delphi13_win32", 4, {0,   7, 36, 0, 115, 0,  0,  76}},
    {"delphi13_win32", 5, {65, 30, 23, 0, 26, 32, 45,   0}},
    {"delphi13_win64", 5, {65, 30, 23, 0, 26, 32, 45,   0}},
    {"delphi13_osx64", 5, {58, 32, 25, 0, 26, 22, 38,   0}},
    {"delphi13_win32", 6, {3,   9, 19, 0, 15, 18, 43,  27}},
    {"delphi13_win32", 7, {1,  32, 13, 0, 21, 33, 46,   0}},
    // the two halves of the iOS device table
    {"delphi13_iosdevice64", 1, {18, 158, 176, 2, 190,  7,   5, 195}},
    {"delphi13_iosdevice64", 2, {57,  93,  72, 0,  65, 74, 135,  27}},
    {"delphi13_osxarm64",    1, {18, 155, 179, 2, 191,  7,   5, 196}},
    {"delphi13_osxarm64",    2, {58,  93,  72, 0,  66, 74, 135,  27}},
    {"delphi13_iossimulator64", 1, {18, 159, 174, 2, 189,  7,   6, 192}},
    {"delphi13_iossimulator64", 2, {63,  83,  72, 0,  77, 84, 141,  27}},
    {"delphi13_android32",   1, {15, 158, 174, 2, 184,  7,   5, 193}},
    {"delphi13_android32",   2, {64,  91,  71, 0,  76, 75, 137,  27}},
    {"delphi13_linux64",     1, {16, 157, 177, 2, 190,  7,   5, 194}},
    {"delphi13_linux64",     2, {67,  93,  73, 0,  78, 74, 136,  27}},
    {"delphi13_android64",   1, {15, 158, 177, 2, 186,  7,   5, 193}},
    {"delphi13_android64",   2, {65,  91,  72, 0,  76, 75, 135,  27}},
    // Delphi 10.3 tables
    {"delphi103_win32", 1, {17, 109, 81, 2, 58,  8,   8, 114}},
    {"delphi103_win32", 2, {0,   50, 104, 0, 150, 0,  0,  76}},
    {"delphi103_win32", 3, {63,  37, 36, 0, 34,  40, 77,   0}},
    {"delphi103_win32", 4, {3,   41, 30, 0, 35,  43, 50,  27}},
    {"delphi103_win64", 1, {17, 161, 187, 2, 209, 8, 8, 193}},
    {"delphi103_win64", 2, {66, 78, 68, 0, 67, 82, 126, 27}},
    {"delphi103_osx", 1, {18, 154, 173, 2, 190, 7, 6, 192}},
    {"delphi103_osx", 2, {62, 83, 72, 0, 77, 84, 134, 27}},
    {"delphi103_iosdevice32", 1, {18, 94, 27, 1, 6, 3, 1, 45}},
    {"delphi103_iosdevice32", 2, {0, 13, 29, 0, 32, 4, 4, 51}},
    {"delphi103_iosdevice32", 3, {0, 0, 87, 1, 13, 0, 0, 22}},
    {"delphi103_iosdevice32", 4, {0, 50, 28, 0, 138, 0, 0, 7}},
    {"delphi103_iosdevice32", 5, {44, 10, 18, 0, 8, 1, 6, 69}},
    {"delphi103_iosdevice32", 6, {8, 26, 20, 0, 22, 30, 64, 0}},
    {"delphi103_iosdevice32", 7, {4, 22, 32, 0, 36, 13, 17, 27}},
    {"delphi103_iosdevice32", 8, {0, 35, 3, 0, 0, 30, 41, 0}},
    {"delphi103_iosdevice64", 1, {18, 93, 27, 1, 6, 3, 1, 45}},
    {"delphi103_iosdevice64", 2, {0, 13, 29, 0, 33, 4, 4, 51}},
    {"delphi103_iosdevice64", 3, {0, 0, 87, 1, 13, 0, 0, 22}},
    {"delphi103_iosdevice64", 4, {0, 50, 28, 0, 138, 0, 0, 7}},
    {"delphi103_iosdevice64", 5, {44, 10, 18, 0, 8, 1, 6, 69}},
    {"delphi103_iosdevice64", 6, {8, 26, 20, 0, 22, 30, 64, 0}},
    {"delphi103_iosdevice64", 7, {4, 22, 32, 0, 35, 13, 17, 27}},
    {"delphi103_iosdevice64", 8, {0, 35, 3, 0, 0, 30, 41, 0}},
    {"delphi103_iossimulator", 1, {18, 94, 26, 1, 6, 3, 2, 42}},
    {"delphi103_iossimulator", 2, {0, 13, 29, 0, 32, 4, 4, 51}},
    {"delphi103_iossimulator", 3, {0, 0, 87, 1, 13, 0, 0, 22}},
    {"delphi103_iossimulator", 4, {0, 50, 27, 0, 138, 0, 0, 7}},
    {"delphi103_iossimulator", 5, {50, 13, 23, 0, 17, 6, 12, 69}},
    {"delphi103_iossimulator", 6, {8, 26, 20, 0, 22, 34, 65, 0}},
    {"delphi103_iossimulator", 7, {3, 9, 27, 0, 38, 13, 17, 27}},
    {"delphi103_iossimulator", 8, {0, 35, 3, 0, 0, 31, 40, 0}},
    {"delphi103_osx64", 1, {19, 95, 26, 1, 6, 3, 1, 45}},
    {"delphi103_osx64", 2, {0, 13, 29, 0, 33, 4, 4, 51}},
    {"delphi103_osx64", 3, {0, 0, 87, 1, 13, 0, 0, 22}},
    {"delphi103_osx64", 4, {0, 50, 28, 0, 142, 0, 0, 7}},
    {"delphi103_osx64", 5, {49, 13, 19, 0, 12, 1, 7, 69}},
    {"delphi103_osx64", 6, {8, 26, 20, 0, 22, 29, 63, 0}},
    {"delphi103_osx64", 7, {4, 22, 32, 0, 36, 13, 17, 27}},
    {"delphi103_osx64", 8, {0, 35, 3, 0, 0, 30, 41, 0}},
    // the six areas of the Delphi 10.4 Win32, Win64 and OSX 64-bit tables
    {"delphi104_win32", 1, { 17,  95,  49,   1,  36,   4,   4,  48}},
    {"delphi104_win32", 2, {  0,  15,  33,   1,  22,   4,   4,  67}},
    {"delphi104_win32", 3, {  0,  50, 102,   0, 150,   0,   0,   7}},
    {"delphi104_win32", 4, { 55,  13,  21,   0,  15,   3,   6,  69}},
    {"delphi104_win32", 5, { 10,  24,  26,   0,  30,  47,  77,   0}},
    {"delphi104_win32", 6, {  1,  41,  20,   0,  24,  33,  44,  27}},
    {"delphi104_win64", 1, { 17,  97,  50,   1,  37,   4,   4,  51}},
    {"delphi104_win64", 2, {  0,  15,  33,   1,  22,   4,   4,  67}},
    {"delphi104_win64", 3, {  0,  50, 103,   0, 150,   0,   0,   7}},
    {"delphi104_win64", 4, { 55,  13,  21,   0,  15,   3,   4,  69}},
    {"delphi104_win64", 5, { 10,  24,  26,   0,  30,  47,  77,   0}},
    {"delphi104_win64", 6, {  1,  41,  22,   0,  22,  32,  45,  27}},
    {"delphi104_osx64", 1, { 19,  95,  37,   1,  20,   3,   1,  57}},
    {"delphi104_osx64", 2, {  0,  14,  34,   1,  21,   4,   4,  62}},
    {"delphi104_osx64", 3, {  0,  50,  99,   0, 153,   0,   0,   7}},
    {"delphi104_osx64", 4, { 49,  13,  19,   0,  12,   1,   7,  69}},
    {"delphi104_osx64", 5, { 10,  26,  30,   0,  35,  39,  69,   0}},
    {"delphi104_osx64", 6, {  2,  57,  25,   0,  23,  33,  52,  27}},
    // the six stretches of the Delphi 10.3 Android and Linux tables
    {"delphi103_android32", 1, { 15,  93,  25,   1,   1,   3,   1,  43}},
    {"delphi103_android32", 2, {  0,  13,  73,   1,  34,   4,   4,  73}},
    {"delphi103_android32", 3, {  0,  50,  70,   0, 148,   0,   0,   0}},
    {"delphi103_android32", 4, { 48,  10,  24,   0,   9,   5,  20,  76}},
    {"delphi103_android32", 5, {  6,  24,  23,   0,  37,  36,  55,   0}},
    {"delphi103_android32", 6, {  8,  56,  26,   0,  31,  33,  55,  27}},
    {"delphi103_android64", 1, { 15,  93,  25,   1,   1,   3,   1,  43}},
    {"delphi103_android64", 2, {  0,  13,  73,   1,  35,   4,   4,  73}},
    {"delphi103_android64", 3, {  0,  50,  70,   0, 153,   0,   0,   0}},
    {"delphi103_android64", 4, { 48,  10,  24,   0,   9,   5,  20,  76}},
    {"delphi103_android64", 5, {  6,  24,  23,   0,  37,  36,  55,   0}},
    {"delphi103_android64", 6, {  8,  57,  26,   0,  31,  33,  53,  27}},
    {"delphi103_linux64", 1, { 16,  91,  25,   1,   0,   3,   1,  39}},
    {"delphi103_linux64", 2, {  0,  14,  75,   1,  36,   4,   4,  78}},
    {"delphi103_linux64", 3, {  0,  50,  71,   0, 153,   0,   0,   0}},
    {"delphi103_linux64", 4, { 54,  13,  25,   0,  13,   5,  22,  76}},
    {"delphi103_linux64", 5, {  6,  24,  24,   0,  41,  35,  54,   0}},
    {"delphi103_linux64", 6, {  5,  56,  26,   0,  25,  33,  53,  27}},
    // the two sections of the Delphi 10.4 mobile tables
    {"delphi104_iossimulator", 1, { 18, 158, 168,   2, 188,   7,   6, 116}},
    {"delphi104_iossimulator", 2, { 61,  83,  74,   0,  78,  84, 134, 103}},
    {"delphi104_iosdevice64",  1, { 18, 157, 170,   2, 189,   7,   5, 119}},
    {"delphi104_iosdevice64",  2, { 56,  93,  74,   0,  66,  74, 128, 103}},
    {"delphi104_android32",    1, { 15, 157, 168,   2, 183,   7,   5, 117}},
    {"delphi104_android32",    2, { 62,  91,  73,   0,  77,  74, 130, 103}},
    {"delphi104_android64",    1, { 15, 157, 168,   2, 189,   7,   5, 117}},
    {"delphi104_android64",    2, { 62,  91,  73,   0,  77,  74, 128, 103}},
    {"delphi104_linux64",      1, { 16, 156, 173,   2, 190,   7,   5, 194}},
    {"delphi104_linux64",      2, { 65,  93,  73,   0,  78,  73, 129,  27}},
    // the four sections of the Delphi XE8 tables
    {"delphixe8_win32", 1, { 16, 107,  61,   1,  54,   8,   8,  86}},
    {"delphixe8_win32", 2, {  0,  50, 117,   1, 152,   0,   0,  35}},
    {"delphixe8_win32", 3, { 59,  37,  34,   0,  30,  30,  43,  69}},
    {"delphixe8_win32", 4, {  3,  38,  31,   0,  36,  43,  80,  27}},
    {"delphixe8_win64", 1, { 17, 109,  62,   1,  55,   8,   8,  89}},
    {"delphixe8_win64", 2, {  0,  50, 118,   1, 152,   0,   0,  35}},
    {"delphixe8_win64", 3, { 59,  37,  34,   0,  30,  30,  41,  69}},
    {"delphixe8_win64", 4, {  3,  38,  33,   0,  34,  42,  81,  27}},
    {"delphixe8_osx",         1, { 14, 151, 153,   2, 150,   6,   6, 114}},
    {"delphixe8_osx",         2, { 59,  83,  81,   0, 107,  75, 129, 103}},
    {"delphixe8_iosdevice32", 1, { 13, 154, 148,   2, 146,   6,   5, 116}},
    {"delphixe8_iosdevice32", 2, { 55,  93,  82,   0, 100,  65, 124, 103}},
    {"delphixe8_iosdevice64", 1, { 13, 154, 148,   2, 147,   6,   5, 116}},
    {"delphixe8_iosdevice64", 2, { 55,  93,  82,   0,  99,  65, 124, 103}},
    {"delphixe8_iossimulator", 1, { 14, 154, 146,  2, 146,   6,   6, 113}},
    {"delphixe8_iossimulator", 2, { 59,  83,  81,   0, 107,  75, 129, 103}},
    {"delphixe8_android",     1, { 13, 161, 173,   2, 187,   6,   5, 192}},
    {"delphixe8_android",     2, { 59,  83,  57,   0,  69,  65, 125,  27}},
    // the six sections of the Delphi 10.1 mobile tables
    {"delphi101_iosdevice64",  1, { 16,  93,  25,   1,   6,   3,   1,  45}},
    {"delphi101_iosdevice64",  2, {  0,  13,  45,   1,  35,   4,   4,  73}},
    {"delphi101_iosdevice64",  3, {  0,  49,  87,   0, 115,   0,   0,   0}},
    {"delphi101_iosdevice64",  4, { 48,  10,  34,   0,  41,   5,  20,  76}},
    {"delphi101_iosdevice64",  5, {  4,  26,  23,   0,  35,  35,  55,   0}},
    {"delphi101_iosdevice64",  6, {  2,  57,  25,   0,  23,  29,  50,  27}},
    {"delphi101_iossimulator", 1, { 17,  93,  24,   1,   6,   3,   2,  42}},
    {"delphi101_iossimulator", 2, {  0,  13,  45,   1,  34,   4,   4,  73}},
    {"delphi101_iossimulator", 3, {  0,  49,  86,   0, 115,   0,   0,   0}},
    {"delphi101_iossimulator", 4, { 53,  13,  38,   0,  46,  10,  25,  76}},
    {"delphi101_iossimulator", 5, {  4,  26,  23,   0,  38,  39,  56,   0}},
    {"delphi101_iossimulator", 6, {  1,  44,  20,   0,  23,  30,  49,  27}},
    {"delphi101_android",      1, { 13,  92,  23,   1,   1,   2,   1,  43}},
    {"delphi101_android",      2, {  0,  13,  45,   1,  34,   4,   4,  73}},
    {"delphi101_android",      3, {  0,  49,  87,   0, 115,   0,   0,   0}},
    {"delphi101_android",      4, { 48,  10,  34,   0,  41,   5,  20,  76}},
    {"delphi101_android",      5, {  4,  24,  23,   0,  38,  35,  55,   0}},
    {"delphi101_android",      6, {  8,  56,  25,   0,  31,  29,  50,  27}},
    // the eight sections of the Delphi XE5 tables
    {"delphixe5_win32", 1, {16, 94,  30, 1,  23,  4,  4, 36}},
    {"delphixe5_win32", 2, { 0,  9,  24, 0,  27,  4,  4, 42}},
    {"delphixe5_win32", 3, { 0, 21, 105, 1, 119,  0,  0, 26}},
    {"delphixe5_win32", 4, { 0,  0,  12, 0,  33,  0,  0, 76}},
    {"delphixe5_win32", 5, {59, 18,  27, 0,  11, 10, 26,  0}},
    {"delphixe5_win32", 6, { 2, 19,  14, 0,  28, 38, 54,  0}},
    {"delphixe5_win32", 7, { 1,  9,  11, 0,   6,  3, 12, 27}},
    {"delphixe5_win32", 8, { 0, 29,  11, 0,  20, 18, 31,  0}},
    {"delphixe5_win64", 1, {17, 96,  31, 1,  23,  4,  4, 39}},
    {"delphixe5_win64", 5, {59, 18,  27, 0,  11, 10, 24,  0}},
    {"delphixe5_win64", 8, { 0, 29,  14, 0,  18, 17, 32,  2}},
    {"delphixe5_osx",   1, {14, 88,  16, 1,   0,  2,  2, 36}},
    {"delphixe5_osx",   5, {57, 20,  33, 0,  16, 11, 25,  0}},
    {"delphixe5_osx",   8, { 0, 34,  10, 0,  18, 19, 38,  0}},
    {"delphixe5_iosdevice32", 1, {14, 122, 152, 2, 179,  6,   5, 184}},
    {"delphixe5_iosdevice32", 2, {55,  90,  68, 0,  70, 61, 124,  27}},
    {"delphixe5_iossimulator", 1, {14, 122, 150, 2, 179,  6,   6, 181}},
    {"delphixe5_iossimulator", 2, {60,  82,  68, 0,  73, 71, 129,  27}},
    {"delphixe5_android",     1, {12, 122, 152, 2, 179,  6,   5, 184}},
    {"delphixe5_android",     2, {61,  88,  68, 0,  80, 62, 125,  27}},
    // the two halves of the Delphi XE6 tables
    {"delphixe6_win64", 1, { 17, 133, 186,   2, 211,   8,   8, 183}},
    {"delphixe6_win64", 2, { 62,  68,  52,   0,  55,  68, 122,  27}},
    {"delphixe6_osx",    1, { 14, 125, 174,   2, 192,   6,   6, 180}},
    {"delphixe6_osx",    2, { 60,  75,  51,   0,  60,  71, 129,  27}},
    {"delphixe6_iossimulator", 1, { 14, 129, 167,   2, 188,   6,   6, 181}},
    {"delphixe6_iossimulator", 2, { 60,  75,  51,   0,  60,  71, 129,  27}},
    {"delphixe6_iosdevice", 1, { 14, 129, 165,   2, 183,   6,   5, 184}},
    {"delphixe6_iosdevice", 2, { 56,  84,  56,   0,  58,  61, 124,  27}},
    {"delphixe6_win32",  1, { 16, 124, 171,   2, 202,   8,   8, 180}},
    {"delphixe6_win32",  2, { 62,  75,  63,   0,  65,  69, 123,  27}},
    {"delphixe6_android", 1, { 13,  92,  17,   1,   1,   2,   1,  43}},
    {"delphixe6_android", 2, {  0,   9,  25,   0,  27,   4,   4,  42}},
    {"delphixe6_android", 3, {  0,  21,  98,   1, 114,   0,   0,  23}},
    {"delphixe6_android", 4, {  0,   0,  12,   0,  33,   0,   0,  76}},
    {"delphixe6_android", 5, { 52,  15,  29,   0,  14,   6,  21,   0}},
    {"delphixe6_android", 6, {  2,  19,  14,   0,  31,  34,  53,   0}},
    {"delphixe6_android", 7, {  1,   9,  11,   0,   5,   3,  12,  27}},
    {"delphixe6_android", 8, {  7,  46,  15,   0,  26,  19,  39,   0}},
    // the two halves of the Delphi XE7 tables
    {"delphixe7_win32", 1, {16, 154, 186, 2, 212,  8,   8, 185}},
    {"delphixe7_win32", 2, {62,  68,  50, 0,  57, 73, 123,  27}},
    {"delphixe7_win64", 1, {17, 156, 188, 2, 213,  8,   8, 188}},
    {"delphixe7_win64", 2, {62,  68,  52, 0,  55, 72, 122,  27}},
    {"delphixe7_osx",   1, {14, 148, 176, 2, 194,  6,   6, 185}},
    {"delphixe7_osx",   2, {60,  76,  51, 0,  60, 75, 129,  27}},
    {"delphixe7_iosdevice32", 1, {13, 144, 154, 2, 177,  6,   5, 187}},
    {"delphixe7_iosdevice32", 2, {56,  92,  69, 0,  66, 65, 124,  27}},
    {"delphixe7_iossimulator", 1, {14, 144, 152, 2, 177,  6,   6, 184}},
    {"delphixe7_iossimulator", 2, {60,  83,  68, 0,  73, 75, 129,  27}},
    {"delphixe7_android",      1, {13, 144, 154, 2, 177,  6,   5, 187}},
    {"delphixe7_android",      2, {60,  90,  69, 0,  76, 65, 125,  27}},
    // the two halves of the Delphi XE4 tables
    {"delphixe4_win32",        1, { 16, 124, 171,   2, 201,   8,   8, 179}},
    {"delphixe4_win32",        2, { 62,  75,  63,   0,  65,  68, 123,  27}},
    {"delphixe4_win64",        1, { 17, 126, 161,   2, 169,   8,   8, 103}},
    {"delphixe4_win64",        2, { 62,  75,  78,   0,  96,  67, 122, 105}},
    {"delphixe4_osx",          1, { 14, 118, 145,   2, 145,   6,   6, 103}},
    {"delphixe4_osx",          2, { 60,  82,  80,   0, 106,  71, 129, 103}},
    {"delphixe4_iossimulator", 1, { 14, 122, 138,   2, 145,   6,   6, 104}},
    {"delphixe4_iossimulator", 2, { 60,  82,  80,   0, 106,  71, 129, 103}},
    {"delphixe4_iosdevice32",  1, { 13, 122, 140,   2, 145,   6,   5, 104}},
    {"delphixe4_iosdevice32",  2, { 55,  89,  79,   0, 103,  61, 124, 103}},
    // the sections of the Delphi XE3 and XE2 tables
    {"delphixe3_win32",        1, { 16,  94,  30,   0,  23,   4,   4,   0}},
    {"delphixe3_win32",        2, {  0,   9,  39,   2,  29,   4,   4, 100}},
    {"delphixe3_win32",        3, {  0,  21, 101,   0, 149,   0,   0,  76}},
    {"delphixe3_win32",        4, { 62,  64,  66,   0,  65,  64, 117,  27}},
    {"delphixe3_win64",        1, { 17,  96,  31,   0,  23,   4,   4,   0}},
    {"delphixe3_win64",        2, {  0,   9,  39,   2,  30,   4,   4, 100}},
    {"delphixe3_win64",        3, {  0,  21, 102,   0, 149,   0,   0,  76}},
    {"delphixe3_win64",        4, { 62,  64,  69,   0,  63,  63, 116,  29}},
    {"delphixe3_osx",          1, { 14,  88,  16,   0,   0,   2,   2,   0}},
    {"delphixe3_osx",          2, {  0,   9,  39,   2,  29,   4,   4, 100}},
    {"delphixe3_osx",          3, {  0,  21, 101,   0, 149,   0,   0,  76}},
    {"delphixe3_osx",          4, { 60,  71,  71,   0,  73,  67, 123,  27}},
    {"delphixe2_win32",        1, { 16,  92,  28,   0,  23,   4,   4,   0}},
    {"delphixe2_win32",        2, {  0,   9,  35,   2,  29,   5,   4,  94}},
    {"delphixe2_win32",        3, {  0,  21,  97,   0, 148,   0,   0,   0}},
    {"delphixe2_win32",        4, { 61,  55,  63,   0,  65,  63, 117,  17}},
    {"delphixe2_win64",        1, { 17,  94,  29,   0,  23,   4,   4,   0}},
    {"delphixe2_win64",        2, {  0,   9,  35,   2,  30,   5,   4,  94}},
    {"delphixe2_win64",        3, {  0,  21,  97,   0, 148,   0,   0,   0}},
    {"delphixe2_win64",        4, { 61,  55,  66,   0,  63,  62, 116,  19}},
    // the early compilers
    {"delphi1_win16",          1, {  2,  29,   2,   1,  10,   2,   0,  17}},
    {"delphi2_win32",          1, { 33,  36,  19,   1,  53,  16,  28,  19}},
    {"delphi3_win32",          1, { 45,  55,  44,   2,  77,  19,  35,  33}},
    {"delphi4_win32",          1, { 50,  60,  48,   2,  82,  27,  42,  36}},
    {"delphi5_win32",          1, { 52,  61,  50,   2,  82,  31,  42,  38}},
};
// clang-format on

std::vector<TDeclManifest> WholeManifest() {
    std::vector<TDeclManifest> all = Manifest();
    all.insert(all.end(), EarlyManifest().begin(), EarlyManifest().end());
    return all;
}

TEST(DeclTables, CountsMatchTheManifest) {
    ASSERT_EQ(EmbeddedDeclTables().Tables.size(), WholeManifest().size());
    for (const TDeclManifest &m : WholeManifest()) {
        SCOPED_TRACE(m.Table);
        const auto &rows = Rows(m.Table);
        EXPECT_EQ(static_cast<int>(rows.size()), m.Rows);
        for (int region = 1; region <= static_cast<int>(m.Regions.size()); ++region) {
            const auto count = std::count_if(rows.begin(), rows.end(),
                                             [region](const TDeclTableRow &r) { return r.Region == region; });
            EXPECT_EQ(count, m.Regions[region - 1]) << "R" << region;
        }
        EXPECT_EQ(rows.back().Region, static_cast<int>(m.Regions.size()));
        for (int code : m.Codes) {
            const TDeclDispatchEntry *entry = DeclDispatchFor(code);
            ASSERT_NE(entry, nullptr) << code;
            EXPECT_EQ(entry->Table, m.Table);
            EXPECT_EQ(entry->Operation, m.Operation);
        }
    }
    for (const TOperationManifest &m : kOperationManifest) {
        SCOPED_TRACE(std::string(m.Table) + " R" + std::to_string(m.Region));
        std::array<int, 8> counts{};
        for (const TDeclTableRow &r : Rows(m.Table))
            if (r.Region == m.Region) ++counts[static_cast<std::size_t>(r.Operation)];
        EXPECT_EQ(counts, m.Counts);
    }
}

TEST(DeclTables, DispatchServesTheTargetsOfTheTables) {
    std::set<int> served;
    for (int code = 0; code < kRoutineTargetCount; ++code)
        if (DeclDispatchFor(code)) served.insert(code);
    // Every code has a table but Borland Pascal 7 (0) and the 32-bit OSX and iOS Device targets of Delphi 10.4
    // (88, 89), 11 (98, 99) and 12 (109, 110).
    const std::set<int> without{0, 88, 89, 98, 99, 109, 110};
    std::set<int> expected;
    for (int code = 0; code < kRoutineTargetCount; ++code)
        if (!without.contains(code)) expected.insert(code);
    EXPECT_EQ(served, expected);
    EXPECT_EQ(&DeclTableForTarget(127), &DeclTableForTarget(119));
    EXPECT_TRUE(DeclTableForTarget(0).empty());
    EXPECT_TRUE(DeclTableForTarget(110).empty());
    EXPECT_THROW(DeclDispatchFor(128), ETableDataError);
    EXPECT_THROW(DeclDispatchFor(-1), ETableDataError);
}

TEST(DeclTables, EarlyTablesPinTheirPointers) {
    for (const TDeclManifest &m : EarlyManifest()) {
        SCOPED_TRACE(m.Table);
        const auto &rows = Rows(m.Table);
        std::map<std::string, int> pointers;
        std::vector<std::string> roots;
        for (const TDeclTableRow &r : rows) {
            if (r.FillsPointer()) pointers[r.PointerName] = r.Number;
            if (r.Operation == TDeclOperation::AddRootType) roots.push_back(r.Name);
        }
        EXPECT_EQ(pointers, m.Pointers);
        const TDeclTableRow &tobject = rows[m.Pointers.at("TObject") - 1];
        EXPECT_EQ(tobject.Operation, TDeclOperation::AddRootType);
        EXPECT_EQ(tobject.Kind, "ktClass");
        EXPECT_EQ(tobject.Region, m.TObjectRegion);
        EXPECT_EQ(static_cast<int>(Members(rows, "TObject").size()), m.TObjectMembers);
        if (m.Pointers.count("TObjectFree")) {
            const TDeclTableRow &free = rows[m.Pointers.at("TObjectFree") - 1];
            EXPECT_EQ(free.Name, "Free");
            EXPECT_EQ(free.OwnerRow, tobject.Number);
        }
        // The root interface is the table's second root where it has one.
        const auto intf = m.Pointers.find("IInterface");
        if (intf == m.Pointers.end()) {
            EXPECT_EQ(roots, std::vector<std::string>{"TObject"});
        } else {
            ASSERT_EQ(roots.size(), 2u);
            EXPECT_EQ(rows[intf->second - 1].Kind, "ktInterface");
        }
    }
}

TEST(DeclTables, PointersArePinnedToTheirRows) {
    for (const TDeclManifest &m : Manifest()) {
        SCOPED_TRACE(m.Table);
        const auto &rows = Rows(m.Table);
        std::map<std::string, int> pointers;
        for (const TDeclTableRow &r : rows)
            if (r.FillsPointer()) pointers[r.PointerName] = r.Number;
        EXPECT_EQ(pointers, m.Pointers);
        const TDeclTableRow &tobject = rows[m.Pointers.at("TObject") - 1];
        EXPECT_EQ(tobject.Operation, TDeclOperation::AddRootType);
        EXPECT_EQ(tobject.Kind, "ktClass");
        EXPECT_EQ(tobject.Region, m.TObjectRegion);
        const TDeclTableRow &intf = rows[m.Pointers.at("IInterface") - 1];
        EXPECT_EQ(intf.Operation, TDeclOperation::AddRootType);
        EXPECT_EQ(intf.Kind, "ktInterface");
        if (m.Pointers.count("TObjectFree")) {
            const TDeclTableRow &free = rows[m.Pointers.at("TObjectFree") - 1];
            EXPECT_EQ(free.Name, "Free");
            EXPECT_EQ(free.OwnerRow, tobject.Number);
            EXPECT_EQ(free.MethodKind, "ikClassProcedure");
        } else {
            EXPECT_TRUE(PredatesDelphiXE(m.Table));
        }
        // TMethod has its row in every table, but not every table hands it to the pointer.
        const TDeclTableRow *method =
            m.Pointers.count("TMethod") ? &rows[m.Pointers.at("TMethod") - 1] : Find(rows, "TMethod");
        ASSERT_NE(method, nullptr);
        EXPECT_EQ(method->Kind, "ktRecord");
        // Before XE3 TMethod has its two fields and no comparison operators.
        const bool twoFieldMethod = PredatesDelphiXE(m.Table) || IsDelphiXE(m.Table) ||
                                    std::string_view(m.Table).starts_with("delphixe2_");
        EXPECT_EQ(Members(rows, "TMethod").size(), twoFieldMethod ? 2u : 8u);
        // GetMemory stands in the last region, or in the one before it where the runtime errors and locale
        // routines have a region of their own; some tables keep no pointer to it.
        if (m.Pointers.count("GetMemory")) {
            const TDeclTableRow &getMemory = rows[m.Pointers.at("GetMemory") - 1];
            EXPECT_EQ(getMemory.Operation, TDeclOperation::AddPredefinedFunction);
            if (!PredatesDelphiXE(m.Table) && !HasXEStepRegions(m.Table)) {
                EXPECT_GE(getMemory.Region,
                          static_cast<int>(m.Regions.size()) - (m.Regions.size() > 8 ? 1 : 0));
            }
        }
        if (m.Pointers.count("TInterfacedObject")) {
            const TDeclTableRow &intfObject = rows[m.Pointers.at("TInterfacedObject") - 1];
            EXPECT_EQ(intfObject.Kind, "ktClass");
            // The reference count and its methods live in TObject where TObject has the field FRefCount.
            const auto tobjectMembers = Members(rows, "TObject");
            const bool countInTObject =
                std::any_of(tobjectMembers.begin(), tobjectMembers.end(),
                            [](const TDeclTableRow *r) { return r->Name == "FRefCount"; });
            EXPECT_EQ(Members(rows, "TInterfacedObject").size(), countInTObject ? 3u : 10u);
        }
        if (m.Pointers.count("AllocMem")) {
            const TDeclTableRow &allocMem = rows[m.Pointers.at("AllocMem") - 1];
            EXPECT_EQ(allocMem.Name, "AllocMem");
            EXPECT_EQ(allocMem.Operation, TDeclOperation::AddPredefinedFunction);
            const TDeclTableRow &move = rows[m.Pointers.at("Move") - 1];
            EXPECT_EQ(move.Name, "Move");
            EXPECT_EQ(move.Operation, TDeclOperation::AddPredefinedProcedure);
        }
        // The two root types are the only ones of the table, TObject first.
        std::vector<std::string> roots;
        for (const TDeclTableRow &r : rows)
            if (r.Operation == TDeclOperation::AddRootType) roots.push_back(r.Name);
        EXPECT_EQ(roots, (std::vector<std::string>{"TObject", "IInterface"}));
    }
}

TEST(DeclTables, TObjectMembers) {
    const std::vector<std::string> win32 = {"Create",
                                            "Free",
                                            "DisposeOf",
                                            "CleanupInstance",
                                            "ClassType",
                                            "FieldAddress",
                                            "FieldAddress",
                                            "GetInterface",
                                            "Equals",
                                            "GetHashCode",
                                            "ToString",
                                            "SafeCallException",
                                            "AfterConstruction",
                                            "BeforeDestruction",
                                            "Dispatch",
                                            "DefaultHandler",
                                            "FreeInstance",
                                            "Destroy",
                                            "GetDisposed",
                                            "CheckDisposed",
                                            "InitInstance",
                                            "ClassName",
                                            "ClassNameIs",
                                            "ClassParent",
                                            "ClassInfo",
                                            "InstanceSize",
                                            "InheritsFrom",
                                            "MethodAddress",
                                            "MethodAddress",
                                            "MethodName",
                                            "QualifiedClassName",
                                            "GetInterfaceEntry",
                                            "GetInterfaceTable",
                                            "UnitName",
                                            "UnitScope",
                                            "NewInstance"};
    EXPECT_EQ(Names(Members(Rows("delphi13_win32"), "TObject")), win32);
    for (const TDeclManifest &m : Manifest())
        EXPECT_EQ(static_cast<int>(Members(Rows(m.Table), "TObject").size()), m.TObjectMembers) << m.Table;

    // Win64 adds CPP_ABI_1 to 3 right after Destroy; OSX64 also constants, a field and hidden methods.
    const auto win64 = Names(Members(Rows("delphi13_win64"), "TObject"));
    const auto destroy = std::find(win64.begin(), win64.end(), "Destroy");
    ASSERT_NE(destroy, win64.end());
    EXPECT_EQ(std::vector<std::string>(destroy + 1, destroy + 4),
              (std::vector<std::string>{"CPP_ABI_1", "CPP_ABI_2", "CPP_ABI_3"}));
    const auto osx = Members(Rows("delphi13_osx64"), "TObject");
    std::map<std::string, const TDeclTableRow *> osxByName;
    for (const TDeclTableRow *r : osx)
        osxByName.emplace(r->Name, r);
    EXPECT_EQ(osxByName.at("Destroy")->Visibility, "Protected");
    EXPECT_EQ(osxByName.at("CPP_ABI_2")->Visibility, "Protected");
    EXPECT_EQ(osxByName.at("objDisposedFlag")->Operation, TDeclOperation::AddPredefinedConstant);
    EXPECT_EQ(osxByName.at("FRefCount")->Operation, TDeclOperation::AddRecordField);
    EXPECT_TRUE(osxByName.at("__SetDisposed")->ClassMethod);
    EXPECT_TRUE(osxByName.at("DisposeOf")->Directives.empty());

    // Columns of a few members, the same in every table.
    struct Case {
        const char *Name;
        int Nth;
        const char *MethodKind;
        const char *Params;
        const char *Result;
        const char *Visibility;
        bool ClassMethod;
        std::vector<std::string> Directives;
    } cases[] = {
        {"Create", 1, "ikConstructor", "", "TObject", "Public", false, {}},
        {"FieldAddress", 1, "ikClassFunction", "/Name:_ShortStr", "Pointer", "Public", false, {"Overload"}},
        {"FieldAddress",
         2,
         "ikClassFunction",
         "/Name:UnicodeString",
         "Pointer",
         "Public",
         false,
         {"Overload"}},
        {"GetInterface", 1, "ikClassFunction", "/IID:TGUID;4Obj", "Boolean", "Public", false, {}},
        {"ToString", 1, "ikClassFunction", "", "string", "Public", false, {"Virtual"}},
        {"Dispatch", 1, "ikClassProcedure", "2Message", "", "Public", false, {"Virtual"}},
        {"GetDisposed", 1, "ikClassFunction", "", "Boolean", "Protected", false, {}},
        {"InheritsFrom", 1, "ikClassFunction", ".AClass:TClass", "Boolean", "Public", true, {}},
        {"MethodAddress",
         2,
         "ikClassFunction",
         "/Name:UnicodeString",
         "Pointer",
         "Public",
         true,
         {"Overload"}},
        {"NewInstance", 1, "ikClassFunction", "", "TObject", "Public", true, {"Virtual"}},
    };
    for (const TDeclManifest &m : Manifest()) {
        if (PredatesDelphiXE(m.Table)) continue;
        const auto &rows = Rows(m.Table);
        const int tobject = m.Pointers.at("TObject");
        // XE3 and XE2 have no disposal methods; XE2 names ShortString where later tables pass _ShortStr.
        const std::string_view table(m.Table);
        const bool xe2 = table.starts_with("delphixe2_") || IsDelphiXE(table);
        const bool xe3 = table.starts_with("delphixe3_");
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(m.Table) + " " + c.Name);
            const TDeclTableRow *row = Find(rows, c.Name, c.Nth);
            if ((xe2 || xe3) && std::string_view(c.Name) == "GetDisposed") {
                EXPECT_EQ(row, nullptr);
                continue;
            }
            ASSERT_NE(row, nullptr);
            EXPECT_EQ(row->Operation, TDeclOperation::AddPredefinedMethod);
            EXPECT_EQ(row->OwnerRow, tobject);
            EXPECT_EQ(row->MethodKind, c.MethodKind);
            if (xe2 && std::string_view(c.Params) == "/Name:_ShortStr")
                EXPECT_EQ(ParamText(*row), "/Name:ShortString");
            else
                EXPECT_EQ(ParamText(*row), c.Params);
            EXPECT_EQ(row->TypeName, c.Result);
            EXPECT_EQ(row->Visibility, c.Visibility);
            EXPECT_EQ(row->ClassMethod, c.ClassMethod);
            EXPECT_EQ(row->Directives, c.Directives);
        }
    }
}

// The Delphi 11, 10.x and XE tables predate the version routines.
bool LacksVersionRoutines(std::string_view table) {
    return table.starts_with("delphi11_") || table.starts_with("delphi10") || table.starts_with("delphixe");
}

// The tables before XE8 declare TGUID with a LongWord D1, its two operators and Empty only.
bool HasEarlyTGUID(std::string_view table) {
    return table.starts_with("delphixe") && !table.starts_with("delphixe8_");
}

// The 10.3 to 10 and XE8 tables have TGUID's Create overloads but not IsEmpty.
bool LacksTGUIDIsEmpty(std::string_view table) {
    return table.starts_with("delphi103_") || table.starts_with("delphi102_") ||
           table.starts_with("delphi101_") || table.starts_with("delphi10_") ||
           table.starts_with("delphixe8_");
}

TEST(DeclTables, TGUIDMembers) {
    for (const TDeclManifest &m : Manifest()) {
        if (PredatesDelphiXE(m.Table)) continue;
        SCOPED_TRACE(m.Table);
        const auto &rows = Rows(m.Table);
        auto members = Members(rows, "TGUID");
        // GetInterface names TGUID before the row that declares it.
        EXPECT_LT(Find(rows, "GetInterface")->Number, Find(rows, "TGUID")->Number);
        if (HasEarlyTGUID(m.Table)) {
            ASSERT_EQ(Names(members),
                      (std::vector<std::string>{"D1", "D2", "D3", "D4", "Equal", "NotEqual", "Empty"}));
            EXPECT_EQ(members[0]->TypeName, "LongWord");
            EXPECT_EQ(members[3]->TypeName, "array");
            EXPECT_EQ(members[4]->MethodKind, "ikOperator");
            EXPECT_EQ(ParamText(*members[4]), "/Left:TGUID;/Right:TGUID");
            EXPECT_EQ(members[6]->MethodKind, "ikRecordFunction");
            EXPECT_TRUE(members[6]->ClassMethod);
            EXPECT_EQ(members[6]->TypeName, "TGUID");
            continue;
        }
        std::vector<std::string> expected = {"D1",    "D2",       "D3",    "D4",     "IsEmpty",
                                             "Equal", "NotEqual", "Empty", "Create", "Create"};
        if (LacksTGUIDIsEmpty(m.Table)) expected.erase(expected.begin() + 4);
        ASSERT_EQ(Names(members), expected);
        if (!LacksTGUIDIsEmpty(m.Table)) {
            EXPECT_EQ(members[4]->MethodKind, "ikRecordFunction");
            EXPECT_FALSE(members[4]->ClassMethod);
            // The checks below index the members that every table has.
            members.erase(members.begin() + 4);
        }
        const char *fieldTypes[] = {"Cardinal", "Word", "Word", "array"};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(members[i]->Operation, TDeclOperation::AddRecordField);
            EXPECT_EQ(members[i]->TypeName, fieldTypes[i]);
            EXPECT_EQ(members[i]->Visibility, "Public");
        }
        EXPECT_EQ(members[4]->MethodKind, "ikOperator");
        EXPECT_EQ(ParamText(*members[4]), "/Left:TGUID;/Right:TGUID");
        EXPECT_EQ(members[5]->TypeName, "Boolean");
        EXPECT_TRUE(members[6]->ClassMethod);
        EXPECT_EQ(members[6]->TypeName, "TGUID");
        EXPECT_EQ(ParamText(*members[7]), "0Data;.BigEndian:Boolean?");
        EXPECT_EQ(ParamText(*members[8]), "/Data:array;.AStartIndex:Cardinal;.BigEndian:Boolean?");
        EXPECT_TRUE(members[8]->HasDirective("Overload"));
        EXPECT_TRUE(members[8]->ClassMethod);
    }
}

TEST(DeclTables, Routines) {
    for (const TDeclManifest &m : Manifest()) {
        if (PredatesDelphiXE(m.Table)) continue;
        SCOPED_TRACE(m.Table);
        const auto &rows = Rows(m.Table);
        // System.Move is a procedure of its own; TMarshal's Move is a method of the same name. The XE and XE2
        // tables have no TMarshal; XE counts in Integer.
        const bool hasMarshal = Find(rows, "TMarshal") != nullptr;
        const bool xe = IsDelphiXE(m.Table);
        EXPECT_EQ(hasMarshal, !std::string_view(m.Table).starts_with("delphixe2_") && !xe);
        const std::string size = xe ? "Integer" : "NativeInt";
        const TDeclTableRow *move = Find(rows, "Move", hasMarshal ? 2 : 1);
        ASSERT_NE(move, nullptr);
        EXPECT_EQ(move->Operation, TDeclOperation::AddPredefinedProcedure);
        EXPECT_EQ(ParamText(*move), "0Source;2Dest;.Count:" + size);
        EXPECT_TRUE(move->Directives.empty());
        EXPECT_FALSE(move->Intrinsic);
        EXPECT_EQ(move->Region, m.MoveRegion);
        if (hasMarshal) {
            const TDeclTableRow *marshalMove = Find(rows, "Move", 1);
            EXPECT_EQ(marshalMove->Operation, TDeclOperation::AddPredefinedMethod);
            EXPECT_EQ(rows[marshalMove->OwnerRow - 1].Name, "TMarshal");
        }
        EXPECT_EQ(Find(rows, "Move", hasMarshal ? 3 : 2), nullptr);

        const TDeclTableRow *getMemory =
            m.Pointers.count("GetMemory") ? &rows[m.Pointers.at("GetMemory") - 1] : Find(rows, "GetMemory");
        ASSERT_NE(getMemory, nullptr);
        EXPECT_EQ(getMemory->Operation, TDeclOperation::AddPredefinedFunction);
        EXPECT_EQ(ParamText(*getMemory), ".Size:" + size);
        EXPECT_EQ(getMemory->TypeName, "Pointer");
        EXPECT_EQ(getMemory->Directives, (std::vector<std::string>{"Cdecl"}));
        // The version routines close the newer tables.
        if (!LacksVersionRoutines(m.Table)) {
            EXPECT_EQ(rows.back().Name, "GetRTLVersion");
            EXPECT_EQ(rows[rows.size() - 2].Name, "GetCompilerVersion");
        } else {
            EXPECT_EQ(Find(rows, "GetCompilerVersion"), nullptr);
        }
    }
    // FillChar is an intrinsic routine of the routine tables, not a declaration row.
    for (int code : {107, 108, 111, 112, 113, 114, 115, 116, 117, 118, 119, 125, 127}) {
        EXPECT_EQ(Find(DeclTableForTarget(code), "FillChar"), nullptr) << code;
        const auto &routines = RoutineTableForTarget(code);
        const auto fillChar = std::find_if(routines.begin(), routines.end(),
                                           [](const TRoutineTableRow &r) { return r.Name == "FillChar"; });
        ASSERT_NE(fillChar, routines.end()) << code;
        EXPECT_EQ(fillChar->Operation, TTableOperation::AddIntrinsicProcedure);
        ASSERT_EQ(fillChar->Params.size(), 3u);
        EXPECT_EQ(fillChar->Params[0].Kind, '2');
        EXPECT_EQ(fillChar->Params[1].TypeName, "Integer");
        EXPECT_EQ(fillChar->Params[2].TypeName, "Byte");
        EXPECT_EQ(fillChar->PointerText(), "FillChar");
    }
}

TEST(DeclTables, TargetDifferences) {
    const auto &w32 = Rows("delphi13_win32");
    const auto &w64 = Rows("delphi13_win64");
    const auto &osx = Rows("delphi13_osx64");
    EXPECT_EQ(Find(w32, "IntPtr")->Kind, "ktInt32");
    EXPECT_EQ(Find(w64, "IntPtr")->Kind, "ktInt64");
    EXPECT_EQ(Find(osx, "IntPtr")->Kind, "ktInt32");
    EXPECT_EQ(Find(w64, "THandle")->Kind, "ktUInt64");
    EXPECT_EQ(Find(w64, "NumSmallBlockTypes")->Value, "46");
    EXPECT_EQ(Find(osx, "NumSmallBlockTypes")->Value, "55");
    // HINST twice in the Windows tables (the first without kind), once in OSX64.
    EXPECT_EQ(Find(w32, "HINST", 1)->Kind, "ktUnknown");
    EXPECT_EQ(Find(w32, "HINST", 2)->Kind, "ktUInt32");
    EXPECT_EQ(Find(w64, "HINST", 2)->Kind, "ktUInt64");
    EXPECT_EQ(Find(osx, "HINST", 1)->Kind, "ktUInt32");
    EXPECT_EQ(Find(osx, "HINST", 2), nullptr);
    EXPECT_EQ(Find(osx, "PShortString"), nullptr);
    EXPECT_EQ(Find(osx, "ImgDelayDescr"), nullptr);
    EXPECT_EQ(Members(w32, "ImgDelayDescr").size(), 8u);
    EXPECT_EQ(ParamText(*Find(w64, "VclInit")), ".isDLL:Boolean;.isPkg:Boolean;.hInst:HINST;.isGui:Boolean");
    EXPECT_EQ(Find(w32, "vmtSelfPtr")->Value, "0");
    EXPECT_FALSE(Find(w64, "vmtSelfPtr")->HasValue);
    EXPECT_TRUE(Find(w64, "vmtArcOffset")->HasValue);
    EXPECT_FALSE(Find(osx, "vmtArcOffset")->HasValue);
    EXPECT_EQ(Find(w64, "femALLEXCEPT")->Value, "$1F80");
    EXPECT_EQ(Find(osx, "femALLEXCEPT")->Value, "$003F");
    EXPECT_EQ(Members(osx, "TVarRec").size(), 17u);
    EXPECT_EQ(Find(w64, "TVarArgList")->Kind, "ktPointer");
    EXPECT_EQ(Members(osx, "TVarArgList").size(), 4u);
    EXPECT_EQ(Members(w32, "TInterfacedObject").size(), 10u);
    EXPECT_EQ(Members(osx, "TInterfacedObject").size(), 3u);
    EXPECT_EQ(Members(w32, "TInitContext").size(), 12u);
    EXPECT_EQ(Members(w64, "TInitContext").size(), 9u);
    EXPECT_EQ(Members(osx, "TInitContext").size(), 8u);
    EXPECT_EQ(Members(osx, "TRuntimeError").size(), 31u);
    EXPECT_EQ(Find(w32, "FPower10")->Operation, TDeclOperation::AddPredefinedProcedure);
    EXPECT_EQ(Find(w64, "FPower10")->Operation, TDeclOperation::AddPredefinedFunction);
    EXPECT_EQ(Find(osx, "LibCPP")->Value, "stdc++");
    // The generic twins: the plain IEnumerator first, the generic one with one parameter after it.
    EXPECT_EQ(Find(w32, "IEnumerator", 1)->GenericCount, 0);
    EXPECT_EQ(Find(w32, "IEnumerator", 2)->GenericCount, 1);
    EXPECT_EQ(Names(Members(w32, "IEnumerator", 2)), (std::vector<std::string>{"GetCurrent"}));
    EXPECT_EQ(Find(w32, "TArray")->GenericCount, 1);
    // Nested types of TMonitor name it as their enclosing type.
    const TDeclTableRow *monitor = Find(w32, "TMonitor");
    for (const char *nested : {"PWaitingThread", "TWaitingThread", "TSpinWait", "TSpinLock"})
        EXPECT_EQ(Find(w32, nested)->OwnerRow, monitor->Number) << nested;
    EXPECT_EQ(Members(w32, "TMonitor").size(), 38u);
}

// Rows of the iOS device table that its own notation makes easy to get wrong: seams, owners of resumed
// members, value texts, placeholders declared again, and the parameter totals of the second half.
TEST(DeclTables, IOSDevice64Rows) {
    const auto &rows = Rows("delphi13_iosdevice64");
    struct Pinned {
        int Number;
        const char *Name;
        TDeclOperation Operation;
        const char *Owner; // name of the owner row, "" for none
    } pinned[] = {
        {1, "MAX_EXCEPTION_PORTS", TDeclOperation::AddPredefinedConstant, ""},
        {751, "WriteStringAsUtf8", TDeclOperation::AddPredefinedMethod, "TMarshal"},
        {752, "TChunkStatus", TDeclOperation::AddPredefinedType, ""},
        {753, "csUnallocated", TDeclOperation::AddPredefinedConstant, "TChunkStatus"},
        {1274, "GetRTLVersion", TDeclOperation::AddPredefinedFunction, ""},
    };
    for (const Pinned &p : pinned) {
        SCOPED_TRACE(p.Number);
        const TDeclTableRow &row = rows[p.Number - 1];
        EXPECT_EQ(row.Name, p.Name);
        EXPECT_EQ(row.Operation, p.Operation);
        EXPECT_EQ(row.OwnerRow ? rows[row.OwnerRow - 1].Name : "", p.Owner);
    }
    EXPECT_EQ(rows[0].Value, "16");
    EXPECT_EQ(rows[750].Region, 1);
    EXPECT_EQ(rows[751].Region, 2);

    struct Value {
        const char *Name;
        bool HasValue;
        const char *Text;
    } values[] = {
        {"RTLVersion", true, "37.00"},
        {"RTLVersion131", true, "True"},
        {"vtExtended", true, "3"},
        {"vtString", false, ""},
        {"vtPointer", true, "5"},
        {"hfMonitorOffset", true, "0"},
        {"vmtArcOffset", false, ""},
        {"NumSmallBlockTypes", true, "46"},
        {"fmClosed", true, "$D7B0"},
        {"ferTOWARDZERO", true, "$00C00000"},
        {"ferALLROUND", true, "$00C00000"},
        {"feeFLUSHTOZERO", false, ""},
        {"LibCPP", true, "c++"},
    };
    for (const Value &v : values) {
        const TDeclTableRow *row = Find(rows, v.Name);
        ASSERT_NE(row, nullptr) << v.Name;
        EXPECT_EQ(row->HasValue, v.HasValue) << v.Name;
        EXPECT_EQ(row->Value, v.Text) << v.Name;
    }
    EXPECT_EQ(Find(rows, "RTLVersion131")->Kind, "ktBoolean");

    // Members resume on TObject after its nested constants and field, and on TMonitor after its nested types.
    const auto tobject = Names(Members(rows, "TObject"));
    EXPECT_EQ(std::count(tobject.begin(), tobject.end(), "objDisposedFlag"), 1);
    EXPECT_EQ(tobject.back(), "__SetDisposed");
    EXPECT_EQ(Names(Members(rows, "IDispatch")),
              (std::vector<std::string>{"GetTypeInfoCount", "GetTypeInfo", "GetIDsOfNames", "Invoke"}));
    EXPECT_EQ(Names(Members(rows, "TInterfacedObject")),
              (std::vector<std::string>{"QueryInterface", "_AddRef", "_Release"}));
    const auto monitor = Members(rows, "TMonitor");
    EXPECT_EQ(monitor.size(), 38u);
    EXPECT_EQ(monitor.front()->Name, "FLockCount");
    EXPECT_EQ(Names(Members(rows, "TSpinLock")), (std::vector<std::string>{"FLock", "Enter", "Exit"}));
    for (const TDeclTableRow &r : rows)
        if (r.OwnerRow == Find(rows, "TMarshal")->Number) {
            EXPECT_EQ(r.Visibility, "PublicPublished") << r.Name;
            EXPECT_EQ(r.ClassMethod, r.Name != "Create") << r.Name;
        }
    EXPECT_NE(Find(rows, "FixArray<1>"), nullptr);
    EXPECT_EQ(Members(rows, "TSingleRec").size(), 22u);
    EXPECT_EQ(Members(rows, "TDoubleRec").size(), 3u);
    EXPECT_TRUE(Members(rows, "TExtendedRec").empty());
    EXPECT_TRUE(Members(rows, "TThreadAttr").empty());
    EXPECT_EQ(Members(rows, "TRuntimeError").size(), 31u);
    EXPECT_EQ(Members(rows, "TInterfaceEntry").size(), 5u);

    // Placeholders of the first half, declared again in the second.
    for (const char *name : {"HINST", "PInitContext", "PackageInfo"}) {
        EXPECT_EQ(Find(rows, name, 1)->Kind, "ktUnknown") << name;
        EXPECT_EQ(Find(rows, name, 1)->Region, 1) << name;
        EXPECT_EQ(Find(rows, name, 2)->Region, 2) << name;
    }
    EXPECT_EQ(Find(rows, "HINST", 2)->Kind, "ktUInt32");
    EXPECT_EQ(Find(rows, "PInitContext", 2)->Kind, "ktPointer");
    EXPECT_EQ(ParamText(*Find(rows, "VclInit")), ".isDLL:Boolean;.isPkg:Boolean;.hInst:HINST;.isGui:Boolean");
    EXPECT_EQ(Find(rows, "VclInit")->Directives, (std::vector<std::string>{"Cdecl"}));
    const TDeclTableRow *dllProcEx = Find(rows, "DllProcEx");
    EXPECT_EQ(dllProcEx->TypeName, "");
    EXPECT_EQ(dllProcEx->Directives, (std::vector<std::string>{"Absolute"}));
    EXPECT_EQ(Find(rows, "GetThisModuleHandle")->TypeName, "");
    EXPECT_EQ(ParamText(*Find(rows, "SetFPSCR")), ".NewFlag:UInt32");
    EXPECT_EQ(Find(rows, "GetFPSCR")->Directives, (std::vector<std::string>{"Platform"}));

    // UTF8Encode: three functions and a procedure of one overload group.
    int functions = 0, procedures = 0;
    for (const TDeclTableRow &r : rows)
        if (r.Name == "UTF8Encode") {
            EXPECT_TRUE(r.HasDirective("Overload"));
            functions += r.Operation == TDeclOperation::AddPredefinedFunction;
            procedures += r.Operation == TDeclOperation::AddPredefinedProcedure;
        }
    EXPECT_EQ(functions, 3);
    EXPECT_EQ(procedures, 1);

    // Parameter kinds of the second half: value, const, var, untyped const, untyped var; no out parameter.
    std::map<char, int> kinds;
    int defaults = 0;
    for (const TDeclTableRow &r : rows)
        if (r.Region == 2)
            for (const TDeclTableParam &p : r.Params) {
                ++kinds[p.Kind];
                defaults += p.Optional;
            }
    EXPECT_EQ(kinds, (std::map<char, int>{{'.', 221}, {'/', 90}, {'1', 27}, {'0', 2}, {'2', 2}}));
    EXPECT_EQ(defaults, 12);
}

// The tables told as differences from the iOS device table: single columns that differ, and rows that
// only some of them have.
TEST(DeclTables, DifferencesFromTheIOSDeviceTable) {
    struct Column {
        const char *Table;
        const char *Name;
        int Nth;
        const char *Kind;  // "" when not compared
        const char *Value; // "~" for no value text, "" when not compared
    } columns[] = {
        {"delphi13_iosdevice64", "UTF8Char", 1, "ktUnknown", ""},
        {"delphi13_osxarm64", "UTF8Char", 1, "ktAnsiChar", ""},
        {"delphi13_osxarm64", "PUTF8Char", 1, "ktPAnsiChar", ""},
        {"delphi13_osxarm64", "MarshaledAString", 1, "ktPAnsiChar", ""},
        {"delphi13_osxarm64", "UTF8String", 1, "ktAnsiString", ""},
        {"delphi13_osxarm64", "RawByteString", 1, "ktAnsiString", ""},
        {"delphi13_iosdevice64", "vtString", 1, "", "~"},
        {"delphi13_osxarm64", "vtString", 1, "", "4"},
        {"delphi13_osxarm64", "vmtArcOffset", 1, "", "0"},
        {"delphi13_osxarm64", "LibCPP", 1, "", "c++"},
        {"delphi13_iossimulator64", "ExeBaseAddress", 1, "ktUnknown", "~"},
        {"delphi13_iossimulator64", "NumSmallBlockTypes", 1, "", "55"},
        {"delphi13_iossimulator64", "vmtSelfPtr", 1, "", "0"},
        {"delphi13_iossimulator64", "vmtParent", 1, "", "0"},
        {"delphi13_iossimulator64", "vmtArcOffset", 1, "", "~"},
        {"delphi13_iossimulator64", "vmtEquals", 1, "", "~"},
        {"delphi13_iossimulator64", "HINST", 1, "ktUInt32", ""},
        {"delphi13_iossimulator64", "feeINVALID", 1, "", "$0001"},
        {"delphi13_iossimulator64", "femINVALID", 1, "", "$0001"},
        {"delphi13_iossimulator64", "feeALLEXCEPT", 1, "", "$003F"},
        {"delphi13_iossimulator64", "femALLEXCEPT", 1, "", "$003F"},
        {"delphi13_iossimulator64", "ferTOWARDZERO", 1, "", "$0C00"},
        {"delphi13_iossimulator64", "ferALLROUND", 1, "", "$0C00"},
        {"delphi13_iossimulator64", "feeDENORMALOPERAND", 1, "", "~"},
        {"delphi13_iossimulator64", "CPUPentium", 1, "", "4"},
        {"delphi13_iossimulator64", "LibCPP", 1, "", "stdc++"},
        {"delphi13_android32", "ExeBaseAddress", 1, "ktUnknown", "~"},
        {"delphi13_android32", "ferUPWARD", 1, "", "$1"},
        {"delphi13_android32", "ferTOWARDZERO", 1, "", "$3"},
        {"delphi13_android32", "ferALLROUND", 1, "", "$3"},
        {"delphi13_android32", "feeALLEXCEPT", 1, "", "$009F"},
        {"delphi13_android32", "TSize_T", 1, "ktUInt32", ""},
        {"delphi13_android32", "CPPExceptionPersonality", 1, "", "~"},
        {"delphi13_android32", "DelphiExceptionPersonality", 1, "", "~"},
        {"delphi13_android32", "LibCPP", 1, "", "c++_static"},
        {"delphi13_android32", "LibCPP_ABI", 1, "", "c++abi"},
        {"delphi13_android32", "HINST", 1, "ktUnknown", ""},
        {"delphi13_android32", "HINST", 2, "ktUInt32", ""},
    };
    for (const Column &c : columns) {
        SCOPED_TRACE(std::string(c.Table) + " " + c.Name);
        const TDeclTableRow *row = Find(Rows(c.Table), c.Name, c.Nth);
        ASSERT_NE(row, nullptr);
        if (*c.Kind) {
            EXPECT_EQ(row->Kind, c.Kind);
        }
        if (std::string_view(c.Value) == "~") {
            EXPECT_FALSE(row->HasValue);
        } else if (*c.Value) {
            EXPECT_EQ(row->Value, c.Value);
        }
    }

    struct Presence {
        const char *Table;
        std::vector<const char *> Absent;
        std::vector<const char *> Present;
    } presence[] = {
        {"delphi13_osxarm64",
         {"vmtObjAddRef", "vmtObjRelease", "__ObjAddRef", "__ObjRelease", "objDisposedFlag", "__SetDisposed",
          "CheckForCyclesProc"},
         {"PShortString", "PAnsiString", "PWideString", "PPAnsiChar", "VarToWStrProc", "ExitDllJmpBuf"}},
        {"delphi13_iosdevice64",
         {"VarToWStrProc", "PShortString", "ExitDllJmpBuf", "Default8087CW", "GetCPUID", "TUnwinder",
          "TRaisedException"},
         {"CheckForCyclesProc", "TlsStart", "DefaultFPSCR", "SetFPSCR", "TUnwindException", "ExceptObjProc"}},
        {"delphi13_iossimulator64",
         {"TlsStart", "dbk_RTL_initialized", "CPP_ABI_1", "CPP_ABI_2", "CPP_ABI_3", "_Filler", "TVarArgList",
          "DefaultFPSCR", "SetFPSCR", "GetFPSCR", "feeFLUSHTOZERO", "femFLUSHTOZERO", "TUnwindReasonCode",
          "_URC_NO_REASON", "TUnwindException", "CPPExceptionPersonality", "TGetExceptionObject",
          "ExceptObjProc"},
         {"Default8087CW", "DefaultMXCSR", "GetCPUID", "TCPUIDRec", "Test8086", "TUnwinder", "GetUnwinder",
          "SysRegisterIPLookup", "TRaisedException"}},
        {"delphi13_android32",
         {"MAX_EXCEPTION_PORTS", "TMachEHData", "uint32", "ExcThreadPort", "RTLExceptionPort", "OrigEHData",
          "lldb_invoke_except_handler", "_Filler", "__sig", "TSchedParam", "PTHREAD_ATTR_SIZE",
          "SCHED_PARAM_SIZE", "UTF8CompareLocaleName", "CFLocaleRef", "CPPExceptionPersonality1"},
         {"InitExeCPP", "UTF8CompareCollator", "DelphiActivity", "JavaMachine", "JavaContext", "HICUUC",
          "HICUI18N", "LibICUSuffix", "ReleaseICUThreadResources", "AllocateExceptionFrame", "IsLeafFunction",
          "EnableReallocMemoryGap", "DefaultFPSCR", "SetFPSCR"}},
    };
    for (const Presence &p : presence) {
        for (const char *name : p.Absent)
            EXPECT_EQ(Find(Rows(p.Table), name), nullptr) << p.Table << " " << name;
        for (const char *name : p.Present)
            EXPECT_NE(Find(Rows(p.Table), name), nullptr) << p.Table << " " << name;
    }

    struct MemberList {
        const char *Table;
        const char *Type;
        std::vector<std::string> Names;
    } members[] = {
        {"delphi13_osxarm64",
         "TInterfacedObject",
         {"objDestroyingFlag", "GetRefCount", "FRefCount", "QueryInterface", "_AddRef", "_Release",
          "AfterConstruction", "BeforeDestruction", "__MarkDestroying", "NewInstance"}},
        {"delphi13_osxarm64",
         "TVarRec",
         {"VBoolean", "VChar", "VExtended", "VString", "VPChar", "VObject", "VClass", "VWideChar",
          "VPWideChar", "VAnsiString", "VCurrency", "VVariant", "VInterface", "VWideString", "VInt64",
          "VUnicodeString", "_Reserved1", "VType"}},
        {"delphi13_osxarm64",
         "TInitContext",
         {"OuterContext", "ExcFrame", "InitTable", "InitCount", "Module", "DLLInitState", "ThreadID",
          "ExitDllJmpBuf"}},
        {"delphi13_iossimulator64",
         "TInitContext",
         {"OuterContext", "InitTable", "InitCount", "Module", "DLLSaveEBP", "DLLSaveEBX", "DLLSaveESI",
          "DLLSaveEDI", "DLLInitState", "ThreadID"}},
        {"delphi13_iossimulator64", "TInterfaceEntry", {"IID", "VTable", "IOffset", "ImplGetter"}},
        {"delphi13_iossimulator64", "TResStringRec", {"Module", "Identifier"}},
        {"delphi13_iossimulator64", "TExceptionRecord", {}},
        {"delphi13_iosdevice64",
         "TExceptionRecord",
         {"ExceptionCode", "ExceptionFlags", "ExceptionRecord", "ExceptionAddress", "NumberParameters",
          "ExceptAddr", "ExceptObject"}},
        {"delphi13_iossimulator64",
         "TUnwinder",
         {"RaiseException", "RegisterIPLookup", "UnregisterIPLookup", "DelphiLookup", "ClosestHandler"}},
        {"delphi13_android32", "TInterfaceEntry", {"IID", "VTable", "IOffset", "ImplGetter"}},
        {"delphi13_android32",
         "pthread_attr_t",
         {"flags", "stack_base", "stack_size", "guard_size", "sched_policy", "sched_priority"}},
        {"delphi13_android32",
         "TUnwindException",
         {"exception_class", "exception_cleanup", "private_1", "private_2", "reserved", "barrier_cache_sp",
          "barrier_cache_bitpattern", "cleanup_cache_bitpattern", "fnstart", "ehtp", "additional",
          "reserved1"}},
    };
    for (const MemberList &m : members)
        EXPECT_EQ(Names(Members(Rows(m.Table), m.Type)), m.Names) << m.Table << " " << m.Type;

    // OSX ARM: TObject loses its reference counting, TInterfacedObject gains it.
    const auto &arm = Rows("delphi13_osxarm64");
    const auto tobject = Names(Members(arm, "TObject"));
    EXPECT_EQ(*(std::find(tobject.begin(), tobject.end(), "GetInterface") + 1), "Equals");
    EXPECT_EQ(*(std::find(tobject.begin(), tobject.end(), "CheckDisposed") + 1), "InitInstance");
    EXPECT_EQ(tobject.back(), "NewInstance");
    for (const TDeclTableRow *m : Members(arm, "TObject")) {
        if (m->Name == "Destroy" || m->Name.starts_with("CPP_ABI_")) {
            EXPECT_EQ(m->Visibility, "Public") << m->Name;
            EXPECT_TRUE(m->HasDirective("Virtual")) << m->Name;
        }
    }
    EXPECT_EQ(Find(arm, "DisposeOf")->Directives, (std::vector<std::string>{"Deprecated"}));
    const TDeclTableRow *newInstance = Members(arm, "TInterfacedObject").back();
    EXPECT_TRUE(newInstance->ClassMethod);
    EXPECT_EQ(newInstance->Directives, (std::vector<std::string>{"Override"}));
    const auto varRec = Members(arm, "TVarRec");
    EXPECT_EQ(varRec[3]->TypeName, "_PShortStr");
    EXPECT_EQ(varRec[5]->TypeName, "TObject");
    EXPECT_EQ(Members(Rows("delphi13_iosdevice64"), "TVarRec")[4]->TypeName, "Pointer"); // VObject there
    EXPECT_EQ(Find(arm, "ExitDllJmpBuf")->TypeName, "__TExitDllJumpBuf");
    EXPECT_EQ(arm[752].Name, "WriteStringAsUtf8");
    EXPECT_EQ(arm[753].Name, "TChunkStatus");
    EXPECT_EQ(arm[753].Region, 2);
}

// The iOS simulator table: an x86 runtime behind a 64-bit name.
TEST(DeclTables, IOSSimulator64Rows) {
    const auto &rows = Rows("delphi13_iossimulator64");
    EXPECT_EQ(rows[0].Name, "ExeBaseAddress");
    EXPECT_EQ(rows[1].Name, "MAX_EXCEPTION_PORTS");
    EXPECT_EQ(rows[746].Name, "WriteStringAsUtf8");
    EXPECT_EQ(rows[747].Name, "TChunkStatus");
    EXPECT_EQ(ParamText(*Find(rows, "VclInit")),
              ".isDLL:Boolean;.isPkg:Boolean;.hInst:LongInt;.isGui:Boolean");
    EXPECT_EQ(Find(rows, "HINST")->Region, 2);
    const auto tobject = Names(Members(rows, "TObject"));
    EXPECT_EQ(*(std::find(tobject.begin(), tobject.end(), "Destroy") + 1), "GetDisposed");
    for (const char *name : {"TextStartAdj", "CodeSegSize", "GetTextStart", "Reset8087CW", "GetMXCSR"})
        EXPECT_EQ(Find(rows, name)->Directives, (std::vector<std::string>{"Platform"})) << name;
    EXPECT_TRUE(Find(rows, "SetMXCSRExceptionFlag")->Directives.empty());
    EXPECT_EQ(ParamText(*Find(rows, "GetCPUID")), ".FunctionID:UInt32;.SubFunctionID:UInt32?");
    const TDeclTableRow *fpower10 = Find(rows, "FPower10");
    EXPECT_EQ(fpower10->Operation, TDeclOperation::AddPredefinedProcedure);
    EXPECT_TRUE(fpower10->Params.empty());
    EXPECT_EQ(fpower10->Directives, (std::vector<std::string>{"Deprecated"}));
    EXPECT_EQ(ParamText(*Find(rows, "Power10")), ".val:Extended;.power:Integer");
    for (const TDeclTableRow *f : Members(rows, "TUnwinder"))
        EXPECT_EQ(f->TypeName, "") << f->Name;
    const auto libModule = Names(Members(rows, "TLibModule"));
    EXPECT_EQ(std::vector<std::string>(libModule.end() - 3, libModule.end()),
              (std::vector<std::string>{"GOT", "CodeSegStart", "CodeSegEnd"}));
    // The rebuilt section 13 in its order.
    std::vector<std::string> fpu;
    for (auto it =
             std::find_if(rows.begin(), rows.end(), [](const auto &r) { return r.Name == "feeINEXACT"; });
         it != rows.end() && fpu.size() < 35; ++it)
        fpu.push_back(it->Name);
    EXPECT_EQ(fpu, (std::vector<std::string>{"feeINEXACT",
                                             "feeUNDERFLOW",
                                             "feeOVERFLOW",
                                             "feeDIVBYZERO",
                                             "feeINVALID",
                                             "feeALLEXCEPT",
                                             "feeDENORMALOPERAND",
                                             "femINEXACT",
                                             "femUNDERFLOW",
                                             "femOVERFLOW",
                                             "femDIVBYZERO",
                                             "femINVALID",
                                             "femALLEXCEPT",
                                             "femDENORMALOPERAND",
                                             "ferTONEAREST",
                                             "ferUPWARD",
                                             "ferDOWNWARD",
                                             "ferTOWARDZERO",
                                             "ferALLROUND",
                                             "FClearExcept",
                                             "FCheckExcept",
                                             "FRaiseExcept",
                                             "FGetRound",
                                             "FSetRound",
                                             "FSetExceptFlag",
                                             "FGetExceptFlag",
                                             "FSetExceptMask",
                                             "FGetExceptMask",
                                             "Reset8087CW",
                                             "Set8087CW",
                                             "Get8087CW",
                                             "ResetMXCSR",
                                             "SetMXCSR",
                                             "SetMXCSRExceptionFlag",
                                             "GetMXCSR"}));
}

// The Android 32-bit table: no Mach exception ports, the Android runtime's own records and variables.
TEST(DeclTables, Android32Rows) {
    const auto &rows = Rows("delphi13_android32");
    const char *first[] = {"ExeBaseAddress", "TlsStart"};
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(rows[i].Name, first[i]);
    EXPECT_EQ(rows[737].Name, "WriteStringAsUtf8");
    EXPECT_EQ(rows[738].Name, "TChunkStatus");
    EXPECT_EQ(Find(rows, "TlsIndex")->TypeName, "Integer");
    EXPECT_EQ(Find(rows, "InitExeCPP")->Operation, TDeclOperation::AddPredefinedProcedure);
    EXPECT_TRUE(Find(rows, "InitExeCPP")->Params.empty());
    // The start-up section in its order.
    const TDeclTableRow *initContext = Find(rows, "PInitContext");
    std::vector<std::string> startup;
    for (int n = initContext->Number; n < initContext->Number + 7; ++n)
        startup.push_back(rows[n - 1].Name);
    EXPECT_EQ(startup, (std::vector<std::string>{"PInitContext", "InitExeCPP", "PackageInfo", "VclInit",
                                                 "HINST", "VclExit", "GetThisModuleHandle"}));
    for (const char *name : {"UTF8CompareCollator", "UTF8CompareLocale"}) {
        EXPECT_TRUE(Find(rows, name)->Params.empty()) << name;
    }
    EXPECT_EQ(Find(rows, "UTF8CompareCollator")->TypeName, "Pointer");
    EXPECT_EQ(Find(rows, "UTF8CompareLocale")->TypeName, "MarshaledAString");
    EXPECT_EQ(ParamText(*Find(rows, "AllocateExceptionFrame")), "/Obj:TObject;.Address:NativeUInt");
    for (const char *name : {"stack_size", "guard_size"})
        EXPECT_EQ(Find(rows, name)->TypeName, "TSize_T") << name;
    // LibCPP_ABI and EnableReallocMemoryGap stand between LibCPP and the two version functions.
    std::vector<std::string> last;
    for (auto it = rows.end() - 5; it != rows.end(); ++it)
        last.push_back(it->Name);
    EXPECT_EQ(last, (std::vector<std::string>{"LibCPP", "LibCPP_ABI", "EnableReallocMemoryGap",
                                              "GetCompilerVersion", "GetRTLVersion"}));
}

TEST(DeclTables, RowsKeepTheirInvariants) {
    const std::set<std::string> classMethodKinds = {"ikClassFunction",  "ikClassProcedure",
                                                    "ikConstructor",    "ikDestructor",
                                                    "ikRecordFunction", "ikRecordProcedure"};
    for (const auto &table : EmbeddedDeclTables().Tables) {
        SCOPED_TRACE(table.Name);
        for (const TDeclTableRow &row : table.Rows) {
            SCOPED_TRACE(row.Name);
            // Every constant is intrinsic, nothing else is.
            EXPECT_EQ(row.Intrinsic, row.Operation == TDeclOperation::AddPredefinedConstant);
            EXPECT_EQ(row.BaseRow, 0);
            EXPECT_LE(row.GenericCount, 1);
            if (row.Operation == TDeclOperation::AddPredefinedConstant) {
                // The version flags RTLVersion121 to 123 and 131 are the only Boolean constants.
                EXPECT_TRUE(row.Kind == "ktUnknown" ||
                            (row.Name.starts_with("RTLVersion1") && row.Kind == "ktBoolean"))
                    << row.Kind;
            }
            if (row.Operation == TDeclOperation::AddPredefinedMethod && row.ClassMethod) {
                EXPECT_TRUE(classMethodKinds.count(row.MethodKind)) << row.MethodKind;
            }
            for (const TDeclTableParam &p : row.Params) {
                const bool untyped = p.Kind == '0' || p.Kind == '2' || p.Kind == '4';
                // Delphi 1 leaves the type name of two const parameters empty.
                if (untyped || table.Name != "delphi1_win16") {
                    EXPECT_EQ(untyped, p.TypeName.empty()) << p.Name;
                }
            }
        }
    }
}

// Row `number` of a table, after checking its name and (unless empty) its kind.
const TDeclTableRow &CheckedRow(const std::vector<TDeclTableRow> &rows, int number, const char *name,
                                const char *kind) {
    const TDeclTableRow &row = rows[number - 1];
    EXPECT_EQ(row.Name, name);
    if (*kind) {
        EXPECT_EQ(row.Kind, kind);
    }
    return row;
}

// The Linux64 table told as differences from the Delphi 12 Win64 table: changed and moved rows, what is gone
// and what came in, and the members that changed.
TEST(DeclTables, Linux64RowsThatDifferFromWin64) {
    const auto &rows = Rows("delphi13_linux64");
    struct TCase {
        int Number;
        const char *Name;
        const char *Kind;     // "" when not compared
        const char *TypeName; // "" when not compared, "~" for none
        const char *Value;    // "" when not compared
        const char *Directive;
    } cases[] = {
        {1, "ExeBaseAddress", "ktUnknown", "", "", ""},
        {6, "TlsIndex", "", "Cardinal", "", ""},
        {14, "TypeImportsTable", "", "array", "", "Platform"},
        {24, "VclInit", "", "", "", "Cdecl"},
        {25, "HINST", "ktUnknown", "", "", ""},
        {27, "GetThisModuleHandle", "", "~", "", ""},
        {28, "RTLVersion", "ktUnknown", "", "37.00", ""},
        {29, "RTLVersion131", "ktBoolean", "", "True", ""},
        {243, "TThreadID", "ktUInt64", "", "", ""},
        {623, "TVarArgList", "ktRecord", "", "", ""},
        {749, "TChunkStatus", "", "", "", ""},
        {846, "SetUTF8CompareLocale", "", "Boolean", "", "Platform"},
        {857, "FindResource", "", "TResourceHandle", "", ""},
        {880, "TSize_T", "ktUInt32", "", "", ""},
        {899, "BeginThread", "", "Integer", "", ""},
        {964, "femINEXACT", "", "", "$0020", ""},
        {975, "ferTOWARDZERO", "", "", "$0C00", ""},
        {1042, "GOT", "", "NativeUInt", "", "Platform"},
        {1149, "TUnwindReasonCode", "ktEnum", "", "", ""},
        {1179, "ExceptObject", "", "TObject", "", ""},
        {1182, "ExceptObjProc", "", "TGetExceptionObject", "", ""},
        {1272, "GetLastError", "", "Integer", "", ""},
        {1294, "LibCPP", "", "", "stdc++", ""},
        {1296, "GetRTLVersion", "", "Word", "", ""},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Number);
        const TDeclTableRow &row = CheckedRow(rows, c.Number, c.Name, c.Kind);
        if (std::string_view(c.TypeName) == "~") {
            EXPECT_TRUE(row.TypeName.empty());
        } else if (*c.TypeName) {
            EXPECT_EQ(row.TypeName, c.TypeName);
        }
        if (*c.Value) {
            EXPECT_EQ(row.Value, c.Value);
        }
        // Only the directive named is set; the resource routines and GetLastError lose stdcall.
        if (*c.Directive) {
            EXPECT_EQ(row.Directives, std::vector<std::string>{c.Directive});
        } else if (row.IsRoutine()) {
            EXPECT_FALSE(row.HasDirective("Stdcall"));
        }
    }
    EXPECT_EQ(ParamText(rows[23]), ".isDLL:Boolean;.isPkg:Boolean;.hInst:HINST;.isGui:Boolean");
    EXPECT_EQ(ParamText(rows[898]),
              ".Attribute:PThreadAttr;.ThreadFunc:TThreadFunc;.Parameter:Pointer;1ThreadId:TThreadID");

    for (const char *name :
         {"DelayLoadHelper", "ImgDelayDescr", "dliNotification", "RTLVersion121", "RaiseList", "TCVModInfo",
          "ExceptClsProc", "RTLUnwindProc", "HPrevInst", "CmdLine", "Default8087CW", "GetHeapStatus",
          "TSystemThreadFuncProc", "SystemThreadEndProc", "Set8087CW", "GetResourceModuleName",
          "ExitProcessTLS", "TExceptionPointers"})
        EXPECT_EQ(Find(rows, name), nullptr) << name;
    EXPECT_EQ(Find(rows, "ExceptObjProc", 2), nullptr);
    EXPECT_EQ(Find(rows, "UTF8CompareLocale")->Operation, TDeclOperation::AddPredefinedFunction);
    EXPECT_EQ(Find(rows, "StringRefCount", 3)->Params[0].TypeName, "_WideStr");

    EXPECT_EQ(Names(Members(rows, "TVarArgList")),
              (std::vector<std::string>{"__F1", "__F2", "__F3", "__F4"}));
    EXPECT_EQ(
        Names(Members(rows, "TExceptionRecord")),
        (std::vector<std::string>{"ExceptionCode", "ExceptionFlags", "ExceptionRecord", "ExceptionAddress",
                                  "NumberParameters", "ExceptAddr", "ExceptObject"}));
    EXPECT_EQ(Names(Members(rows, "TResStringRec")), std::vector<std::string>{"Key"});
    EXPECT_EQ(Members(rows, "TUnwindReasonCode").size(), 10u);
    EXPECT_EQ(Members(rows, "TLibModule").size(), 10u);
    EXPECT_TRUE(Members(rows, "TThreadAttr").empty());
    const auto runtimeErrors = Names(Members(rows, "TRuntimeError"));
    EXPECT_EQ(std::count(runtimeErrors.begin(), runtimeErrors.end(), "reCodesetConversion"), 1);
}

// The Android 64-bit table told as differences from the Linux64 table.
TEST(DeclTables, Android64RowsThatDifferFromLinux64) {
    const auto &rows = Rows("delphi13_android64");
    struct TCase {
        int Number;
        const char *Name;
        const char *Kind;  // "" when not compared
        const char *Value; // "" when not compared, "~" for no value text
        const char *Visibility;
    } cases[] = {
        {36, "IntPtr", "ktInt32", "", ""},
        {40, "UIntPtr", "ktUInt32", "", ""},
        {46, "MarshaledAString", "ktUnknown", "", ""},
        {96, "vmtArcOffset", "", "~", ""},
        {109, "vmtObjAddRef", "", "~", ""},
        {158, "Destroy", "", "", "Protected"},
        {166, "FRefCount", "", "", "Protected"},
        {184, "__SetDisposed", "", "", "Protected"},
        {249, "TThreadID", "ktUInt32", "", ""},
        {427, "THandle", "ktUInt32", "", ""},
        {622, "TVarArgList", "ktPointer", "", ""},
        {744, "TChunkStatus", "", "", ""},
        {833, "HINST", "ktUInt32", "", ""},
        {936, "feeINVALID", "", "$0001", ""},
        {937, "feeFLUSHTOZERO", "", "~", ""},
        {938, "feeALLEXCEPT", "", "$009F", ""},
        {945, "femALLEXCEPT", "", "$9F00", ""},
        {946, "ferTONEAREST", "", "$0", ""},
        {950, "ferALLROUND", "", "$3", ""},
        {1177, "OpenString", "ktUnknown", "", ""},
        {1280, "LibCPP", "", "c++_static", ""},
        {1281, "LibCPP_ABI", "", "c++abi", ""},
        {1284, "GetRTLVersion", "", "", ""},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Number);
        const TDeclTableRow &row = CheckedRow(rows, c.Number, c.Name, c.Kind);
        if (std::string_view(c.Value) == "~") {
            EXPECT_FALSE(row.HasValue);
        } else if (*c.Value) {
            EXPECT_EQ(row.Value, c.Value);
        }
        if (*c.Visibility) {
            EXPECT_EQ(row.Visibility, c.Visibility);
        }
    }
    EXPECT_TRUE(rows[140].Directives.empty()); // DisposeOf is no longer deprecated
    EXPECT_EQ(ParamText(rows[183]), "0Obj");
    EXPECT_TRUE(rows[183].ClassMethod);
    EXPECT_EQ(rows[959].Directives, std::vector<std::string>{"Platform"}); // SetFPSCR
    EXPECT_EQ(ParamText(rows[959]), ".NewFlag:UInt32");
    EXPECT_EQ(rows[960].TypeName, "UInt32"); // GetFPSCR

    for (const char *name :
         {"TypeImportsTable", "FSSegBase", "GSSegBase", "Test8086", "CPUi386", "TCPUIDRec", "CPUIDTable",
          "GetCPUID", "DefaultFPEnv", "UTF8CompareLocaleName", "TSchedParam", "__detachstate",
          "feeDENORMALOPERAND", "femDENORMALOPERAND", "ExitDllJmpBuf", "__F1"})
        EXPECT_EQ(Find(rows, name), nullptr) << name;
    for (const char *name :
         {"DefaultFPSCR", "DelphiActivity", "JavaMachine", "JavaContext", "EnableReallocMemoryGap"})
        EXPECT_NE(Find(rows, name), nullptr) << name;

    EXPECT_EQ(Names(Members(rows, "TInterfacedObject")),
              (std::vector<std::string>{"QueryInterface", "_AddRef", "_Release"}));
    EXPECT_EQ(Names(Members(rows, "pthread_attr_t")),
              (std::vector<std::string>{"flags", "stack_base", "stack_size", "guard_size", "sched_policy",
                                        "sched_priority"}));
    EXPECT_EQ(Members(rows, "TUnwindException").size(), 12u);
    EXPECT_EQ(Members(rows, "TInitContext").back()->Name, "ThreadID");
    EXPECT_EQ(Members(rows, "TInitContext").size(), 7u);
    EXPECT_EQ(Members(rows, "TVarRec")[5]->TypeName, "Pointer"); // VObject
}

} // namespace
} // namespace tav
