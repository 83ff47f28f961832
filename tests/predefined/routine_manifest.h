// The counts that every intrinsic-routine table must hold (rows per operation, overloads, pointers filled)
// and the target codes that run it.
#pragma once

#include <initializer_list>
#include <utility>
#include <vector>

namespace tav {
namespace {

struct TManifest {
    const char *Table;
    std::vector<int> Codes;
    int Rows, Functions, Procedures, IntrinsicConstants, PredefinedConstants, Variables, Types;
    int Overloads, Pointers;
};

std::vector<int> Range(std::initializer_list<std::pair<int, int>> spans) {
    std::vector<int> codes;
    for (auto [from, to] : spans)
        for (int c = from; c <= to; ++c)
            codes.push_back(c);
    return codes;
}

const std::vector<TManifest> &Manifest() {
    // clang-format off
    static const std::vector<TManifest> m = {
        //  table                codes                                   rows func proc iconst pconst var type ovl ptr
        {"borland_pascal7",   {0},                                        111, 53, 48, 2, 0, 8,  0, 22, 50},
        {"delphi1",           {1},                                        116, 52, 50, 2, 0, 11, 1, 26, 55},
        {"delphi2",           {2},                                        110, 52, 56, 2, 0, 0,  0, 32, 62},
        {"delphi3",           {3},                                        114, 53, 59, 2, 0, 0,  0, 33, 64},
        {"delphi4",           {4, 5},                                     116, 53, 61, 2, 0, 0,  0, 35, 64},
        {"delphi6",           {6, 7},                                     113, 52, 55, 4, 2, 0,  0, 29, 60},
        {"delphi8_dotnet",    {8, 14},                                    114, 55, 50, 4, 2, 3,  0, 33, 49},
        {"delphi2005_dotnet", {10, 12},                                   85,  35, 42, 4, 2, 2,  0, 23, 47},
        {"delphi2005_win32",  {9, 11, 13, 15, 16, 17, 18, 19, 21, 22, 24, 25, 29, 30, 35, 36, 41, 42, 47, 48,
                               54, 55, 61, 62},                           100, 39, 55, 4, 2, 0,  0, 25, 60},
        {"delphi_xe2_osx",    Range({{20, 20}, {23, 23}, {26, 28}, {31, 34}, {37, 40}, {43, 46}, {49, 53},
                                     {56, 60}, {63, 67}}),                99,  38, 55, 4, 2, 0,  0, 25, 60},
        {"delphi102_win32",   {68, 69, 75, 76, 77, 84, 86, 87, 94, 96, 97, 104},
                                                                          100, 39, 55, 4, 2, 0,  0, 25, 64},
        {"delphi102_osx",     Range({{70, 74}, {78, 83}, {85, 85}, {88, 93}, {95, 95}, {98, 103}, {105, 106}}),
                                                                          99,  38, 55, 4, 2, 0,  0, 25, 64},
        {"delphi12_win32",    {107, 118},                                 155, 88, 61, 4, 2, 0,  0, 74, 122},
        {"delphi12_win64",    Range({{108, 117}, {119, 123}, {127, 127}}), 125, 58, 61, 4, 2, 0,  0, 44, 92},
        {"delphi13_linux64",  {124, 125, 126},                            125, 58, 61, 4, 2, 0,  0, 44, 77},
    };
    // clang-format on
    return m;
}

} // namespace
} // namespace tav
